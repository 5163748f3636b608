// The rune inventory, its bag and the rune tree.
#include <tuple>

#include "base/format.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/native/korund.h"
#include "game/collection/collection_fixture.h"
#include "game/collection/items.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/core/navigation.h"
#include "game/core/scene_roots.h"
#include "game/core/town_bars.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/map/status_bars.h"
#include "game/runes/rune_views.h"
#include "game/shell/config_window.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

using RuneCollection = CollectionTest;

TEST_F(RuneCollection, RecordKeepsShortRowsAndSkipsDamagedOnes) {
  const List<int> ids = RunesOf(RuneRare::传说);
  Runes().LoadRecord(Format("{0}#2#2#3#4_x#1#1#1#0_{1}#1#1_99999#1#1#1#0#1#0_{2}#3#1#1#5#4#1", ids[0], ids[1], ids[2]));

  EXPECT_THAT(Runes().ToRecord(), testing::EndsWith(Format("_{0}#2#0#3#4#1#0_{1}#3#1#1#5#4#1", ids[0], ids[2])));
  EXPECT_FALSE(Runes().Owns(ids[1]));
  Runes().LoadRecord("");
  EXPECT_FALSE(Runes().Owns(ids[0]));
  EXPECT_TRUE(Runes().newRuneId2BtnIdxDic.Empty());
}

// A legendary rune needs 5, 10, 15 and 20 experience for its levels, and stops at level 5. The copies it cannot
// grow by stay with it: a rune at its top level is not improved and keeps them all.
TEST_F(RuneCollection, SpareCopiesBecomeLevels) {
  struct Case {
    int level, exp, copies, levelAfter, expAfter, copiesAfter;
  };
  const int id = RunesOf(RuneRare::传说)[0];
  for (const Case& each :
       {Case{1, 0, 3, 2, 5, 1}, {2, 7, 2, 3, 2, 1}, {4, 15, 4, 5, 20, 3}, {5, 3, 4, 5, 3, 4}, {5, 20, 2, 5, 20, 2}}) {
    SCOPED_TRACE(Format("level {0}, {1} copies", each.level, each.copies));
    Runes().LoadRecord(Format("{0}#{1}#0#1#{2}#{3}", id, each.level, each.exp, each.copies));
    EXPECT_EQ(Runes().SpendSpareCopies(), each.level < 5 ? List<int>{id} : List<int>{});
    EXPECT_EQ(Runes().playerOwnedRuneLevel[id], each.levelAfter);
    EXPECT_EQ(Runes().playerOwnedRuneExpDict[id], each.expAfter);
    EXPECT_EQ(Runes().playerOwnedRuneCount[id], each.copiesAfter);
    EXPECT_FALSE(Runes().HasLvupableRune());
  }

  Runes().LoadRecord(Format("{0}#1#0#1#1000", id));
  Runes().FixRuneExp();
  EXPECT_EQ(Runes().playerOwnedRuneLevel[id], 5);
  EXPECT_EQ(Runes().playerOwnedRuneExpDict[id], 950);
}

TEST_F(RuneCollection, NothingIsSpentOrGainedWhenTheCatalogueCannotAnswer) {
  const int id = RunesOf(RuneRare::传说)[0];
  Runes().LoadRecord(Format("{0}#1#0#1#7#3", id));
  const std::string before = Runes().ToRecord();
  const Korund::InitParams stop;
  ASSERT_EQ(Korund::korund_init(&stop, nullptr), Korund::Ret::ok);
  Runes().FixRuneExp();
  Runes().SpendSpareCopies();
  EXPECT_EQ(Runes().ToRecord(), before);
}

TEST_F(RuneCollection, ALevelReachesTheTasks) {
  const auto isMet = [](const TaskPtr& task) {
    return !task->config.conditions.Empty() && task->Target().itemType == TaskMgr::TargetItem::Rune && task->IsDone();
  };
  EXPECT_FALSE(TaskMgr::Instance()->id2taskDict.Values().Any(isMet));
  Runes().LoadRecord(Format("{0}#1#0#1#0#2", RunesOf(RuneRare::传说)[0]));
  Runes().SpendSpareCopies();
  EXPECT_TRUE(TaskMgr::Instance()->id2taskDict.Values().Any(isMet));
}

