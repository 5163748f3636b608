// The tutorial, the pop-ups, the ads and the goals, in the running game.
#include <cstdlib>
#include <limits>
#include <map>

#include "base/date_time.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/markup.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "game/collection/items.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/collection/stage_select.h"
#include "game/collection/team_select_panel.h"
#include "game/core/achieve_counters.h"
#include "game/core/in_town.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/town_bars.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/events/event_view.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/online/account/sync_choice_panel.h"
#include "game/online/account/user_mgr.h"
#include "game/online/game_time_manager.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune_ids.h"
#include "game/shell/achieve_panel.h"
#include "game/shell/ad_mgr.h"
#include "game/shell/album.h"
#include "game/shell/config_window.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/right_tab.h"
#include "game/shell/setting_panel.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_instance.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tasks/task_panel.h"
#include "game/shell/tutorial.h"
#include "game/shell/widgets/effect_widgets.h"
#include "game/shell/widgets/time_remain.h"
#include "host/ad_host.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

class ShellTest : public InTown {
 protected:
  void Offer(int duration = 0) {
    Game().sharedPopups->RewardedAdPopWindow(
        "Well?", "No", [this] { ++declined; }, "Yes", [this] { ++rewarded; }, duration, AdsPopwin::AdType::奖励);
  }
  void TapCorner() { driver.TapAt({20, 500}); }
  static int Toasts() {
    return Game().roots->PopoutWindowLayer->Children().CountIf(
        [](Ref<Node> popup) { return popup->name.starts_with("hint_popText"); });
  }
  // The first day's tasks after the first that are still to be done.
  static List<TaskPtr> LaterTasksOfTheFirstDay() {
    return TaskMgr::Instance()->GetOrderedTaskList(TaskType::StageByDate, false).Where([](const TaskPtr& task) {
      return task->Day() == 1 && task->Index() >= 1 && task->status == TaskStatus::Active;
    });
  }
  // Opens the first week, or the list that `opener` opens, claims the reward of its first row and takes it; answers
  // where that Claim stood.
  Vec2 ClaimTheFirstRow(const std::string& opener = "btn_quest") {
    driver.Tap(opener);
    const std::string firstButton = "task_item/rect/down/btn/go_btn";
    driver.WaitUntil("the list's tasks", [&] { return driver.CanTap(firstButton); });
    const std::optional<Vec2> claim = driver.ReachablePoint(driver.TryFind(firstButton));
    EXPECT_TRUE(claim);
    driver.Tap(firstButton);
    driver.Tap("TreasureBox/btn_take");
    driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
    return claim.value_or(Vec2{});
  }

  int declined = 0;
  int rewarded = 0;
};

TEST_F(ShellTest, EachTutorialStepWaitsForItsOwnEnding) {
  Tutorial& tutorial = *Game().tutorial;
  tutorial.OpenTutorialHighlight(true,
                                 "背底文字$shell_back#11$1.5#13$btn_config$shell_back#12$nowhere#12$btn_config&1");
  driver.Wait(1);
  TapCorner();
  EXPECT_EQ(tutorial._lastTutorial, TutorialType::屏蔽操作);

  Time::Get().timeScale = 0;
  TapCorner();
  driver.Wait(1);
  EXPECT_EQ(tutorial._lastTutorial, TutorialType::屏蔽操作);
  driver.Wait(0.6f);
  EXPECT_EQ(tutorial._lastTutorial, TutorialType::高亮UI);
  Time::Get().timeScale = 1;

  TapCorner();
  EXPECT_EQ(tutorial.TutorialIndex, 4) << "the step without a target is skipped";
  TapCorner();
  EXPECT_TRUE(tutorial.IsTutorialOpen());
  driver.TapAt(Game().roots->uiCam->WorldToScreenPoint(Game().roots->btn_config->Child(0)->Position()));
  EXPECT_FALSE(tutorial.IsTutorialOpen());
  EXPECT_TRUE(Game().rightTab->root_rightTab->IsActiveSelf());
}

// The story's box shares its words out evenly over its lines, as the other boxes of words do, so that no last word
// stands alone under them ("them." under "It seemed rude not to use"), in any language and at any shape.
TEST_F(ShellTest, TheStorysBoxLeavesNoWordAloneOnItsLastLine) {
  Tutorial& tutorial = *Game().tutorial;
  const Text& words = *Game().roots->uiRoot->Get<Text>("tutorial_textWithBg/tmp");
  List<std::string> alone;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    for (const char* key : {"story_road_1", "story_feather", "story_jamGone", "story_owl", "story_walk", "story_kraken",
                            "story_defeat_1", "story_defeat_2"}) {
      tutorial.OpenTutorialHighlight(true, std::string("6$") + key);
      driver.Step();
      if (EndsOnALoneWord(words)) {
        alone.Add(fmt::format("{} {}x{} {}: \"{}\"", kLanguageCodes.at(language), size.x, size.y, key,
                              words.LineTexts().back()));
      }
      tutorial.OpenTutorialHighlight(false);
    }
  });
  EXPECT_THAT(alone, testing::IsEmpty());
}

// The other boxes that a player reads as sentences share their words out as the story's does: what the map's
// characters say ("time." under "stood on it for a very long"), the message of a sign or a townsman, the hint under the
// hero's HP ("fight." under "last from fight to"), the stage list's note of chests ("opened") and what each strike of
// the settings' list is ("واحد."), in every language at every shape.
TEST_F(ShellTest, TheBoxesOfSentencesLeaveNoWordAloneOnTheirLastLine) {
  GameMain& game = Game();
  List<std::string> speech;
  for (const auto& [key, text] : game.localization->Texts(LocalizationType::eng)) {
    if (key.starts_with("e_Event_") && !text.starts_with("@") && text.find(' ') != std::string::npos) speech.Add(key);
  }
  ASSERT_GT(speech.Count(), 100);
  List<std::string> signs;
  for (const auto& [key, text] : game.localization->Texts(LocalizationType::eng)) {
    if (key.starts_with("npc_") && key.ends_with("_info")) signs.Add(key);
  }
  ASSERT_GT(signs.Count(), 5);
  Text& said = *game.eventView->event_tmp_info;
  Text& hint = *game.roots->uiRoot->Get<Text>("TutorialHint/highlightTmp");
  List<std::string> alone;
  const auto check = [&](const Text& words, std::string_view box, std::string_view where) {
    if (EndsOnALoneWord(words))
      alone.Add(fmt::format("{} {}: \"{}\"", box, where, Join(List<std::string>(words.LineTexts()), " / ")));
  };
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const std::string shape = fmt::format("{} {}x{}", kLanguageCodes.at(language), size.x, size.y);
    for (const std::string& key : speech) {
      said.text = Tr(key);
      check(said, key, shape);
    }
    // At the size that the fight's lessons give it.
    hint.node->sizeDelta = {5, 2};
    for (const char* key : {"tut_health", "tut_enemySkill"}) {
      hint.text = Tr(key);
      check(hint, key, shape);
    }

    // What the map's signs and townsfolk say in their message ("order." under "Gate out of order. Lever in").
    game.popups->OpenTempPopHint(true, "", TempPopHint::purple);
    Text& message = *game.popups->TempPopHintFace()->Get<Text>("ctn/tmp");
    for (const std::string& key : signs) {
      message.text = Tr(key);
      check(message, key, shape);
    }
    game.popups->OpenTempPopHint(false, "", TempPopHint::purple);

    game.stageSelect->OpenStageSelect(true);
    driver.Wait(0.5f);
    check(*driver.WaitFor("chestNote")->Get<Text>("tmp"), "the chests' note", shape);
    game.stageSelect->OpenStageSelect(false);
    driver.Wait(0.5f);

    game.navigation->OpenConfig(true, ConfigType::skill, false);
    driver.Wait(0.5f);
    for (const Ref<Text>& words : driver.WaitFor("Config/content")->AllInTree<Text>(Search::ActiveOnly)) {
      if (words->node->name == "desc" && words->node->Parent()->name == "downBar") check(*words, "a strike", shape);
    }
    game.navigation->OpenConfig(false);
    driver.Wait(0.5f);
  });
  EXPECT_THAT(alone, testing::IsEmpty());
}

TEST_F(ShellTest, TheLessonOfTheRuneMachineSaysWhereToSignInOnlyToThoseWhoHaveNot) {
  Tutorial& tutorial = *Game().tutorial;
  const auto lesson = [&] {
    tutorial.OpenTutorialHighlight(true, "6$tut_runeDraw");
    driver.Wait(1);
    std::string text = Game().roots->uiRoot->Get<Text>("tutorial_textWithBg/tmp")->text;
    tutorial.OpenTutorialHighlight(false);
    driver.Wait(1);
    return text;
  };
  EXPECT_EQ(lesson(), Tr("tut_runeDraw") + " " + Tr("ui_hint_login"));
  YorvuUserMgr::Instance()->SetLoginState(YorvuUserMgr::LoginState::LoggedIn_SyncOk);
  EXPECT_EQ(lesson(), Tr("tut_runeDraw"));
}

// On the first visit the rune machine's lesson points at a draw that the player can make: a new profile has its free
// draws and no Diamonds, and a tap on the Diamonds' draw only led to a trade of Souls that he did not have either.
TEST_F(ShellTest, TheRuneMachinesLessonPointsAtADrawThatThePlayerCanMake) {
  YorvuUserMgr::Instance()->SetLoginState(YorvuUserMgr::LoginState::LoggedIn_SyncOk);
  const auto pointedAt = std::make_shared<List<std::string>>();
  Game().tutorial->onPointAt.Add([pointedAt](Ref<Node> target) { pointedAt->Add(target->name); });
  Game().navigation->OpenTargetUI(UIType::RuneGacha);
  driver.WaitFor("TutorialHint");
  PassTutorial(driver, Highlights::TapThem);
  driver.Wait(0.5f);
  EXPECT_EQ(*pointedAt, List<std::string>{"SummonAdBtn"});
  // The tap on what the lesson lit only ended it: the player taps it again.
  driver.Tap("SummonAdBtn");
  driver.Wait(0.5f);
  EXPECT_GT(Game().playerData->GetItemNum(Item::kAdDraw), 0);
  EXPECT_EQ(Game().playerData->GetItemNum(Item::kDiamond), 0);
  const std::string diamondsAsked = Tr("ui_gacha_hint", Tr("ui_item_diamand"), 5, 0);
  const List<Ref<Text>> shown = Game().roots->uiRoot->AllInTree<Text>(Search::ActiveOnly);
  EXPECT_FALSE(shown.Any([&](const Ref<Text>& words) { return words->text == diamondsAsked; }))
      << "the tap on what the lesson showed asked for Diamonds";
  EXPECT_TRUE(shown.Any([](const Ref<Text>& words) { return words->text == Tr("ui_adWin_descDraw"); }))
      << "the tap on what the lesson showed offers the free draw";
}

