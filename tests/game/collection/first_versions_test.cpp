// The three panels that the game itself never opens.
#include "base/format.h"
#include "engine/ui/image.h"
#include "game/collection/collection_fixture.h"
#include "game/collection/first_versions/first_chara_detail.h"
#include "game/collection/first_versions/first_rune_bag.h"
#include "game/collection/first_versions/point_rune_tree.h"
#include "game/collection/items.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/runes/rune_data.h"

namespace quennet {
namespace {

using FirstVersions = CollectionTest;

TEST_F(FirstVersions, CharacterPanelLevelsAndStarsUp) {
  Player().SetItemNum("6", 1);
  FirstCharaDetail panel(Game());
  panel.InitCharaDetail();
  panel.CharaDetail_LoadChara(false);
  panel.charaDetail_root->SetActive(true);

  driver.Tap("runeList/ctn/rune");
  driver.Wait(0.5f);
  driver.Shot("first-hero");
  driver.Tap("ctn_desc/btn_close");
  driver.Tap("btn_lvUp");
  driver.Tap("ItemGroup/item1");
  driver.Tap("ctn_lvUp/ctn/btn_confirm");
  // One of item "6" is worth 5 experience and the level asks for 100, so the single flask moves
  // the bar and brings no new level.
  EXPECT_EQ(TextAt(driver, "ctn_lv/progress/tmp"), "5/100");

  driver.Tap("tags/skill");
  driver.Tap("btn_starUp");
  // Without a shard the first tap changes nothing; one "3_1" then pays for the second star.
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->star, 1);
  Player().SetItemNum("3_1", 1);
  driver.Tap("btn_starUp");
  driver.Tap("StarUp/btn_close");
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->star, 2);
}

TEST_F(FirstVersions, RuneBagFillsByFramesAndLevelsWithMaterial) {
  const int id = RunesOf(RuneRare::传说)[0];
  Runes().LoadRecord(Format("{0}#3#0#1#4", id));
  Player().SetItemNum(Item::kRuneMaterial, 7);
  FirstRuneBag bag(Game());
  bag.InitRuneBagPanel();
  bag.OpenRuneBag(true);
  const Ref<Node> grid = bag.root_runeBag->Find("item_scrollView/ScrollRect/ViewPort/itemSet");
  // Counted afresh at each call, and by active children only, as a child of the grid may be there
  // and switched off.
  const auto shown = [&] { return grid->Children().CountIf([](Ref<Node> item) { return item->IsActiveSelf(); }); };
  EXPECT_EQ(shown(), 1);

  driver.Tap("type_selection/S");
  driver.Wait(0.5f);
  EXPECT_GT(shown(), 1);
  // The last item shown must be the rune loaded above, as the levels checked below are its own.
  // The index holds only while the active items stand before the inactive ones.
  driver.Tap(grid->Child(shown() - 1));
  driver.Shot("first-rune-bag");
  driver.Tap("RunePanel/confirm_popout_window/cancel");
  ConfirmPopup(driver);
  ConfirmPopup(driver);
  EXPECT_EQ(Runes().playerOwnedRuneLevel[id], 4);
  // The first upgrade takes three of the seven materials, 7 - 3 = 4. The next is offered by the
  // popups themselves, with no new tap in the rune's window.
  EXPECT_EQ(Player().GetItemNum(Item::kRuneMaterial), 4);
  ConfirmPopup(driver);
  ConfirmPopup(driver);
  driver.Wait(0.5f);
  EXPECT_EQ(Runes().playerOwnedRuneLevel[id], 5);
  EXPECT_EQ(PopupText(), "");

  driver.Tap("RunePanel/confirm_popout_window/confirm");
  EXPECT_TRUE(Runes().IsChosen(id));
  driver.Tap("type_selection/SS");
  EXPECT_EQ(PopupText(), Tr("ui_none_rune_hint"));
}

// Chosen, the rune shows "Remove" where "Use" stood: a quick tap there, meant for "Use", keeps the choice.
TEST_F(FirstVersions, RuneBagsButtonTakesNoQuickTapOnceItHasChangedItsTask) {
  const int id = RunesOf(RuneRare::传说)[0];
  Runes().LoadRecord(Format("{0}#1#0#1#0", id));
  FirstRuneBag bag(Game());
  bag.InitRuneBagPanel();
  bag.OpenRuneBag(true);
  driver.Tap("type_selection/S");
  driver.Wait(0.5f);
  const List<Ref<Node>> grid = bag.root_runeBag->Find("item_scrollView/ScrollRect/ViewPort/itemSet")->Children();
  // The rune is found by its picture, not by an assumed place; a miss must stop the test before
  // the index is used.
  const int place = grid.FindIndex(
      [&](Ref<Node> item) { return item->Get<Image>("icon")->sprite == Game().data->id2RuneDataDic[id]->img; });
  ASSERT_GE(place, 0);
  driver.Tap(grid[place]);
  const Ref<Node> confirm = driver.WaitFor("RunePanel/confirm_popout_window/confirm");
  const std::optional<Vec2> use = driver.ReachablePoint(confirm);
  ASSERT_TRUE(use);
  driver.TapAt(*use);
  ASSERT_TRUE(Runes().IsChosen(id));
  driver.Wait(0.5f);

  driver.Tap(bag.root_runeBag->Find("item_scrollView/scroll_mask/Panel/selectionsSet")->Child(0));
  // The quick tap proves something only if the button lies at the very point that was tapped
  // before.
  ASSERT_EQ(driver.ReachablePoint(confirm), use) << "the window opened elsewhere";
  ExpectAQuickSecondTapHeld(*use, id);
}

// Nodes 4 and 5 require each other.
TEST_F(FirstVersions, PointTreeSpendsPointsAndTakesBackThroughACycle) {
  Player().SetPlayerLv(4);
  PointRuneTree tree(Game());
  tree.InitRuneTree();
  // Level 4 gives four points and each node takes one, so node3, tried last, finds none left and
  // stays out of the list.
  for (const char* node : {"node1", "node2", "node4", "node5", "node3"}) {
    driver.Tap(node);
    driver.Tap("tempHint/btn_add");
  }
  EXPECT_EQ(tree.UnlockedTreeRuneItemList, (List<int>{1, 2, 4, 5}));

  driver.TapAt({5, 5});
  driver.Tap("node2");
  driver.Tap("tempHint/btn_minus");
  // Taking back node2 takes 4 and 5 with it. As each of those requires the other, the search for
  // what depends on a node must not go round them for ever.
  EXPECT_EQ(tree.UnlockedTreeRuneItemList, List<int>{1});
  driver.Tap("btn_reset");
  EXPECT_EQ(TextAt(driver, "point/tmp"), "4");
}

}  // namespace
}  // namespace quennet
