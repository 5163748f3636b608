// The ways into a run: the order of the stages, and the abyss.
#include <set>

#include "base/format.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/collection_fixture.h"
#include "game/collection/items.h"
#include "game/collection/stage_select.h"
#include "game/core/navigation.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/shell/config_window.h"

namespace quennet {
namespace {

using Abyss = CollectionTest;

using StageList = CollectionTest;

// The last number counts stages within a folder, and the middle one runs on across chapters. The
// list therefore crosses a folder from 1_1_2 to 1_2_1, and a chapter from 1_2_3 to 2_3_1, where
// the stage before is still the neighbour in the list. The first stage has none, which is nullopt
// rather than an empty id.
TEST(Stages, FollowOneAnotherAcrossFoldersAndChapters) {
  const List<std::string> stages{"1_1_1", "1_1_2", "1_2_1", "1_2_2", "1_2_3", "2_3_1", "2_3_2"};
  EXPECT_EQ(StageBefore(stages[0], stages), std::nullopt);
  for (int i = 1; i < stages.Count(); ++i) EXPECT_EQ(StageBefore(stages[i], stages), stages[i - 1]);
}

TEST_F(StageList, AShorterChapterHidesTheSurplusRows) {
  Game().stageSelect->OpenStageSelect(true);
  // Counts active rows only: a row that a shorter chapter does not need may still be a child of
  // the group, switched off.
  const auto shownRows = [&] {
    return driver.WaitFor("mapItems/group")
        ->Children()
        .Where([](Ref<Node> row) { return row->IsActiveSelf(); })
        .Count();
  };
  // The prefix carries its underscore, so that "1_" would not also count a chapter such as "10_".
  const auto mapsOf = [](std::string_view chapter) {
    return Game()
        .data->id2MapDataDic.Keys()
        .Where([&](const std::string& id) { return id.starts_with(chapter); })
        .Count();
  };
  // Without this the second chapter would have no surplus rows to hide, and the last check would
  // prove nothing.
  ASSERT_LT(mapsOf("2_"), mapsOf("1_"));
  EXPECT_EQ(shownRows(), mapsOf("1_"));
  driver.Tap(driver.WaitFor("ctn/chapter")->Child(1));
  EXPECT_EQ(shownRows(), mapsOf("2_"));
}

TEST_F(StageList, ALockedStageSaysWhichStageOpensIt) {
  Game().stageSelect->OpenStageSelect(true);
  // No stage is finished: the second one waits for the first.
  const Ref<Node> second = driver.WaitFor("mapItems/group")->Child(1);
  EXPECT_TRUE(second->Find("mask")->IsActiveSelf());
  driver.Tap(second);
  const std::string expected = Tr("ui_ss_locked", Game().data->id2MapDataDic["1_1_1"]->Title());
  driver.WaitUntil("the hint", [&] { return Contains(driver.Texts(), expected); });
  // The panel may be absent or merely inactive; either counts as not opened.
  EXPECT_FALSE(driver.TryFind("TeamSelectPanel") && driver.TryFind("TeamSelectPanel")->IsActiveInHierarchy());
}

// A stage's name keeps to one line where its row has room, locked or open: "2. Lilywater / Crossing" and "2. Tomb of
// Small / Kings" broke beside the empty end of a locked row, where no chest's pill stands.
TEST(StageNames, KeepToOneLineWhereTheyHaveRoom) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("at {}x{}", width, height));
    // A new driver for each shape starts the game at that size, so the rows are tested as first
    // laid out and not after a resize.
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    const auto lines = [](const Ref<Node>& words) { return words->Get<Text>()->LineTexts().size(); };
    Game().stageSelect->OpenStageSelect(true);
    const Ref<Node> tabs = driver.WaitFor("ctn/chapter");
    for (int chapter = 0; chapter < 2; ++chapter) {
      driver.Tap(tabs->Child(chapter));
      driver.Wait(0.5f);
      for (const Ref<Node>& row : driver.WaitFor("mapItems/group")->Children()) {
        // A hidden row shows the player nothing, so its line count does not matter.
        if (!row->IsActiveSelf()) continue;
        EXPECT_EQ(lines(row->Find("tmp")), 1) << row->Find("tmp")->Get<Text>()->text;
      }
    }
  }
}