// A highlight only shows the way: a tap on what it lights, as one beside it, ends the lesson and presses nothing
// beneath. The next tap on what it showed does what that shows.
TEST_F(ShellTest, ATapOnAHighlightEndsItAndPressesNothingEvenOnWhatItShows) {
  Tutorial& tutorial = *Game().tutorial;
  const Ref<Node> quests = driver.TryFind("btn_longQuest");
  const Vec2 onQuests =
      Game().roots->uiCam->WorldToScreenPoint(quests->TransformPoint({quests->LocalRect().Center(), 0}));
  const auto panelShown = [&] {
    const Ref<Node> panel = driver.TryFind("UniversalTaskPanel");
    return panel && panel->IsActiveInHierarchy();
  };
  const std::string questsPath = quests->FullPath().substr(std::string_view("uiRoot/").size());
  for (const std::string& lit : {std::string("btn_config"), questsPath}) {
    SCOPED_TRACE(lit);
    tutorial.OpenTutorialHighlight(true, "13$" + lit + "$shell_back");
    driver.Wait(1);
    ASSERT_TRUE(tutorial.IsTutorialOpen());
    ASSERT_EQ(tutorial.tutorial_clip->innerTrans, driver.TryFind(lit));
    driver.TapAt(onQuests);
    EXPECT_FALSE(tutorial.IsTutorialOpen());
    driver.Wait(0.5f);
    EXPECT_FALSE(panelShown()) << "the tap that ended the highlight opened the tasks";
  }
  driver.TapAt(onQuests);
  driver.Wait(0.5f);
  EXPECT_TRUE(panelShown()) << "the tap after the lesson";
}

// A lesson's words may lie over a control, as the hall's lie over its rune grid: a tap on them ends the lesson only.
TEST_F(ShellTest, ATapOnAHighlightsWordsEndsItAndPressesNothingBeneath) {
  Tutorial& tutorial = *Game().tutorial;
  tutorial.OpenTutorialHighlight(true, "13$btn_config$shell_back");
  driver.Wait(1);
  const Ref<Node> quests = driver.TryFind("btn_longQuest");
  const Vec3 under = quests->TransformPoint({quests->LocalRect().At({0.5f, 0.5f}), 0});
  const Ref<Node> words = driver.TryFind("TutorialHint/highlightBg");
  ASSERT_TRUE(words);
  words->SetPosition(under - Vec3(0, words->Size().y / 4, 0));
  driver.Step();
  driver.TapAt(Game().roots->uiCam->WorldToScreenPoint(under));
  EXPECT_FALSE(tutorial.IsTutorialOpen());
  driver.Wait(0.5f);
  const Ref<Node> panel = driver.TryFind("UniversalTaskPanel");
  EXPECT_FALSE(panel && panel->IsActiveInHierarchy());
}

TEST_F(ShellTest, AGoThatTookAClaimsPlaceBehindTheRewardsTurnsAwayOnlyTheFirstTap) {
  // A task of the first day waits for its reward, which puts it above the one whose Go leads to the stages.
  const List<TaskPtr> day = LaterTasksOfTheFirstDay();
  ASSERT_GE(day.Count(), 2);
  day.Last()->conditionList[0] = day.Last()->Target().requiredValue;
  ASSERT_TRUE(day.Last()->CheckComplete());

  const Vec2 claim = ClaimTheFirstRow();
  driver.TapAt(claim);
  driver.Wait(0.5f);
  EXPECT_FALSE(driver.TryFind("StageSelect")) << "the tap was meant for the Claim that stood there";
  // Tapped again where it stands, the Go is what the player means, however soon.
  driver.TapAt(claim);
  driver.WaitFor("StageSelect", 2);
}

// Two rewards wait: when the first is taken its row sinks, and the second's Claim, of the same look, comes up in its
// place. The tap at once was meant for the first; tapped again, the second is what the player means. In the first
// week, and in the daily tasks, whose claimed row goes to the foot of the list and lifts the rows below it.
TEST_F(ShellTest, AClaimThatTookAnothersPlaceTurnsAwayTheFirstTap) {
  const List<TaskPtr> daily =
      TaskMgr::Instance()->GetOrderedTaskList(TaskType::Daily, false).Where([](const TaskPtr& task) {
        return task->status == TaskStatus::Active;
      });
  for (const auto& [opener, tasks] : {std::pair{"btn_quest", LaterTasksOfTheFirstDay()}, {"btn_longQuest", daily}}) {
    SCOPED_TRACE(opener);
    ASSERT_GE(tasks.Count(), 2);
    for (const TaskPtr& task : {tasks[0], tasks[1]}) {
      task->conditionList[0] = task->Target().requiredValue;
      ASSERT_TRUE(task->CheckComplete());
    }
    const auto waiting = [&] {
      return tasks.CountIf([](const TaskPtr& task) { return task->status == TaskStatus::Completed; });
    };

    const Vec2 claim = ClaimTheFirstRow(opener);
    ASSERT_EQ(waiting(), 1);
    driver.TapAt(claim);
    driver.Wait(0.5f);
    EXPECT_FALSE(driver.TryFind("TreasureBox")) << "the tap was meant for the Claim that stood there";
    EXPECT_EQ(waiting(), 1);
    driver.TapAt(claim);
    driver.WaitFor("TreasureBox", 2);
    EXPECT_EQ(waiting(), 0);
    driver.Tap("TreasureBox/btn_take");
    driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
    Game().universalTaskCtn->OpenTaskPanel(false);
    driver.Wait(0.5f);
  }
}

// The first week's window carries the Curios tab beside its own, but marks only its own: a curio's waiting reward
// is marked in the Curios window. A screen that one of its Go's opened closes back onto the window's first tab.
TEST_F(ShellTest, TheFirstWeekMarksOnlyItsOwnTabAndItsGoComesBackToIt) {
  const TaskPtr first = TaskMgr::Instance()->id2taskDict["8_1"];
  ASSERT_TRUE(first->CheckActive());
  first->conditionList[0] = first->Target().requiredValue;
  ASSERT_TRUE(first->CheckComplete());
  const Ref<Node> panel = Game().universalTaskCtn->root;
  Game().universalTaskCtn->OpenTaskPanel(true, TaskType::Collection, UniversalTaskPanel::BtnType::Selection1);
  EXPECT_TRUE(panel->Find("selections/theme_1/hint")->IsActiveSelf()) << "a curio's reward waits";
  Game().universalTaskCtn->OpenTaskPanel(false);
  driver.Wait(0.5f);

  driver.Tap("btn_quest");
  driver.WaitUntil("the first week", [&] { return driver.CanTap("selections/theme_2"); });
  EXPECT_FALSE(panel->Find("selections/theme_2/hint")->IsActiveSelf());
  const std::string banner = "UniversalTaskPanel/task_panel/top/bg/title";
  const std::string firstWeek = TextAt(driver, banner);
  driver.Wait(0.5f);
  driver.Tap("selections/theme_2");
  driver.WaitUntil("the Curios tab", [&] { return TextAt(driver, banner) == Tr("task_banner_collection"); });
  driver.Wait(0.5f);
  driver.Tap("task_item_1/rect/down/btn/go_btn");
  driver.WaitFor("Collection/down/btn_exit");
  driver.Wait(0.5f);
  driver.Tap("Collection/down/btn_exit");
  driver.WaitUntil("the album to close", [&] { return !driver.TryFind("Collection"); });
  EXPECT_EQ(TextAt(driver, banner), firstWeek);
  EXPECT_FALSE(panel->Find("selections/theme_2/hint")->IsActiveSelf());
}

TEST_F(ShellTest, AGoToAPanelThatTheStoryHasNotOpenedSaysHowToOpenIt) {
  ASSERT_FALSE(Game().playerData->HasGameKey("0_2"));
  driver.Tap("btn_quest");
  const std::string draws = "task_item_1/rect/down/btn/go_btn";
  driver.WaitUntil("the first week's tasks", [&] { return driver.CanTap(draws); });
  ASSERT_EQ(TextAt(driver, "task_item_1/rect/top/title"), Tr("task_draw_count", 5));
  driver.Tap(draws);
  driver.Wait(0.3f);
  EXPECT_FALSE(driver.TryFind("RuneGochaPanel"));
  const auto told = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
  ASSERT_FALSE(told.Empty());
  EXPECT_EQ(told.Last()->Get<Text>("bg/text")->text, Tr("task_hint_unlock_runeGacha"));
  // A sentence of advice stays whole, and on top, for as long as it takes to read it.
  driver.Wait(2.2f);
  EXPECT_TRUE(told.Last()->IsActiveSelf());
  EXPECT_EQ(told.Last()->Get<CanvasGroup>()->alpha, 1);
  EXPECT_EQ(told.Last()->SiblingIndex(), Game().roots->PopoutWindowLayer->ChildCount() - 1);
  driver.Wait(4);
  EXPECT_FALSE(told.Last()->IsActiveSelf());
}

// The abyss opens with the town's gate. While that is shut the Long Road's Go answers with the gate's own words and
// the window stays; once the gate has opened the same Go closes the window and shows the abyss.
TEST_F(ShellTest, AGoToTheAbyssBeforeItsGateOpensAnswersAsTheGateDoes) {
  ASSERT_FALSE(Game().playerData->HasGameKey("0_6"));
  ASSERT_EQ(TaskMgr::Instance()->id2taskDict["6_60"]->status, TaskStatus::Active);
  const auto toasts = [] {
    return Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
  };
  const auto tapTheAbyssGo = [&] {
    Game().universalTaskCtn->OpenTaskPanel(true, TaskType::LongTerm, UniversalTaskPanel::BtnType::Selection1);
    const std::string title = Tr("task_abyss", 1);
    std::string go;
    driver.WaitUntil("the abyss task's line", [&] {
      for (int index = 1; index < 40 && go.empty(); ++index) {
        const std::string line = fmt::format("task_item_{}", index);
        const Ref<Node> found = driver.TryFind(line + "/rect/top/title");
        if (found && found->IsActiveInHierarchy() && found->Get<Text>()->text == title)
          go = line + "/rect/down/btn/go_btn";
      }
      return !go.empty() && driver.CanTap(go);
    });
    driver.Tap(go);
    driver.Wait(0.5f);
  };

  tapTheAbyssGo();
  EXPECT_FALSE(driver.TryFind("AbyssPrepare"));
  EXPECT_TRUE(Game().universalTaskCtn->root->IsActiveSelf()) << "the window stays where the player is";
  ASSERT_FALSE(toasts().Empty());
  EXPECT_EQ(toasts().Last()->Get<Text>("bg/text")->text, Tr("npc_7_info"));
  Game().universalTaskCtn->OpenTaskPanel(false);
  driver.Wait(6);

  Game().playerData->savedGameKey.Set("0_6", true);
  tapTheAbyssGo();
  driver.WaitFor("AbyssPrepare", 2);
  EXPECT_TRUE(toasts().Empty());
}

TEST_F(ShellTest, AToastRestsAsLongAsItTakesToReadIt) {
  const auto restOf = [](const std::string& text) {
    return Game().sharedPopups->CallHintPopText(text)->Get<ToastMotion>()->RestSeconds();
  };
  EXPECT_EQ(restOf("Saved"), ToastMotion::kShortestRest);
  EXPECT_GE(restOf(Tr("task_hint_unlock_runeGacha")), 3);
  EXPECT_LE(restOf(std::string(2000, 'x')), 5);
}

// The town opens the settings without the run's tabs: a ribbon names them in their place. On a run's map the tabs
// stand and no ribbon does, unless the page opens without them, as the card select's deck does.
TEST_F(ShellTest, TheTownsSettingsCarryARibbonInPlaceOfTheTabs) {
  Game().navigation->OpenConfig(true, ConfigType::skill, true);
  const Ref<Node> ribbon = driver.WaitFor("Config/content/title");
  EXPECT_FALSE(ribbon->Parent()->Find("upBar")->IsActiveSelf());
  EXPECT_EQ(ribbon->Get<Text>("tmp")->text, Tr("config_tab_setting"));
  Game().navigation->OpenConfig(false);
  driver.Wait(1);

  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  for (const auto& [type, tabs, key] : {std::tuple{ConfigType::setting, true, ""},
                                        {ConfigType::skill, true, ""},
                                        {ConfigType::deck, false, "config_tab_deck"}}) {
    Game().navigation->OpenConfig(true, type, tabs);
    driver.Wait(0.5f);
    EXPECT_EQ(ribbon->Parent()->Find("upBar")->IsActiveSelf(), tabs) << key;
    EXPECT_EQ(ribbon->IsActiveSelf(), !tabs) << key;
    if (!tabs) {
      EXPECT_EQ(ribbon->Get<Text>("tmp")->text, Tr(key));
    }
    Game().navigation->OpenConfig(false);
    driver.Wait(1);
  }
}

