/*
 * Drives the map editor through simulated taps, clicks and typing, then compares the map's data
 * with the text expected for it. Most tests share a fixture that starts the editor, loads a row of
 * four cells and sets the brush directly, so that only the click under test goes through the
 * input. Keys held during a click choose whether it paints, picks or opens a panel. The tests of
 * presets and of index lists need no running editor.
 */
#include <gmock/gmock.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "framework/resources/res_mgr.h"
#include "game/editor/actor_details.h"
#include "game/editor/brush.h"
#include "game/editor/key_layers.h"
#include "game/editor/tile_presets.h"
#include "game/map/map_config.h"
#include "playtest/editor_steps.h"

namespace quennet {
namespace {

using testing::ElementsAre;

TEST(TilePresets, AreWrittenByTypeAndKeepWhatCannotBeRead) {
  const TemporaryFolder folder;
  const Path file = folder.path / "presets.txt";
  // Entries are parted by #. This text holds a blank entry, one that cannot be read and a # at its
  // end.
  WriteFile(file, "0_0_1_2_4##oops#0_0_3_0_0#");
  TilePresets presets(file);
  // The file already has this ground, icon and type as 0_0_1_2_4, so nothing is added. The same
  // tile with type 无 is a new preset.
  EXPECT_FALSE(presets.Add(1, 2, MapEventType::战斗));
  EXPECT_TRUE(presets.Add(1, 2, MapEventType::无));
  // The two presets of type 0 come first, the older before the new one, then type 4. The
  // unreadable entry is kept at the end, and the blank ones are gone.
  EXPECT_EQ(ReadFile(file), "0_0_3_0_0#0_0_1_2_0#0_0_1_2_4#oops");
}

TEST(ActIndices, DropRepeatsAndZeroWhatIsOutOfRange) {
  EXPECT_THAT(ParseActIndices("2-2-3", 10), ElementsAre(2, 3));
  EXPECT_THAT(ParseActIndices("12-3", 10), ElementsAre(0, 3));
  // Repeats are dropped before numbers out of range become 0, so the 0 made from 99 stays beside
  // the real one.
  EXPECT_THAT(ParseActIndices("0-99", 10), ElementsAre(0, 0));
  EXPECT_THROW(ParseActIndices("1-x", 10), Error);
}

// A fresh start copies the bundles over its first frames; a map loaded before its background's copy is there shows it
// once the copy is done.
TEST(MapBrowser, ShowsABackgroundThatIsStillBeingCopied) {
  Driver driver(ForEditor());
  const Ref<SpriteRenderer> background = Editor().stage_cam->node->Get<SpriteRenderer>("bg");
  const Sprite* fallback = background->sprite;
  // The last of the main maps lies in the abyss, whose background is among the first few bundles to be copied.
  const Ref<Node> list = driver.WaitFor("leftCtn/ctn/group");
  // Inactive children of the list are passed over, so that Last gives an entry that is shown.
  const Ref<Node> abyss = list->Children().Where([](Ref<Node> entry) { return entry->IsActiveSelf(); }).Last();
  const std::optional<Vec2> button = driver.ReachablePoint(abyss->Find("btn"));
  if (!button) FAIL() << "the abyss cannot be tapped";
  driver.TapAt(*button);
  // This proves that the copying was still under way at the tap; otherwise the test would pass
  // without reaching the case it is for.
  EXPECT_LT(ResMgr::Instance()->ABLoadProgress(), 1);
  driver.WaitUntil("the bundles", [] { return ResMgr::Instance()->ABLoadProgress() >= 1; });
  driver.Step();
  EXPECT_NE(background->sprite, fallback);
}

/// A row of two fights, a shop and a light tower.
class MapEditTest : public testing::Test {
 protected:
  static constexpr HexPoint kFight{0, 0}, kOtherFight{1, 0}, kShop{2, 0}, kTower{3, 0};

  MapEditTest() {
    // A record reads x, y, ground, icon, type and then the text, which may itself hold
    // underscores: the tower has type 7 and the text 3_2_1.
    map.LoadMap(MapText::Parse("0_0_1_5_4_a#1_0_1_5_4_b#2_0_1_6_6_2#3_0_1_7_7_3_2_1").ToStored(), true, true);
    editor.OnGridChanged();
    editor.LookAtMap();
  }

  void SetBrush(int ground, int icon, MapEventType type) {
    editor.brush->SetGround(ground);
    editor.brush->SetIcon(icon);
    editor.brush->SetType(type);
  }
  // This leaves the brush with the layer's ground, no icon and type 无, so a test that paints
  // afterwards must set the brush again.
  void AddLayer(const std::string& key, HexPoint point, int ground) {
    SetBrush(ground, 0, MapEventType::无);
    map.key2TileReplaceList.Add({key, editor.brush->MakeRecord(map.hex2TileDic[point])});
  }
  // The cell must exist, as GetMapData gives null for a point outside the grid.
  std::string Cell(HexPoint point) const { return map.GetMapData(point)->ToSaveStr(); }

