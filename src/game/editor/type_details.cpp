/*
 * Edits the details and the size of one tile record, held in `nowEditingMapData`. Opening picks
 * the panel by the record's type and fills it; closing reads the fields back into the record and
 * has the tile panel redraw its rows. Closing needs a record that was opened first. The record
 * stays selected afterwards, so its size can still be edited until `Forget` drops it.
 */
#include "game/editor/type_details.h"

#include "base/numbers.h"
#include "base/text.h"
#include "game/core/ui_helpers.h"
#include "game/editor/brush.h"
#include "game/editor/editor_helpers.h"
#include "game/editor/key_layers.h"
#include "game/editor/map_edit.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

using enum MapEventType;

// Types that are not listed have no panel; `Open` then only selects the record, which is enough
// for editing its size.
constexpr std::pair<MapEventType, const char*> kPanels[] = {
    {奖励, "detailTreasure"}, {战斗, "detailFight"}, {传送, "detailTp"}, {商店, "detailShop"},
    {灯塔, "detailLight"},    {温泉, "detailPool"},  {NPC, "detailNpc"}, {地块, "detailIsland"},
};

constexpr std::pair<const char*, MapIsland> kIslandButtons[] = {
    {"btn_absNormal", MapIsland::普通怪Block},
    {"btn_absStart", MapIsland::起始房间},
    {"btn_absBoss", MapIsland::bossBlock},
    {"btn_minion", MapIsland::小怪Single},
    {"btn_bossUnit", MapIsland::bossSingle},
    {"btn_choose", MapIsland::二选一Block},
    {"btn_shop", MapIsland::shopBlock},
    {"btn_absStartEvent", MapIsland::深渊起始事件块},
    {"btn_absCamp", MapIsland::深渊营地房间},
    {"btn_absCampEvent", MapIsland::深渊营地事件块},
    {"btn_absCampBox", MapIsland::深渊营地宝箱块},
};

}  // namespace

TypeDetails::TypeDetails(MapEdit& editor)
    : editor(editor), root(editor.uiRoot->Find("details")), detailTileSize_root(editor.uiRoot->Find("detailTileSize")) {
  InitDetail();
}

void TypeDetails::InitDetail() {
  for (const auto& [type, name] : kPanels) {
    // An island has no text to confirm: its panel closes through the kind buttons below, which
    // store the kind's number.
    if (type != 地块) OnClick(root->Find(name), "btn", [this] { OpenDetail(false); });
  }
  for (const auto& [name, kind] : kIslandButtons) {
    const Ref<Node> button = PanelOf(地块)->Find(name);
    SetText(button, "tmp", std::string(NameOf(kind)));
    SetText(button, "gloss", std::string(GlossOf(kind)));
    OnClick(button, "", [this, number = Number(kind)] {
      nowEditingMapData->spInfo = std::to_string(number);
      Close();
    });
  }

  // The size being edited lives in the brush and is never taken below 1: at 1, minus gives max(0,
  // 1) = 1.
  const auto grow = [this](int step) { editor.brush->SetSize(std::max(editor.brush->SelectingTileSize() + step, 1)); };
  OnPress(detailTileSize_root, "btn_add", [grow] { grow(1); });
  OnPress(detailTileSize_root, "btn_minus", [grow] { grow(-1); });
  OnClick(detailTileSize_root, "btn_close", [this] { OpenDetail_TileSize(false); });
  OnPress(editor.uiRoot, "rightCtn/preview/btn_size", [this] { OpenDetail_TileSize(true); });
}

Ref<Node> TypeDetails::PanelOf(MapEventType type) const {
  for (const auto& [panelType, name] : kPanels) {
    if (panelType == type) return root->Find(name);
  }
  return nullptr;
}

void TypeDetails::Forget() {
  nowEditingMapData = nullptr;
  for (const Ref<Node>& panel : root->Children()) panel->SetActive(false);
  detailTileSize_root->SetActive(false);
}

void TypeDetails::OpenDetail(bool open, const MapTilePtr& data) {
  if (editor.isDecoMode) return;
  open ? Open(data) : Close();
}

void TypeDetails::Open(const MapTilePtr& data) {
  // A panel left open for another record could only write to the wrong one.
  Forget();
  nowEditingMapData = data;
  const Ref<Node> panel = PanelOf(data->type);
  if (!panel) return;
  panel->SetActive(true);
  if (data->type == 灯塔) {
    ShowLightTower(panel);
  } else if (data->type != 地块) {
    FillField(panel, "InputField", data->Info());
  }
}

void TypeDetails::Close() {
  MapTileData& data = *nowEditingMapData;
  const Ref<Node> panel = PanelOf(data.type);
  if (data.type == 灯塔) {
    // Refused numbers leave the tower's panel open with the text as typed, and the record as it
    // was.
    if (!WriteLightTower(panel)) return;
  } else if (data.type != 地块) {
    data.spInfo = FieldText(panel);
  }
  panel->SetActive(false);
  editor.keys->RefreshTileDataList();
}

void TypeDetails::ShowLightTower(Ref<Node> panel) const {
  if (nowEditingMapData->Info().empty()) return;
  const MapLightTower tower(nowEditingMapData->Info());
  FillField(panel, "InputField", std::to_string(tower.lightDis));
  FillField(panel, "InputField2", std::to_string(tower.triDis));
  FillField(panel, "InputField3", std::to_string(tower.startDis));
}

bool TypeDetails::WriteLightTower(Ref<Node> panel) {
  const List<std::string> numbers{FieldText(panel, "InputField"), FieldText(panel, "InputField2"),
                                  FieldText(panel, "InputField3")};
  if (!numbers.All([](const std::string& text) { return TryParseInt(text).has_value(); })) {
    editor.WarningInfo("A light tower needs three whole numbers.");
    return false;
  }
  // Fields holding 5, 3 and 2 are stored as "5_3_2", and `triDis` becomes 3. `ShowLightTower` has
  // to fill the fields in this same order. The record's `triDis` is set before the areas are
  // refreshed.
  nowEditingMapData->spInfo = Join(numbers, "_");
  nowEditingMapData->triDis = ParseInt(numbers[1]);
  editor.mapConfig->RefreshaAreaList();
  return true;
}

// Opening copies the record's size to the brush, and closing copies the brush's size back. The
// brush therefore keeps the edited size for what it does next. Without a selected record there is
// nothing to copy from, so the user gets a hint instead.
void TypeDetails::OpenDetail_TileSize(bool open) {
  if (!nowEditingMapData) return editor.NoticeInfo("Control-click a tile first.");
  detailTileSize_root->SetActive(open);
  if (open) {
    editor.brush->SetSize(nowEditingMapData->size);
  } else {
    nowEditingMapData->size = editor.brush->SelectingTileSize();
  }
}

}  // namespace quennet
