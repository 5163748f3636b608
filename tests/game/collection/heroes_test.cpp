// The growth of heroes, and their panels.
#include <cstdlib>
#include <functional>

#include <gmock/gmock.h>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/image.h"
#include "game/collection/collection_fixture.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/heroes/chara_browser.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/heroes/chara_growth.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/tuning.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/map/map_hero.h"
#include "game/shell/config_window.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/tutorial.h"
#include "playtest/opening.h"

namespace quennet {
namespace {

using Heroes = CollectionTest;

/// Narrowed to a tall phone's shape and widened again, the open panel takes the window's capped scale at once and keeps
/// its controls inside the window's sides.
void ExpectToFollowTheWindow(Driver& driver, const Ref<Node>& scaled, const List<Ref<Node>>& controls) {
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.3f);
    EXPECT_NEAR(scaled->localScale.x, Game().screenFit->CappedScale(), 1e-4f);
    const Node& screen = *Game().roots->uiRoot;
    const float half = screen.Size().x / 2;
    for (const Ref<Node>& control : controls) {
      const Rect bounds = control->BoundsIn(screen);
      EXPECT_GE(bounds.min.x, -half) << control->name;
      EXPECT_LE(bounds.Max().x, half) << control->name;
    }
  }
}

/// Opens the hall of heroes in every language at each shape, lets it settle, checks it and closes it again; English
/// is set back at the end.
void InTheHallInEveryLanguage(Driver& driver, std::initializer_list<std::pair<int, int>> shapes, float settle,
                              const std::function<void(int width)>& check) {
  for (const auto& [width, height] : shapes) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", kLanguageCodes[code], width, height));
      Game().localization->localizationType = static_cast<LocalizationType>(code);
      Game().config->OnChangeLanguage();
      Game().charaDetail->OpenCharaDetailV2(true);
      driver.Wait(settle);
      check(width);
      Game().charaDetail->OpenCharaDetailV2(false);
      driver.WaitUntil("the hall to close", [] {
        const Ref<Node>& hall = Game().charaDetail->charaDetail_root;
        return !hall || !hall->IsActiveInHierarchy();
      });
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

TEST(ExpItems, AreChosenFromTheLargestDown) {
  struct Case {
    int exp;
    ExpItemCounts owned, chosen;
  };
  for (const Case& each : {Case{0, {9, 9, 9}, {0, 0, 0}},
                           {10, {9, 9, 9}, {2, 0, 0}},
                           {20, {9, 9, 9}, {0, 2, 0}},
                           {21, {9, 9, 9}, {1, 0, 1}},
                           {37, {0, 0, 1}, {0, 0, 1}},
                           {47, {0, 0, 5}, {0, 0, 3}}}) {
    EXPECT_EQ(SetItemNumWithDeltaExp(each.exp, each.owned), each.chosen) << each.exp;
  }
}

TEST_F(Heroes, LevelChooserStepsBackAndStopsAtTheCap) {
  constexpr int kJugs = 2000;
  Player().SetItemNum("8", kJugs);
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("btn_lvUp");
  driver.Tap("btn_chose");
  driver.Tap("ctn_choose/btn_add");
  EXPECT_EQ(TextAt(driver, "tmp_lv2"), "2");
  driver.Tap("ctn_choose/btn_minus");
  EXPECT_FALSE(driver.TryFind("ctn_lvUp/ctn/btn_confirm"));

  driver.Tap("btn_max");
  driver.Tap("ItemGroup/item3");
  driver.Tap("ctn_lvUp/ctn/btn_confirm");
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->lv, CharaLvMax);
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->nowExp, GetCharaLvUpExp(CharaLvMax - 1));
  EXPECT_EQ(kJugs - Player().GetItemNum("8"), (GetExpAll(CharaLvMax) + 19) / 20);
  driver.Tap("LvUp/btn_close");
  EXPECT_TRUE(driver.TryFind("hint_lvMax"));
}

// The celebration of a level lists the runes the level brings first and as news; those the hero had before follow,
// dimmed, so that they do not read as new ones too.
TEST_F(Heroes, TheLevelsCelebrationDimsTheRunesHadBefore) {
  const auto unlockLv = [](int id) { return Game().data->id2RuneDataDic[id]->unlockLv; };
  const List<int> runes = Game().data->chara2RuneList[1];
  const int fromLv = unlockLv(runes.Where([&](int id) { return unlockLv(id) > 1; })[0]) - 1;
  Game().celebrations->OpenLvUp(1, fromLv, fromLv + 1);
  driver.Wait(4.5f);
  const List<Ref<Node>> rows =
      driver.WaitFor("LvUp/ctn/group")->Children().Where([](const Ref<Node>& row) { return row->IsActiveSelf(); });
  ASSERT_EQ(rows.Count(), runes.Where([&](int id) { return unlockLv(id) <= fromLv + 1; }).Count());
  const auto brightness = [](Color c) { return (c.r + c.g + c.b) * c.a; };
  bool earlier = false;
  for (const Ref<Node>& row : rows) {
    const bool isNew = row->Find("icon_unlock")->IsActiveSelf();
    SCOPED_TRACE(row->Get<Text>("tmp")->text);
    EXPECT_FALSE(isNew && earlier) << "a new rune after one had before";
    earlier = earlier || !isNew;
    const float words = brightness(row->Get<Text>("tmp")->color), ground = brightness(row->Get<Image>()->color);
    if (isNew) {
      EXPECT_EQ(words, brightness(rows[0]->Get<Text>("tmp")->color));
    } else {
      EXPECT_LT(words, brightness(rows[0]->Get<Text>("tmp")->color) * 0.8f);
      EXPECT_LT(ground, brightness(rows[0]->Get<Image>()->color) * 0.8f);
    }
  }
  EXPECT_TRUE(earlier) << "no rune had before to show";
  EXPECT_TRUE(rows[0]->Find("icon_unlock")->IsActiveSelf());
  driver.Tap("LvUp/btn_close");
}

