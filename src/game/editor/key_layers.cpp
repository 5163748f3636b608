/*
 * Lays alternative tile records over the map, each tied to a key and a cell, and edits the ones a
 * cell has. The shown keys form an ordered list: it decides which record a cell displays, and its
 * last key is the one that painting goes to. The tile panel works on its own list of the cell's
 * entries, `nowDetailList`; closing the panel puts that list back into the map's replacements and
 * redraws the cell.
 */
#include "game/editor/key_layers.h"

#include "base/log.h"
#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/controls.h"
#include "framework/acting/npc_act_player.h"
#include "game/core/ui_helpers.h"
#include "game/editor/brush.h"
#include "game/editor/editor_helpers.h"
#include "game/editor/map_edit.h"
#include "game/editor/type_details.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

constexpr const char* kTriggerField = "InputField_constKey";
constexpr Color kHighlight{1, 0.77f, 0.24f};

}  // namespace

KeyLayers::KeyLayers(MapEdit& editor)
    : editor(editor),
      map(*editor.mapConfig),
      ctn_key(editor.uiRoot->Find("leftCtn/ctn_key")),
      detailTile_root(editor.uiRoot->Find("detailTile")) {
  OnPress(ctn_key, "btn", [this] {
    if (const std::string key = FieldText(ctn_key, "inputField"); !key.empty()) AddKey(true, key);
  });
  OnClick(detailTile_root, "btn", [this] { OpenDetail_Tile(false); });
  OnClick(detailTile_root, "btn_cancel", [this] { detailTile_root->SetActive(false); });
  ShowKeyList();
}

// A key without records is refused when adding, but hiding goes through regardless. `nowAddedKey`
// has to change before `ShowCellsOf`, which asks `ShownRecord` for each cell: with the key already
// gone, cells fall back to an earlier key or to their own record.
void KeyLayers::AddKey(bool add, const std::string& key) {
  if (add && nowAddedKey.Contains(key)) return Log::Info("已存在该key");
  const bool hasCells = !map.AddKey(key).Empty();
  if (!hasCells) Log::Info("没有该key ({}) 相关的格子", key);
  if (!add) {
    nowAddedKey.Remove(key);
  } else if (hasCells) {
    nowAddedKey.Add(key);
  }
  ShowCellsOf(key);
  ShowKeyList();
}

void KeyLayers::ShowCellsOf(const std::string& key) {
  for (const MapTilePtr& record : map.AddKey(key))
    map.ReplaceMapGrip(ShownRecord(map.GetMapData(record->hexPoint)), true, true);
}

void KeyLayers::ShowKeyList() {
  FillList(ctn_key->Find("group"), nowAddedKey.Count(), [this](Ref<Node> entry, int i) {
    const std::string key = nowAddedKey[i];
    SetText(entry, "tmp", key);
    OnClick(entry, "btn", [this, key] { AddKey(false, key); });
    entry->Get<NpcActPlayer>("bg")->SetEnabled(key == NowKey());
    entry->Get<Graphic>("bg")->color = key == NowKey() ? kHighlight : kWhite;
  });
}

// The shown keys outlast a change of grid, so their records are drawn again on the new cells. The
// panel is shut without `ApplyLayers`, as its list belongs to the earlier grid.
void KeyLayers::OnGridChanged() {
  detailTile_root->SetActive(false);
  for (const std::string& key : nowAddedKey) ShowCellsOf(key);
}

// Gives -1 when there is none. If a cell has the same key twice, the first entry counts, so the
// order of the rows in the tile panel matters.
int KeyLayers::IndexOf(const std::string& key, HexPoint point) const {
  return map.key2TileReplaceList.FindIndex(
      [&](const KeyReplacement& layer) { return layer.key == key && layer.record->hexPoint == point; });
}

// Later keys win: with "a" and "b" shown in that order and records for both, the cell shows b's.
MapTilePtr KeyLayers::ShownRecord(const MapTilePtr& own) const {
  MapTilePtr shown = own;
  for (const std::string& key : nowAddedKey) {
    if (const int index = IndexOf(key, own->hexPoint); index >= 0) shown = map.key2TileReplaceList[index].record;
  }
  return shown;
}

