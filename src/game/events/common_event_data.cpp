/*
 * Reads sheet rows from JSON into CommonEventData records and keeps them by id. InitData empties
 * the dictionary, then builds a record per row through the constructor, which uses the two helpers
 * for the nested parts. A repeated id stops the load.
 */
#include "game/events/common_event_data.h"

#include "base/error.h"
#include "base/json.h"
#include "game/data/json_fields.h"

namespace quennet {
namespace {

using namespace StaticConfig;

List<EventCharacterData> ReadLines(const Json& row, std::string_view field) {
  List<EventCharacterData> lines;
  for (const Json& line : readJsonArray(row, field)) {
    lines.Add({tryReadStringOrEmpty(line, "character"), tryReadStringOrEmpty(line, "language")});
  }
  return lines;
}

EventTemplateData_1 ReadTemplate1(const Json& json) {
  // Sets just the two picture lists; the button texts keep their defaults unless the row has keys
  // for them.
  EventTemplateData_1 data{readIntList(json, "backImg"), readIntList(json, "foreImg")};
  if (isContainsKey(json, "btnLeftText")) data.btnLeftText = readString(json, "btnLeftText");
  if (isContainsKey(json, "btnRightText")) data.btnRightText = readString(json, "btnRightText");
  return data;
}

}  // namespace

CommonEventData::CommonEventData(const Json& row)
    : id(readInt(row, "id")),
      eventTitle(readString(row, "eventTitle")),
      templateType(readInt(row, "template")),
      talkList(ReadLines(row, "talkList")),
      endList(ReadLines(row, "endList")) {
  // For a type other than 1 the optional stays empty and the row's "templateData" is not read.
  if (templateType == 1) templateData = ReadTemplate1(readJson(row, "templateData"));
}

void CommonEventDataLoader::InitData(const Json& datas) {
  commonEventDataDic.Clear();
  for (const Json& row : datas) {
    const CommonEventData data(row);
    if (commonEventDataDic.Contains(data.id)) Fail("EventConfig has two rows with the id {}", data.id);
    commonEventDataDic.Set(data.id, data);
  }
}

}  // namespace quennet