TEST_F(Abyss, BossesDifferAndSurviveTheSave) {
  AbyssConfig& abyss = *Game().abyss;
  EXPECT_EQ(abyss.ToSaveStr(), "0");
  abyss.MakeNewAbyss(1);
  const List<AbyssConfig::BossConfig> drawn = abyss.bossList;
  std::set<int> maps;
  for (const auto& boss : drawn) maps.insert(boss.mapId);
  // The set folds equal map ids into one, so a boss drawn twice on the same map would leave fewer
  // than four.
  EXPECT_EQ(maps.size(), 4);

  const std::string text = abyss.ToSaveStr();
  // A second draw replaces the bosses, so the comparison below depends on Load bringing the first
  // ones back.
  abyss.MakeNewAbyss(1);
  abyss.Load(text);
  // Neither the empty record "0" nor the damaged "1#x", which throws, may disturb the bosses
  // already loaded; the loop below checks them after both calls.
  abyss.Load("0");
  EXPECT_THROW(abyss.Load("1#x"), Error);
  for (int i = 0; i < drawn.Count(); ++i) {
    EXPECT_EQ(abyss.bossList[i].stageId, drawn[i].stageId);
    EXPECT_EQ(abyss.bossList[i].skillId, drawn[i].skillId);
  }
}

// The level's row gives baseHp, the fight's row constHp and hpRate. At level 2 the first fight
// takes row 1's constant, 5000. The second finds constant and rate 0 in row 2 and keeps the base,
// 1000. The boss of platform 2 reads row 6, with no constant and a rate of 1.5: 1000 * 1.5 = 1500.
TEST_F(Abyss, HitPointsComeFromTheRowsOfLevelAndFight) {
  const auto& rows = Game().data->id2AbyssData;
  rows[2]->baseHp = 1000;
  rows[1]->constHp = 5000;
  rows[2]->constHp = rows[6]->constHp = 0;
  rows[2]->hpRate = 0;
  rows[6]->hpRate = 1.5f;

  AbyssConfig& abyss = *Game().abyss;
  abyss.MakeNewAbyss(2);
  EXPECT_EQ(abyss.NextEnemyHp(), 5000);
  abyss.enemyKilled = 1;
  EXPECT_EQ(abyss.NextEnemyHp(), 1000);
  abyss.nowPlatform = 2;
  EXPECT_EQ(abyss.NowBossHp(), 1500);
}

// A resize at any moment of the boss pop-up's opening, before, during or after a part's unfold, leaves every part laid
// out for the window it ends in, as laying it out again there would.
TEST_F(Abyss, TheBossPopUpEndsLaidOutForTheWindowItWasResizedTo) {
  Game().abyss->MakeNewAbyss(1);
  Game().abyss->nowPlatform = 1;
  AbyssBossHint& hint = *Game().abyssHint;
  for (const auto& [from, to] : {std::pair{Vec2(1280, 720), Vec2(380, 990)}, {Vec2(380, 990), Vec2(1280, 720)}}) {
    // Before the title unfolds, in the middle of the title's, the count's and the box's unfolds, and after them.
    for (const float moment : {0.3f, 0.85f, 1.1f, 1.35f, 2.f}) {
      SCOPED_TRACE(fmt::format("from {}x{} to {}x{} at {} s", from.x, from.y, to.x, to.y, moment));
      Screen::Get().width = static_cast<int>(from.x);
      Screen::Get().height = static_cast<int>(from.y);
      // Lets the game take in the starting size first, so that the pop-up opens laid out for it.
      driver.Wait(0.2f);
      hint.OpenAbyssHint(true);
      driver.Wait(moment);
      Screen::Get().width = static_cast<int>(to.x);
      Screen::Get().height = static_cast<int>(to.y);
      // Long enough for the rest of the opening to play out, so the scales read next are the final
      // ones.
      driver.Wait(2.5f);
      const Ref<Node> root = hint.root_abyssBossHint;
      ASSERT_TRUE(root);
      // Holds each part's scale by value, because the FitToScreen below writes to the same nodes.
      List<std::pair<Ref<Node>, Vec3>> parts;
      for (const char* part : {"infoCtn", "btn", "spine_enemy", "tmp_title", "hint_fight"})
        parts.Add({root->Find(part), root->Find(part)->localScale});
      // Lays the parts out afresh for the present window, which makes their new scales the measure
      // for the ones kept above.
      hint.FitToScreen();
      for (const auto& [node, ended] : parts) {
        EXPECT_NEAR(ended.x, node->localScale.x, 1e-4f) << node->name;
        EXPECT_NEAR(ended.y, node->localScale.y, 1e-4f) << node->name;
      }
    }
  }
  hint.OpenAbyssHint(false);
}