// The words of each row of the level's celebration keep a rim of the row around them, above, below and before the mark
// at its end, in every language: Ukrainian's two lines filled the row to its edges.
TEST_F(Heroes, TheLevelsCelebrationKeepsARimAroundEachRowsWords) {
  constexpr float kRim = 0.15f;
  const auto unlockLv = [](int id) { return Game().data->id2RuneDataDic[id]->unlockLv; };
  const List<int> runes = Game().data->chara2RuneList[1];
  const int fromLv = unlockLv(runes.Where([&](int id) { return unlockLv(id) > 1; })[0]) - 1;
  List<std::string> cramped;
  for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
    Game().localization->localizationType = static_cast<LocalizationType>(code);
    Game().config->OnChangeLanguage();
    Game().celebrations->OpenLvUp(1, fromLv, fromLv + 1);
    driver.Wait(4.5f);
    for (const Ref<Node>& row : driver.WaitFor("LvUp/ctn/group")->Children()) {
      if (!row->IsActiveSelf()) continue;
      const Text& words = *row->Get<Text>("tmp");
      const Rect lines = words.ShownRect();
      const Vec2 low(row->InverseTransformPoint(words.node->TransformPoint({lines.min, 0})));
      const Vec2 high(row->InverseTransformPoint(words.node->TransformPoint({lines.Max(), 0})));
      const Rect room = row->LocalRect();
      const Rect mark = row->Find("icon_unlock")->BoundsIn(*row);
      if (low.y < room.min.y + kRim || high.y > room.Max().y - kRim || high.x > mark.min.x - kRim)
        cramped.Add(fmt::format("{} '{}'", kLanguageCodes[code], words.PlainText()));
    }
    driver.Tap("LvUp/btn_close");
    driver.Wait(1);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// Where every flask owned falls short of the level asked for, the box says how much experience is lacking, inside the
// window at every shape; where the flasks reach it, it says nothing.
TEST(LevelChooser, SaysHowFarTheFlasksFallShort) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  struct Case {
    int width, height, sips, lacking;
  };
  for (const Case& each :
       {Case{380, 990, 20, 50}, {445, 990, 20, 50}, {540, 1080, 0, 150}, {1280, 720, 20, 50}, {540, 1080, 30, 0}}) {
    const std::string where = fmt::format("{}x{} with {} sips", each.width, each.height, each.sips);
    SCOPED_TRACE(where);
    Driver driver({.width = each.width, .height = each.height, .shots = shots ? Path(shots) : Path()});
    StartInTown(driver, PanelTutorialKeys());
    Game().playerData->GetTrainCharaInfo(1)->lv = 2;
    Game().playerData->SetItemNum("6", each.sips);
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap("btn_lvUp");
    driver.Tap("btn_chose");
    driver.Tap("ctn_choose/btn_add");
    const List<Ref<Node>> toasts = Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
    if (each.lacking == 0) {
      EXPECT_EQ(TextAt(driver, "tmp_lv2"), "3");
      EXPECT_TRUE(toasts.Empty());
      continue;
    }
    ASSERT_EQ(toasts.Count(), 1);
    EXPECT_NE(toasts[0]->Get<Text>("bg/text")->text.find(fmt::format("{}", each.lacking)), std::string::npos);
    driver.Wait(0.5f);
    const Rect bubble = ScreenRectOf(*toasts[0]->Find("bg"), toasts[0]->Find("bg")->LocalRect());
    const Vec2 screen = Screen::Get().Size();
    EXPECT_GE(bubble.min.x, 0);
    EXPECT_GE(bubble.min.y, 0);
    EXPECT_LE(bubble.Max().x, screen.x);
    EXPECT_LE(bubble.Max().y, screen.y);
    driver.Shot(where);
  }
}

