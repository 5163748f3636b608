// Loads maps of every kind in the editor, paints one, edits its details, and finds a preset again after a restart.
#include "game/editor/brush.h"
#include "game/editor/brush_palette.h"
#include "game/map/map_config.h"
#include "playtest/editor_steps.h"
#include "playtest/scenario.h"

namespace quennet {
namespace {

/// Two cells of the first map, in the part of the screen that no panel covers.
constexpr HexPoint kCell{8, 6};
constexpr HexPoint kOtherCell{9, 7};

// Taps each visible entry of the left list, whatever the caller has chosen there, and returns how
// many were loaded.
int LoadEveryListedMap(Driver& driver) {
  int loaded = 0;
  for (const Ref<Node>& entry : driver.WaitFor("leftCtn/ctn/group")->Children()) {
    if (!entry->IsActiveSelf()) continue;
    driver.Tap(entry);
    Expect(entry->Find("iconEditing")->IsActiveSelf(), "the loaded map to be marked");
    ++loaded;
  }
  return loaded;
}

int BrowseMaps(Driver& driver) {
  int loaded = 0;
  for (const Ref<Node>& kind : driver.WaitFor("btnGroup")->Children()) {
    driver.Tap(kind);
    // The last kind lists chapters, which list maps.
    if (kind->SiblingIndex() + 1 == kind->Parent()->ChildCount())
      driver.Tap(driver.WaitFor("leftCtn/ctn/group")->Child(0));
    loaded += LoadEveryListedMap(driver);
  }
  driver.Shot("chapter-map");

  // Tapped again once the islands are loaded, so that PaintAShop starts from the lists as they
  // were before.
  driver.Tap("btn_withIsland");
  TapEntry(driver, "btnGroup", "起始房间");
  loaded += LoadEveryListedMap(driver);
  driver.Shot("islands");
  driver.Tap("btn_withIsland");
  return loaded;
}

// Entries are taken by their place in the lists, so a new order of maps or icons changes what is
// painted and breaks the check at the end. That text begins with kCell's 8 and 6, and its 31 is
// the icon that KeepAPreset looks for.
void PaintAShop(Driver& driver) {
  TapEntry(driver, "btnGroup", "主地图");
  driver.Tap(driver.WaitFor("leftCtn/ctn/group")->Child(1));
  TapEntry(driver, "themeGroup/ctn", "town");
  driver.Tap(driver.WaitFor("itemGroup/ctn")->Child(2));
  TapEntry(driver, "tagGroup", "图标");
  driver.Tap(driver.WaitFor("itemGroup/ctn")->Child(30));
  driver.Shot("palette");
  TapEntry(driver, "tagGroup", "商店");
  ClickCell(driver, kCell);
  Retype(driver, driver.WaitFor("detailShop/InputField"), "2");
  driver.Shot("shop-detail");
  driver.Tap("detailShop/btn");
  Expect(Editor().mapConfig->GetMapData(kCell)->ToSaveStr() == "8_6_3_31_6_2", "the cell to be the painted shop");
}

// Works on the map that PaintAShop left open, with its shop still on kCell.
void EditLayersAndActs(Driver& driver) {
  const MapConfig& map = *Editor().mapConfig;
  ClickCell(driver, kOtherCell, {Key::Shift});
  // The '#' must not reach the stored key: the check below looks for "market", and for one cell
  // only.
  Retype(driver, driver.WaitFor("itemList")->Child(1)->Find("InputField_key"), "mar#ket");
  driver.Shot("layers");
  driver.Tap("detailTile/btn");
  Expect(map.AddKey("market").Count() == 1, "the new key to have a cell");
  Retype(driver, driver.WaitFor("ctn_key/inputField"), "market");
  driver.Tap("ctn_key/btn");

  ClickCell(driver, kCell, {Key::Control, Key::Space});
  driver.Tap("detailActors/setActor");
  // With setActor tapped just before, this click names the partner of kCell, as the check below
  // confirms.
  ClickCell(driver, kOtherCell);
  Retype(driver, driver.WaitFor("detailActors/InputField"), "4");
  driver.Shot("acts");
  driver.Tap("detailActors/btn");
  Expect(map.hex2ActHexDic[kCell] == kOtherCell, "the actor to have its partner");

  ClickCell(driver, kCell, {Key::Control, Key('a')});
  driver.Tap("detailPlayer/play");
  driver.Tap("preview/btn_size");
  driver.Wait(1);
  driver.Shot("act-playing");
  // Order matters: the act is stopped before its player closes, and btn_add is tapped while the
  // size panel is still open.
  for (const char* button : {"detailPlayer/stop", "detailPlayer/btn_close", "btn_add", "detailTileSize/btn_close"})
    driver.Tap(button);
  Expect(map.GetMapData(kCell)->size == 2, "the tile to have grown");
}

// Relies on the brush still holding the shop from PaintAShop. Adding the same preset a second time
// must bring up a warning, which is closed before going on.
void KeepAPreset(Driver& driver) {
  driver.Tap("btn_addPreset");
  driver.Tap("btn_addPreset");
  driver.Shot("preset-twice");
  driver.Tap("btn_closeWarning");

  // After a restart the preset can only come from its file, not from memory.
  driver.Restart();
  TapEntry(driver, "tagGroup", "商店");
  const Ref<Node> preset = driver.WaitFor("itemGroup/ctn")->Child(0);
  driver.Tap(preset);
  Expect(Editor().brush->SelectingIconId() == 31, "the preset to be read back");
  RightClick(driver, preset);
  driver.Tap(preset->Find("btn_close"));
  // An empty file also shows that the second tap on btn_addPreset stored no duplicate, since only
  // one preset was deleted.
  Expect(ReadFile(Editor().palette->presets.gridConfigPath).empty(), "the preset to be deleted");
}

// The steps share one driver and build on each other, so they cannot be reordered.
std::string Play(const ScenarioOptions& options) {
  Driver driver(ForEditor(options.driver));
  driver.Wait(3);
  const int loaded = BrowseMaps(driver);
  PaintAShop(driver);
  EditLayersAndActs(driver);
  KeepAPreset(driver);
  return fmt::format("{} maps loaded, one edited", loaded);
}

const Scenario kEditor("editor", "Loads maps in the editor, paints, edits details and keeps a preset", &Play);

}  // namespace
}  // namespace quennet