TEST_F(RuneCollection, BagDropsSurplusChoicesAndRefusesMore) {
  const List<int> ids = RunesOf(RuneRare::稀有);
  for (int i = 0; i < 7; ++i) {
    Runes().Unlock(ids[i]);
    Runes().playerUseRuneDict.Set(ids[i], true);
  }
  Runes().playerUseRuneDict.Set(Runes().Listed(false)[0], false);
  const List<int> chosen = Runes().Chosen(true);

  Game().RuneBagCtn->OpenRuneBag(true, chosen.Last(), true);
  const List<int> kept(chosen.begin(), chosen.begin() + 5);
  EXPECT_EQ(Runes().Chosen(true), kept);
  EXPECT_TRUE(Runes().Chosen(false).Empty());
  EXPECT_FALSE(Game().roots->s_blockInput);
  EXPECT_TRUE(driver.TryFind("guide_3/bg/lock"));

  driver.Tap("bottom_rect/rect/btn");
  EXPECT_EQ(Runes().Chosen(true), kept);
  driver.Tap("selectionsSet/rune_selected_item");
  driver.Tap("bottom_rect/rect/btn");
  EXPECT_FALSE(Runes().IsChosen(kept[0]));
}

TEST_F(RuneCollection, TheBagsButtonConfirmsAChoiceAndTakesItBackWithTheNeutralFace) {
  const int rune = RunesOf(RuneRare::稀有)[0];
  Runes().Unlock(rune);
  Game().RuneBagCtn->OpenRuneBag(true, rune, true);
  const auto face = [&] { return driver.WaitFor("bottom_rect/rect/btn")->Get<Image>()->sprite->name; };
  EXPECT_EQ(face(), "button_green");
  driver.Tap("bottom_rect/rect/btn");
  driver.WaitUntil("the rune to be chosen", [&] { return Runes().IsChosen(rune); });
  driver.Wait(1);
  EXPECT_EQ(face(), "button_blue");
}

// "Use" turns into "Remove" where it stands: the quick second tap of a player who meant to use the rune keeps it.
TEST_F(RuneCollection, TheBagsButtonTakesNoQuickTapOnceItHasChangedItsTask) {
  const int rune = RunesOf(RuneRare::稀有)[0];
  Runes().Unlock(rune);
  Game().RuneBagCtn->OpenRuneBag(true, rune, true);
  driver.Wait(1);
  const std::optional<Vec2> use = driver.ReachablePoint(driver.WaitFor("bottom_rect/rect/btn"));
  ASSERT_TRUE(use);
  driver.TapAt(*use);
  driver.WaitUntil("the rune to be chosen", [&] { return Runes().IsChosen(rune); });
  ExpectAQuickSecondTapHeld(*use, rune);
}

// From a choice until its lists stand rebuilt, the bag takes no other tap, so a second tap in the same moment
// opens no other rune over the one just chosen.
TEST_F(RuneCollection, TheBagTakesNoTapWhileAChoiceRebuildsItsLists) {
  const List<int> runes = RunesOf(RuneRare::稀有);
  for (const int id : {runes[0], runes[1]}) Runes().Unlock(id);
  Game().RuneBagCtn->OpenRuneBag(true, runes[0], true);
  driver.Wait(1);
  const auto shownTitle = [&] { return TextAt(driver, "top_rect/right_rect/title_rect/type/name"); };
  const std::string chosenTitle = shownTitle();
  driver.WaitFor("bottom_rect/rect/btn")->Get<Button>()->onClick.Invoke();
  ASSERT_TRUE(Runes().IsChosen(runes[0]));
  EXPECT_TRUE(Game().roots->s_blockInput);
  const Ref<Node> other = driver.TryFind("item_scrollView/ScrollRect/ViewPort/itemSet")->Child(0);
  other->Get<Button>()->onClick.Invoke();
  EXPECT_EQ(shownTitle(), chosenTitle) << "a tap in the same moment opened another rune";
  driver.Step(2);
  EXPECT_FALSE(Game().roots->s_blockInput);
  other->Get<Button>()->onClick.Invoke();
  EXPECT_NE(shownTitle(), chosenTitle);
}