// Where the shortfall's line breaks, a level's word stays with its number, in a language that spaces them and in one
// that does not.
TEST(LevelChooser, KeepsTheLevelsWordWithItsNumberInTheShortfall) {
  for (const char* language : {"de-DE", "zh-CN"}) {
    SCOPED_TRACE(language);
    Driver driver({.language = language, .width = 380, .height = 990});
    StartInTown(driver, PanelTutorialKeys());
    Game().playerData->GetTrainCharaInfo(1)->lv = 2;
    Game().playerData->SetItemNum("6", 20);
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap("btn_lvUp");
    driver.Tap("btn_chose");
    driver.Tap("ctn_choose/btn_add");
    const Ref<Node> toast = Game().roots->PopoutWindowLayer->Children().Find(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
    ASSERT_TRUE(toast);
    const std::string text = toast->Get<Text>("bg/text")->text;
    // Without its no-break space and word joiner, the level reads as the language writes it elsewhere.
    const auto plain = [](const std::string& words) { return Replace(Replace(words, "\u00A0", " "), "\u2060", ""); };
    EXPECT_NE(plain(text).find(plain(LevelText(3))), std::string::npos) << text;
    EXPECT_EQ(text.find(LevelText(3)), std::string::npos) << text;
  }
}

// The box ends under what it shows: a lone Pick a level stands in the middle under the flasks, the chooser opens under
// it without moving it, and Confirm stands beside it once a flask is picked.
TEST_F(Heroes, TheLevelUpBoxIsAsTallAsWhatItShowsAndALoneButtonStandsInTheMiddle) {
  Player().SetItemNum("8", 5);
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("btn_lvUp");
  const Ref<Node> box = driver.WaitFor("ctn_lvUp/ctn");
  driver.Wait(1);
  const Ref<Node> pick = box->Find("btn_chose");
  const auto room = [&](const char* lowest) {
    return box->Find(lowest)->BoundsIn(*box).min.y - box->LocalRect().min.y;
  };
  const auto onScreen = [&] { return ScreenRectOf(*pick, pick->LocalRect()).Center(); };
  EXPECT_NEAR(pick->BoundsIn(*box).Center().x, 0, 0.01f);
  EXPECT_LT(room("btn_chose"), 1.f) << "units under the lone button";
  const Vec2 before = onScreen();
  driver.Tap("btn_chose");
  driver.Wait(0.5f);
  EXPECT_LT(glm::distance(onScreen(), before), 0.5f) << "pixels that the button moved";
  EXPECT_LT(box->Find("ctn_choose")->BoundsIn(*box).Max().y, pick->BoundsIn(*box).min.y);
  EXPECT_LT(room("ctn_choose"), 1.f) << "units under the chooser";
  driver.Tap("ItemGroup/item3");
  driver.Wait(0.5f);
  const Rect confirm = box->Find("btn_confirm")->BoundsIn(*box);
  EXPECT_NEAR(confirm.Center().y, pick->BoundsIn(*box).Center().y, 0.01f);
  EXPECT_NEAR(confirm.Center().x, -pick->BoundsIn(*box).Center().x, 0.01f) << "the pair around the middle";
}

// The box shows one level until the flasks bring another, and it has a button that closes it.
TEST_F(Heroes, TheLevelUpBoxShowsARiseOnlyWhenThereIsOneAndCloses) {
  Player().SetItemNum("8", 5);
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("btn_lvUp");
  const Ref<Node> box = driver.WaitFor("ctn_lvUp");
  EXPECT_TRUE(box->Find("ctn/lv/tmp_lv")->IsActiveInHierarchy());
  EXPECT_FALSE(box->Find("ctn/lv/arrow")->IsActiveInHierarchy());
  EXPECT_FALSE(box->Find("ctn/lv/tmp_lv2")->IsActiveInHierarchy());
  for (int i = 0; i < 5; ++i) driver.Tap("ItemGroup/item3");
  EXPECT_TRUE(box->Find("ctn/lv/arrow")->IsActiveInHierarchy());
  EXPECT_EQ(TextAt(driver, "tmp_lv2"), "2");

  driver.Tap("ctn_lvUp/ctn/btn_close");
  driver.Wait(1);
  EXPECT_FALSE(box->IsActiveInHierarchy());
  EXPECT_EQ(Player().GetItemNum("8"), 5) << "closing spends nothing";
}

// The bar stands at the level that the flasks bring: "0 / 220" of the next, or "10 / 310" of one beyond it. Under it
// the box says what the hero has now and what the flasks add, and a sip held down keeps being added.
TEST_F(Heroes, TheLevelUpBoxSaysWhatTheHeroHasAndWhatTheFlasksAdd) {
  Player().SetItemNum("6", 120);
  Game().charaDetail->OpenCharaDetailV2(true);
  const auto training = Game().playerData->GetTrainCharaInfo(Game().charaDetail->browser->charaDetail_nowCharaId);
  training->nowExp = 10;
  const int needed = GetCharaLvUpExp(training->lv) - training->nowExp;
  ASSERT_EQ(needed % kExpItems[0].exp, 0);
  driver.Tap("btn_lvUp");
  const Ref<Node> box = driver.WaitFor("ctn_lvUp");
  driver.Wait(1);
  EXPECT_EQ(TextAt(driver, "ctn_lvUp/ctn/gain"), Tr("chara_lvUp_gain", 10, 0));
  for (int i = 0; i < needed / kExpItems[0].exp; ++i) driver.Tap("ItemGroup/item1");
  EXPECT_EQ(TextAt(driver, "tmp_lv2"), std::to_string(training->lv + 1));
  EXPECT_EQ(TextAt(driver, "ctn_lvUp/ctn/progress/tmp"), Format("0 / {0}", GetCharaLvUpExp(training->lv + 1)));
  EXPECT_EQ(TextAt(driver, "ctn_lvUp/ctn/gain"), Tr("chara_lvUp_gain", 10, needed));
  driver.Tap("ItemGroup/item1/btn_minus");
  EXPECT_EQ(TextAt(driver, "ctn_lvUp/ctn/gain"), Tr("chara_lvUp_gain", 10, needed - kExpItems[0].exp));

  // Held for three seconds, the sip is added some thirty times more; the release adds none of its own.
  const Ref<Text> picked = box->Get<Text>("ctn/ItemGroup/item1/tmp_itemNum");
  const auto count = [&] { return std::stoi(Split(picked->text, '/')[0]); };
  const int before = count();
  driver.Tap("ItemGroup/item1", 3);
  const int held = count() - before;
  EXPECT_GE(held, 25);
  EXPECT_LE(held, 60);
  driver.Wait(0.5f);
  EXPECT_EQ(count() - before, held) << "sips added after the release";
  EXPECT_EQ(TextAt(driver, "ctn_lvUp/ctn/gain"),
            Tr("chara_lvUp_gain", 10, (needed / kExpItems[0].exp - 1 + held) * kExpItems[0].exp));
}

// The town bar's portrait is the hero who sets off next: once the hall of heroes stands in town, a tap on it opens the
// hall; before that, the tap opens nothing.
TEST_F(Heroes, TheTownsPortraitOpensTheHallOfHeroes) {
  const std::string portrait = "mainTownCtn/upBar/ctn_up/portrait";
  ASSERT_TRUE(Player().CharaOpen());
  driver.Tap(portrait);
  driver.WaitFor("CharaDetail/ctn_down/btn_close");
  driver.Tap("CharaDetail/ctn_down/btn_close");
  driver.WaitUntil("the hall to close", [&] { return !driver.TryFind("CharaDetail"); });

  Player().savedGameKey.Remove("CharaOpen");
  driver.Tap(portrait);
  driver.Wait(1);
  EXPECT_FALSE(driver.TryFind("CharaDetail"));
  Player().savedGameKey.Set("CharaOpen", true);
}

// With every flask picked and the level chooser open, the caption over the counts, the flasks' "−" and the chooser's
// buttons leave one another clear, at a tall phone's shape and a wide one, in long languages too.
TEST(LevelUpBox, ItsCaptionAndControlsLeaveOneAnotherClearAtEveryShape) {
  for (const auto& [language, width, height] : {std::tuple{"en-US", 380, 990},
                                                {"en-US", 445, 990},
                                                {"en-US", 538, 990},
                                                {"en-US", 540, 1080},
                                                {"en-US", 1280, 720},
                                                {"de-DE", 538, 990},
                                                {"ru-RU", 380, 990},
                                                {"my-MM", 538, 990}}) {
    SCOPED_TRACE(fmt::format("{} {}x{}", language, width, height));
    Driver driver{{.language = language, .width = width, .height = height, .strictLayout = true}};
    StartInTown(driver, PanelTutorialKeys());
    for (const char* flask : {"6", "7", "8"}) Game().playerData->SetItemNum(flask, 3);
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap("btn_lvUp");
    for (const char* item : {"ItemGroup/item1", "ItemGroup/item2", "ItemGroup/item3"}) driver.Tap(item);
    driver.Tap("btn_chose");
    driver.Wait(1);
    EXPECT_THAT(driver.CollectErrors([&] { driver.CheckOverlaps(); }), testing::IsEmpty());
  }
}

// Each skill's description stands inside its row with a rim to spare below its last line, three lines long as Second
// Wind's is in English, and beside its longest, as far from the row's right rim as the stars above it, at every shape.
TEST(SkillRows, HoldTheirDescriptionsClearOfTheirRims) {
  for (const auto& [language, width, height] :
       {std::tuple{"en-US", 380, 990}, {"en-US", 540, 1080}, {"en-US", 1280, 720}, {"de-DE", 445, 990}}) {
    SCOPED_TRACE(fmt::format("{} {}x{}", language, width, height));
    Driver driver{{.language = language, .width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap("ctn_down/btn_star");
    driver.Wait(1);
    const Ref<Node> group = driver.WaitFor("stage/ctn/ctn_skill/skillGroup");
    // Each hero's, as Sorrel's long lines reached their row's right rim.
    for (int hero = 0; hero < 5; ++hero) {
      int described = 0;
      for (const Ref<Node>& row : group->Children()) {
        const Ref<Node> desc = row->Find("tmp_desc");
        if (!row->IsActiveSelf() || !desc->IsActiveSelf()) continue;
        ++described;
        const Text& words = *desc->Get<Text>();
        const Rect lines = words.ShownRect();
        const Rect box = desc->BoundsIn(*row);
        const float rim = box.min.y + (lines.min.y - desc->LocalRect().min.y) - row->LocalRect().min.y;
        EXPECT_GE(rim, 0.15f) << words.PlainText();
        const float side = row->LocalRect().Max().x - (box.min.x + lines.Max().x - desc->LocalRect().min.x);
        EXPECT_GE(side, 0.35f) << words.PlainText();
      }
      EXPECT_GE(described, 4);
      if (const Ref<Node> next = driver.TryFind("btn_next"); hero < 4 && next && next->IsActiveInHierarchy()) {
        driver.Tap("btn_next");
        driver.Wait(0.5f);
      }
    }
  }
}

// Opens the hall on a town whose other lessons are done, and ends the hall lesson's opening words.
const Tutorial& OpenTheHallAtItsLesson(Driver& driver) {
  StartInTown(driver, PanelTutorialKeys().Where([](const std::string& key) { return key != "MainCut_Charintf"; }));
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.WaitFor("TutorialHint");
  const Tutorial& tutorial = *Game().tutorial;
  driver.Tap("TutorialHint/fullClick");
  driver.WaitUntil("the lesson's pointer", [&] { return tutorial._lastTutorial == TutorialType::高亮UI; });
  return tutorial;
}

// Where a control lies under a lesson's shade, on the screen.
Vec2 ScreenPointOf(Driver& driver, std::string_view path) {
  const Ref<Node> node = driver.TryFind(path);
  return Game().roots->uiCam->WorldToScreenPoint(node->TransformPoint({node->LocalRect().Center(), 0}));
}

// A tap on the hall lesson's shade, or on what it lights, moves the lesson on and opens nothing under it, as the rune
// grid's Lv.12 opened; no lesson is left over what opens, and a player who follows the pointers meets both of its
// words.
TEST(HallLesson, LeavesNothingOverTheLevelUpBoxAndFollowedShowsBothPointers) {
  for (const bool toSkills : {false, true}) {
    SCOPED_TRACE(toSkills ? "the lit buttons" : "level up");
    Driver driver;
    const Tutorial& tutorial = OpenTheHallAtItsLesson(driver);
    // The skills come first, so that the level's box, which the last pointer leads to, opens on no lesson.
    EXPECT_EQ(tutorial.tutorial_clip->innerTrans->name, "btn_star");
    if (!toSkills) {
      const Vec2 levelUp = ScreenPointOf(driver, "btn_lvUp");
      const auto boxOpen = [&] {
        const Ref<Node> box = driver.TryFind("ctn_lvUp");
        return box && box->IsActiveInHierarchy();
      };
      driver.TapAt(levelUp);
      driver.Wait(1);
      EXPECT_FALSE(boxOpen()) << "the tap that moved the lesson on opened the Level Up box";
      ASSERT_TRUE(tutorial.IsTutorialOpen());
      EXPECT_EQ(tutorial.tutorial_clip->innerTrans->name, "btn_lv");
      driver.TapAt(levelUp);
      driver.Wait(1);
      EXPECT_FALSE(tutorial.IsTutorialOpen());
      EXPECT_FALSE(boxOpen()) << "the tap that ended the lesson opened the Level Up box";
      driver.Tap("btn_lvUp");
      EXPECT_TRUE(driver.WaitFor("ctn_lvUp")->IsActiveInHierarchy());
      continue;
    }
    // A tap on the lit Stars button moves the lesson on to the level and opens no tab: the level's tab stays, and its
    // pointer shows.
    const auto tabShown = [&](const char* tab) {
      const Ref<Node> shown = driver.TryFind(tab);
      return shown && shown->IsActiveInHierarchy();
    };
    driver.TapAt(ScreenPointOf(driver, "ctn_down/btn_star"));
    driver.Wait(1);
    EXPECT_FALSE(tabShown("stage/ctn/ctn_skill")) << "the tap that moved the lesson on opened the skills tab";
    ASSERT_TRUE(tutorial.IsTutorialOpen());
    EXPECT_EQ(tutorial.tutorial_clip->innerTrans->name, "btn_lv");
    EXPECT_TRUE(tutorial.tutorial_clip->innerTrans->IsActiveInHierarchy());
    EXPECT_NE(driver.Texts().find(Tr("tut_heroLevel")), std::string::npos);
    driver.TapAt(ScreenPointOf(driver, "ctn_down/btn_lv"));
    driver.Wait(1);
    EXPECT_FALSE(tutorial.IsTutorialOpen());
    EXPECT_TRUE(tabShown("stage/ctn/ctn_lv"));
    // Once the lesson has gone, the tabs answer their taps and give the hero each tab's size.
    const Ref<Node> figure = driver.WaitFor("CharaDetail/stage/profile/spine");
    driver.Tap("ctn_down/btn_star");
    driver.Wait(1);
    EXPECT_TRUE(tabShown("stage/ctn/ctn_skill"));
    EXPECT_NEAR(figure->localScale.x, 1.1f, 1e-3f) << "the hero's size on the skills tab";
    driver.Tap("ctn_down/btn_lv");
    driver.Wait(1);
    EXPECT_TRUE(tabShown("stage/ctn/ctn_lv"));
    EXPECT_NEAR(figure->localScale.x, 1.5f, 1e-3f) << "the hero's size on the level tab";
  }
}

// The lesson's pointer at the level tab speaks of raising a level, which a locked hero turned to meanwhile cannot take.
TEST(HallLesson, PointsAtTheLevelWithAHeroWhoCanTakeInsight) {
  Driver driver;
  const Tutorial& tutorial = OpenTheHallAtItsLesson(driver);
  const int inUse = Game().run->nowCharaId;
  // The player taps the arrow to the next hero, still to be called, and the tap ends the first pointer only.
  const Vec2 next = ScreenPointOf(driver, "stage/btn_next");
  driver.TapAt(next);
  driver.Wait(1);
  ASSERT_TRUE(tutorial.IsTutorialOpen());
  EXPECT_EQ(tutorial.tutorial_clip->innerTrans->name, "btn_lv");
  EXPECT_EQ(Game().charaDetail->browser->charaDetail_nowCharaId, inUse);
  EXPECT_GT(Game().playerData->GetTrainCharaInfo(inUse)->lv, 0);
  // Afterwards he leafs through them all as before.
  driver.TapAt(next);
  driver.Wait(1);
  ASSERT_FALSE(tutorial.IsTutorialOpen());
  driver.Tap("stage/btn_next");
  driver.Wait(1);
  EXPECT_NE(Game().charaDetail->browser->charaDetail_nowCharaId, inUse);
}

TEST_F(Heroes, OnlyTheNextSkillTakesAShard) {
  Player().GetTrainCharaInfo(1)->star = 2;
  Player().SetItemNum("3_1", 3);
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("btn_star");
  for (const int slot : {1, 3, 2}) driver.Tap(driver.WaitFor("skillGroup")->Child(slot));
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->star, 3);
  EXPECT_EQ(Player().GetItemNum("3_1"), 2);
}

// A hero not yet had is called at the tent, which stands only after the second stage: till then he says when.
TEST_F(Heroes, AHeroNotYetHadSaysWhenTheTentOpens) {
  Player().savedGameKey.Remove("0_9");
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("stage/btn_next");
  EXPECT_EQ(TextAt(driver, "hint_notUnlock/tmp"), Tr("chara_locked_tentShut"));
  driver.Tap("stage/btn_last");
  Player().savedGameKey.Set("0_9", true);
  driver.Tap("stage/btn_next");
  EXPECT_EQ(TextAt(driver, "hint_notUnlock/tmp"), Tr("chara_locked"));
}

// The shut tent's note names the tickets and the tent in every language, and its words shrink for its box no further
// than to about two thirds of their size.
TEST(HeroLockedNote, ReadsInEveryLanguageAtEveryShape) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    Game().playerData->savedGameKey.Remove("0_9");
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap("stage/btn_next");
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", kLanguageCodes[code], width, height));
      Game().localization->localizationType = static_cast<LocalizationType>(code);
      Game().config->OnChangeLanguage();
      driver.Wait(0.3f);
      const Text& note = *driver.WaitFor("CharaDetail/stage/hint_notUnlock/tmp")->Get<Text>();
      ASSERT_EQ(note.text, Tr("chara_locked_tentShut"));
      // As drawn on the screen, in units of its height.
      const float unit = static_cast<float>(height) / Game().roots->uiRoot->sizeDelta.y;
      const float units = ScreenRectOf(*note.node, {{0, 0}, Vec2(note.ShownSize())}).size.y / unit;
      EXPECT_GE(units, 0.38f) << "'" << note.PlainText() << "'";
    }
  }
}

