/*
 * Looks an error code up in a fixed table and gives its Chinese description, or nothing for a code
 * that is not listed, so that the caller can fall back on another text.
 */
#include "game/online/net/server_errors.h"

namespace quennet {
namespace {

constexpr std::string_view kOverLimit = "调用修改玩家刷新数据失败，可能是超过服务器策划表配置的数量限制";

/// `ServerError` names these in English.
constexpr ServerErrorData kServerErrors[] = {
    {1001, "协议sign校验错误"},
    {1002, "正在处理协议"},
    {1003, "协议过时"},
    {1004, "请求格式错误"},
    {1010, "未找到该账号对应的密钥"},
    {1101, "accountID为空"},
    {1102, "playerID为空"},
    {1103, "eventKey为空"},
    {1104, "account为空"},
    {1105, "未定义的通用协议"},
    {1111, "口令过期"},
    {40201, "找不到对应的PlayerCommonData"},
    {60101, "未定义的道具消耗途径"},
    {60102, "找不到对应的召唤圣器所需参数数据"},
    {60103, "找不到对应的召唤英雄所需参数数据"},
    {60104, "道具数量不足"},
    {61101, "找不到对应的玩家召唤数据"},
    {70101, kOverLimit},
    {70111, kOverLimit},
    {70121, kOverLimit},
    {70131, kOverLimit},
};

}  // namespace

std::optional<std::string_view> ServerErrorSetting::Describe(int errorCode) {
  // The descriptions point at string literals, so a returned view stays valid for the whole run.
  for (const ServerErrorData& error : kServerErrors) {
    if (error.errorCode == errorCode) return error.errorDescription;
  }
  return std::nullopt;
}

}  // namespace quennet