// The look sets no word smaller than 0.38 units: the Strikes tab's names, levels, descriptions and numbers keep that
// size where the panel is drawn smallest, on a narrow phone, and in a wide window. A description keeps room under its
// lines for the marks that Hindi sets below them, which stood on the row's bottom edge.
TEST_F(ShellTest, TheStrikesTabsWordsKeepTheLeastSizeOfWordsAtEveryShape) {
  constexpr float kLeastUnits = 0.38f;
  constexpr float kRoomUnderLines = 0.35f;
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    Game().navigation->OpenConfig(true, ConfigType::skill, true);
    driver.Wait(1);
    const float unit = static_cast<float>(height) / Game().roots->uiRoot->sizeDelta.y;
    const Ref<Node> rows = driver.WaitFor("Config/content")->Find("bg/conten_skill/bg");
    for (const Ref<Node>& row : rows->Children()) {
      if (!row->IsActiveSelf()) continue;
      for (const char* path : {"upBar/tmp", "upBar/tmp_lv", "downBar/desc", "downBar/desc_dmg", "downBar/desc_combo"}) {
        const Ref<Text> words = row->Get<Text>(path);
        const float pixels = ScreenRectOf(*words->node, {{0, 0}, Vec2(words->ShownSize())}).size.y;
        EXPECT_GE(pixels / unit, kLeastUnits) << words->PlainText() << " at " << width << "x" << height;
      }
      // The marks under a line of Hindi reach below its box: a description of two lines keeps room under them.
      const Ref<Text> desc = row->Get<Text>("downBar/desc");
      const Rect lines = desc->ShownRect();
      EXPECT_GE(row->InverseTransformPoint(desc->node->TransformPoint({0, lines.min.y, 0})).y - row->LocalRect().min.y,
                kRoomUnderLines)
          << desc->PlainText() << " at " << width << "x" << height;
    }
    Game().navigation->OpenConfig(false);
    driver.Wait(1);
  }
}

// A strike's description keeps clear of its damage: Burmese's long lines ran up to the blue box.
TEST_F(ShellTest, AStrikesDescriptionKeepsClearOfItsDamage) {
  constexpr float kGap = 0.35f;
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  for (const LocalizationType language : {LocalizationType::my, LocalizationType::de, LocalizationType::eng}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    Game().navigation->OpenConfig(true, ConfigType::skill, true);
    driver.Wait(1);
    const Ref<Node> rows = driver.WaitFor("Config/content")->Find("bg/conten_skill/bg");
    for (const Ref<Node>& row : rows->Children()) {
      if (!row->IsActiveSelf()) continue;
      const Ref<Text> desc = row->Get<Text>("downBar/desc");
      const float end = row->InverseTransformPoint(desc->node->TransformPoint({desc->ShownRect().Max().x, 0, 0})).x;
      const float plate = row->Find("downBar/dmgPlate")->BoundsIn(*row).min.x;
      EXPECT_GE(plate - end, kGap) << desc->PlainText() << " in " << Number(language);
    }
    Game().navigation->OpenConfig(false);
    driver.Wait(1);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// The Strikes tab's window never ends across a row, which read as a row cut off (the last Spanish row at 1280x720): in
// every language at every shape it shows every row whole, or ends under a whole row with a mark that says more follow,
// until the list is scrolled to its end.
TEST_F(ShellTest, TheStrikesListEndsOnAWholeRowOrSaysThatMoreFollow) {
  constexpr float kEdge = 0.02f;
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  Game().navigation->OpenConfig(true, ConfigType::skill, true);
  const Ref<Node> window = driver.WaitFor("Config/content")->Find("bg/conten_skill");
  const Ref<Node> more = window->Parent()->TryFind("more");
  const auto marked = [&] { return more && more->IsActiveInHierarchy(); };
  int scrolling = 0;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const std::string in = fmt::format("{} at {}x{}", kLanguageCodes[language], size.x, size.y);
    Game().config->SetConfig(ConfigType::skill);
    driver.Step();
    const Rect shown = window->LocalRect();
    bool below = false;
    for (const Ref<Node>& row : window->Find("bg")->Children()) {
      if (!row->IsActiveSelf()) continue;
      const Rect at = row->BoundsIn(*window);
      EXPECT_FALSE(at.min.y < shown.min.y - kEdge && at.Max().y > shown.min.y + kEdge)
          << in << ": " << row->Get<Text>("upBar/tmp")->PlainText() << " stands cut";
      below = below || at.Max().y <= shown.min.y + kEdge;
    }
    EXPECT_EQ(marked(), below) << in;
    if (!below) return;
    ++scrolling;
    window->Get<ScrollView>()->SetNormalizedPosition({0, 0});
    driver.Step();
    EXPECT_FALSE(marked()) << in << ", scrolled to the end";
  });
  EXPECT_GT(scrolling, 0) << "some language's list scrolls at some shape";
  Game().navigation->OpenConfig(false);
  driver.Wait(1);
}

// A tap on a card of the deck names it under the list, with what its rune does, and a second tap hides the words.
// The list ends above them, so that they hide no card.
TEST_F(ShellTest, ATappedCardOfTheDeckIsNamedWithWhatItsRuneDoes) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  const List<int>& deck = Game().run->card_all;
  ASSERT_GE(deck.Count(), 2);
  const std::shared_ptr<CardData> plain = Game().run->GetCardData(deck[0]);
  const std::shared_ptr<CardData> marked = Game().run->GetCardData(deck[1]);
  marked->AddCardRune(std::make_shared<CardRune>(Number(Enchantment::Arrowhead)));
  Game().navigation->OpenConfig(true, ConfigType::deck, true);
  const Ref<Node> page = driver.WaitFor("Config/content/bg");
  driver.Wait(0.5f);
  const Ref<Node> info = page->Find("deckInfo");
  const Ref<Node> group = page->Find("content_deck/Group");
  EXPECT_FALSE(info->IsActiveSelf());

  driver.Tap(group->Child(0));
  driver.Wait(0.3f);
  ASSERT_TRUE(info->IsActiveSelf());
  EXPECT_EQ(info->Get<Text>("name")->text, StaticConfig::GetNameStr(plain->elementType, plain->weaponType));
  EXPECT_EQ(info->Get<Text>("desc")->text, "");
  EXPECT_GE(page->Find("content_deck")->BoundsIn(*page).min.y, info->BoundsIn(*page).Max().y);

  driver.Tap(group->Child(1));
  driver.Wait(0.3f);
  EXPECT_EQ(info->Get<Text>("name")->text, StaticConfig::GetNameStr(marked->elementType, marked->weaponType));
  const std::string& desc = info->Get<Text>("desc")->text;
  EXPECT_NE(desc.find(Tr(CardRune(Number(Enchantment::Arrowhead)).Data().title)), std::string::npos) << desc;

  // Another tab leaves the words behind.
  driver.Tap("Config/content/upBar/item_setting");
  driver.Wait(0.3f);
  EXPECT_FALSE(info->IsActiveSelf());
  driver.Tap("Config/content/upBar/item_deck");
  driver.Wait(0.3f);
  driver.Tap(group->Child(1));
  driver.Wait(0.3f);
  ASSERT_TRUE(info->IsActiveSelf());

  driver.Tap(group->Child(1));
  driver.Wait(0.3f);
  EXPECT_FALSE(info->IsActiveSelf());
  EXPECT_NEAR(page->Find("content_deck")->BoundsIn(*page).min.y, page->LocalRect().min.y + 0.45f, 0.01f);
  Game().navigation->OpenConfig(false);
}

// The list opens at its top each time, wherever it was scrolled to and whichever language was chosen, so that a
// language stands where the player saw it before: centred on Thai, the list put Arabic where Polish had stood.
TEST_F(ShellTest, TheLanguageListOpensAtItsTopEachTime) {
  Game().navigation->OpenConfig(true, ConfigType::setting, false);
  Ref<Node> rows;
  const auto open = [&](LocalizationType language) {
    Game().localization->localizationType = language;
    driver.Tap("SettingPanel/Panel/Language/Bar");
    driver.Wait(0.5f);
    rows = driver.WaitFor("SettingPanel/Panel/Language/Bar/Lang_DownBar/Group");
    EXPECT_TRUE(rows->Child(Number(language))->Find("show")->IsActiveSelf()) << Number(language);
    return rows->anchoredPosition.y;
  };
  const float atTop = open(LocalizationType::eng);
  rows->Parent()->Get<ScrollView>()->SetNormalizedPosition({0, 0});
  driver.Tap("SettingPanel/Panel/downMask");
  for (const LocalizationType language : {LocalizationType::eng, LocalizationType::th, LocalizationType::ar}) {
    EXPECT_EQ(open(language), atTop) << Number(language);
    driver.Tap("SettingPanel/Panel/downMask");
  }
  Game().localization->localizationType = LocalizationType::eng;
}