TEST_F(Heroes, OnlyAnOwnedHeroCanBeChosen) {
  Player().GetTrainCharaInfo(3)->lv = 1;
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("stage/btn_next");
  EXPECT_FALSE(driver.TryFind("btn_select"));
  driver.Tap("stage/btn_next");
  driver.Tap("btn_select");
  driver.WaitFor("btn_select/on");

  driver.Restart();
  PassTitle(driver);
  EXPECT_EQ(Game().run->nowCharaId, 3);
}

TEST_F(Heroes, SkillListMarksWhatIsLocked) {
  Game().navigation->OpenCharaDetail_skill(true, 2);
  const Ref<Node> rows = driver.WaitFor("skillList/ctn/list");
  EXPECT_THAT(rows->Child(0)->Get<Text>("desc/tmp")->text, testing::Not(testing::StartsWith(Tr("ui_notUnlock"))));
  EXPECT_THAT(rows->Child(1)->Get<Text>("desc/tmp")->text, testing::StartsWith(Tr("ui_notUnlock")));
  driver.Tap("CharaSkillDesc/ctn/btn_close");
  driver.WaitUntil("the list to go", [&] { return !rows; });
}

// A rune beyond the hero's level says when it comes where one in reach says "Now": its words do nothing yet.
TEST_F(Heroes, ARuneBeyondTheHerosLevelSaysWhenItUnlocks) {
  Game().charaDetail->OpenCharaDetailV2(true);
  const int level = Game().playerData->GetTrainCharaInfo(Game().run->nowCharaId)->lv;
  const List<int> runes = Game().data->chara2RuneList[Game().run->nowCharaId];
  for (int index = 0; index < runes.Count(); ++index) {
    const int unlockLv = Game().data->id2RuneDataDic[runes[index]]->unlockLv;
    if (index > 1 && unlockLv <= level) continue;
    SCOPED_TRACE(fmt::format("rune {} of the hero at level {}, unlocked at {}", runes[index], level, unlockLv));
    driver.Tap(driver.WaitFor("runeList/ctn")->Child(index));
    const Ref<Node> now = driver.WaitFor("ctn_runeDesc/ctn/info_now");
    const Ref<Node> locked = now->Find("locked");
    EXPECT_EQ(now->Find("word")->IsActiveSelf(), unlockLv <= level);
    ASSERT_TRUE(locked);
    EXPECT_EQ(locked->IsActiveSelf(), unlockLv > level);
    if (unlockLv > level) {
      EXPECT_EQ(TextAt(driver, "ctn_runeDesc/ctn/info_now/locked/tmp"), Tr("chara_runeLocked", unlockLv));
    }
    driver.Tap("ctn_runeDesc/btn_close");
    driver.Wait(0.5f);
  }
  EXPECT_GT(Game().data->id2RuneDataDic[runes.Last()]->unlockLv, level) << "no rune beyond the hero's level to read";
}

