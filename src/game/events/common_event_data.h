// The rows of the sheet "EventConfig": the texts and pictures of events that play in a ready-made template.
#pragma once

#include <optional>
#include <string>

#include "base/dictionary.h"
#include "base/json_fwd.h"

namespace quennet {

/// One line, as text keys.
struct EventCharacterData {
  /// The speaker; may be empty.
  std::string character;
  std::string language;
};

struct EventTemplateData_1 {
  /// Indices into the view's pictures, of which one is drawn.
  List<int> backImgs;
  List<int> foreImgs;
  std::string btnLeftText = "ui_confirm";
  std::string btnRightText = "ui_cancel";
};

struct CommonEventData {
  CommonEventData() = default;
  explicit CommonEventData(const Json& row);

  int id = 0;
  std::string eventTitle;
  int templateType = 0;
  std::optional<EventTemplateData_1> templateData;
  /// The lines before the choice, and those after accepting.
  List<EventCharacterData> talkList;
  List<EventCharacterData> endList;
};

class CommonEventDataLoader {
 public:
  /// Throws on a malformed row or a repeated id.
  void InitData(const Json& datas);
  /// Null when there is no such row.
  const CommonEventData* GetCommonEventData(int eventID) const { return commonEventDataDic.Find(eventID); }

 private:
  Dictionary<int, CommonEventData> commonEventDataDic;
};

}  // namespace quennet