// The "+" beside a rune's level leads to the machine, whose copies raise it; a rune at its top level, which no copy
// improves, is shown without it.
// The rarity named under a rune's picture in the bag keeps off the round ends of its pill in every language, the long
// Finnish "Legendaarinen" too, and at nearly its own size.
TEST_F(RuneCollection, TheBagsRarityNameKeepsOffTheEndsOfItsPill) {
  const int rune = RunesOf(RuneRare::稀有)[0];
  Runes().Unlock(rune);
  Game().RuneBagCtn->OpenRuneBag(true, rune, true);
  driver.Wait(1);
  const Ref<Text> words = driver.WaitFor("icon_bg/rareName/tmp")->Get<Text>();
  const Node& pill = *words->node->Parent();
  List<std::string> atTheEnds;
  for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
    Game().localization->localizationType = static_cast<LocalizationType>(code);
    Game().config->OnChangeLanguage();
    for (const auto& [key, text] : Game().localization->Texts(static_cast<LocalizationType>(code))) {
      if (!key.starts_with("RuneRare_")) continue;
      words->text = text;
      const Rect shown = words->ShownRect(), box = words->node->LocalRect();
      const float rim =
          std::min(shown.min.x - box.min.x, box.Max().x - shown.Max().x) + (pill.LocalRect().size.x - box.size.x) / 2;
      if (rim < 0.25f || words->ShownSize() < 0.8f * words->fontSize)
        atTheEnds.Add(fmt::format("{} \"{}\": {:.2f} from the ends at {:.0f}%", kLanguageCodes[code], text, rim,
                                  100 * words->ShownSize() / words->fontSize));
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  EXPECT_THAT(atTheEnds, testing::IsEmpty());
}

TEST_F(RuneCollection, OnlyARuneBelowItsTopLevelOffersTheMachine) {
  const List<int> ids = RunesOf(RuneRare::传说);
  const int top = RuneInventory::MaxLevel(ids[0]);
  Runes().LoadRecord(Format("{0}#{1}#0#1#0#1_{2}#1#0#1#0#1", ids[0], top, ids[1]));
  Game().navigation->OpenTargetUI(UIType::RuneBag);
  driver.Wait(1);
  const auto open = [&](int id) {
    const Ref<Node> grid = driver.WaitFor("item_scrollView/ScrollRect");
    for (const Ref<Image>& icon : grid->AllInTree<Image>(Search::ActiveOnly)) {
      if (icon->node->name == "icon" && icon->sprite == Game().data->id2RuneDataDic[id]->img)
        driver.Tap(icon->node->Parent());
    }
    driver.Wait(0.5f);
    return driver.TryFind("bottom_rect/top_rect/side/go_gacha_btn");
  };
  EXPECT_FALSE(open(ids[0])) << "a rune at level " << top;
  EXPECT_EQ(driver.WaitFor("levelbar_rect/progress_txt")->Get<Text>()->text, "MAX");
  driver.Tap(open(ids[1]));
  EXPECT_TRUE(driver.WaitFor("RuneGochaPanel"));
}

// Each star that a resonance gives is counted aloud, from the stars before to those after, with its price and what the
// stars now do. In every language at the four shapes of the sweep the count stands inside the window, clear of every
// rune in sight and of every control of the bag, the heading of the list among them; and so does a count two lines
// longer than any that a language says, in the languages that say it longest, its words no smaller than the least
// size.
TEST_F(RuneCollection, AResonanceSaysHowManyStarsTheRuneHadAndHasClearOfTheBag) {
  Player().SetItemNum(Item::kRuneMaterial, 4);
  Game().navigation->OpenTargetUI(UIType::RuneBag);
  driver.Wait(1);
  const auto stars = [] {
    int all = 0;
    for (const int each : Runes().playerOwnedRuneStarLevel.Values()) all += each;
    return all;
  };
  const Node& screen = *Game().roots->uiRoot;
  const auto resonate = [&](int had) {
    driver.Tap(driver.WaitFor("resonance_btn"));
    driver.Wait(0.2f);
    EXPECT_NE(driver.Texts().find(Format("★ {0} → {1}", had, had + 1)), std::string::npos);
    // Its price, and what the stars do now: the shops offer the rune a quarter more often for each star past the first.
    EXPECT_NE(driver.Texts().find(Tr("bag_starGain", 25 * had, 1)), std::string::npos) << driver.Texts();
    const List<Ref<Node>> toasts = Game().roots->PopoutWindowLayer->Children().Where(
        [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
    EXPECT_FALSE(toasts.Empty());
    const Rect bubble = toasts.Empty() ? Rect{} : toasts.Last()->Find("bg")->BoundsIn(screen);
    const Rect window = screen.LocalRect();
    EXPECT_TRUE(bubble.min.x >= window.min.x && bubble.min.y >= window.min.y && bubble.Max().x <= window.Max().x &&
                bubble.Max().y <= window.Max().y)
        << "the bubble from (" << bubble.min.x << ", " << bubble.min.y << ") to (" << bubble.Max().x << ", "
        << bubble.Max().y << "), the window to (" << window.Max().x << ", " << window.Max().y << ")";
    const Ref<Node> bag = driver.WaitFor("RuneBagPanel");
    const Rect view = driver.WaitFor("item_scrollView/ScrollRect")->BoundsIn(screen);
    const auto apart = [](const Rect& one, const Rect& other) {
      return one.Max().y <= other.min.y || one.min.y >= other.Max().y || one.Max().x <= other.min.x ||
             one.min.x >= other.Max().x;
    };
    List<Ref<Node>> clear{driver.WaitFor("rank_type/subtitle")};
    for (const Ref<Button>& button : bag->AllInTree<Button>(Search::ActiveOnly)) clear.Add(button->node);
    for (const Ref<Node>& each : clear) {
      const Rect other = each->BoundsIn(screen);
      // A rune scrolled out of the list's sight is not covered.
      if (each->name.starts_with("rune_btn_item") && apart(other, view)) continue;
      EXPECT_TRUE(apart(bubble, other)) << each->FullPath();
    }
    const Text& words = *toasts.Last()->Get<Text>("bg/text");
    EXPECT_GE(words.ShownSize() * toasts.Last()->Parent()->WorldScale().y / screen.WorldScale().y, 0.38f - 1e-3f);
    driver.WaitUntil("the star to light", [] { return !Game().roots->s_blockInput; });
  };

  const int before = stars();
  for (const int had : {1, 2, 3, 4}) {
    SCOPED_TRACE(Format("{0} stars", had));
    resonate(had);
    EXPECT_EQ(stars(), before + had);
  }
  EXPECT_EQ(Player().GetItemNum(Item::kRuneMaterial), 0);

  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      std::tie(Screen::Get().width, Screen::Get().height) = std::pair{width, height};
      SCOPED_TRACE(Format("{0} at {1}x{2}", kLanguageCodes[language], width, height));
      for (auto& [id, count] : Runes().playerOwnedRuneStarLevel) count = 1;
      Player().SetItemNum(Item::kRuneMaterial, 1);
      Game().navigation->OpenTargetUI(UIType::RuneBag);
      driver.Wait(0.5f);
      resonate(1);
    }
  }
  for (const char* code : {"my-MM", "th-TH", "hi-IN", "lo-LA", "km-KH", "uk-UA"}) {
    const LocalizationType language = *LanguageOfCode(code);
    std::string& said = Game().localization->Texts(language)["bag_starGain"];
    said += " " + said;
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      std::tie(Screen::Get().width, Screen::Get().height) = std::pair{width, height};
      SCOPED_TRACE(Format("twice as long in {0} at {1}x{2}", code, width, height));
      for (auto& [id, count] : Runes().playerOwnedRuneStarLevel) count = 1;
      Player().SetItemNum(Item::kRuneMaterial, 1);
      Game().navigation->OpenTargetUI(UIType::RuneBag);
      driver.Wait(0.5f);
      resonate(1);
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

// A resonance's count of stars speaks of the detail: it goes with it when Level All's box opens, and when the way to
// the machine is taken, rather than stay over the panel that opened after it.
TEST_F(RuneCollection, AResonancesCountGoesWhenAnotherPanelOpens) {
  const int rune = RunesOf(RuneRare::传说)[0];
  const auto countShown = [] {
    return Game().roots->PopoutWindowLayer->Children().Any([](Ref<Node> popup) {
      return popup->IsActiveSelf() && popup->name.starts_with("hint_popText") &&
             Contains(popup->Get<Text>("bg/text")->text, "★");
    });
  };
  for (const std::string next : {"go_gacha_btn", "lvup_btn"}) {
    SCOPED_TRACE(next);
    Runes().LoadRecord(Format("{0}#1#0#1#0#2", rune));
    Player().SetItemNum(Item::kRuneMaterial, 1);
    Game().navigation->OpenTargetUI(UIType::RuneBag);
    driver.Wait(1);
    driver.Tap(driver.WaitFor("resonance_btn"));
    driver.WaitUntil("the star to light", [] { return !Game().roots->s_blockInput; });
    ASSERT_TRUE(countShown());
    driver.Tap(driver.WaitFor(next));
    driver.Wait(0.2f);
    EXPECT_TRUE(driver.WaitFor(next == "lvup_btn" ? "upgrade_hint" : "RuneGochaPanel"));
    EXPECT_FALSE(countShown());
    if (next == "go_gacha_btn") driver.Tap("RuneGochaPanel/btn_close");
    driver.Wait(1);
  }
}

// The runes that Level All improved stand in even rows, each row centred in a frame sized to them, with Continue under
// the frame; more than a window's worth keep the whole frame and scroll.
TEST_F(RuneCollection, LevelAllShowsItsRunesInEvenCentredRowsInAFrameSizedToThem) {
  List<int> runes;
  for (const RuneRare rare : {RuneRare::传说, RuneRare::稀有, RuneRare::高级, RuneRare::普通})
    runes.AddRange(RunesOf(rare));
  ASSERT_GE(runes.Count(), 14);
  for (const auto& [width, height] : {std::pair{445, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    for (const int count : {1, 3, 4, 5, 14}) {
      SCOPED_TRACE(fmt::format("{} at {}x{}", count, width, height));
      List<std::string> rows;
      for (int i = 0; i < count; ++i) rows.Add(Format("{0}#1#0#1#0#2", runes[i]));
      Runes().LoadRecord(Join(rows, "_"));
      Game().navigation->OpenTargetUI(UIType::RuneBag);
      driver.Wait(1);
      driver.Tap(driver.WaitFor("lvup_btn"));
      driver.Wait(2.5f);
      const Ref<Node> frame = driver.WaitFor("upgrade_hint/scrollPanel");
      const List<Ref<Node>> items =
          frame->Find("View/itemSet")->Children().Where([](auto& item) { return item->IsActiveSelf(); });
      ASSERT_EQ(items.Count(), count);
      const Rect box = frame->LocalRect();
      const auto rowOf = [&](float y) { return items.Where([&](auto& item) { return item->Position().y == y; }); };
      const List<Ref<Node>> first = rowOf(items[0]->Position().y), last = rowOf(items.Last()->Position().y);
      if (count <= 12) {
        EXPECT_LE(first.Count() - last.Count(), 1) << "rows as even as they can be";
      }
      for (const List<Ref<Node>>& row : {first, last}) {
        const float left = row[0]->BoundsIn(*frame).min.x - box.min.x;
        const float right = box.Max().x - row.Last()->BoundsIn(*frame).Max().x;
        EXPECT_NEAR(left, right, 0.01f) << "a row centred in its frame";
        if (count <= 12) {
          EXPECT_LT(left, 2) << "a frame no wider than its runes need";
        }
      }
      if (count <= 12) {
        EXPECT_LT(box.min.y, items.Last()->BoundsIn(*frame).min.y);
        EXPECT_GT(items.Last()->BoundsIn(*frame).min.y - box.min.y, 0.1f);
        EXPECT_LT(items.Last()->BoundsIn(*frame).min.y - box.min.y, 1.5f) << "a frame no taller than its rows need";
      }
      const Rect button = driver.WaitFor("upgrade_hint/continue_btn")->BoundsIn(*frame);
      EXPECT_LT(button.Max().y, box.min.y);
      EXPECT_GT(button.Max().y, box.min.y - 1.5f) << "Continue just under the frame";
      driver.Tap("continue_btn");
      driver.Tap("continue_btn");
      driver.Wait(0.5f);
      Game().RuneBagCtn->OpenRuneBag(false);
      driver.Wait(0.5f);
    }
  }
}

// Level All lists every rune whose copies it spent, and each says what they did: a level gained shows as the level it
// rose from and to, and copies that raised no level show in the rune's bar.
TEST_F(RuneCollection, LevelAllSaysWhatEachRuneGained) {
  const List<int> runes = RunesOf(RuneRare::传说);
  ASSERT_GE(runes.Count(), 3);
  // A legendary rune needs 5 experience at level 1, 10 at level 2; a copy gives 5.
  Runes().LoadRecord(Format("{0}#1#0#1#0#2_{1}#2#0#1#0#2_{2}#2#0#1#5#2", runes[0], runes[1], runes[2]));
  Game().navigation->OpenTargetUI(UIType::RuneBag);
  driver.Wait(1);
  driver.Tap(driver.WaitFor("lvup_btn"));
  driver.Wait(2.5f);
  const Ref<Node> list = driver.WaitFor("upgrade_hint/scrollPanel/View/itemSet");
  const auto shown = [&](int index, const char* path) { return list->Child(index)->Get<Text>(path)->text; };
  EXPECT_EQ(shown(0, "lv/text"), Tr("ui_lvValue", "1 → 2"));
  EXPECT_EQ(shown(0, "exp/text"), "0/10");
  EXPECT_EQ(shown(1, "lv/text"), LevelText(2));
  EXPECT_EQ(shown(1, "exp/text"), "5/10");
  EXPECT_FLOAT_EQ(list->Child(1)->Get<Image>("exp/bg")->fillAmount, 0.5f);
  EXPECT_EQ(shown(2, "lv/text"), Tr("ui_lvValue", "2 → 3"));
  EXPECT_EQ(shown(2, "exp/text"), "0/15");
  for (int i = 0; i < 3; ++i) {
    for (const char* path : {"lv/text", "exp/text"}) {
      EXPECT_FALSE(list->Child(i)->Get<Text>(path)->Overflows()) << i << " " << path;
    }
  }
}

// A rune that is put in a slot leaves the grid, and the next takes its button, in the same place and in the same frame:
// a tap there at once was meant for the rune that went, and only a tap once the grid has stood still shows the one
// that came.
TEST_F(RuneCollection, APickedRuneThatLeavesTheGridLetsNoTapThroughToTheNext) {
  Game().RuneBagCtn->OpenRuneBag(true, RuneBagPanel::kNoRune, true);
  const Ref<Node> grid = driver.WaitFor("ViewPort/itemSet");
  const List<Ref<Node>> shown = grid->Children().Where([](const Ref<Node>& button) { return button->IsActiveSelf(); });
  const auto frame = [](const Ref<Node>& button) { return button->Get<Image>()->sprite; };
  // Past the legendary runes, which the grid puts first.
  Ref<Node> button;
  for (int i = 0; i + 1 < shown.Count() && !button; ++i) {
    if (frame(shown[i]) == frame(shown[i + 1]) && frame(shown[i]) != RarityFrame(RuneRare::传说)) button = shown[i];
  }
  ASSERT_TRUE(button);
  const auto shownTitle = [&] { return TextAt(driver, "title_rect/type/name"); };
  driver.Tap(button);
  const std::optional<Vec2> place = driver.ReachablePoint(button);
  ASSERT_TRUE(place);
  const std::string picked = shownTitle();

  driver.Tap("bottom_rect/rect/btn");
  ASSERT_EQ(Runes().Chosen(true).Count(), 1);
  driver.TapAt(*place);
  EXPECT_EQ(shownTitle(), picked);
  driver.Wait(Control::kSettleSeconds + 0.1f);
  driver.TapAt(*place);
  EXPECT_NE(shownTitle(), picked);
  EXPECT_EQ(Runes().Chosen(true).Count(), 1);
}

// Before a run, the empty slots say what fills them until none is left, and the picker counts them.
TEST_F(RuneCollection, TheSetOffScreenExplainsItsEmptySlotsAndThePickerCountsThem) {
  const List<int> ids = RunesOf(RuneRare::稀有);
  const int limit = Runes().ChoiceLimit(true);
  Runes().Unlock(ids[0]);
  Runes().playerUseRuneDict.Set(ids[0], true);
  Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
  EXPECT_EQ(driver.WaitFor("runes/use/useHint")->Get<Text>()->text, Tr("team_useHint"));
  driver.Tap("runes/use/runes_use/slot");
  EXPECT_EQ(TextAt(driver, "rank_type/count"), fmt::format("1/{}", limit));

  for (int i = 1; i < limit; ++i) {
    Runes().Unlock(ids[i]);
    Runes().playerUseRuneDict.Set(ids[i], true);
  }
  Game().RuneBagCtn->OpenRuneBag(false);
  driver.Wait(1);
  Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
  driver.WaitFor("TeamSelectPanel/runes/use/runes_use/slot");
  const Ref<Node> hint = driver.TryFind("TeamSelectPanel/runes/use/useHint");
  EXPECT_FALSE(hint && hint->IsActiveInHierarchy()) << "every slot is taken";
}

// The set-off screen's controls and its rune panel keep a margin inside the screen's sides at every shape, opened there
// or met by a resize of the open screen.
TEST(SetOffScreen, KeepsEveryControlAndItsRunePanelInsideTheSides) {
  constexpr float kMargin = 0.3f;
  Driver driver;
  StartInTown(driver, PanelTutorialKeys());
  Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
  driver.WaitFor("TeamSelectPanel/activateBtn");
  driver.Wait(1.5f);
  const Node& screen = *Game().roots->uiRoot;
  for (const auto& [width, height] :
       {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}, {380, 990}, {720, 1280}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    const float half = screen.Size().x / 2;
    for (const char* path :
         {"hero/level", "hero/stars", "hero/replaceBtn", "runes", "title", "stage", "returnBtn", "activateBtn"}) {
      const Rect bounds = driver.WaitFor(fmt::format("TeamSelectPanel/{}", path))->BoundsIn(screen);
      EXPECT_GE(bounds.min.x, -half + kMargin) << path;
      EXPECT_LE(bounds.Max().x, half - kMargin) << path;
    }
  }
}

TEST_F(RuneCollection, TreeStopsAtItsTop) {
  const int top = Game().data->runeTree_maxLv;
  Player().SetPlayerLv(top + 5);
  Player().SetRuneTreeLv(top - 2);
  Game().runeTree->OpenRuneTreeV2(true);
  driver.Tap("btn_unlock");
  EXPECT_EQ(Player().RuneTreeLv(), top);

  driver.WaitFor("hint_unlocked");
  EXPECT_FALSE(driver.TryFind("ctn_ability/btn_next"));
  driver.Tap("ctn_down/btn_close");
  driver.WaitUntil("the tree to go", [] { return !Game().runeTree->root_runeTreeV2; });
}

// The level still to unlock stands dim in the tree with a lock on its medal; the unlock lights it and takes the lock
// off, as it lights the level's card and sets the level.
TEST_F(RuneCollection, AnUnlockLightsTheTalentInTheTree) {
  Player().SetPlayerLv(3);
  Player().SetRuneTreeLv(2);
  Game().runeTree->OpenRuneTreeV2(true);
  const Ref<Node> medal = driver.WaitFor("ani/runeTreeItem");
  const Ref<Node> lock = medal->TryFind("lock");
  ASSERT_TRUE(lock);
  driver.WaitFor("btn_unlock");
  EXPECT_TRUE(lock->IsActiveSelf());
  EXPECT_NE(medal->Get<Image>("icon")->color, kWhite);
  EXPECT_TRUE(driver.TryFind("ctn_ability/info")->IsActiveSelf());

  driver.Tap("btn_unlock");
  EXPECT_EQ(Player().RuneTreeLv(), 3);
  driver.WaitFor("hint_unlocked");
  EXPECT_FALSE(lock->IsActiveSelf());
  EXPECT_EQ(medal->Get<Image>("icon")->color, kWhite);
  EXPECT_EQ(medal->Get<Image>()->color, kWhite);
  EXPECT_TRUE(driver.TryFind("ctn_ability/info_unlocked")->IsActiveSelf());
}

// The lists stand on the screen's foot and the detail above them: a tall window leaves no gap between the two, and a
// short one keeps the detail clear of the lists' heading.
TEST_F(RuneCollection, TheBagsDetailStandsJustOverItsListsAtEveryHeight) {
  const Ref<Node> bag = Game().RuneBagCtn->root_runeBag;
  for (const auto& [width, height, ready] : {std::tuple{380, 990, false},
                                             {380, 990, true},
                                             {445, 990, false},
                                             {540, 1080, false},
                                             {1280, 720, false},
                                             {1280, 720, true}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    Game().RuneBagCtn->OpenRuneBag(true, RuneBagPanel::kNoRune, ready);
    driver.Wait(1);
    const Rect detail = bag->Find("confirm_popout_window")->BoundsIn(*bag);
    const Rect heading = bag->Find("item_scrollView/rank_type/subtitle")->BoundsIn(*bag);
    const float gap = detail.min.y - heading.Max().y;
    EXPECT_GE(gap, 0) << width << "x" << height << (ready ? " before a run" : "");
    EXPECT_LE(gap, 1.5f) << width << "x" << height << (ready ? " before a run" : "");
    Game().RuneBagCtn->OpenRuneBag(false);
    driver.Wait(0.5f);
  }
}

// A window resized while the bag is open brings the detail to its new place at once, taller or shorter.
TEST_F(RuneCollection, AResizeMovesTheBagsDetailWithTheLists) {
  const Ref<Node> bag = Game().RuneBagCtn->root_runeBag;
  const auto gap = [&] {
    const Rect detail = bag->Find("confirm_popout_window")->BoundsIn(*bag);
    return detail.min.y - bag->Find("item_scrollView/rank_type/subtitle")->BoundsIn(*bag).Max().y;
  };
  Screen::Get().width = 1280;
  Screen::Get().height = 720;
  driver.Step();
  Game().RuneBagCtn->OpenRuneBag(true, RuneBagPanel::kNoRune, false);
  driver.Wait(1);
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.2f);
    EXPECT_GE(gap(), 0) << width << "x" << height;
    EXPECT_LE(gap(), 1.5f) << width << "x" << height;
  }
}

TEST_F(RuneCollection, TheTreesLevelBarSaysHowFarTheLevelHasCome) {
  Player().SetPlayerLv(3);
  Player().SetPlayerExp(7);
  Game().runeTree->OpenRuneTreeV2(true);
  EXPECT_EQ(driver.WaitFor("ctn_lv/progress/tmp")->Get<Text>()->text, Format("7/{0}", StatusBars::GetPlayerLvUpExp(3)));
}

// A level tag holds its language's level on one line at its size, clear of its plate's round ends or rim, in every
// language at every shape: the town's bar, the rune bag's tiles and the set-off screen (the map's own is checked by
// the map's tests).
TEST(LevelTags, EveryLanguagesLevelKeepsClearOfItsPlatesEnds) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver{{.width = width, .height = height}};
    StartInTown(driver, PanelTutorialKeys());
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      Game().localization->localizationType = static_cast<LocalizationType>(code);
      Game().config->OnChangeLanguage();
      driver.Wait(0.3f);
      const std::string in = fmt::format("{} at {}x{}", kLanguageCodes[code], width, height);
      const auto check = [&](const char* place, const Text& level, const Node& plate, float rim) {
        const Rect words = level.ShownRect();
        const Rect drawn = level.node->BoundsIn(plate);
        const Rect box = level.node->LocalRect();
        const float left = drawn.min.x + (words.min.x - box.min.x) - plate.LocalRect().min.x;
        const float right = plate.LocalRect().Max().x - (drawn.Max().x - (box.Max().x - words.Max().x));
        EXPECT_GE(std::min(left, right), rim) << place << " '" << level.PlainText() << "' in " << in;
        EXPECT_LE(words.size.y, 1.8f * level.ShownSize()) << place << " on two lines in " << in;
        EXPECT_GE(level.ShownSize(), 0.38f - 1e-3f) << place << " in " << in;
      };
      const Text& town = *Game().townBars->mainTownCtn_userLv_tmp;
      check("the town's bar", town, *town.node->Parent(), 0.25f);

      Game().RuneBagCtn->OpenRuneBag(true);
      driver.Wait(0.5f);
      for (const Ref<Text>& level : Game().RuneBagCtn->root_runeBag->AllInTree<Text>(Search::ActiveOnly)) {
        const Ref<Node> tile = level->node->Parent();
        if (level->node->name != "level" || !tile->TryGet<Button>() || level->text == "MAX" || level->text.empty())
          continue;
        check("a rune's tile", *level, *tile, 0.25f);
        break;
      }
      Game().RuneBagCtn->OpenRuneBag(false);
      driver.Wait(0.3f);

      Game().navigation->OpenDungeonTeamSelectPanel(true, 2, "1_1");
      const Ref<Text> team = driver.WaitFor("TeamSelectPanel/hero/level/lvl_tmp")->Get<Text>();
      driver.Wait(0.5f);
      check("the set-off screen", *team, *team->node->Parent(), 0.25f);
      driver.Tap("TeamSelectPanel/returnBtn");
      driver.WaitUntil("the screen to close", [&] { return !driver.TryFind("TeamSelectPanel/activateBtn"); });
    }
  }
}

}  // namespace
}  // namespace quennet