// The town's settings end a little under their last button, with the language list still long enough to choose
// from; and a language written from the right puts each row's icon and name on the right and its control on the left.
TEST_F(ShellTest, TheSettingsFitWhatTheyHoldAndReadFromTheRightInArabic) {
  Game().navigation->OpenConfig(true, ConfigType::setting, false);
  const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
  driver.Wait(0.5f);
  const auto rect = [&](const std::string& path) { return panel->Find(path)->BoundsIn(*panel); };
  const float gap = rect("exit").min.y - rect("superLink/version").Max().y;
  EXPECT_GT(gap, 0);
  // Some room stays for the language list to unfold in, as it does inside the panel.
  EXPECT_LT(gap, 1.f) << "units between the last button and the version line";
  driver.Tap("SettingPanel/Panel/Language/Bar");
  driver.Wait(0.5f);
  const Rect list = rect("Language/Bar/Lang_DownBar");
  EXPECT_GE(list.min.y, panel->LocalRect().min.y);
  EXPECT_GE(list.size.y, 5.f);
  driver.Tap("SettingPanel/Panel/downMask");

  for (const LocalizationType language : {LocalizationType::ar, LocalizationType::eng, LocalizationType::ar}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    driver.Wait(0.5f);
    const float side = language == LocalizationType::ar ? -1 : 1;
    for (const auto& [row, control] : {std::pair{"configs/sfx", "btn"}, {"configs/bgm", "btn"}, {"Language", "Bar"}}) {
      const std::string at = row;
      const float icon = rect(at + "/tag").Center().x;
      const float title = rect(at + "/title").Center().x;
      const float other = rect(at + "/" + control).Center().x;
      EXPECT_LT(side * icon, side * title) << at << " in " << Number(language);
      EXPECT_LT(side * title, side * other) << at << " in " << Number(language);
      EXPECT_LT(side * (icon - rect(at).Center().x), 0) << at << ": the icon at the reading's start";
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// The run's Settings tab ends under its version line, below the tabs that stay where the other tabs have them; the
// language list, open, shows as many rows as the frame has room for, in town and in a run, and the close button stays
// on the screen.
TEST_F(ShellTest, TheSettingsTabAndTheLanguageListTakeTheRoomThatTheyNeed) {
  const auto wholeRows = [&] {
    const Ref<Node> list = driver.WaitFor("SettingPanel/Panel/Language/Bar/Lang_DownBar");
    const Rect window = list->LocalRect();
    return list->Find("Group")->Children().CountIf([&](const Ref<Node>& row) {
      const Rect at = row->BoundsIn(*list);
      return at.min.y >= window.min.y - 0.01f && at.Max().y <= window.Max().y + 0.01f;
    });
  };
  const auto closeOnScreen = [&] {
    const Ref<Node> close = driver.WaitFor("Config/content/btn_leave");
    const Rect at = ScreenRectOf(*close, close->LocalRect());
    EXPECT_GE(at.min.y, 0);
  };
  for (const bool inRun : {false, true}) {
    if (inRun) {
      Game().map->TpMap(1, MapIsland::章节, false, "1_1");
      driver.Wait(2);
      WaitForMap(driver);
    }
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", inRun ? "in a run" : "in town", width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(0.5f);
      Game().navigation->OpenConfig(true, inRun ? ConfigType::skill : ConfigType::setting, inRun);
      driver.Wait(0.5f);
      const Ref<Node> content = driver.WaitFor("Config/content");
      const float tabs = content->Find("upBar")->BoundsIn(*content).min.y;
      if (inRun) {
        driver.Tap("item_setting");
        driver.Wait(0.5f);
        EXPECT_NEAR(content->Find("upBar")->BoundsIn(*content).min.y, tabs, 0.01f) << "the tabs stay";
        const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
        const auto rect = [&](const char* path) { return panel->Find(path)->BoundsIn(*panel); };
        ASSERT_TRUE(panel->Find("btn_exit")->IsActiveSelf());
        EXPECT_LT(rect("btn_exit").min.y - rect("superLink/version").Max().y, 1.f)
            << "units between Give up the run and the version line";
      }
      closeOnScreen();
      // The list opens under its bar, which stays under the finger: a second tap there does not choose the language
      // that the list would have brought there.
      const auto barAt = [&] {
        const Ref<Node> bar = driver.WaitFor("SettingPanel/Panel/Language/Bar");
        return ScreenRectOf(*bar, bar->LocalRect()).Center();
      };
      const Vec2 bar = barAt();
      driver.Tap("SettingPanel/Panel/Language/Bar");
      driver.Wait(0.5f);
      EXPECT_LT(glm::distance(barAt(), bar), 0.5f) << "pixels that the language bar moved";
      driver.TapAt(bar);
      driver.Wait(0.5f);
      EXPECT_EQ(Game().localization->localizationType, LocalizationType::eng);
      if (Game().config->SettingCtn->LanguagesShown()) driver.Tap("SettingPanel/Panel/downMask");
      driver.Wait(0.5f);
      driver.Tap("SettingPanel/Panel/Language/Bar");
      driver.Wait(0.5f);
      EXPECT_GE(wholeRows(), 12) << "languages in sight";
      closeOnScreen();
      const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
      EXPECT_GE(panel->Find("Language/Bar/Lang_DownBar")->BoundsIn(*panel).min.y, panel->LocalRect().min.y);
      driver.Tap("SettingPanel/Panel/downMask");
      driver.Wait(0.5f);
      Game().navigation->OpenConfig(false);
      driver.Wait(1);
    }
  }
}

// The settings' buttons that stand side by side as a pair keep their words well inside their rounded ends in every
// language; where they would not, the two stand one under the other, as wide as the pair.
TEST(SettingsPairs, WordsSideBySideKeepClearOfTheirButtonsEnds) {
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      Game().localization->localizationType = static_cast<LocalizationType>(code);
      Game().config->OnChangeLanguage();
      Game().navigation->OpenConfig(true, ConfigType::setting, false);
      const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
      driver.Wait(0.5f);
      const auto expectClear = [&](const Ref<Node>& parent, const char* left, const char* right) {
        const Node &one = *parent->Find(left), &other = *parent->Find(right);
        if (!one.IsActiveInHierarchy() || !other.IsActiveInHierarchy()) return;
        if (one.BoundsIn(*parent).Center().y != other.BoundsIn(*parent).Center().y) return;
        for (const Node* button : {&one, &other}) {
          const Text& label = *button->FirstInTree<Text>();
          EXPECT_GE((button->Size().x - label.ShownRect().size.x) / 2, 0.6f - 1e-3f)
              << label.PlainText() << " in " << kLanguageCodes[code] << " at " << width << "x" << height;
        }
      };
      expectClear(panel, "btn_giftCode", "exit");
      driver.Tap("SettingPanel/Panel/exit");
      const Ref<Node> page = driver.WaitFor("content_setting");
      driver.Wait(0.5f);
      expectClear(page, "btn_gameSpeed", "btn_back");
      expectClear(page, "post", "privacy");
      Game().navigation->OpenConfig(false);
      driver.Wait(0.5f);
    }
  }
}

// The town's settings end a little under their last buttons in every language, side by side or one under the other,
// and keep no empty band for the language list: opening it lengthens the page, which still shows four of its rows.
TEST(SettingsPairs, TheSettingsEndUnderTheirLastButtonsInEveryLanguage) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", kLanguageCodes[code], width, height));
      Game().localization->localizationType = static_cast<LocalizationType>(code);
      Game().config->OnChangeLanguage();
      Game().navigation->OpenConfig(true, ConfigType::setting, false);
      const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
      driver.Wait(0.5f);
      const auto rect = [&](const char* path) { return panel->Find(path)->BoundsIn(*panel); };
      const float lowest = std::min(rect("btn_giftCode").min.y, rect("exit").min.y);
      EXPECT_LT(lowest - rect("superLink/version").Max().y, 1.f) << "units between the last button and the version";
      driver.Tap("SettingPanel/Panel/Language/Bar");
      driver.Wait(0.5f);
      const Rect list = rect("Language/Bar/Lang_DownBar");
      EXPECT_GE(list.min.y, panel->LocalRect().min.y - 1e-3f);
      EXPECT_GE(list.size.y, 5.f);
      const Ref<Node> close = driver.WaitFor("Config/content/btn_leave");
      EXPECT_GE(ScreenRectOf(*close, close->LocalRect()).min.y, 0);
      driver.Tap("SettingPanel/Panel/downMask");
      driver.Wait(0.5f);
      Game().navigation->OpenConfig(false);
      driver.Wait(0.5f);
    }
  }
}

// Opens the town's settings and, from them, the page of volumes and speed.
Ref<Node> OpenVolumesPage(Driver& driver) {
  Game().navigation->OpenConfig(true, ConfigType::setting, false);
  driver.WaitFor("SettingPanel/Panel");
  driver.Wait(0.5f);
  driver.Tap("SettingPanel/Panel/exit");
  const Ref<Node> page = driver.WaitFor("content_setting");
  driver.Wait(0.5f);
  return page;
}

// The page of volumes and speed ends a little under Speed and Back in town, where nothing stands below them; its list
// of languages lengthens it as it opens, inside the page, and gives the length back as it closes.
TEST(SettingsPairs, TheVolumePageEndsUnderItsLastButtonsAndGrowsForItsList) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    const Ref<Node> page = OpenVolumesPage(driver);
    const Ref<Node> frame = page->Parent();
    const auto rect = [&](const char* path) { return page->Find(path)->BoundsIn(*frame); };
    const auto room = [&] {
      return std::min(rect("btn_gameSpeed").min.y, rect("btn_back").min.y) - frame->LocalRect().min.y;
    };
    EXPECT_LT(room(), 1.f) << "units under Speed and Back";
    const float closedHeight = frame->Size().y;
    driver.Tap("content_setting/Language/Bar");
    driver.Wait(0.5f);
    EXPECT_GT(frame->Size().y, closedHeight + 1) << "units that the list lengthened the page by";
    EXPECT_GE(rect("Language/Lang_DownBar").min.y, frame->LocalRect().min.y - 1e-3f);
    driver.Tap("content_setting/downMask");
    driver.Wait(0.5f);
    EXPECT_NEAR(frame->Size().y, closedHeight, 1e-3f);
  }
}

// The language list, open, lengthens the settings and carries the close button down; once the list closes, by a
// choice or by a tap beside it, the page ends under its last buttons again, with no empty band where the list stood.
TEST(SettingsPairs, TheSettingsShrinkBackAsTheLanguageListCloses) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}}) {
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    for (const char* closing :
         {"SettingPanel/Panel/Language/Bar/Lang_DownBar/Group/eng", "SettingPanel/Panel/downMask"}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", closing, width, height));
      Game().localization->localizationType = LocalizationType::id;
      Game().config->OnChangeLanguage();
      Game().navigation->OpenConfig(true, ConfigType::setting, false);
      const Ref<Node> panel = driver.WaitFor("SettingPanel/Panel");
      driver.Wait(0.5f);
      const auto rect = [&](const char* path) { return panel->Find(path)->BoundsIn(*panel); };
      const float closedHeight = panel->Size().y;
      driver.Tap("SettingPanel/Panel/Language/Bar");
      driver.Wait(0.5f);
      EXPECT_GT(panel->Size().y, closedHeight + 1) << "units that the list lengthened the page by";
      driver.Tap(closing);
      driver.Wait(0.5f);
      EXPECT_FALSE(Game().config->SettingCtn->LanguagesShown());
      EXPECT_NEAR(panel->Size().y, closedHeight, 0.01f) << "units of the page's length";
      EXPECT_LT(rect("superLink/version").min.y - panel->LocalRect().min.y, 1.5f) << "units under the version line";
      const Ref<Node> close = driver.WaitFor("Config/content/btn_leave");
      driver.Tap(close);
      driver.Wait(0.5f);
      EXPECT_FALSE(Game().config->root_config->IsActiveSelf());
    }
  }
}

// The gift code's window closes by its own button, as well as by a tap beside it.
TEST_F(ShellTest, TheGiftCodeWindowClosesByItsButton) {
  Game().navigation->OpenConfig(true, ConfigType::setting, false);
  driver.Wait(0.5f);
  driver.Tap("SettingPanel/Panel/btn_giftCode");
  driver.Wait(0.5f);
  driver.Tap("GiftCode/btn_close");
  driver.WaitUntil("the gift code's window to close", [&] { return !driver.TryFind("GiftCode"); });
  Game().navigation->OpenConfig(false);
}

// The town's page of volumes and speed ends a little under what it shows, with room for its languages' list.
TEST_F(ShellTest, ThePageOfVolumesAndSpeedFitsWhatItHolds) {
  const Ref<Node> page = OpenVolumesPage(driver);
  const auto rect = [&](const std::string& path) { return page->Find(path)->BoundsIn(*page); };
  const float below = rect("btn_back").min.y - page->LocalRect().min.y;
  EXPECT_GT(below, 0);
  EXPECT_LT(below, 2.5f) << "units under the last buttons";
  driver.Tap("content_setting/Language/Bar");
  driver.Wait(0.5f);
  EXPECT_GE(rect("Language/Lang_DownBar").min.y, page->LocalRect().min.y);
  driver.Tap("content_setting/downMask");
  driver.Wait(0.5f);
  driver.Tap("content_setting/btn_back");
  driver.Wait(0.5f);
  Game().navigation->OpenConfig(false);
}

