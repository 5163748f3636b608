/*
 * Turns a mail record into the form the mailbox shows, and back into text for the cache. The
 * MailRef constructor reads the fields, and SetContentDic cuts the body at '$' into paragraphs and
 * their parts at '#', translating bracket markup into rich text. Each kept paragraph also holds
 * its source text, from which GetSaveData rebuilds the body, so a saved body can be cut up the
 * same way again.
 */
#include "game/online/mail/mail_ref.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

constexpr const char* kLinkColorTag = "<color=#617CEA>";
/// The server writes sizes for a screen measured in pixels, where 20 is small print. Here it is the kit's small text,
/// in the units of the interface.
constexpr const char* kSmallPrintTag = "<size=0.42>";

// No tag on the right contains any markup from the left, so the order of the replacements does not
// matter.
constexpr std::pair<const char*, const char*> kMarkup[] = {
    {"[n]", "\n  "},          {"[b]", "<b>"},          {"[/b]", "</b>"},
    {"[i]", "<i>"},           {"[/i]", "</i>"},        {"[cr]", "<color=#ea6b61>"},
    {"[/cr]", "</color>"},    {"[cb]", kLinkColorTag}, {"[/cb]", "</color>"},
    {"[s1]", kSmallPrintTag}, {"[/s1]", "</size> "},
};

}  // namespace

CommonRewardItem::CommonRewardItem(std::string_view reward) {
  const List<std::string> pieces = Split(reward, '#');
  // "1001#5" gives the item "1001" and the count 5; GetRewardStr joins them in the same form.
  itemID = pieces[0];
  itemNum = ParseInt(pieces[1]);
}

std::string CommonRewardItem::GetRewardStr() const { return fmt::format("{}#{}", itemID, itemNum); }

std::string MailContentTypeData::TurnContent(std::string content) {
  for (const auto& [markup, tag] : kMarkup) content = Replace(content, markup, tag);
  return content;
}

MailRef::MailRef(const Json& record) {
  using namespace StaticConfig;
  mailID = std::to_string(readLong(record, "mailID"));
  mailName = tryReadStringOrEmpty(record, "mailName");
  mailState = static_cast<State>(readInt(record, "mailState"));
  mailType = readString(record, "mailType");
  for (const std::string& reward : readStringArray(record, "rewardList")) rewardList.Add(CommonRewardItem(reward));
  title = readString(record, "title");
  SetContentDic(readString(record, "content"));
  startTime = readLong(record, "startTime");
  endTime = readLong(record, "endTime");
}

void MailRef::SetContentDic(const std::string& content) {
  for (std::string segment : Split(content, '$')) {
    // A paragraph without a type is plain: "Hello" becomes "1#Hello", and is saved in that longer
    // form.
    if (!Contains(segment, "#")) segment.insert(0, "1#");
    const List<std::string> pieces = Split(segment, '#');
    // The split at '#' comes before TurnContent, because the colour tags that it inserts contain a
    // '#' themselves. For the same reason sourceStr keeps the markup rather than the tags.
    MailContentTypeData data = {.mailContentType = static_cast<MailContentType>(ParseInt(pieces[0])),
                                .contentText = MailContentTypeData::TurnContent(pieces[1]),
                                .sourceStr = segment};
    if (data.mailContentType == MailContentType::LinkText) {
      // A link that the mail already coloured, as with [cb] or [cr], keeps its colour.
      if (!Contains(data.contentText, "<color")) data.contentText = kLinkColorTag + data.contentText + "</color>";
      if (pieces.HasIndex(2)) data.link = pieces[2];
    } else if (data.mailContentType != MailContentType::NormalText) {
      Log::Warning("未知公告内容文本类型！");  // An unknown kind of paragraph.
      continue;
    }
    allContentDic.Add(std::move(data));
  }
}

std::string MailRef::GetSaveData() const {
  Json rewards = Json::array();
  for (const CommonRewardItem& reward : rewardList) rewards.push_back(reward.GetRewardStr());
  List<std::string> segments;
  for (const MailContentTypeData& segment : allContentDic) segments.Add(segment.sourceStr);
  return JsonText({{"mailID", mailID},
                   {"mailName", mailName},
                   {"mailState", Number(mailState)},
                   {"mailType", mailType},
                   {"rewardList", rewards},
                   {"title", title},
                   {"content", Join(segments, "$")},
                   {"startTime", startTime},
                   {"endTime", endTime}});
}

}  // namespace quennet