// Expects `NowKey` not to be empty, which `Paint` checks. The null after erasing tells `Paint` to
// leave the rest of the press alone.
MapTilePtr KeyLayers::TakeBrush(const TilePtr& cell) {
  const int index = IndexOf(NowKey(), cell->hexPoint);
  if (index < 0) {
    map.key2TileReplaceList.Add({NowKey(), editor.brush->MakeRecord(cell)});
    return map.key2TileReplaceList.Last().record;
  }
  if (!editor.brush->IsEraser()) return map.key2TileReplaceList[index].record;
  map.key2TileReplaceList.RemoveAt(index);
  cell->Ground()->sprite = cell->Icon()->sprite = nullptr;
  return nullptr;
}

void KeyLayers::OpenDetail_Tile(bool open, const MapTilePtr& nowClick) {
  if (editor.isDecoMode) return;
  detailTile_root->SetActive(open);
  open ? ListLayers(nowClick) : ApplyLayers();
}

// Index 0 is the cell's own record, which `ApplyLayers` relies on when it takes that one off
// first. The entries share their records with the map, so details edited from a row take hold at
// once, while keys, order and deletions wait for closing.
void KeyLayers::ListLayers(const MapTilePtr& own) {
  FillField(detailTile_root, kTriggerField, map.hex2TriKey.GetOr(own->hexPoint));
  nowDetailList = {{"", own}};
  nowDetailList.AddRange(map.key2TileReplaceList.Where(
      [&](const KeyReplacement& layer) { return layer.record->hexPoint == own->hexPoint; }));
  nowDetailList.Add({"key?", editor.brush->MakeRecord(own->tile)});
  RefreshTileDataList();
}

void KeyLayers::ApplyLayers() {
  const MapTilePtr own = nowDetailList.RemoveAt(0).record;
  if (const std::string trigger = FieldText(detailTile_root, kTriggerField); trigger.empty()) {
    map.hex2TriKey.Remove(own->hexPoint);
  } else {
    map.hex2TriKey.Set(own->hexPoint, trigger);
  }
  map.key2TileReplaceList.RemoveAll(
      [&](const KeyReplacement& layer) { return layer.record->hexPoint == own->hexPoint; });
  map.key2TileReplaceList.AddRange(std::exchange(nowDetailList, {}));
  map.ReplaceMapGrip(ShownRecord(own), true, true);
}

void KeyLayers::RefreshTileDataList() {
  if (!detailTile_root->IsActiveSelf()) return;
  FillList(detailTile_root->Find("groupRoot/itemList"), nowDetailList.Count(),
           [this](Ref<Node> entry, int i) { ShowLayer(entry, i); });
}

void KeyLayers::ShowLayer(Ref<Node> entry, int index) {
  const MapTilePtr record = nowDetailList[index].record;
  ShowTileLook(entry, map, record->groundId, record->iconId);
  SetText(entry, "btn_type/tmp", NameOf(record->type));
  SetText(entry, "btn_sp/tmp_sp", record->Info());
  OnClick(entry, "btn_sp", [this, record] { editor.details->OpenDetail(true, record); });
  WireKeyField(Show(entry, "InputField_key", index > 0)->Get<InputField>(), index);

  // Each change rebuilds the rows, because their handlers hold an index that a deletion or swap
  // makes stale.
  const auto offer = [&](const char* button, bool shown, Action change) {
    OnClick(Show(entry, button, shown), "", [this, change = std::move(change)] {
      change();
      RefreshTileDataList();
    });
  };
  // With four entries, 0 to 3, row 0 gets no buttons, row 1 can move down, and rows 2 and 3 can
  // move up. Moving down never swaps with the last entry.
  offer("btn_del", index > 0, [this, index] { nowDetailList.RemoveAt(index); });
  offer("btn_up", index > 1, [this, index] { std::swap(nowDetailList[index], nowDetailList[index - 1]); });
  offer("btn_down", index > 0 && index + 2 < nowDetailList.Count(),
        [this, index] { std::swap(nowDetailList[index], nowDetailList[index + 1]); });
}

void KeyLayers::WireKeyField(Ref<InputField> field, int index) {
  field->SetValueWithoutNotify(nowDetailList[index].key);
  // These two characters separate the entries of a map's text.
  field->onValueChanged.Set(
      [field](const std::string& text) { field->SetValueWithoutNotify(Replace(Replace(text, "#", ""), "=", "")); });
  // The list may have shrunk, or been emptied by `ApplyLayers`, before the field reports the end
  // of editing.
  field->onEndEdit.Set([this, index](const std::string& text) {
    if (nowDetailList.HasIndex(index)) nowDetailList[index].key = text;
  });
}

}  // namespace quennet