// As the settings panel, the page of volumes and speed reads from the right in Arabic: each row's icon first, then a
// volume's "-", its bar and its "+", or the language's title and its bar; a volume grows from the bar's right end.
TEST_F(ShellTest, ThePageOfVolumesAndSpeedReadsFromTheRightInArabic) {
  for (const LocalizationType language : {LocalizationType::ar, LocalizationType::eng, LocalizationType::ar}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    const Ref<Node> page = OpenVolumesPage(driver);
    const auto rect = [&](const std::string& path) { return page->Find(path)->BoundsIn(*page); };
    const float side = language == LocalizationType::ar ? -1 : 1;
    const std::string in = fmt::format(" in {}", Number(language));
    for (const List<std::string>& row : {List<std::string>{"Sfx/tag", "Sfx/min", "Sfx/Val", "Sfx/max"},
                                         {"Bgm/tag", "Bgm/min", "Bgm/Val", "Bgm/max"},
                                         {"Language/tag", "Language/title", "Language/Bar"}}) {
      for (int i = 1; i < row.Count(); ++i) {
        EXPECT_LT(side * rect(row[i - 1]).Center().x, side * rect(row[i]).Center().x) << row[i] << in;
      }
    }
    // A press a quarter of the way along the bar from its "-" end sets a quarter of the volume, and the fill and
    // knob stand there.
    const Ref<Slider> slider = page->Get<Slider>("Sfx/Val");
    const Ref<Node> track = slider->handle->Parent();
    const Rect bar = ScreenRectOf(*track, track->LocalRect());
    driver.TapAt(
        {language == LocalizationType::ar ? bar.Max().x - bar.size.x / 4 : bar.min.x + bar.size.x / 4, bar.Center().y});
    EXPECT_NEAR(Game().sound->volume_sfx, 0.25f, 0.03f) << in;
    const Rect fill = slider->fill->BoundsIn(*page), whole = slider->fill->Parent()->BoundsIn(*page);
    EXPECT_NEAR(side > 0 ? fill.min.x : fill.Max().x, side > 0 ? whole.min.x : whole.Max().x, 0.01f) << in;
    EXPECT_NEAR(fill.size.x, whole.size.x / 4, 0.1f) << in;
    const float knob = slider->handle->BoundsIn(*page).Center().x;
    EXPECT_LT(side * (knob - rect("Sfx/Val").Center().x), 0) << in << ": the knob on the bar's \"-\" half";
    driver.Tap("content_setting/btn_back");
    driver.Wait(0.5f);
    Game().navigation->OpenConfig(false);
    driver.Wait(0.5f);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// A run's menu reads its tabs as its rows: Strikes, Deck, Settings from the left, and from the right in Arabic.
TEST_F(ShellTest, TheMenusTabsReadFromTheRightInArabic) {
  Game().map->TpMap(1, MapIsland::章节, false, "1_1");
  driver.Wait(2);
  WaitForMap(driver);
  for (const LocalizationType language : {LocalizationType::ar, LocalizationType::eng, LocalizationType::ar}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    Game().navigation->OpenConfig(true, ConfigType::skill, true);
    const Ref<Node> tabs = driver.WaitFor("Config/content/upBar");
    driver.Wait(0.5f);
    const auto x = [&](const char* tab) { return tabs->Find(tab)->BoundsIn(*tabs).Center().x; };
    const float side = language == LocalizationType::ar ? -1 : 1;
    EXPECT_LT(side * x("item_skill"), side * x("item_deck")) << Number(language);
    EXPECT_LT(side * x("item_deck"), side * x("item_setting")) << Number(language);
    Game().navigation->OpenConfig(false);
    driver.Wait(0.5f);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// The gear lies under the menu's backdrop, which fades for a moment after the menu closes.
TEST_F(ShellTest, TheGearTappedAsTheMenuClosesOpensItAgain) {
  RightTab& menu = *Game().rightTab;
  driver.Tap("btn_config");
  driver.Wait(1);
  ASSERT_TRUE(menu.root_rightTab->IsActiveSelf());
  driver.Tap("RightTab/ctn/btnGroup/btn_exit");
  driver.Step(2);
  ASSERT_TRUE(menu.root_rightTab->IsActiveSelf()) << "still closing";
  driver.TapAt(Game().roots->uiCam->WorldToScreenPoint(Game().roots->btn_config->Child(0)->Position()));
  driver.Wait(1);
  EXPECT_TRUE(menu.root_rightTab->IsActiveSelf());
  EXPECT_TRUE(driver.CanTap("RightTab/ctn/btnGroup/btn_exit"));
}

// The menu stands aside while a window that it opened is open, and closes with it: the next tap, on the gear, opens
// it anew instead of only closing it.
TEST_F(ShellTest, TheMenuClosesWithTheWindowItOpened) {
  RightTab& menu = *Game().rightTab;
  const Ref<Node> gear = Game().roots->btn_config->Child(0);
  for (const auto& [button, close] : {std::pair{"btnGroup/btn_setting", "content/btn_leave"},
                                      {"btnGroup/btn_quest", "UniversalTaskPanel/selections/btn_close"},
                                      {"btn_user", "userDataPanel/panel/btn_return"}}) {
    SCOPED_TRACE(button);
    driver.Tap("btn_config");
    driver.Wait(1);
    const Ref<Node> user = menu.root_rightTab->Find("ctn/btn_user");
    ASSERT_TRUE(driver.ReachablePoint(user));
    driver.Tap(fmt::format("RightTab/ctn/{}", button));
    driver.Wait(1);
    EXPECT_FALSE(driver.ReachablePoint(user)) << "the column stands aside behind the window";
    driver.Tap(close);
    driver.Step();
    EXPECT_FALSE(driver.CanTap("RightTab/bg")) << "the closing menu takes no tap";
    driver.Wait(1);
    EXPECT_FALSE(menu.root_rightTab->IsActiveSelf());
    driver.TapAt(Game().roots->uiCam->WorldToScreenPoint(gear->Position()));
    driver.Wait(1);
    EXPECT_TRUE(driver.CanTap("RightTab/ctn/btnGroup/btn_exit")) << "the gear opened the menu anew";
    driver.Tap("RightTab/ctn/btnGroup/btn_exit");
    driver.Wait(1);
  }
}

TEST_F(ShellTest, IdleToastsAreCutBackToFive) {
  for (int i = 0; i < 10; ++i) Game().sharedPopups->CallHintPopText("Hello there");
  driver.Wait(3);
  EXPECT_EQ(Toasts(), 10);
  Game().sharedPopups->CallHintPopText("Hello again");
  driver.Step();
  EXPECT_EQ(Toasts(), 5);
}

TEST_F(ShellTest, ARuneCardIgnoresTapsWhileItOpens) {
  const Ref<Node> card = Game().sharedPopups->CallRuneHintPopwindow(Game().data->id2RuneDataDic.Keys()[0]);
  TapCorner();
  driver.Wait(0.6f);
  EXPECT_TRUE(card->IsActiveSelf());
  TapCorner();
  driver.Wait(0.3f);
  EXPECT_FALSE(card->IsActiveSelf());
}

TEST_F(ShellTest, OnlyAnAdWatchedToItsEndRewardsAndStartsTheCoolDown) {
  Offer();
  driver.Tap("btn_ad");
  // Leaving early only gives the reward up, and says so on a plain face: nothing goes wrong there.
  EXPECT_NE(driver.WaitFor("AdCard/btn_skip")->Get<Image>()->sprite->path, "UI/button_red");
  driver.Tap("AdCard/btn_skip");
  driver.Wait(1);
  EXPECT_EQ(rewarded, 0);

  driver.Tap("btn_ad");
  driver.Wait(AdHost::kAdSeconds + 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_FALSE(driver.TryFind("btn_ad"));
  EXPECT_EQ(AdMgr::Instance()->CheckCanPlayADS(), AdResult::CoolingDown);

  Offer(5);
  EXPECT_FALSE(driver.TryFind("btn_ad"));
  EXPECT_EQ(Toasts(), 1);
  GameTimeManager::Get().SetServerTime(GameTimeManager::NowTimeUnix() + 301);
  EXPECT_LE(AdMgr::Instance()->GetAdColdLeftTime(), 0);
  EXPECT_EQ(AdMgr::Instance()->CheckCanPlayADS(), AdResult::Ready);
  EXPECT_EQ(declined, 0);
}

TEST_F(ShellTest, AnAdThatFailsToOpenLeavesTheChoiceWithThePlayer) {
  Offer();
  driver.Wait(0.5f);
  AdHost::Instance()->Show(std::make_shared<RewardedAd>(), [](const AdReward&) {});
  driver.TryFind("btn_ad")->Get<Button>()->Press();
  driver.Wait(AdHost::kAdSeconds + 1);
  EXPECT_FALSE(driver.TryFind("progressMask"));
  driver.Tap("btn_noAd");
  EXPECT_EQ(declined, 1);
  EXPECT_EQ(rewarded, 0);
}

// Watch answers its press with the ad's card in the same frame, and a second press while the ad plays, as a double
// click gives, neither starts another nor puts the offer back in play behind it.
TEST_F(ShellTest, WatchOpensTheCardAtOnceAndASecondPressStartsNoOther) {
  Offer();
  driver.Wait(0.5f);
  const Ref<Button> watch = driver.TryFind("btn_ad")->Get<Button>();
  watch->Press();
  EXPECT_TRUE(driver.TryFind("AdCard")) << "the card to stand on the screen with the press";
  watch->Press();
  driver.Wait(0.5f);
  EXPECT_TRUE(driver.TryFind("progressMask")) << "the offer to wait behind the ad";
  EXPECT_EQ(Toasts(), 0);
  EXPECT_EQ(Game().roots->uiRoot->Children().CountIf([](Ref<Node> node) { return node->name == "AdCard"; }), 1);
  driver.Wait(AdHost::kAdSeconds + 1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(declined, 0);
}

TEST_F(ShellTest, ATimedOfferDeclinesItselfOnce) {
  Offer(2);
  driver.Wait(1.9f);
  EXPECT_EQ(declined, 0);
  driver.Wait(2);
  EXPECT_EQ(declined, 1);
}

TEST_F(ShellTest, TheAlbumOffersACompletedQuest) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Collect, TaskMgr::TargetItem::NormalItem,
                                               "2_3:1");
  const TaskPtr quest = Album::CollectionGetNowQuest();
  EXPECT_EQ(quest->status, TaskStatus::Completed);
  Game().navigation->OpenTargetUI(UIType::Collection);
  driver.Tap("Collection/quest");
  EXPECT_EQ(quest->status, TaskStatus::Finished);
  EXPECT_NE(Album::CollectionGetNowQuest(), quest);
}

// A dark tile answers no tap, and the album says for all of them where curios are found, in a language that has the
// words for it.
TEST_F(ShellTest, TheAlbumSaysWhereCuriosAreFound) {
  const auto hint = [&] {
    Game().navigation->OpenTargetUI(UIType::Collection);
    driver.WaitFor("Collection/down/btn_exit");
    const Ref<Node> shown = Game().album->root_collection->Find("hint");
    const std::string text = shown->IsActiveInHierarchy() ? shown->Get<Text>()->text : "";
    driver.Tap("Collection/down/btn_exit");
    driver.WaitUntil("the album to close", [&] { return !driver.TryFind("Collection"); });
    return text;
  };
  EXPECT_EQ(hint(), Tr("collection_hint"));
}

// A level task counts the level the player already holds, also one that opens after that level was reached.
TEST_F(ShellTest, ALevelTaskCountsTheLevelAlreadyHeld) {
  const auto progress = [] { return TaskMgr::Instance()->id2taskDict["6_110"]->conditionList[0]; };
  EXPECT_EQ(progress(), Game().playerData->PlayerLv());
  Game().playerData->SetPlayerLv(2);
  Game().playerData->SaveAllToLocal();
  driver.Restart();
  PassTitle(driver);
  EXPECT_EQ(progress(), 2);
  // The first week's level task opens on the third day, and counts the level reached before it opened.
  Game().playerData->SetPlayerLv(4);
  Game().playerData->SaveAllToLocal();
  for (int day = 2; day <= 3; ++day) {
    Clock::Get().Advance(24 * 60 * 60);
    driver.Restart();
    PassTitle(driver);
  }
  const TaskInstance& third = *TaskMgr::Instance()->id2taskDict["5_3_02"];
  EXPECT_EQ(third.conditionList[0], 4);
  EXPECT_EQ(third.status, TaskStatus::Completed);
  // A day of play that begins while the game runs opens that day's tasks, and the level counts there too.
  Game().playerData->SetPlayerLv(6);
  for (int day = 4; day <= 5; ++day) Game().achieve->AddAchieveData(AchieveType::累计游玩X天, 1);
  const TaskInstance& fifth = *TaskMgr::Instance()->id2taskDict["5_5_02"];
  EXPECT_EQ(fifth.conditionList[0], 6);
  EXPECT_EQ(fifth.status, TaskStatus::Completed);
}

// A hero's and a rune's level count as held too: the Long Road's tasks read them at once, and the next link of a
// chain, which opens as soon as the link before it is done, reads them as well and keeps them through the claim.
TEST_F(ShellTest, HeroAndRuneLevelTasksCountTheLevelsAlreadyHeld) {
  const auto progress = [](const std::string& id) { return TaskMgr::Instance()->id2taskDict[id]->conditionList[0]; };
  ASSERT_FALSE(Game().runeInventory->playerOwnedRuneLevel.Empty());
  EXPECT_EQ(progress("6_150"), Game().playerData->GetTrainCharaInfo(1)->lv);
  EXPECT_EQ(progress("6_180"), 1);

  Game().playerData->GetTrainCharaInfo(1)->lv = 3;
  const int rune = Game().runeInventory->playerOwnedRuneLevel.Keys()[0];
  Game().runeInventory->playerOwnedRuneLevel.Set(rune, 2);
  Game().playerData->SaveAllToLocal();
  driver.Restart();
  PassTitle(driver);
  EXPECT_EQ(progress("6_150"), 3);
  EXPECT_EQ(progress("6_180"), 2);
  EXPECT_EQ(TaskMgr::Instance()->id2taskDict["6_180"]->status, TaskStatus::Completed);

  TaskMgr::Instance()->GetReward("6_180");
  EXPECT_EQ(progress("6_190"), 2);

  // A task that names one rune counts that rune's level, not the best one held.
  const int other = Game().runeInventory->playerOwnedRuneLevel.Keys()[1];
  const Json sheets = {
      {"TaskCondition",
       {{{"id", 9901}, {"type", 4}, {"targetType", 1}, {"target", fmt::format("{}=5", other)}, {"desc", ""}}}},
      {"TaskReward", Json::array()},
      {"TaskConfig", {{{"id", 9901}, {"conditionID", "9901"}, {"rewardID", ""}, {"duration", ""}}}},
      {"Task",
       {{{"id", "6_9901"},
         {"type", 6},
         {"desc", "task_rune"},
         {"configID", 9901},
         {"preTaskId", Json::array()},
         {"startTime", ""},
         {"endTime", ""}}}}};
  TaskMgr::Instance()->LoadSheets(sheets);
  TaskMgr::Instance()->ReportLevelHeld();
  EXPECT_EQ(progress("6_9901"), Game().runeInventory->playerOwnedRuneLevel[other]);
}

// The town's button and the window that it opens go by one name, in every language.
TEST_F(ShellTest, TheFeatsButtonAndItsWindowShareTheirName) {
  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    driver.Tap("btn_achieve");
    driver.WaitFor("AchievePanel/pic/title");
    EXPECT_EQ(TextAt(driver, "AchievePanel/pic/title"), TextAt(driver, "btn_achieve/ctn/tmp"))
        << kLanguageCodes[language];
    Game().achievePanel->OpenAchieve(false);
    driver.WaitUntil("the window to close", [&] { return !driver.TryFind("AchievePanel/pic/title"); });
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// On the narrowest phone the Feats window's hint beside its level has the room for its words at the size of the game's
// other small print, in every language, the tall scripts too; and the count of goals reached under the level's reward
// reads at ten pixels or more, clear of the hint's words.
TEST_F(ShellTest, TheFeatsWindowsHintKeepsItsSizeOnTheNarrowestPhone) {
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Step();
  List<std::string> shrunk, crowded;
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string_view code = kLanguageCodes[language];
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    Game().achievePanel->OpenAchieve(true);
    const Text& hint = *driver.WaitFor("AchievePanel/pic/hint")->Get<Text>();
    if (hint.ShownSize() < 0.9f * hint.fontSize) {
      shrunk.Add(fmt::format("{}: {:.0f}%", code, 100 * hint.ShownSize() / hint.fontSize));
    }
    const Text& count = *driver.WaitFor("AchievePanel/pic/achiveLvItem/tmp_state")->Get<Text>();
    const float pixels = ScreenRectOf(*count.node, {{0, 0}, Vec2(count.ShownSize())}).size.y;
    if (pixels < 10) shrunk.Add(fmt::format("{}: the count at {:.1f} pixels", code, pixels));
    // Less than a quarter of the count's line in common is an outline's touch.
    const Rect words = ScreenRectOf(*hint.node, hint.ShownRect()),
               counted = ScreenRectOf(*count.node, count.ShownRect());
    const Vec2 shared = glm::min(words.Max(), counted.Max()) - glm::max(words.min, counted.min);
    if (std::min(shared.x, shared.y) >= std::max(2.f, counted.size.y / 4))
      crowded.Add(fmt::format("{}: '{}'", code, count.PlainText()));
    Game().achievePanel->OpenAchieve(false);
    driver.WaitUntil("the window to close", [&] { return !driver.TryFind("AchievePanel/pic/title"); });
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  EXPECT_THAT(shrunk, testing::IsEmpty());
  EXPECT_THAT(crowded, testing::IsEmpty()) << "the count over the hint";
}

// The Account window's save says its date in the language's order and the unnamed computer in its words.
TEST_F(ShellTest, EachLanguageWritesADateAndThisComputerInItsOwnWay) {
  const YorvuUserMgr::SaveMetaData save{std::string(Application::kUnnamedDevice), DateTime(2026, 12, 30, 19, 30, 53)};
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string_view code = kLanguageCodes[language];
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    const std::string said = DescribeSave(save);
    for (const char* part : {"2026", "30", "12", "19", "53"}) EXPECT_THAT(said, testing::HasSubstr(part)) << code;
    for (const char* field : {"yyyy", "MM", "dd", "HH", "mm", "ss"})
      EXPECT_THAT(said, testing::Not(testing::HasSubstr(field))) << code;
    if (code != "en-US") {
      EXPECT_THAT(said, testing::Not(testing::HasSubstr(std::string(Application::kUnnamedDevice)))) << code;
    }
  }
  Game().localization->localizationType = LocalizationType::es;
  Game().config->OnChangeLanguage();
  EXPECT_TRUE(DescribeSave(save).starts_with("30/12/2026")) << DescribeSave(save);
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// At every shape, in every language: the town's level pill grows with its words, long in Korean and Arabic, and the
// bar's fill and its count start where it ends, so that it hides none of the player's progress; yet the pill leaves the
// bar almost half its length, so that a player sees a bar and not a stub beside long words, and its words keep the
// least size. The words under the round buttons that hang from the bar, Feats, Tasks and First Week, wider than their
// buttons, keep apart.
TEST_F(ShellTest, TheTownsWordsKeepClearOfTheBarAndOfOneAnother) {
  constexpr float kUnderPill = 0.15f;
  constexpr float kLeastBarShown = 0.44f;
  constexpr float kLeastUnits = 0.38f;
  // About the width of a letter.
  constexpr float kBetweenWords = 0.5f;
  const TownBars& bars = *Game().townBars;
  const Ref<Node> pill = bars.mainTownCtn_userLv_tmp->node->Parent();
  const Ref<Node> bar = pill->Parent();
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    for (int language = 0; language < kLanguageCount; ++language) {
      const std::string in = fmt::format("{} at {}x{}", kLanguageCodes[language], width, height);
      Game().localization->localizationType = static_cast<LocalizationType>(language);
      Game().config->OnChangeLanguage();
      driver.Wait(0.1f);
      const float end = pill->BoundsIn(*bar).Max().x;
      const Ref<Text> count = bars.mainTownCtn_userExp_tmp;
      EXPECT_GE(bars.mainTownCtn_userExp_bar->node->BoundsIn(*bar).min.x, end - kUnderPill - 0.01f) << in;
      EXPECT_GE(count->node->BoundsIn(*bar).min.x, end - 0.01f) << in;
      EXPECT_FALSE(count->Overflows()) << in << ": " << count->PlainText();
      EXPECT_GE(bar->LocalRect().Max().x - end, kLeastBarShown * bar->LocalRect().size.x) << in;
      EXPECT_GE(bars.mainTownCtn_userLv_tmp->ShownSize(), kLeastUnits - 0.001f)
          << in << ": " << bars.mainTownCtn_userLv_tmp->PlainText();
      const Ref<Node> buttons = Game().roots->mainTownCtn->Find("upBar/btns");
      const auto at = [&](const Ref<Text>& words, float x) {
        return buttons->InverseTransformPoint(words->node->TransformPoint({x, 0, 0})).x;
      };
      const List<Ref<Node>> row = buttons->Children();
      for (int i = 1; i < row.Count(); ++i) {
        const Ref<Text> left = row[i - 1]->Get<Text>("ctn/tmp"), right = row[i]->Get<Text>("ctn/tmp");
        const float gap = at(right, right->ShownRect().min.x) - at(left, left->ShownRect().Max().x);
        EXPECT_GE(gap, kBetweenWords) << in << ": " << left->PlainText() << " and " << right->PlainText();
      }
    }
  }
  // The last language's long pill follows the window back to the shortest bar.
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Wait(0.5f);
  EXPECT_GE(bar->LocalRect().Max().x - pill->BoundsIn(*bar).Max().x, kLeastBarShown * bar->LocalRect().size.x)
      << bars.mainTownCtn_userLv_tmp->PlainText();
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// Each language writes a level in one form, its own, on the town's bar, the map's, the team's pill and the talent tree,
// and after a change of language at once: no screen shows another language's level word, or the same level twice
// over in two ways.
TEST_F(ShellTest, EveryScreenWritesALevelInItsLanguagesOneForm) {
  List<std::string> words;
  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    words.Add(Tr("ui_chara_lv"));
  }
  Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
  driver.WaitFor("TeamSelectPanel/hero/level/lvl_tmp");
  Game().statusBars->CharaProfile_Refresh();
  const int hero = Game().playerData->GetTrainCharaInfo(Game().run->nowCharaId)->lv;
  const int player = Game().playerData->PlayerLv();
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string_view code = kLanguageCodes[language];
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    const std::string word = words[language];
    EXPECT_THAT(Tr("ui_lvValue"), testing::HasSubstr(word)) << code;
    Game().runeTree->OpenRuneTreeV2(true);
    const Ref<Node> tree = driver.WaitFor("RuneTreeV2/ctn/ctn_lv/tmp");
    // The town's says that it is the player's own, beside the portrait of a hero.
    const LevelLook players{.form = "ui_playerLvValue"};
    const std::tuple<Ref<Node>, int, LevelLook> shown[] = {
        {Game().townBars->mainTownCtn_userLv_tmp->node, player, players},
        {Game().statusBars->dungeon_charaProfile->Find("ctn_lv/tmp"), hero, {}},
        {driver.TryFind("TeamSelectPanel/hero/level/lvl_tmp"), hero, {}},
        {tree, player, {}},
    };
    for (const auto& [node, level, look] : shown) {
      const std::string text = node->Get<Text>()->PlainText();
      EXPECT_EQ(text, Markup::Parse(LevelText(level, look), 1, true).plain) << code << " at " << node->FullPath();
      for (const std::string& other : words) {
        if (!Contains(word, other)) {
          EXPECT_FALSE(Contains(text, other)) << code << ": " << text << " says " << other;
        }
      }
      EXPECT_FALSE(Contains(text, "Lv") && !Contains(word, "Lv")) << code << ": " << text;
    }
    Game().runeTree->OpenRuneTreeV2(false);
    driver.WaitUntil("the tree to close", [&] { return !driver.TryFind("RuneTreeV2"); });
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  Game().navigation->OpenDungeonTeamSelectPanel(false, 1, "1_1");
}

// Fights raise the player's level and insight a hero's: each language says "player" wherever it speaks of the
// player's, the rune tree's last words too, in the words of its terms list.
TEST_F(ShellTest, EveryLanguageSaysWhoseLevelTheRuneTreeAndTheTasksMean) {
  const std::map<std::string_view, std::string_view> player = {
      {"zh-CN", "玩家"},      {"ja-JP", "プレイヤー"},  {"en-US", "player level"}, {"pt-BR", "jogador"},
      {"zh-TW", "玩家"},      {"id-ID", "pemain"},      {"es-MX", "jugador"},      {"ko-KR", "플레이어 레벨"},
      {"ms-MY", "pemain"},    {"vi-VN", "người chơi"},  {"my-MM", "ကစားသူအဆင့်"},     {"lo-LA", "ລະດັບຜູ້ຫຼິ້ນ"},
      {"uk-UA", "гравця"},    {"pl-PL", "gracza"},      {"fr-FR", "joueur"},       {"de-DE", "Spielerstufe"},
      {"it-IT", "giocatore"}, {"fi-FI", "pelaajataso"}, {"nl-NL", "spelerslevel"}, {"ru-RU", "игрока"},
      {"be-BY", "гульца"},    {"th-TH", "เลเวลผู้เล่น"},   {"hi-IN", "खिलाड़ी लेवल"},   {"km-KH", "អ្នកលេង"},
      {"tl-PH", "manlalaro"}, {"ar-SA", "لاعب"},
  };
  for (int language = 0; language < kLanguageCount; ++language) {
    const std::string_view code = kLanguageCodes[language];
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    const std::string hint = Tr("rt_hintInfo");
    const std::string said[] = {Tr("rt_levelTooLow"), hint.substr(hint.rfind('\n') + 1), Tr("task_level", 5)};
    for (const std::string& text : said) {
      EXPECT_THAT(ToLower(text), testing::HasSubstr(ToLower(std::string(player.at(code))))) << code;
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
}

TEST_F(ShellTest, TheBookOfAchievementsCanBeFilledToItsEnd) {
  // Records of damage are stored with fractions, and beyond any integer.
  for (const AchieveType type : Game().data->type2AchieveDataDic.Keys()) {
    Game().achieve->SetAchieveData(type, "12345678901234567890.5");
  }
  const auto book = Game().data->type2AchieveDataDic[AchieveType::成就等级奖励];
  const int tickets = Game().playerData->GetItemNum("5");
  int promised = 0;
  Game().achievePanel->OpenAchieve(true);
  for (const int level : book->lv2Info.Keys()) {
    promised += book->GetReqAndRwd(level).itemNum;
    driver.Tap("achiveLvItem");
    // Each level's reward shows, and is taken before the next is claimed.
    driver.Tap("TreasureBox/btn_take");
    driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
  }
  EXPECT_EQ(Game().playerData->GetItemNum("5"), tickets + promised);
  EXPECT_TRUE(driver.TryFind("allDone"));
}

TEST_F(ShellTest, AGoalPastItsCountReadsAsReachedInItsRowAndTheBookAndAnOpenOneAsNotYet) {
  const int level = Game().achieve->GetAchieveLv(AchieveType::成就等级奖励);
  List<std::shared_ptr<AchieveData>> goals;
  for (const auto& data : Game().data->type2AchieveDataDic.Values()) {
    if (data->achieveType == AchieveType::成就等级奖励 || !data->lv2Info.Contains(level)) continue;
    goals.Add(data);
    Game().achieve->SetAchieveData(data->achieveType, "0");
  }
  ASSERT_GE(goals.Count(), 2);
  const int goal = goals[0]->GetReqAndRwd(level).req;
  Game().achieve->SetAchieveData(goals[0]->achieveType, std::to_string(goal * 4 + 28));

  Game().achievePanel->OpenAchieve(true);
  const Ref<Node> rows = driver.WaitFor("contain/group");
  EXPECT_EQ(rows->Child(0)->Get<Text>("tmp_progress")->text, Tr("ach_reached", goal));
  EXPECT_EQ(rows->Child(0)->Get<Text>("itemBar/tmp_state")->text, Tr("ui_take"));
  EXPECT_EQ(rows->Child(1)->Get<Text>("tmp_progress")->text, fmt::format("0 / {}", goals[1]->GetReqAndRwd(level).req));
  EXPECT_EQ(rows->Child(1)->Get<Text>("itemBar/tmp_state")->text, Tr("ach_notReached"));
  // The book counts the goals reached, in the rows' word for them, and not as "Done", which a row says once claimed.
  EXPECT_EQ(driver.WaitFor("achiveLvItem/tmp_state")->Get<Text>()->text, Tr("ach_reachedCount", 1, goals.Count()));
}

// Reaches the goal of the feats' first row at the book's level and leaves every other goal at nothing.
std::shared_ptr<AchieveData> ReachTheFirstGoal(int level) {
  std::shared_ptr<AchieveData> goal;
  for (const auto& data : Game().data->type2AchieveDataDic.Values()) {
    if (data->achieveType == AchieveType::成就等级奖励 || !data->lv2Info.Contains(level)) continue;
    Game().achieve->SetAchieveData(data->achieveType, goal ? "0" : std::to_string(data->GetReqAndRwd(level).req));
    if (!goal) goal = data;
  }
  return goal;
}

TEST_F(ShellTest, AClaimedAchievementShowsWhatItGaveInTheRewardsPanelAndGivesItOnce) {
  const int level = Game().achieve->GetAchieveLv(AchieveType::成就等级奖励);
  const std::shared_ptr<AchieveData> goal = ReachTheFirstGoal(level);
  ASSERT_TRUE(goal);
  const AchieveData::ReqAndRwd reward = goal->GetReqAndRwd(level);
  const std::string item = std::to_string(reward.itemId);
  const int before = Game().playerData->GetItemNum(item);

  Game().achievePanel->OpenAchieve(true);
  driver.Tap(driver.WaitFor("contain/group")->Child(0)->Find("itemBar/item"));
  const Ref<Node> rows = driver.WaitFor("TreasureBox/ctn/scroll/group");
  driver.WaitUntil("the reward's row", [&] { return rows->Child(0)->IsActiveInHierarchy(); });
  EXPECT_EQ(rows->Child(0)->Get<Text>("purple/num")->text, std::to_string(reward.itemNum));
  EXPECT_EQ(rows->Child(0)->Get<Text>("purple/title")->text, Tr(Game().data->id2ItemDataDic[item]->title));
  EXPECT_EQ(Game().playerData->GetItemNum(item), before + reward.itemNum);
  EXPECT_EQ(Game().achieve->GetAchieveLv(goal->achieveType), level);
  driver.Tap("TreasureBox/btn_take");
  driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
  EXPECT_EQ(Game().playerData->GetItemNum(item), before + reward.itemNum);
}

// A player taps the word "Claim" under a reached feat's reward as readily as its icon.
TEST_F(ShellTest, TheWordUnderAFeatsRewardClaimsItAsItsIconDoes) {
  const int level = Game().achieve->GetAchieveLv(AchieveType::成就等级奖励);
  const std::shared_ptr<AchieveData> goal = ReachTheFirstGoal(level);
  ASSERT_TRUE(goal);
  Game().achievePanel->OpenAchieve(true);
  const Ref<Node> word = driver.WaitFor("contain/group")->Child(0)->Find("itemBar/tmp_state");
  ASSERT_EQ(word->Get<Text>()->text, Tr("ui_take"));
  driver.Tap(word);
  EXPECT_TRUE(driver.WaitFor("TreasureBox"));
  EXPECT_EQ(Game().achieve->GetAchieveLv(goal->achieveType), level);
}

TEST_F(ShellTest, EveryTaskHasItsTextsAndComesAfterItsPreTasks) {
  List<std::string> earlier;
  for (const auto& [id, task] : TaskMgr::Instance()->id2taskDict) {
    SCOPED_TRACE(id);
    EXPECT_THAT(task->GetTitle(), testing::Not(testing::HasSubstr("task_")));
    EXPECT_FALSE(task->config.conditions.Empty());
    for (const std::string& preTask : task->preTaskIDs) EXPECT_TRUE(earlier.Contains(preTask));
    for (const TaskReward& reward : task->config.rewards) EXPECT_TRUE(Game().data->id2ItemDataDic[reward.itemID]->img);
    earlier.Add(id);
  }
  // A title that names a number names the one its progress counts up to.
  for (const auto& [id, task] : TaskMgr::Instance()->id2taskDict) {
    const TaskCondition& condition = task->config.conditions[0];
    if (condition.condType == TaskCondition::ConditionType::Stage) continue;
    const std::string progress = task->GetConditionProgress("a", "b");
    const std::size_t from = progress.find("<color=b>/") + 10;
    const std::string required = progress.substr(from, progress.find('<', from) - from);
    const std::string title = task->GetTitle();
    if (required == "1" || std::ranges::none_of(title, [](char c) { return c >= '0' && c <= '9'; })) continue;
    EXPECT_THAT(title, testing::HasSubstr(required)) << id << " counts to " << required;
  }
}

TEST_F(ShellTest, ACountdownKeepsUpWithTheClock) {
  const Ref<Text> text = Node::Create("countdown")->Add<Text>();
  const Ref<TimeRemain> countdown = text->node->Add<TimeRemain>();
  int endings = 0;
  countdown->OnTimeOver = [&] { ++endings; };
  countdown->SetRemain(GameTimeManager::NowTimeDateTime_Local() + TimeSpan::FromSeconds(65), "in @!");
  EXPECT_EQ(text->text, "in 01m 05s!");
  driver.Wait(6.1f);
  EXPECT_EQ(text->text, "in 59s!");
  driver.Wait(59);
  EXPECT_EQ(text->text, DayTimeConfig::FinishedStr());
  EXPECT_EQ(endings, 1);
}

// The town's menu covers the First Week button that hangs from the bar, whole, with the player's tag inside it: no
// part of the button shows between the tag and the column, at any of the window's shapes.
TEST(TownMenu, CoversWhatItDimsWholeAtEveryShape) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Driver driver{{.width = width, .height = height, .strictLayout = true}};
    StartInTown(driver, PanelTutorialKeys());
    driver.Tap("btn_config");
    driver.Wait(1);
    ASSERT_TRUE(Game().rightTab->root_rightTab->IsActiveSelf());
    EXPECT_THAT(driver.CollectErrors([&] { driver.CheckOverlaps(); }), testing::IsEmpty());
  }
}

// The lesson on rare runes opens while the hero is still on his way onto the stage of the run's set-up, and its words
// speak of the slots below him: in German its box takes four lines, and no place of that height keeps clear of both
// him and the slots. The box takes its place again once he stands, its words a little smaller, and leaves him in sight.
TEST(SetUpLesson, LeavesTheHeroInSightOnceHeStandsOnTheStage) {
  constexpr float kFigureSlack = 0.25f;
  for (const auto& [language, width, height] : {std::tuple{"de-DE", 540, 1080}, {"ru-RU", 445, 990}}) {
    SCOPED_TRACE(fmt::format("{} at {}x{}", language, width, height));
    Driver driver{{.language = language, .width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
    // At once, while he waits beside the stage, as a slow first frame can leave him.
    Game().tutorial->OpenTutorialHighlight(true, "6$tut_rareRune#13$TeamSelectPanel/runes/use$tut_rareRuneSlot");
    ASSERT_TRUE(Game().tutorial->OpenTextBox());
    driver.Wait(1.5f);
    const Node& screen = *Game().roots->uiRoot;
    const Ref<Node> box = Game().tutorial->OpenTextBox();
    ASSERT_TRUE(box);
    Skeleton& hero = *driver.WaitFor("TeamSelectPanel/hero/chara_spine")->Get<Skeleton>();
    const Rect drawn = FigureOnScreen(*Game().roots->uiCam, hero);
    const Vec2 pixels = Screen::Get().Size();
    const Vec2 low = (drawn.min / pixels - 0.5f) * screen.Size() + kFigureSlack,
               high = (drawn.Max() / pixels - 0.5f) * screen.Size() - kFigureSlack;
    const Rect placed = box->BoundsIn(screen);
    EXPECT_TRUE(placed.Max().y <= low.y || placed.min.y >= high.y || placed.Max().x <= low.x || placed.min.x >= high.x)
        << fmt::format("the box from {:.2f} to {:.2f}, the hero from {:.2f} to {:.2f}", placed.min.y, placed.Max().y,
                       low.y, high.y);
    const Text& words = *box->Find("tmp")->Get<Text>();
    EXPECT_GE(words.ShownSize(), 0.74f * words.fontSize);
    EXPECT_FALSE(words.Overflows());
  }
}

// The set-up's lesson on rare runes: its box hides no word of the panel, where it stood over the banned runes' row on
// tall windows, as the hero and his stage give it room under the stage's name; and the label that points at the slots
// stands between them and the row of the hero's level, stars and Heroes button, not over the hero's stage above that
// row, as the hero's group gives it that room while the lesson lasts.
TEST(SetUpLesson, TheBoxAndTheLabelLeaveThePanelsWordsInSight) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  for (const char* language : {"en-US", "ar-SA", "de-DE", "th-TH"}) {
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      const std::string where = fmt::format("{} at {}x{}", language, width, height);
      SCOPED_TRACE(where);
      Driver driver{{.language = language, .width = width, .height = height, .shots = shots ? Path(shots) : Path()}};
      StartInTown(driver, PanelTutorialKeys());
      Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
      driver.Wait(1);
      const Node& screen = *Game().roots->uiRoot;
      const Ref<Node> panel = driver.WaitFor("TeamSelectPanel");
      const Rect heroBefore = panel->Find("hero/level")->BoundsIn(screen);
      const Rect slotsBefore = panel->Find("runes/use")->BoundsIn(screen);
      Game().tutorial->OpenTutorialHighlight(true, "6$tut_rareRune#13$TeamSelectPanel/runes/use$tut_rareRuneSlot");
      driver.Wait(1.5f);
      const Ref<Node> box = Game().tutorial->OpenTextBox();
      ASSERT_TRUE(box);
      driver.Shot(fmt::format("set-up-box-{}-{}x{}", language, width, height));
      const Rect placed = box->BoundsIn(screen);
      for (const Ref<Text>& text : panel->AllInTree<Text>(Search::ActiveOnly)) {
        if (text->text.empty() || text->color.a <= 0) continue;
        const Rect lines = text->ShownRect();
        const Vec2 low(screen.InverseTransformPoint(text->node->TransformPoint({lines.min, 0}))),
            high(screen.InverseTransformPoint(text->node->TransformPoint({lines.Max(), 0})));
        const bool clear =
            placed.Max().y <= low.y || placed.min.y >= high.y || placed.Max().x <= low.x || placed.min.x >= high.x;
        EXPECT_TRUE(clear) << fmt::format("the box from {:.2f} to {:.2f} over '{}' from {:.2f} to {:.2f}", placed.min.y,
                                          placed.Max().y, text->PlainText(), low.y, high.y);
      }
      // He gives the box room, and takes it back once the label shows.
      const Ref<Node> figure = panel->Find("hero/chara_spine");

      Game().tutorial->DoNextTutorial();
      driver.Wait(1.5f);
      EXPECT_FLOAT_EQ(figure->localScale.x, 1.6f);
      const Ref<Node> plate = driver.WaitFor("TutorialHint/highlightBg");
      const Rect label = plate->BoundsIn(screen);
      const Rect slots = panel->Find("runes/use")->BoundsIn(screen);
      float rowFoot = std::numeric_limits<float>::max();
      for (const char* part : {"hero/level", "hero/stars", "hero/replaceBtn"})
        rowFoot = std::min(rowFoot, panel->Find(part)->BoundsIn(screen).min.y);
      // Beside the slots, or over them below the row.
      const bool beside = label.Max().x <= slots.min.x || label.min.x >= slots.Max().x;
      EXPECT_TRUE(beside || (label.Max().y <= rowFoot + 0.05f && label.min.y >= slots.Max().y - 0.05f))
          << fmt::format("the label from {:.2f} to {:.2f}, the row's foot at {:.2f}, the slots' top at {:.2f}",
                         label.min.y, label.Max().y, rowFoot, slots.Max().y);
      driver.Shot(fmt::format("set-up-label-{}-{}x{}", language, width, height));
      Game().tutorial->DoNextTutorial();
      driver.Wait(1);
      // Once the lesson has gone the panel stands as it did.
      EXPECT_EQ(panel->Find("hero/level")->BoundsIn(screen), heroBefore);
      EXPECT_EQ(panel->Find("runes/use")->BoundsIn(screen), slotsBefore);
    }
  }
}

// The set-up's lessons point at its rune rows, and their words keep clear of every control and word around them:
// "Забороніть одну тут." stood on the Go button's name at 540x1080, where the row of banned runes reaches down close to
// the button and the line fits only in the strip between them. The ban's lesson in every language at that shape, and
// both lessons in the languages that say them longest at the other three; `quennet-playtest town` plays them all at
// all four, by hand.
TEST(SetUpLesson, ItsLabelsKeepClearOfThePanelsControlsAndWordsInEveryLanguage) {
  constexpr std::string_view kSlots = "6$tut_rareRune#13$TeamSelectPanel/runes/use$tut_rareRuneSlot",
                             kBan = "6$tut_ban#13$TeamSelectPanel/runes/runes_ban$tut_banSlot";
  Driver driver;
  StartInTown(driver, {"stage_1_1_1_finish", "stage_1_1_2_finish", "1_1ChapterOver", "RankListUnlock"});
  for (const auto& [width, height] : {std::pair{540, 1080}, {380, 990}, {445, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (int language = 0; language < kLanguageCount; ++language) {
      const std::string_view code = kLanguageCodes[language];
      const bool longest = code == "uk-UA" || code == "ru-RU";
      if (width != 540 && !longest) continue;
      SCOPED_TRACE(fmt::format("{} at {}x{}", code, width, height));
      Game().localization->localizationType = static_cast<LocalizationType>(language);
      Game().config->OnChangeLanguage();
      for (const std::string_view lesson : longest ? List<std::string_view>{kSlots, kBan} : List{kBan}) {
        Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
        driver.Wait(0.5f);
        Game().tutorial->OpenTutorialHighlight(true, std::string(lesson));
        driver.WaitFor("TutorialHint");
        ASSERT_NO_THROW(PassTutorial(driver)) << lesson;
        driver.Tap("TeamSelectPanel/returnBtn");
        driver.WaitUntil("the set-off screen to close", [&] { return !driver.TryFind("TeamSelectPanel"); });
      }
    }
  }
}

// The lesson on rare runes lights the slots and the words under them, every line of them: the fourth of the Ukrainian
// lay in the shade under the light.
TEST(SetUpLesson, TheSlotsLightTakesInEveryLineOfTheirWords) {
  Driver driver;
  StartInTown(driver, PanelTutorialKeys());
  const Node& screen = *Game().roots->uiRoot;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (int language = 0; language < kLanguageCount; ++language) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", kLanguageCodes[language], width, height));
      Game().localization->localizationType = static_cast<LocalizationType>(language);
      Game().config->OnChangeLanguage();
      Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
      const Ref<Text> words = driver.WaitFor("TeamSelectPanel/runes/use/useHint")->Get<Text>();
      driver.Wait(0.2f);
      const Rect lit = driver.TryFind("TeamSelectPanel/runes/use")->BoundsIn(screen);
      const Rect lines = words->ShownRect();
      const float low = screen.InverseTransformPoint(words->node->TransformPoint({lines.min, 0})).y;
      const float high = screen.InverseTransformPoint(words->node->TransformPoint({lines.Max(), 0})).y;
      EXPECT_GE(std::min(low, high), lit.min.y - 1e-3f) << words->PlainText();
      EXPECT_LE(std::max(low, high), lit.Max().y + 1e-3f) << words->PlainText();
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// The hero's row makes room for the lesson's label and takes its place again by gliding there, not in one jump under
// the player's eyes.
TEST(SetUpLesson, TheHerosRowGlidesToMakeRoomAndBack) {
  Driver driver{{.language = "fr-FR", .width = 540, .height = 1080}};
  StartInTown(driver, PanelTutorialKeys());
  Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
  driver.Wait(1);
  const Node& screen = *Game().roots->uiRoot;
  const Ref<Node> row = driver.WaitFor("TeamSelectPanel")->Find("hero/level");
  const float before = row->BoundsIn(screen).min.y;
  Game().tutorial->OpenTutorialHighlight(true, "6$tut_rareRune#13$TeamSelectPanel/runes/use$tut_rareRuneSlot");
  driver.Wait(1.5f);
  Game().tutorial->DoNextTutorial();
  driver.Wait(0.05f);
  const float early = row->BoundsIn(screen).min.y;
  driver.Wait(1.5f);
  const float raised = row->BoundsIn(screen).min.y;
  ASSERT_GT(raised - before, 0.5f) << "the row made no room";
  EXPECT_LT(early - before, (raised - before) / 2) << "the row jumped up";
  Game().tutorial->DoNextTutorial();
  driver.Wait(0.05f);
  EXPECT_GT(row->BoundsIn(screen).min.y - before, (raised - before) / 2) << "the row jumped back";
  driver.Wait(1);
  EXPECT_FLOAT_EQ(row->BoundsIn(screen).min.y, before);
}

}  // namespace
}  // namespace quennet