// Levels 1 and 2 are both finished, yet one opening of the entry goes no further than level 2: the
// floor reads 2 and no button leads right to 3.
TEST_F(Abyss, EntryUnlocksOneLevelAndOffersOnlyATrialWithoutTickets) {
  Player().SetAbyssStageProgress(1, AbyssConfig::AllFightAmount);
  Player().SetAbyssStageProgress(2, AbyssConfig::AllFightAmount);
  Player().SetItemNum(Item::kAbyssTicket, 0);
  Game().navigation->OpenAbyssPrepare(true);
  EXPECT_EQ(TextAt(driver, "tmp_floorNum"), "2");
  EXPECT_FALSE(driver.TryFind("btn_right"));
  EXPECT_FALSE(driver.TryFind("btn_go"));

  driver.Tap("btn_left");
  driver.Tap("btn_simulate");
  driver.Tap("activateBtn");
  // Level 1 was picked with the left button, so the run must start there and not at the highest
  // level unlocked.
  driver.WaitUntil("the abyss", [] { return Game().abyss->nowLv == 1; });
  EXPECT_TRUE(Game().run->isAbyssSimulating);
}

// The set-off screen names where the run goes: a chapter's stage, a stage of the main map, or the abyss and its level,
// and writes it again in a language chosen while it is open.
TEST_F(Abyss, TheSetOffScreenNamesTheStageItStarts) {
  const auto shownStage = [&] { return TextAt(driver, "TeamSelectPanel/stage/tmp"); };
  const auto closeTeam = [&] {
    driver.Tap("TeamSelectPanel/returnBtn");
    // The next opening must not begin while the old screen still stands, or its text could be read
    // in place of the new one.
    driver.WaitUntil("the screen to close", [&] { return !driver.TryFind("TeamSelectPanel/activateBtn"); });
  };
  // The stage number 2 and the folder "1_1" together make the key map_1_1_2_title; with an empty
  // folder, as below, the number 3 alone makes map_3_title.
  Game().navigation->OpenDungeonTeamSelectPanel(true, 2, "1_1");
  EXPECT_EQ(shownStage(), Tr("map_1_1_2_title"));
  Game().localization->localizationType = LocalizationType::de;
  // Setting the type changes what Tr returns; this call is what has the open screen write its
  // texts again.
  Game().config->OnChangeLanguage();
  driver.Wait(0.5f);
  EXPECT_EQ(shownStage(), Tr("map_1_1_2_title"));
  // Tr would also match if the German text were the same as the English, so this makes sure that
  // the words really changed.
  EXPECT_NE(shownStage(), "Lilywater Crossing");
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  closeTeam();

  Game().navigation->OpenDungeonTeamSelectPanel(true, 3, "");
  EXPECT_EQ(shownStage(), Tr("map_3_title"));
  closeTeam();

  Player().SetAbyssStageProgress(1, AbyssConfig::AllFightAmount);
  Game().navigation->OpenAbyssPrepare(true);
  EXPECT_EQ(TextAt(driver, "tmp_floorNum"), "2");
  driver.Tap("btn_simulate");
  driver.WaitFor("TeamSelectPanel/activateBtn");
  EXPECT_EQ(shownStage(), "Abyss-2");
  Game().localization->localizationType = LocalizationType::de;
  Game().config->OnChangeLanguage();
  driver.Wait(0.5f);
  // Only the word for the abyss is translated; the level keeps its place after the hyphen.
  EXPECT_EQ(shownStage(), Format("{0}-2", Tr("term_93")));
  EXPECT_NE(shownStage(), "Abyss-2");
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

TEST_F(Abyss, TheRefillTimeShowsOnlyWhileTicketsAreShort) {
  const int daily = Game().data->gamedata_abyssTicketRefresh;
  // Tries both sides of the limit: with a daily count of 3 the tickets would be 0, 2, 3 and 5, and
  // the time would show for the first two only. Holding exactly the daily count is already enough
  // to hide it.
  for (const int tickets : {0, daily - 1, daily, daily + 2}) {
    Player().SetItemNum(Item::kAbyssTicket, tickets);
    Game().navigation->OpenAbyssPrepare(true);
    driver.Wait(0.5f);
    EXPECT_EQ(static_cast<bool>(driver.TryFind("hint_itemReq/tmp_countDown")), tickets < daily) << tickets;
    driver.Tap("AbyssPrepare/btnGroup/btn_close");
    // The entry has to be gone before the next pass, so that it opens anew with the next number of
    // tickets.
    driver.WaitUntil("the entry to close", [&] { return !driver.TryFind("AbyssPrepare"); });
  }
}

}  // namespace
}  // namespace quennet