  // The order of these members matters: the driver must start the editor before the references
  // below are bound to it.
  Driver driver{ForEditor()};
  MapEdit& editor = Editor();
  MapConfig& map = *editor.mapConfig;
};

TEST_F(MapEditTest, PaintingClearsTheTextUnlessItOnlyDecorates) {
  SetBrush(2, 9, MapEventType::障碍);
  driver.Tap("btn_mode");
  ClickCell(driver, kShop);
  // In this mode the ground and icon change to 2 and 9, but type 6 and the text 2 stay, although
  // the brush holds 障碍.
  EXPECT_EQ(Cell(kShop), "2_0_2_9_6_2");

  driver.Tap("btn_mode");
  SetBrush(3, 9, MapEventType::商店);
  ClickCell(driver, kShop);
  // Back in the first mode the text goes, even though the brush has the type that the cell already
  // had.
  EXPECT_EQ(Cell(kShop), "2_0_3_9_6");
  EXPECT_FALSE(driver.TryFind("detailShop"));
}

TEST_F(MapEditTest, OpeningAndClosingAPanelChangesNoText) {
  for (const auto& [point, button] :
       {std::pair{kFight, "detailFight/btn"}, {kOtherFight, "detailFight/btn"}, {kTower, "detailLight/btn"}}) {
    const std::string before = Cell(point);
    ClickCell(driver, point, {Key::Control});
    driver.Tap(button);
    EXPECT_EQ(Cell(point), before);
  }
  // Of the tower's text 3_2_1, the middle number is triDis.
  EXPECT_EQ(map.GetMapData(kTower)->triDis, 2);
}

TEST_F(MapEditTest, ALightTowerRefusesWhatIsNoNumber) {
  ClickCell(driver, kTower, {Key::Control});
  Retype(driver, driver.WaitFor("detailLight/InputField2"), "far");
  driver.Tap("detailLight/btn");
  EXPECT_EQ(map.GetMapData(kTower)->spInfo, "3_2_1");
  EXPECT_TRUE(driver.TryFind("notice"));
}

TEST_F(MapEditTest, TheKeyShownLastIsPickedAndErasedWithoutHarmToTheCell) {
  AddLayer("first", kShop, 4);
  AddLayer("second", kShop, 5);
  for (const char* key : {"second", "first", "unknown", "second"}) editor.keys->AddKey(true, key);
  // A key without a layer is not added, and repeating second does not move it to the end. So first
  // is still the last one shown, and the pick below takes its ground, 4, not 5.
  EXPECT_THAT(editor.keys->nowAddedKey, ElementsAre("second", "first"));
  ClickCell(driver, kShop, {Key::Alt});
  EXPECT_EQ(editor.brush->SelectingGroundId(), 4);

  editor.keys->AddKey(false, "second");
  SetBrush(0, 0, MapEventType::无);
  ClickCell(driver, kShop);
  // The erased layer is gone from the list, so adding its key again changes no cell.
  EXPECT_TRUE(map.AddKey("first").Empty());
  EXPECT_EQ(Cell(kShop), "2_0_1_6_6_2");
}

TEST_F(MapEditTest, TheLayerListIsAppliedInItsNewOrder) {
  AddLayer("first", kShop, 4);
  AddLayer("second", kShop, 5);
  ClickCell(driver, kShop, {Key::Shift});
  const Ref<Node> layers = driver.WaitFor("itemList");
  driver.Tap(layers->Child(1)->Find("btn_down"));
  // This removes neither of the two layers, as both are still in the list checked below.
  driver.Tap(layers->Child(3)->Find("btn_del"));
  Retype(driver, driver.WaitFor("InputField_constKey"), "paid");
  driver.Tap("detailTile/btn");
  EXPECT_THAT(map.key2TileReplaceList, ElementsAre(testing::Field(&KeyReplacement::key, "second"),
                                                   testing::Field(&KeyReplacement::key, "first")));
  EXPECT_EQ(map.hex2TriKey[kShop], "paid");
}

TEST_F(MapEditTest, ShrinkingTheGridShutsThePanelOfACellThatGoes) {
  ClickCell(driver, kTower, {Key::Control, Key::Space});
  driver.Tap("btn_xMinus");
  // The tower stands in the last column, x = 3, which is the one that the button takes away.
  EXPECT_FALSE(map.GetMapData(kTower));
  EXPECT_FALSE(driver.TryFind("detailActors"));
}

}  // namespace
}  // namespace quennet