// The pill that says when a rune unlocks widens for its words, so that each language reads it on one line at its size
// ("Se desbloquea con el héroe en nivel 13" took two cramped lines against its rim), and stays on the paper under it.
TEST_F(Heroes, TheLockedRunesPillHoldsItsWordsOnOneLineInEveryLanguage) {
  Game().charaDetail->OpenCharaDetailV2(true);
  const int last = Game().data->chara2RuneList[Game().run->nowCharaId].Count() - 1;
  for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
    Game().localization->localizationType = static_cast<LocalizationType>(code);
    Game().config->OnChangeLanguage();
    driver.Tap(driver.WaitFor("runeList/ctn")->Child(last));
    const Ref<Node> now = driver.WaitFor("ctn_runeDesc/ctn/info_now");
    const Ref<Node> pill = now->Find("locked");
    ASSERT_TRUE(pill->IsActiveSelf());
    const Text& words = *pill->Get<Text>("tmp");
    SCOPED_TRACE(fmt::format("{}: {}", kLanguageCodes[code], words.text));
    EXPECT_EQ(words.LineTexts().size(), 1u);
    EXPECT_FLOAT_EQ(words.ShownSize(), words.fontSize);
    EXPECT_LE(pill->Size().x, now->Size().x - 0.5f);
    driver.Tap("ctn_runeDesc/btn_close");
    driver.Wait(0.5f);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// A hero rune's words end with the number that the run keeps, "(now +0)", which stays whole with the word before it in
// both of its rows, in their boxes or a little narrower or wider: the number alone on the last line reads as something
// apart.
TEST_F(Heroes, AHeroRunesLiveNumberStaysWithItsWords) {
  for (const LocalizationType language : {LocalizationType::eng, LocalizationType::th, LocalizationType::ru}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Tap(driver.WaitFor("runeList/ctn")->Child(0));
    for (const char* row : {"ctn_runeDesc/ctn/info_now/tmp", "ctn_runeDesc/ctn/info_next/tmp"}) {
      const Text& label = *driver.WaitFor(row)->Get<Text>();
      for (float width = label.node->Size().x * 0.85f; width < label.node->Size().x * 1.1f; width += 0.1f) {
        const List<std::string> lines(
            Typesetter::Get()
                .Set({.text = label.text, .fontSize = label.fontSize, .minSize = label.fontSize, .box = {width, 0}})
                ->LineTexts());
        const std::string whole = Join(lines, "");
        const size_t open = whole.rfind('(');
        ASSERT_NE(open, std::string::npos) << row << ": " << whole;
        const std::string aside = whole.substr(open, whole.find(')', open) + 1 - open);
        EXPECT_TRUE(lines.Any([&](const std::string& line) {
          const size_t at = line.find(aside);
          return at != std::string::npos && line.find_first_not_of(" \u00A0\u200B") < at;
        })) << Number(language)
            << " " << row << " at " << width << ": " << Join(lines, " | ");
      }
    }
    Game().charaDetail->OpenCharaDetailV2(false);
    driver.Wait(1);
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// The hall, with its level-up box open, follows a window that narrows and widens again: the bar, the box and the runes
// shrink and grow with it at once, and their buttons stay inside the window.
TEST_F(Heroes, TheHallAndItsLevelUpBoxFollowTheWindowWhileTheyAreOpen) {
  Screen::Get().width = 1280;
  Screen::Get().height = 720;
  driver.Step();
  Game().charaDetail->OpenCharaDetailV2(true);
  driver.Tap("btn_lvUp");
  const Ref<Node> box = driver.WaitFor("ctn_lvUp/ctn");
  driver.Wait(1);
  ExpectToFollowTheWindow(
      driver, box,
      {driver.TryFind("CharaDetail/ctn_down/btn_close"), driver.TryFind("CharaDetail/ctn_down/btn_star"),
       driver.TryFind("ctn_lvUp/ctn/btn_close"), driver.TryFind("stage/ctn/ctn_lv/btn_lvUp")});
}

// Open as the window narrows, the list shrinks with it at once and keeps its close button inside the window; widened
// again, it stands at its full size.
TEST_F(Heroes, TheSkillListFollowsTheWindowWhileItIsOpen) {
  Screen::Get().width = 1280;
  Screen::Get().height = 720;
  driver.Step();
  Game().navigation->OpenCharaDetail_skill(true, 2);
  const Ref<Node> list = driver.WaitFor("CharaSkillDesc/ctn");
  ExpectToFollowTheWindow(driver, list, {driver.WaitFor("CharaSkillDesc/ctn/btn_close")});
}

/// The lowest point of the node's rectangle, and the highest.
float Bottom(const Ref<Node>& node) { return node->TransformPoint(Vec3(node->LocalRect().min, 0)).y; }
float Top(const Ref<Node>& node) { return node->TransformPoint(Vec3(node->LocalRect().Max(), 0)).y; }

TEST_F(Heroes, TheRunesAndSkillsEndAboveTheBarAtTheFootOfTallAndWideScreens) {
  for (const auto& [width, height] : {std::pair{540, 1080}, {720, 1280}, {1920, 1080}, {2400, 1000}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Wait(1.5f);
    const Ref<Node> list = driver.WaitFor("CharaDetail/stage/ctn/ctn_lv/runeList");
    const float bar = Top(driver.WaitFor("CharaDetail/ctn_down"));
    const Ref<Node> lastRune = list->Find("ctn")->Children().Last();
    EXPECT_GT(Bottom(lastRune), bar) << width << "x" << height;
    EXPECT_GE(Bottom(lastRune), Bottom(list)) << "the list shows its last row whole, " << width << "x" << height;

    driver.Tap("btn_star");
    driver.Wait(1);
    EXPECT_GT(Bottom(driver.WaitFor("skillGroup")->Children().Last()), bar) << width << "x" << height;
    Game().charaDetail->OpenCharaDetailV2(false);
    driver.WaitUntil("the panel to close", [&] { return !list; });
  }
}

// The hall's first lesson stands clear of the hero, of his name on its plate and of every word of the hall, in every
// language at every shape: where the room between his name and his ears is too low for it (at 445x990 and 540x1080
// it stood over the runes' levels), he shrinks on his stage while it stands, and takes his size again once the next
// step points at the bar.
TEST_F(Heroes, TheHallsFirstLessonLeavesTheHeroHisNameAndTheWordsInSight) {
  const Node& screen = *Game().roots->uiRoot;
  const auto overlaps = [](const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  InTheHallInEveryLanguage(driver, {{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}, 1, [&](int) {
    const Ref<Node> hall = driver.WaitFor("popPanelRoot/CharaDetail");
    const Ref<Node> figure = hall->Find("stage/profile/spine");
    const float ownSize = figure->localScale.x;
    Game().tutorial->OpenTutorialHighlight(true, "6$tut_heroes#13$popPanelRoot/CharaDetail/ctn_down/btn_star");
    driver.Wait(1);
    const Rect box = driver.WaitFor("tutorial_textWithBg")->BoundsIn(screen);
    const Rect plate = hall->Find("stage/name")->BoundsIn(screen);
    EXPECT_FALSE(overlaps(box, plate)) << "the box from " << box.min.y << " to " << box.Max().y << ", the plate from "
                                       << plate.min.y << " to " << plate.Max().y;
    // The hero as he is drawn, less the little empty room that his pieces hold around what they show.
    constexpr float kSlack = 0.25f;
    const Rect drawn = FigureOnScreen(*Game().roots->uiCam, *hall->FirstInTree<Skeleton>());
    const Vec2 pixels = Screen::Get().Size();
    const Vec2 low = (drawn.min / pixels - 0.5f) * screen.Size() + kSlack,
               high = (drawn.Max() / pixels - 0.5f) * screen.Size() - kSlack;
    EXPECT_FALSE(overlaps(box, {low, high - low})) << "the hero under the box";
    EXPECT_GE(figure->localScale.x, 0.4f * ownSize) << "the hero shrunk too far";
    for (const Ref<Text>& text : hall->AllInTree<Text>(Search::ActiveOnly)) {
      if (!text->IsEnabled() || text->text.empty() || text->color.a <= 0) continue;
      const Rect lines = text->ShownRect();
      const Vec3 a = screen.InverseTransformPoint(text->node->TransformPoint({lines.min, 0})),
                 b = screen.InverseTransformPoint(text->node->TransformPoint({lines.Max(), 0}));
      EXPECT_FALSE(overlaps(box, {Vec2(glm::min(a, b)), Vec2(glm::abs(b - a))}))
          << text->node->FullPath() << " \"" << text->PlainText() << "\" under the box";
    }
    Game().tutorial->DoNextTutorial();
    driver.Wait(0.5f);
    EXPECT_FLOAT_EQ(figure->localScale.x, ownSize) << "the hero's own size once the box has gone";
    Game().tutorial->OpenTutorialHighlight(false);
  });
}

// A window of another shape while the hall's first lesson stands gives the hero the size that the lesson gives him
// at that shape: on a wide window its box stands beside the hall, and he is not left shrunk for where it stood.
TEST_F(Heroes, TheHallsFirstLessonFollowsTheWindowWithTheHerosSize) {
  const Node& screen = *Game().roots->uiRoot;
  const auto lessonAt = [&](std::pair<int, int> shape, std::optional<std::pair<int, int>> then) {
    std::tie(Screen::Get().width, Screen::Get().height) = shape;
    driver.Step();
    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Wait(1);
    const Ref<Node> hall = driver.WaitFor("popPanelRoot/CharaDetail");
    Game().tutorial->OpenTutorialHighlight(true, "6$tut_heroes#13$popPanelRoot/CharaDetail/ctn_down/btn_star");
    driver.Wait(1);
    if (then) {
      std::tie(Screen::Get().width, Screen::Get().height) = *then;
      driver.Wait(1);
    }
    const float size = hall->Find("stage/profile/spine")->localScale.x;
    const Rect box = driver.WaitFor("tutorial_textWithBg")->BoundsIn(screen),
               plate = hall->Find("stage/name")->BoundsIn(screen);
    EXPECT_FALSE(box.min.x < plate.Max().x && plate.min.x < box.Max().x && box.min.y < plate.Max().y &&
                 plate.min.y < box.Max().y)
        << "the box over the hero's name";
    Game().tutorial->OpenTutorialHighlight(false);
    Game().charaDetail->OpenCharaDetailV2(false);
    driver.WaitUntil("the hall to close", [] {
      const Ref<Node>& closing = Game().charaDetail->charaDetail_root;
      return !closing || !closing->IsActiveInHierarchy();
    });
    return size;
  };
  for (const auto& [from, to] : {std::pair{std::pair{445, 990}, std::pair{1280, 720}},
                                 {std::pair{1280, 720}, std::pair{445, 990}},
                                 {std::pair{380, 990}, std::pair{540, 1080}}}) {
    SCOPED_TRACE(fmt::format("{}x{} to {}x{}", from.first, from.second, to.first, to.second));
    const float there = lessonAt(to, std::nullopt);
    EXPECT_NEAR(lessonAt(from, to), there, 0.01f) << "the hero's size";
  }
}

// The hall's lesson on stars and levels points at the bar's buttons, under the rune grid and the skills that reach
// down to it: the tab then ends higher, and the label's words, on as many lines as its language takes, stand between
// it and the bar, over no rune or skill, in every language. Once the lesson has gone, the tabs reach down again.
TEST_F(Heroes, TheHallsLessonOnTheBarStandsClearOfTheRunesAndSkills) {
  const auto rectOf = [](const Node& node) {
    const Vec3 a = node.TransformPoint(Vec3(node.LocalRect().min, 0)),
               b = node.TransformPoint(Vec3(node.LocalRect().Max(), 0));
    return Rect{Vec2(glm::min(a, b)), Vec2(glm::abs(b - a))};
  };
  InTheHallInEveryLanguage(driver, {{445, 990}, {540, 1080}, {1280, 720}}, 1.5f, [&](int) {
    const auto scales = [&] {
      const Ref<Node> stage = driver.WaitFor("CharaDetail/stage/ctn");
      return std::pair{stage->Find("ctn_lv")->localScale.y, stage->Find("ctn_skill/skillGroup")->localScale.y};
    };
    const auto unlessoned = scales();
    for (const auto& [tab, button, key] :
         {std::tuple{"", "btn_star", "tut_heroStars"}, {"btn_star", "btn_lv", "tut_heroLevel"}}) {
      SCOPED_TRACE(key);
      if (*tab) {
        driver.Tap(tab);
        driver.Wait(1);
      }
      Game().tutorial->OpenTutorialHighlight(true,
                                             fmt::format("13$popPanelRoot/CharaDetail/ctn_down/{}${}", button, key));
      driver.Wait(1);
      const Text& words = *driver.WaitFor("TutorialHint/highlightTmp")->Get<Text>();
      const Rect shown = words.ShownRect();
      const Vec3 a = words.node->TransformPoint({shown.min, 0}), b = words.node->TransformPoint({shown.Max(), 0});
      const Rect label{Vec2(glm::min(a, b)), Vec2(glm::abs(b - a))};
      const Ref<Node> stage = driver.WaitFor("CharaDetail/stage/ctn");
      List<Ref<Node>> parts = stage->Find("ctn_lv/runeList/ctn")->Children();
      parts.AddRange(stage->Find("ctn_skill/skillGroup")->Children());
      for (const Ref<Node>& part : parts) {
        if (!part->IsActiveInHierarchy()) continue;
        const Rect at = rectOf(*part);
        EXPECT_FALSE(at.min.x < label.Max().x && label.min.x < at.Max().x && at.min.y < label.Max().y &&
                     label.min.y < at.Max().y)
            << part->FullPath() << " under '" << words.PlainText() << "'";
      }
      Game().tutorial->OpenTutorialHighlight(false);
      driver.Wait(0.5f);
    }
    EXPECT_FLOAT_EQ(scales().first, unlessoned.first) << "the level tab";
    EXPECT_FLOAT_EQ(scales().second, unlessoned.second) << "the skills";
  });
}
}  // namespace
}  // namespace quennet
