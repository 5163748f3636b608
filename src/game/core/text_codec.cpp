#include "game/core/text_codec.h"

#include "base/codec.h"
#include "base/log.h"

namespace quennet {
namespace {

/// In UTF-16 units: one for each character, and two for one of four bytes.
int LengthOf(std::string_view text) {
  int units = 0;
  for (const unsigned char byte : text) units += byte >= 0xF0 ? 2 : (byte & 0xC0) != 0x80;
  return units;
}

void LogText(std::string_view heading, std::string_view text) {
  Log::Info("{}长度为 {} \r\n{}", heading, LengthOf(text), text);
}

}  // namespace

std::string CompressStr(std::string_view text) {
  LogText("原始字符串： ", text);
  std::string packed = ToBase64(Deflate(text));
  LogText("压缩后的字符串：", packed);
  return packed;
}

std::string DeCompressStr(std::string_view text) {
  LogText("原始字符串： ", text);
  std::string unpacked = text.empty() ? "" : Inflate(FromBase64(text));
  LogText("解压缩后的字符串：", unpacked);
  return unpacked;
}

}  // namespace quennet
