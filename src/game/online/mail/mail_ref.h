// One mail, as the server sends it and the cache keeps it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "base/list.h"

namespace quennet {

struct CommonRewardItem {
  /// From "itemID#count". Throws without a count.
  explicit CommonRewardItem(std::string_view reward);
  std::string GetRewardStr() const;

  std::string itemID;
  int itemNum = 0;
};

enum class MailContentType { NormalText = 1, LinkText = 2 };

/// A paragraph of a mail: "type#text" or "type#text#link".
struct MailContentTypeData {
  /// From the mail's markup to the tags of rich text.
  static std::string TurnContent(std::string content);

  MailContentType mailContentType = MailContentType::NormalText;
  std::string contentText;
  std::string link;
  /// As it came.
  std::string sourceStr;
};

struct MailRef {
  enum class State { Unread, Read, Claimed };

  /// Throws when the record lacks something.
  explicit MailRef(const Json& record);
  std::string GetSaveData() const;

  bool CanGetReward() const { return mailState != State::Claimed && !rewardList.Empty(); }

  std::string mailID;
  /// The same in every store of the server, unlike the number; empty when the server did not say.
  std::string mailName;
  State mailState = State::Unread;
  /// The number of its icon.
  std::string mailType;
  List<CommonRewardItem> rewardList;
  std::string title;
  List<MailContentTypeData> allContentDic;
  /// Unix seconds. A mail that ends at 0 never expires.
  int64_t startTime = 0;
  int64_t endTime = 0;

 private:
  void SetContentDic(const std::string& content);
};

}  // namespace quennet
