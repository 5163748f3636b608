#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <tuple>

#include <gmock/gmock.h>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/hero_hp.h"
#include "game/battle/in_fight.h"
#include "game/battle/mid_bar.h"
#include "game/battle/replay.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/town_bars.h"
#include "game/core/tuning.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/status_bars.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_ids.h"
#include "game/runes/rune_views.h"
#include "game/shell/config_window.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tutorial.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop.h"
#include "playtest/start.h"

namespace quennet {
namespace {

using Turn = InFight;

/// A node's rectangle on the screen, in pixels.
Rect OnScreen(const Node& node) {
  const Camera& camera = CanvasCameraOf(node);
  const Rect rect = node.LocalRect();
  const Vec2 a(camera.WorldToScreenPoint(node.TransformPoint({rect.min, 0})));
  const Vec2 b(camera.WorldToScreenPoint(node.TransformPoint({rect.Max(), 0})));
  return {glm::min(a, b), glm::abs(b - a)};
}

/// The part of it that shows, cut to the window and to the masks around it; empty where none shows.
Rect SeenOnScreen(const Node& node) {
  const auto cut = [](Rect a, Rect b) {
    const Vec2 low = glm::max(a.min, b.min);
    return Rect{low, glm::max(glm::min(a.Max(), b.Max()) - low, Vec2(0))};
  };
  Rect seen = cut(OnScreen(node), {Vec2(0), Screen::Get().Size()});
  for (Ref<Node> parent = node.Parent(); parent; parent = parent->Parent()) {
    const Ref<Mask> mask = parent->TryGet<Mask>();
    if (mask && mask->IsEnabled()) seen = cut(seen, OnScreen(*parent));
  }
  return seen;
}

// The crowned kraken stands under its HP bar at every shape, through the whole of its idle: the box of each piece of
// its art, its crown's tips among them, keeps under the bar's foot.
TEST(BossFigure, TheKrakensCrownStandsUnderItsBarAtEveryShape) {
  constexpr int kKraken = 104;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Driver driver({.width = width, .height = height});
    StartInTown(driver);
    Game().map->TpMap(1);
    driver.Wait(2);
    const List<std::string> stages = Game().data->id2FightStageDataDic.Keys().Where(
        [&](const std::string& id) { return Game().data->id2FightStageDataDic[id]->enemyId == kKraken; });
    ASSERT_FALSE(stages.Empty());
    Game().fight->StartFight(stages[0]);
    WaitForTurn(driver);
    const Node& bar = *Game().enemy->slider_enemyHp->node->Find("hpBar");
    const Camera& ui = *Game().roots->uiCam;
    const float barFoot = ui.WorldToScreenPoint(bar.TransformPoint({bar.LocalRect().min, 0})).y;
    float top = 0;
    for (int look = 0; look < 20; ++look) {
      driver.Wait(0.1f);
      top = std::max(top, FigureOnScreen(*Game().roots->stageCam, *Game().enemy->spine_enemy).Max().y);
    }
    EXPECT_LE(top, barFoot) << fmt::format("the kraken reaches {:.0f} px, the bar's foot is at {:.0f}", top, barFoot);
  }
}

TEST_F(Turn, TheHandRefusesCardsUntilItIsRefilled) {
  Start();
  for (const auto act : {ChangeCards, PlayCards}) {
    const int kept = run.card_inHand.Last();
    act(driver, {run.card_inHand[0]});
    const int changes = run.changeCardNum;
    while (game.hand->drawingCard) {
      driver.TapAt(driver.ReachablePoint(game.cardViews->ViewOf(kept).transform).value_or(Vec2(0)));
      if (!game.hand->drawingCard) break;
      ASSERT_FALSE(run.card_played.Contains(kept));
      game.midBar->btn_changeCard->onClick.Invoke();
    }
    EXPECT_EQ(run.changeCardNum, changes);
    WaitForTurn(driver);
    TapCards(driver, List<int>(run.card_played));
  }
  EXPECT_EQ(run.total_played_stage, 1);
}

TEST_F(Turn, TheOuterCardsOfAFullHandCanBeTapped) {
  // As many as a deep abyss run has brought, when the first card shows no more than a strip at the edge of the screen.
  AddCards("Rj Bf Gs Yj Rf Bs Gj Yf Rs Bj Gf Ys Rj Bf Gs Yj Rf Bs Gj Yf Rs Bj Gf Ys Rj Bf Gs Yj");
  run.ex_handCardsNum_potion = 22;
  Start();
  ASSERT_GE(run.card_inHand.Count(), 28);
  TapCards(driver, {run.card_inHand[0], run.card_inHand.Last()});
}

TEST_F(Turn, EveryCardOfTheHandStaysOnATallScreenAndMovesAtOnceWhenItChanges) {
  // How much of the width of the card's face, where it takes a tap, the screen shows.
  const auto shown = [](const Node& card) {
    const Node& fit = *card.Find("fit/clickArea");
    const Camera& camera = CanvasCameraOf(card);
    const Vec2 centre = camera.WorldToScreenPoint(fit.TransformPoint({fit.LocalRect().Center(), 0}));
    const Vec2 corner = camera.WorldToScreenPoint(fit.TransformPoint({fit.LocalRect().Max(), 0}));
    const float halfWidth = std::abs(corner.x - centre.x);
    const float seen =
        std::min(centre.x + halfWidth, static_cast<float>(Screen::Get().width)) - std::max(centre.x - halfWidth, 0.f);
    return seen / (2 * halfWidth);
  };
  AddCards("Rj Bf Gs Yj");
  run.ex_handCardsNum_potion = 3;
  Start();
  ASSERT_GE(run.card_inHand.Count(), 8);
  TapCards(driver, {run.card_inHand[0], run.card_inHand.Last()});
  for (const auto& [width, height] : {std::pair{445, 990}, {380, 990}, {501, 922}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    const List<Vec2> slots = game.cardViews->CardInhandPosList();
    for (int i = 0; i < run.card_inHand.Count(); ++i) {
      const CardItemUI& view = game.cardViews->ViewOf(run.card_inHand[i]);
      EXPECT_EQ(view.toPos, slots[i]) << width << "x" << height << ", card " << i;
      if (run.card_played.Contains(view.id)) {
        EXPECT_EQ(Vec2(view.transform->LocalPosition()), slots[i] + Vec2(0, CardItemUI::kSelectedLift));
      }
    }
    driver.Wait(0.5f);
    for (const int id : run.card_inHand) {
      EXPECT_GE(shown(*game.cardViews->ViewOf(id).transform), 0.999f) << width << "x" << height << ", card " << id;
    }
  }
}

TEST_F(Turn, ACrowdedHandKeepsItsPrintReadableAtEveryShape) {
  // Twelve cards, as runes that widen the hand bring, drawn small in a narrow phone's row.
  AddCards("Rj Bf Gs Yj Rf Bs Gj Yf");
  run.ex_handCardsNum_potion = 5;
  Start();
  ASSERT_GE(run.card_inHand.Count(), 12);
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    for (const int id : run.card_inHand) {
      const Text& print = *game.cardViews->ViewOf(id).transform->Get<Text>("fit/spine/number/tmp");
      ASSERT_FALSE(print.text.empty());
      const float pixels = ScreenRectOf(*print.node, {{0, 0}, Vec2(print.ShownSize())}).size.y;
      EXPECT_GE(pixels, 10) << width << "x" << height << ", card " << id;
    }
  }
}

TEST_F(Turn, ATalismansCountersReadAsARunesDoAtEveryShape) {
  Start();
  const Ref<Node> slot = game.runeBar->runeItemList_tali[0]->transform;
  for (const char* counter : {"bg/count_disable/tmp", "bg/count_enable/tmp", "bg/count_ex/tmp_dmg"}) {
    slot->Find(counter)->Parent()->SetActive(true);
    slot->Get<Text>(counter)->text = "3";
  }
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    for (const char* counter : {"bg/count_disable/tmp", "bg/count_enable/tmp", "bg/count_ex/tmp_dmg"}) {
      const Text& label = *slot->Get<Text>(counter);
      const float pixels = ScreenRectOf(*label.node, {{0, 0}, Vec2(label.ShownSize())}).size.y;
      EXPECT_GE(pixels, 10) << width << "x" << height << ", " << counter;
    }
  }
}

// A fight begins with the art of its hand painted for the first time, in long frames at a window's new shape: the pile
// stands whole from the moment it shows, and never half across the side.
/// A fight at a window shape of the test's, taken a moment before the fight begins.
class InFightAtShape : public InFight, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  std::pair<int, int> TakeShape() {
    const auto [width, height] = GetParam();
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    return {width, height};
  }
};

class PileAtAFightsStart : public InFightAtShape {};

TEST_P(PileAtAFightsStart, StandsWholeInsideTheWindowUntilTheHandIsDealt) {
  const auto [width, height] = TakeShape();
  AddAccessory(Number(Accessory::PaperFan));
  Register();
  game.map->StartFightWithAni(kStage, 0);
  int framesShown = 0;
  const auto check = [&] {
    for (const Ref<Node>& part : {game.hand->drawCardDeck, game.hand->drawCardDeck_card}) {
      if (!part->IsActiveInHierarchy()) continue;
      const Camera& camera = CanvasCameraOf(*part);
      const Rect rect = part->LocalRect();
      const float left = camera.WorldToScreenPoint(part->TransformPoint({rect.min, 0})).x;
      const float right = camera.WorldToScreenPoint(part->TransformPoint({rect.Max(), 0})).x;
      const bool away = std::min(left, right) >= static_cast<float>(width) - 0.5f;
      const bool inside = std::max(left, right) <= static_cast<float>(width) + 0.5f;
      EXPECT_TRUE(away || inside) << part->name << " from " << left << " to " << right << " at " << width << "x"
                                  << height;
      framesShown += inside ? 1 : 0;
    }
  };
  driver.WaitUntil("the first hand", [&] {
    check();
    return run.card_inHand.Count() > 0 && !game.hand->drawingCard;
  });
  EXPECT_GT(framesShown, 0) << "the pile never showed";
}

// While the camera flies in, and the first fight's story is told, the fight's screen waits above: the pile waits
// beyond the side with the rest of it, and comes in with it.
TEST_P(PileAtAFightsStart, WaitsOutOfSightUntilTheFightsScreenComes) {
  const auto [width, height] = TakeShape();
  Register();
  game.map->StartFightWithAni(kStage, 0);
  const Ref<Node> screen = game.roots->battleCtn;
  driver.WaitUntil("the fight's screen, waiting above",
                   [&] { return screen->IsActiveInHierarchy() && screen->anchoredPosition == battleCtn_fromAP; });
  int framesWaiting = 0;
  driver.WaitUntil("the fight's screen to come", [&] {
    if (screen->anchoredPosition != battleCtn_fromAP) return true;
    ++framesWaiting;
    for (const Ref<Node>& part : {game.hand->drawCardDeck, game.hand->drawCardDeck_card}) {
      const Rect seen = SeenOnScreen(*part);
      EXPECT_LT(seen.size.x, 0.5f) << part->name << " shows from " << seen.min.x << " to " << seen.Max().x
                                   << " px while the camera flies in, " << width << "x" << height;
    }
    return false;
  });
  EXPECT_GT(framesWaiting, 10);
  driver.WaitUntil("the first card", [&] { return run.card_inHand.Count() > 0; });
  EXPECT_EQ(game.hand->drawCardDeck->anchoredPosition.x, 0) << "the pile in place for the first hand";
}

INSTANTIATE_TEST_SUITE_P(FourShapes, PileAtAFightsStart,
                         testing::Values(std::pair{380, 990}, std::pair{445, 990}, std::pair{540, 1080},
                                         std::pair{1280, 720}));

// The rules slide the pile in for each deal and bounce it a little past its place: at the height of that bounce as at
// rest, its counter's pill keeps inside the window's side by the room that words and their plate keep.
TEST_P(PileAtAFightsStart, ItsCounterKeepsInsideTheWindowAsItComesBackForEachDeal) {
  const auto [width, height] = TakeShape();
  Start();
  const Ref<Node> deck = game.hand->drawCardDeck;
  const float room = static_cast<float>(height) / 200;
  int framesNearRest = 0;
  for (int play = 0; play < 2; ++play) {
    PlayCards(driver, {run.card_inHand[0]});
    driver.WaitUntil("the next hand", [&] {
      // Past its place by no more than the bounce.
      if (std::abs(deck->anchoredPosition.x) <= 0.2f + 1e-3f) {
        ++framesNearRest;
        for (const Ref<Node>& part : {deck->Find("bg"), deck->Find("tmp")}) {
          const Camera& camera = CanvasCameraOf(*part);
          const Rect rect = part->LocalRect();
          const float outline = part->TryGet<Text>() ? part->Get<Text>()->outline : 0;
          const float right = camera.WorldToScreenPoint(part->TransformPoint({rect.Max() + Vec2(outline), 0})).x;
          EXPECT_LE(right, static_cast<float>(width) - room)
              << part->name << " at " << deck->anchoredPosition.x << " from its place, " << width << "x" << height;
        }
      }
      return game.hand->canClickOnCard && !game.performance->inDmgPerformProgress;
    });
  }
  EXPECT_GT(framesNearRest, 0) << "the pile never came back";
}

// The pile slides in and out by its own width at the side of the hand's column. In a window wider than the column what
// shows of it keeps to that side, on every frame of both slides: it never crosses the field to stand cut at the
// window's edge. At rest it shows whole.
class PileSlides : public InFightAtShape {};

TEST_P(PileSlides, ShowOnlyInsideTheColumnBesideTheHand) {
  const auto [width, height] = TakeShape();
  Start();
  const Ref<Node> deck = game.hand->drawCardDeck;
  // The right end of what shows of each part on every frame, cut to the window and the masks around it.
  std::vector<std::pair<float, std::string>> shown;
  std::optional<float> side;
  int framesWhole = 0;
  for (int play = 0; play < 2; ++play) {
    PlayCards(driver, {run.card_inHand[0]});
    driver.WaitUntil("the next hand", [&] {
      // At rest the pile's right side is the column's.
      if (std::abs(deck->anchoredPosition.x) < 1e-4f) side = OnScreen(*deck).Max().x;
      for (const Ref<Node>& part : {deck->Find("bg"), game.hand->drawCardDeck_card->Find("upCard")}) {
        const Rect drawn = OnScreen(*part), seen = SeenOnScreen(*part);
        if (seen.size.x <= 0) continue;
        shown.emplace_back(seen.Max().x,
                           fmt::format("{} at {:.2f} from its place", part->name, deck->anchoredPosition.x));
        framesWhole += seen.size.x >= drawn.size.x - 0.01f ? 1 : 0;
      }
      return game.hand->canClickOnCard && !game.performance->inDmgPerformProgress;
    });
  }
  ASSERT_TRUE(side) << "the pile never came to rest";
  EXPECT_LE(*side, static_cast<float>(width) + 0.5f);
  EXPECT_GT(framesWhole, 0) << "the pile never showed whole";
  for (const auto& [right, what] : shown) {
    EXPECT_LE(right, *side + 0.5f) << what << " shows up to " << right << " px, beyond the column's side at " << *side
                                   << ", " << width << "x" << height;
  }
}

INSTANTIATE_TEST_SUITE_P(WideAndTall, PileSlides,
                         testing::Values(std::pair{1280, 720}, std::pair{1000, 990}, std::pair{445, 990}));

// The settings button slides in past its place and back, and comes back so after each strike: on a narrow phone, on
// every frame of that, it keeps a clear gap beside the last of five large rune slots, not against it.
class GearComesBack : public InFightAtShape {};

TEST_P(GearComesBack, KeepingClearOfTheLastRuneSlot) {
  TakeShape();
  for (int i = 0; i < 5; ++i) AddAccessory(Number(Accessory::PaperFan));
  float nearest = std::numeric_limits<float>::max();
  driver.afterFrame = [&] {
    const Ref<Node> gear = game.roots->btn_config;
    if (!gear->IsActiveInHierarchy()) return;
    const Rect disc = ScreenRectOf(*gear, gear->LocalRect());
    const Ref<Node> slot = game.runeBar->runeItemList.Last()->transform->Find("bg");
    // In the button's own units: it is 1.8 wide.
    const float unit = disc.size.x / 1.8f;
    nearest = std::min(nearest, (disc.min.x - ScreenRectOf(*slot, slot->LocalRect()).Max().x) / unit);
  };
  Start();
  Play({run.card_inHand[0], run.card_inHand[1]});
  driver.afterFrame = nullptr;
  EXPECT_GE(nearest, 0.25f);
}
INSTANTIATE_TEST_SUITE_P(NarrowPhones, GearComesBack, testing::Values(std::pair{445, 990}, std::pair{380, 990}));

TEST_F(Turn, SelectionAndChangesHaveTheirLimits) {
  Start();
  for (const int id : run.card_inHand) game.hand->SelectHandCard(id);
  const List<int> selection = run.card_played;
  EXPECT_EQ(selection.Count(), run.PreUseCardMax());
  // The card past the limit is refused, and a note names the limit.
  const std::string limit = Tr("enemySkill_12_desc", run.PreUseCardMax());
  driver.WaitUntil("the note on the limit", [&] { return Contains(driver.Texts(), limit); });

  run.changeCardNum = 0;
  driver.Wait(0.5f);
  driver.Tap("btn_changeCard");
  driver.Wait(1);
  EXPECT_EQ(run.card_played, selection);
}

TEST_F(Turn, AnEmptyPileIsRebuiltAndHeldCardsComeAgainAsCopies) {
  run.card_all = AddCards("Rj Bf Ms");
  Start();
  const int red = run.card_all[0];
  EXPECT_EQ(run.card_inHand.Count(), run.HandCardsNum());
  EXPECT_TRUE(run.card_inHand.Contains(red) && run.card_inHand.Contains(red + 1000));
  EXPECT_EQ(run.card_inHand[0] % 1000, run.card_all[2]);
  EXPECT_EQ(run.card_inHand.Last() % 1000, red);

  game.locks->AddCardLock(red + 1000);
  EXPECT_TRUE(game.locks->IsCardLock(red + 1000));
  EXPECT_FALSE(game.locks->IsCardLock(red));
}

TEST_F(Turn, TheSameSeedAndTapsGiveTheSameFight) {
  const auto fight = [this] {
    run.oriSeed = 77;
    run.seedOffset = 0;
    run.charaHp = run.CharaHpMax();
    Start({.hp = 900, .attack = 3, .enemyRunes = {13, 33}});
    std::vector<std::pair<std::vector<int>, double>> turns;
    for (; WaitForTurn(driver); TakeTurn(driver)) turns.emplace_back(run.card_inHand.Items(), run.enemyHp);
    CollectDrops(driver);
    return turns;
  };
  const auto first = fight();
  EXPECT_GT(first.size(), 2);
  EXPECT_EQ(fight(), first);
}

TEST_F(Turn, AnEnemyForbidsThePairThatWasJustPlayedAndSaysSoAsTheCardsFormIt) {
  const List<int> cards = AddCards("Rj Rf Rs Ry");
  game.locks->card_showBack = {cards[0]};
  Start({.enemyRunes = {static_cast<int>(EnemySkill::FickleMask)}}, cards);
  EXPECT_TRUE(game.locks->card_showBack.Empty());
  Play({cards[0], cards[1]});
  EXPECT_EQ(game.locks->lockPairTypeList, List{PairsType::同属性牌});

  // One card forms no strike to forbid; the second would make the one just played, and the note says why it does not.
  const EnemyRune& mask = *game.locks->enemyRuneList[0];
  const std::string why = mask.Desc();
  game.hand->SelectHandCard(cards[2]);
  driver.Wait(0.2f);
  EXPECT_FALSE(Contains(driver.Texts(), why));
  game.hand->SelectHandCard(cards[3]);
  EXPECT_EQ(game.hand->nowShowingPair.pairsType, PairsType::单打);
  driver.WaitUntil("the note on the forbidden strike", [&] { return Contains(driver.Texts(), why); });
}

// Fog deals each drawn card face down at its rate, and a card keeps its face while it stays in the hand: kept back
// while the shown ones are played, the hidden ones come to fill most of it.
TEST_F(Turn, FogHidesEachDrawnCardAtItsRateAndAKeptCardStaysAsItCame) {
  Start({.enemyRunes = {static_cast<int>(EnemySkill::Fog)}});
  ASSERT_EQ(game.locks->lockCardBackRate, 30);
  const auto faceDown = [&](int id) { return game.cardViews->ViewOf(id).IsShowingCardBack(); };
  Dictionary<int, bool> seen;
  int drawn = 0, dealtDown = 0;
  for (int turn = 0; turn < 90; ++turn) {
    for (const int id : run.card_inHand) {
      if (const bool* before = seen.Find(id)) {
        EXPECT_EQ(faceDown(id), *before) << "card " << id << " in turn " << turn;
        continue;
      }
      seen.Set(id, faceDown(id));
      ++drawn;
      dealtDown += faceDown(id);
    }
    const List<int> shown = run.card_inHand.Where([&](int id) { return !faceDown(id); });
    const int played = shown.Empty() ? run.card_inHand[0] : shown[0];
    Play({played});
    seen.Remove(played);
  }
  const float share = static_cast<float>(dealtDown) / drawn;
  EXPECT_NEAR(share, 0.3f, 0.12f) << dealtDown << " of " << drawn << " drawn";
  EXPECT_GT(run.card_inHand.Where(faceDown).Count(), run.card_inHand.Count() / 2);
}

// The lesson on the enemy's badge points at it with its words beside it, and the one tap on the badge ends the lesson
// and opens what the badge says: a first tap there only put the words away and pointed at it.
TEST_F(Turn, TheBadgesLessonOpensItsWordsAtTheFirstTapOnIt) {
  for (const Vec2& shape : {Vec2(445, 990), Vec2(1280, 720)}) {
    SCOPED_TRACE(fmt::format("{}x{}", shape.x, shape.y));
    Screen::Get().width = static_cast<int>(shape.x);
    Screen::Get().height = static_cast<int>(shape.y);
    driver.Step();
    Start({.enemyRunes = {static_cast<int>(EnemySkill::Bleach)}});
    CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/trick_lesson");
    driver.WaitUntil("the lesson", [&] { return game.tutorial->IsTutorialOpen(); });
    driver.Wait(1);
    EXPECT_NE(driver.Texts().find(Tr("tut_enemySkill")), std::string::npos) << "the lesson's words";
    const Ref<Node> badge = driver.TryFind("enemyHp/skill");
    driver.TapAt(game.roots->uiCam->WorldToScreenPoint(badge->TransformPoint({badge->LocalRect().Center(), 0})));
    driver.Wait(0.5f);
    EXPECT_FALSE(game.tutorial->IsTutorialOpen()) << "the tap on the badge left the lesson open";
    EXPECT_TRUE(driver.TryFind("enemyDesc")) << "the tap on the badge did not open its words";
    game.enemy->OpenEnemyDesc(false);
    Play({run.card_inHand[0]});
  }
}

TEST_F(Turn, ATapOnTheHeroThatClosesATooltipOnlyClosesIt) {
  game.playerData->savedGameKey.Set("CharaOpen", true);
  const RunePtr rune = AddAccessory(static_cast<int>(Accessory::Whetstone));
  Start({.enemyRunes = {static_cast<int>(EnemySkill::FickleMask)}});
  const Ref<Node> hero = game.roots->map_player;
  const Vec3 body = hero->TransformPoint(hero->Get<BoxCollider>()->center);
  for (const auto& [what, open, box] :
       {std::tuple<std::string_view, std::function<void()>, std::string_view>{
            "the enemy's note", [&] { driver.Tap("enemyHp/skill"); }, "enemyDesc"},
        {"a rune's box", [&] { driver.Tap(game.runeBar->GetRuneUiItem(rune)->transform); }, "RuneDesc"}}) {
    SCOPED_TRACE(what);
    open();
    const Ref<Node> shown = driver.WaitFor(box);
    driver.TapWorld(body);
    driver.Wait(0.5f);
    EXPECT_FALSE(shown->IsActiveInHierarchy());
    EXPECT_FALSE(driver.TryFind("CharaSkillDesc")) << "the tap that closed it also opened the hero's skills";
  }
  driver.TapWorld(body);
  EXPECT_TRUE(driver.WaitFor("CharaSkillDesc"));
}

// A rune's or a skill's words with a number that the run keeps ("now +0") carry that number on a line with the words
// before it, however narrow their box: the number alone on the last line reads as something apart.
TEST_F(Turn, ALiveNumberStaysWithItsWords) {
  game.playerData->savedGameKey.Set("CharaOpen", true);
  Start();
  int live = 0;
  const auto expectKept = [&](const Text& label, const std::string& what) {
    if (!Contains(label.PlainText(), "(now")) return;
    ++live;
    // From a little narrower than the rune's box to much wider.
    for (float width = 5.5f; width < 10; width += 0.25f) {
      const TextRequest request{
          .text = label.text, .fontSize = label.fontSize, .minSize = label.fontSize, .box = {width, 0}};
      const std::vector<std::string> lines = Typesetter::Get().Set(request)->LineTexts();
      for (size_t i = 0; i < lines.size(); ++i) {
        const size_t aside = lines[i].find("(now");
        if (aside == std::string::npos) continue;
        EXPECT_TRUE(aside > 0 && lines[i].find(')', aside) != std::string::npos)
            << what << " at " << width << ": " << lines[i];
      }
    }
  };
  for (int id = 1; id < 400; ++id) {
    const std::string key = fmt::format("rune_{}_desc", id);
    const std::string* words = game.localization->Find(key);
    if (!words || !Contains(*words, "(now ")) continue;
    game.runeDetail->OpenRuneDesc(true, std::make_shared<Rune>(id, RuneType::通用饰品), false, {});
    expectKept(*driver.WaitFor("RuneDesc/content/detail/tmp")->Get<Text>(), key);
  }
  game.runeDetail->OpenRuneDesc(false, nullptr, false, {});
  EXPECT_GT(live, 40);
  const Ref<Node> hero = game.roots->map_player;
  driver.TapWorld(hero->TransformPoint(hero->Get<BoxCollider>()->center));
  const Ref<Node> skills = driver.WaitFor("CharaSkillDesc");
  for (const Ref<Text>& row : skills->AllInTree<Text>()) expectKept(*row, row->node->name);
}

TEST_F(Turn, ARunePlaysForThePlayerWithoutAnAnswer) {
  AddAccessory(static_cast<int>(Accessory::Tripwire));
  run.charaHp = 10;
  Start({.attack = 5});
  EXPECT_EQ(run.total_played_stage, 1);
  EXPECT_EQ(game.hand->lastShowingPair.cards.Count(), 2);
  EXPECT_EQ(run.charaHp, 10);
  ExpectOnlyTheHandIsShown();
}

TEST_F(Turn, HeldCardsThatARuneMarkedReturnToTheirSize) {
  AddAccessory(static_cast<int>(Accessory::PaperFan));
  Start();
  Play({run.card_inHand[0]});
  ExpectOnlyTheHandIsShown();
}

TEST_F(Turn, ASummonedCardJoinsOnePlay) {
  const List<int> card = AddCards("Rj");
  Start({}, card);
  PlayCards(driver, card);
  driver.WaitUntil("the play", [&] { return run.total_played_stage == 1; });
  game.hand->SummonCardOnPlayed(CardElementType::红, CardWeaponType::方方);
  WaitForTurn(driver);
  EXPECT_EQ(game.hand->lastShowingPair.cards, (List{card[0], -100}));
  EXPECT_FALSE(run.cardDic_now.Contains(-100));
  ExpectOnlyTheHandIsShown();
}

TEST_F(Turn, AVictoryHealsPaysAndSaves) {
  Start({.hp = 5, .drops = {"1#59", "3#10", "3#5", "key_gate"}});
  run.charaHp = 50;
  Play({run.card_inHand[0]});
  EXPECT_EQ(game.drops->dropItemList.Count(), 4);
  CollectDrops(driver);
  EXPECT_EQ(run.dungeonMoney, 59);
  EXPECT_EQ(run.charaHp, 65);
  EXPECT_TRUE(game.mapKeys->dungeonKeyList.Contains("gate"));
  EXPECT_FALSE(RunSave::GetSavedBattle().empty());
}

// The Road's board ticks a stage when its finish key is saved; the task that asks for the first stage counts the same
// victory over the stage's boss.
TEST_F(Turn, WinningTheFirstStageFinishesItsTask) {
  TaskMgr& tasks = *TaskMgr::Instance();
  List<std::string> waiting;
  for (const auto& [id, task] : tasks.id2taskDict) {
    if (!task->config.conditions.Empty() && task->config.conditions[0].desc == "task_story_1_1ChapterOver") {
      waiting.Add(id);
    }
  }
  ASSERT_EQ(waiting.Count(), 1);
  const auto boss = std::ranges::find_if(game.data->id2FightStageDataDic, [](const auto& entry) {
    return entry.second->DropList(false).Contains("key_save$stage_1_1_1_finish");
  });
  ASSERT_NE(boss, game.data->id2FightStageDataDic.end());

  Start({.hp = 5, .drops = boss->second->DropList(false)});
  Play({run.card_inHand[0]});
  CollectDrops(driver);
  ASSERT_TRUE(game.playerData->HasGameKey("stage_1_1_1_finish"));
  EXPECT_TRUE(tasks.id2taskDict[waiting[0]]->IsDone()) << "task " << waiting[0];
}

/// Where a world picture shows on the screen, in pixels.
Rect OnScreen(const Node& node, Rect local, const glm::mat3& placed = glm::mat3(1)) {
  const Camera& camera = *Game().roots->stageCam;
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner : {local.At({0, 0}), local.At({1, 0}), local.At({0, 1}), local.At({1, 1})}) {
    const Vec2 point = camera.WorldToScreenPoint(node.TransformPoint({Vec2(placed * Vec3(corner, 1)), 0}));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return {low, high - low};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

/// The hero's figure on the screen: every part that it draws.
Rect HeroOnScreen() {
  Skeleton& hero = *Game().mapHero->map_player_spine();
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const SkeletonData::Bone& bone : hero.Rig()->bones) {
    const std::optional<PlacedBone> placed = hero.Bone(bone.name);
    if (!placed || !placed->sprite || placed->color.a <= 0) continue;
    const Rect part = OnScreen(*hero.node, placed->sprite->bounds, placed->transform);
    low = glm::min(low, part.min);
    high = glm::max(high, part.Max());
  }
  return {low, high - low};
}

// What a won fight drops lies on the road beyond the hero, clear of his figure, whether the enemy fell where it stands
// at first or where it comes to strike, at every shape of the window.
TEST_F(Turn, DropsLieClearOfTheHeroWhereverTheEnemyFell) {
  for (const Vec3& place : {EnemyPos_Far, EnemyPos_Close}) {
    SCOPED_TRACE(place.z);
    Start({.hp = 5, .drops = {"1#400", "3#10", "3#5"}});
    game.enemy->spine_enemy->node->Parent()->SetLocalPosition(place);
    Play({run.card_inHand[0]});
    driver.Wait(1.5f);
    ASSERT_EQ(game.drops->dropItemList.Count(), 22);
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{}x{}", width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(0.1f);
      const Rect hero = HeroOnScreen();
      ASSERT_GT(hero.size.y, 50);
      for (const Ref<Node>& drop : game.drops->dropItemList) {
        const Ref<SpriteRenderer> sprite = drop->FirstInTree<SpriteRenderer>();
        const Rect shown = OnScreen(*sprite->node, sprite->LocalBounds());
        EXPECT_FALSE(Overlap(shown, hero)) << drop->name << " at " << drop->Position().x << ", " << drop->Position().z;
        EXPECT_LT(shown.Max().y, Screen::Get().Size().y * 0.85f) << "under the top bar";
      }
    }
    CollectDrops(driver);
  }
}

TEST_F(Turn, AnEnemyThatIsKnockedAwayDropsItsRewardsOnce) {
  Start({.drops = {"1#20"}});
  PlayCards(driver, {run.card_inHand[0]});
  driver.WaitUntil("the score", [&] { return game.performance->dpState == DpState::计分滚动; });
  game.performance->isHitFly = true;
  WaitForTurn(driver);
  driver.Wait(3);
  EXPECT_EQ(run.enemyHp, 0);
  EXPECT_EQ(game.drops->dropItemList.Count(), 1);
}

TEST_F(Turn, OnlyARealAbyssRunLeavesRecords) {
  game.mapConfig->nowMapId = MapConfig::AbyssMapId;
  game.abyss->nowLv = 1;
  game.abyss->enemyKilled = 4;
  const auto progressAfter = [this](SummaryType outcome, bool trial) {
    run.isAbyssSimulating = trial;
    game.summary->OpenSummaryPanel(true, outcome);
    LeaveSummary(driver);
    return game.playerData->AbyssStageProgress(1);
  };
  EXPECT_EQ(progressAfter(SummaryType::战斗胜利, true), 0);
  EXPECT_EQ(progressAfter(SummaryType::战斗失败, false), 4);
  EXPECT_EQ(progressAfter(SummaryType::战斗胜利, false), AbyssConfig::AllFightAmount);
  EXPECT_EQ(game.playerData->GetPlayInfo(PlayerData_Game::深渊层数进度), "2");
}

TEST_F(Turn, AnEnemyHeldAtOneHpSurvivesTheFinalBlow) {
  Start({.hp = 1, .attack = 7});
  run.lockEnemyHpToGt1 = true;
  Play({run.card_inHand[0]});
  EXPECT_EQ(run.enemyHp, 1);
  EXPECT_EQ(run.charaHp, run.CharaHpMax() - 7);
  EXPECT_TRUE(driver.CanTap("btn_config"));
}

TEST_F(Turn, TheHeroCannotDieOnATutorialMap) {
  Start({.attack = 9999});
  PlayCards(driver, {run.card_inHand[0]});
  driver.WaitUntil("the rescue", [&] { return run.charaHp == 1; });
  driver.Wait(1);
  EXPECT_EQ(run.charaHp, run.CharaHpMax());
}

// The talismans' row is headed as the runes' is, and only while it holds some.
TEST_F(Turn, TheSummaryHeadsTheTalismansRowWhileItHoldsSome) {
  int talisman = 0;
  for (const auto& [id, rune] : game.data->id2RuneDataDic) {
    if (rune->equipType == Korund::RuneType::Talisman) talisman = id;
  }
  ASSERT_NE(talisman, 0);
  for (const bool carried : {false, true}) {
    run.nowRuneList_Tali.Clear();
    if (carried) run.nowRuneList_Tali.Add(std::make_shared<Rune>(talisman, RuneType::通用饰品));
    game.summary->OpenSummaryPanel(true, SummaryType::战斗胜利);
    const Ref<Node> heading = game.summary->root_summary->Find("ctn/upGroup/taliTitle");
    EXPECT_EQ(heading->IsActiveSelf(), carried);
    EXPECT_EQ(heading->Get<Text>()->text, Tr("summary_talismans"));
    LeaveSummary(driver);
  }
}

// Each row of the summary's runes stands under its heading's words: at the left, or at the right in a language read
// from the right, where the heading stands.
TEST_F(Turn, TheSummarysRunesStandUnderTheirHeadingsInEitherDirection) {
  int talisman = 0, rune = 0;
  for (const auto& [id, data] : game.data->id2RuneDataDic) {
    (data->equipType == Korund::RuneType::Talisman ? talisman : rune) = id;
  }
  run.nowRuneList.Clear();
  run.nowRuneList.Add(std::make_shared<Rune>(rune, RuneType::通用饰品));
  run.nowRuneList_Tali.Clear();
  run.nowRuneList_Tali.Add(std::make_shared<Rune>(talisman, RuneType::通用饰品));
  for (const LocalizationType language : {LocalizationType::eng, LocalizationType::ar}) {
    SCOPED_TRACE(Number(language));
    game.localization->localizationType = language;
    game.config->OnChangeLanguage();
    game.summary->OpenSummaryPanel(true, SummaryType::战斗胜利);
    driver.Wait(4);
    const Node& well = *game.summary->root_summary->Find("ctn/upGroup");
    for (const auto& [heading, row] : {std::pair{"runeTitle", "runeGroup"}, {"taliTitle", "taliGroup"}}) {
      const Text& words = *well.Get<Text>(heading);
      const Rect said = words.ShownRect();
      const float from = well.InverseTransformPoint(words.node->TransformPoint({said.min, 0})).x;
      const float to = well.InverseTransformPoint(words.node->TransformPoint({said.Max(), 0})).x;
      const Rect first = well.Find(row)->Child(0)->BoundsIn(well);
      EXPECT_LT(first.min.x, to) << row;
      EXPECT_GT(first.Max().x, from) << row;
    }
    LeaveSummary(driver);
  }
  game.localization->localizationType = LocalizationType::eng;
  game.config->OnChangeLanguage();
}

TEST_F(Turn, ADefeatInAChapterEndsTheRunWithItsExactBestHit) {
  game.mapConfig->nowChapter = "1_1";
  Start({.attack = 9999});
  run.total_maxDamage = 123'456'789;
  Play({run.card_inHand[0]});
  AcceptDefeat(driver);
  EXPECT_FALSE(game.hand->canClickOnCard);
  driver.Wait(2);
  EXPECT_EQ(game.summary->root_summary->Get<Text>("ctn/MaxDamage/tmp_fail")->text, "123,456,789");
  LeaveSummary(driver);
  EXPECT_TRUE(game.map->InTown());
  EXPECT_TRUE(RunSave::GetSavedBattle().empty());
}

// The record's tag over a defeat's best hit keeps inside the panel's well and clear of the caption beside it, whole,
// in every language, with a gap between them that reads as two labels rather than one line; the hero's level keeps to
// one line on its pill ("مستوى 2" wrapped its number under the word).
TEST_F(Turn, TheRecordTagOfADefeatKeepsInsideThePanelInEveryLanguage) {
  constexpr float kClearGap = 1;
  const auto cornersIn = [](const Node& space, const Node& node, const Rect& rect) {
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vec2& corner : {rect.min, rect.Max(), Vec2(rect.min.x, rect.Max().y), Vec2(rect.Max().x, rect.min.y)}) {
      const Vec2 at(space.InverseTransformPoint(node.TransformPoint({corner, 0})));
      low = glm::min(low, at);
      high = glm::max(high, at);
    }
    return Rect{low, high - low};
  };
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(kLanguageCodes[language]);
    game.localization->localizationType = static_cast<LocalizationType>(language);
    game.config->OnChangeLanguage();
    game.enemyHit->breakDmgRecord = true;
    run.total_maxDamage_stage = run.total_maxDamage = 2816;
    game.summary->OpenSummaryPanel(true, SummaryType::战斗失败);
    driver.Wait(4);
    const Node& ctn = *game.summary->root_summary->Find("ctn");
    const Ref<Text> tag = game.summary->root_summary->Get<Text>("ctn/MaxDamage/NewRecord/tmp");
    const Ref<Text> caption = game.summary->root_summary->Get<Text>("ctn/MaxDamage/caption");
    ASSERT_TRUE(tag->node->IsActiveInHierarchy());
    EXPECT_FALSE(tag->Overflows()) << tag->text;
    const Rect words = cornersIn(ctn, *tag->node, tag->ShownRect());
    const Rect beside = cornersIn(ctn, *caption->node, caption->ShownRect());
    const float edge = game.summary->root_summary->Find("ctn/upGroup")->Size().x / 2;
    EXPECT_LE(words.Max().x, edge) << tag->text << " reaches past the well";
    EXPECT_GT(words.min.x, beside.Max().x + kClearGap) << tag->text << " over " << caption->text;
    const Ref<Text> level = game.summary->root_summary->Get<Text>("ctn/upGroup/lv/tmp");
    for (const int lv : {2, 20}) {
      level->text = LevelText(lv);
      EXPECT_EQ(level->LineTexts().size(), 1u) << level->PlainText();
      EXPECT_FALSE(level->Overflows()) << level->PlainText();
    }
    LeaveSummary(driver);
  }
  game.localization->localizationType = LocalizationType::eng;
  game.config->OnChangeLanguage();
}

TEST_F(Turn, AnAdRevivesTheHeroOnce) {
  game.mapConfig->nowChapter = "1_1";
  Start({.attack = 9999});
  // An earlier turn left him low: the red glow is on when he falls, and the music muffled.
  game.heroHp->ShowLowHpVfx(true);
  SoundInstance& music = game.sound->bgmPlaying;
  music.SetParameter("Health", 1);
  const Ref<Node> glow = game.roots->battleCtn->Find("Hint_LowHpVfx");
  ASSERT_TRUE(glow && glow->IsActiveSelf());
  ASSERT_EQ(music.GetParameter("Health"), 1) << "the fight's music has no low-HP muffle";
  Play({run.card_inHand[0]});
  driver.Tap("ads_win/btn_ad");
  driver.WaitUntil("the revival", [&] { return run.charaHp == run.CharaHpMax(); });
  WaitForTurn(driver);
  EXPECT_FALSE(glow->IsActiveSelf()) << "the glow outlasted the revival to full HP";
  EXPECT_EQ(music.GetParameter("Health"), 0) << "the music stayed muffled after the revival to full HP";
  Play({run.card_inHand[0]});
  EXPECT_TRUE(game.summary->root_summary);
}

// A card's label stands by the card that the hand points at, and clear of the turn buttons: over them it would seem to
// speak of those. Where the raised cards leave it no room beside the card, it may hide a little of one of them, which
// the veil dims, but never the most of its face.
TEST_F(Turn, ALessonsCardLabelStandsByItsCardClearOfTheTurnButtons) {
  const auto corners = [](const Node& node) {
    const Vec3 a = node.TransformPoint({node.LocalRect().At({0, 0}), 0});
    const Vec3 b = node.TransformPoint({node.LocalRect().At({1, 1}), 0});
    return std::pair{Vec2(std::min(a.x, b.x), std::min(a.y, b.y)), Vec2(std::max(a.x, b.x), std::max(a.y, b.y))};
  };
  // The share of b's rectangle that a covers.
  const auto covers = [&](const Node& a, const Node& b) {
    const auto [aLow, aHigh] = corners(a);
    const auto [bLow, bHigh] = corners(b);
    const Vec2 size = glm::max(glm::min(aHigh, bHigh) - glm::max(aLow, bLow), Vec2(0));
    return size.x * size.y / ((bHigh.x - bLow.x) * (bHigh.y - bLow.y));
  };
  const List<int> reds = AddCards("Rj Rj Rj");
  Start({}, reds);
  game.hand->SelectHandCard(reds[0]);
  game.hand->SelectHandCard(reds[1]);
  driver.Wait(1);
  game.tutorial->OpenTutorialHighlight(true, "1$Rj$tut_pickOther");
  driver.Wait(1);

  const Ref<Node> label = driver.TryFind("TutorialHint/highlightTmp");
  ASSERT_TRUE(label && label->IsActiveInHierarchy());
  // The deal may bring another red sword beside the three: the lesson points at one that is not raised yet.
  const int pointed = run.card_inHand[game.tutorial->tutorial_cardSelectionIdx];
  EXPECT_FALSE(run.card_played.Contains(pointed));
  EXPECT_EQ(run.GetCardData(pointed)->elementType, run.GetCardData(reds[2])->elementType);
  EXPECT_EQ(run.GetCardData(pointed)->weaponType, run.GetCardData(reds[2])->weaponType);
  for (const int id : {reds[0], reds[1]}) EXPECT_LT(covers(*label, *game.cardViews->ViewOf(id).transform), 0.3f);
  for (const Ref<Button>& button : {game.midBar->btn_changeCard, game.midBar->btn_playCard})
    EXPECT_EQ(covers(*label, *button->node->Find("bg")), 0) << button->node->name;
  const auto [low, high] = corners(*label);
  const auto [cardLow, cardHigh] = corners(*game.cardViews->ViewOf(pointed).transform);
  const float unit = (high.y - low.y) / label->sizeDelta.y;
  const Vec2 gap = glm::max(glm::max(cardLow - high, low - cardHigh), Vec2(0)) / unit;
  EXPECT_LE(std::max(gap.x, gap.y), std::max(1.2f, label->sizeDelta.y)) << "units from the card that it points at";
}

// The description of an enemy's rune leaves the enemy that it explains in sight, at every shape of the window, and
// after the window takes the next shape while it is open.
TEST_F(Turn, AnEnemysRuneDescriptionLeavesTheEnemyInSight) {
  const auto clear = [&] {
    const Ref<Node> box = driver.TryFind("enemyDesc/box");
    ASSERT_TRUE(box && box->IsActiveInHierarchy());
    const Node& ui = *game.roots->uiRoot;
    const Rect placed = box->BoundsIn(ui);
    const Rect onScreen = FigureOnScreen(*game.roots->stageCam, *game.enemy->spine_enemy);
    const Vec2 screen = Screen::Get().Size();
    const Vec2 low = (onScreen.min / screen - 0.5f) * ui.Size(), high = (onScreen.Max() / screen - 0.5f) * ui.Size();
    const bool meets =
        placed.min.x < high.x && low.x < placed.Max().x && placed.min.y < high.y && low.y < placed.Max().y;
    EXPECT_FALSE(meets) << "the box over the enemy";
    EXPECT_TRUE(placed.min.x >= -ui.Size().x / 2 && placed.Max().x <= ui.Size().x / 2) << "the box off the screen";
  };
  // Each shape, and the one that the window takes next.
  const std::pair<Vec2, Vec2> shapes[] = {
      {{540, 1080}, {380, 990}}, {{380, 990}, {1280, 720}}, {{445, 990}, {540, 1080}}, {{1280, 720}, {445, 990}}};
  for (const auto& [shape, next] : shapes) {
    const int width = static_cast<int>(shape.x), height = static_cast<int>(shape.y);
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    Start({.enemyRunes = {static_cast<int>(EnemySkill::Bleach)}});
    driver.Tap("enemyHp/skill");
    driver.Wait(0.5f);
    clear();
    SCOPED_TRACE(fmt::format("then {}x{}", next.x, next.y));
    Screen::Get().width = static_cast<int>(next.x);
    Screen::Get().height = static_cast<int>(next.y);
    driver.Wait(0.5f);
    clear();
    game.enemy->OpenEnemyDesc(false);
    Play({run.card_inHand[0]});
  }
}

// A picked card is drawn larger, and the whole of its face takes the tap that puts it back, also where it reaches over
// the edge of its slot; the lesson's opening around a card follows the face too.
TEST_F(Turn, APickedCardTakesATapAnywhereOnItsFace) {
  const List<int> cards = AddCards("Ys Bs");
  Start({}, cards);
  for (const int id : cards) {
    TapCards(driver, {id});
    driver.Wait(0.5f);
    const Node& area = *game.cardViews->ViewOf(id).transform->Find("fit/clickArea");
    const Node& face = *game.cardViews->ViewOf(id).transform->Find("fit/spine");
    const Camera& camera = CanvasCameraOf(area);
    // Near the top and the outer side of the face as drawn, raised and enlarged.
    const Rect rest = area.LocalRect();
    const float drawn = face.localScale.x;
    ASSERT_GT(drawn, 1.2f);
    for (const Vec2& share : {Vec2(0, 0.46f), Vec2(0.46f, 0)}) {
      SCOPED_TRACE(::testing::Message() << "card " << id << " at " << share.x << ", " << share.y);
      const Vec2 local = Vec2(area.LocalPosition()) + rest.Center() + share * rest.size * drawn;
      const Vec2 point = Vec2(camera.WorldToScreenPoint(area.Parent()->TransformPoint({local, 0})));
      driver.TapAt(point);
      driver.Wait(0.6f);
      EXPECT_FALSE(run.card_played.Contains(id)) << "the tap put the card back";
      if (!run.card_played.Contains(id)) TapCards(driver, {id});
      driver.Wait(0.5f);
    }
  }
}

// The look sets no word smaller than 0.38 units: the numbers on the hand's cards keep that size where the cards are
// drawn smallest.
TEST_F(Turn, TheHandsNumbersKeepTheLeastSizeOfWordsAtEveryShape) {
  constexpr float kLeastUnits = 0.38f;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    const List<int> reds = AddCards("Rj Rf");
    Start({}, reds);
    WaitForTurn(driver);
    const float unit = static_cast<float>(height) / game.roots->uiRoot->sizeDelta.y;
    const auto drawn = [&](const Text& words) {
      return ScreenRectOf(*words.node, {{0, 0}, Vec2(words.ShownSize())}).size.y / unit;
    };
    for (const int id : run.card_inHand) {
      const Text& number = *game.cardViews->GetHandCardItemWithId(id)->transform->Get<Text>("fit/spine/number/tmp");
      EXPECT_GE(drawn(number), kLeastUnits) << number.PlainText() << " at " << width << "x" << height;
    }
    PlayCards(driver, reds);
    WaitForTurn(driver);
  }
}

// Lays the screen out at a window's shape, as a resize does.
void LayOutAt(Driver& driver, int width, int height) {
  Screen::Get().width = width;
  Screen::Get().height = height;
  driver.Step();
}

// The hint under the fight's stage says what to do on one line of its pill, at the look's least size of words or
// larger, in every language at every shape: Russian's last word stood alone on a second line, squeezed in the pill.
TEST_F(Turn, TheFightsHintKeepsToOneLineInEveryLanguage) {
  constexpr float kLeastUnits = 0.38f;
  Start();
  const Text& hint = *driver.WaitFor("Hint_PlayCard/tmp")->Get<Text>();
  List<std::string> cramped;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const float unit = size.y / game.roots->uiRoot->sizeDelta.y;
    const float units = ScreenRectOf(*hint.node, {{0, 0}, Vec2(hint.ShownSize())}).size.y / unit;
    if (hint.LineTexts().size() != 1 || hint.Overflows() || units < kLeastUnits - 1e-3f) {
      cramped.Add(fmt::format("{} {}x{} '{}' in {} lines at {:.2f}", kLanguageCodes.at(language), size.x, size.y,
                              hint.PlainText(), hint.LineTexts().size(), units));
    }
  });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// The Play button's tag keeps the look's least size of words in every language at every shape, on the button, clear
// of the strike's icons and its level, and of its top border.
TEST_F(Turn, ThePlayButtonsTagKeepsTheLeastSizeOfWordsInEveryLanguage) {
  constexpr float kLeastUnits = 0.38f;
  const auto overlap = [](const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    LayOutAt(driver, width, height);
    // The widest row of icons that a strike draws on the button.
    const List<int> cards = AddCards("Rj Rj Rj Rj");
    Start({}, cards);
    // A level of two figures, as late in a run.
    for (auto& [type, build] : run.pairTypeBuildDic) build->lv = 12;
    TapCards(driver, cards);
    driver.Wait(0.6f);
    const Node& button = *game.midBar->btn_playCard->node;
    const Text& tag = *button.Get<Text>("textIcon/title");
    const Text& level = *button.Get<Text>("tmp_lv");
    const Node& icons = *game.midBar->root_pairType_playBtn;
    ASSERT_TRUE(level.node->IsActiveSelf() && icons.IsActiveSelf());
    const float unit = static_cast<float>(height) / game.roots->uiRoot->sizeDelta.y;
    for (size_t code = 0; code < kLanguageCodes.size(); ++code) {
      game.localization->localizationType = static_cast<LocalizationType>(code);
      game.config->OnChangeLanguage();
      driver.Wait(0.1f);
      const std::string in = fmt::format("'{}' in {} at {}x{}", tag.PlainText(), kLanguageCodes[code], width, height);
      // The band of the letters drawn: the font's size about the line's middle.
      const Rect line = tag.ShownRect();
      const Rect words = ScreenRectOf(
          *tag.node, {{line.min.x, line.Center().y - tag.ShownSize() / 2}, {line.size.x, tag.ShownSize()}});
      EXPECT_GE(ScreenRectOf(*tag.node, {{0, 0}, Vec2(tag.ShownSize())}).size.y / unit, kLeastUnits - 1e-3f) << in;
      EXPECT_FALSE(tag.Overflows()) << in;
      EXPECT_FALSE(overlap(words, ScreenRectOf(icons, icons.LocalRect()))) << "over the icons: " << in;
      EXPECT_FALSE(overlap(words, ScreenRectOf(*level.node, level.ShownRect()))) << "over the level: " << in;
      const Rect face = ScreenRectOf(button, button.LocalRect());
      EXPECT_TRUE(face.Contains(words.min) && face.Contains(words.Max())) << "off the button: " << in;
      // Burmese writes marks over its letters that reach above the band: it keeps almost half its height below the
      // top, where they clear the border.
      EXPECT_GE((face.Max().y - words.Max().y) / words.size.y, 0.45f) << "at the top border: " << in;
    }
    game.localization->localizationType = LocalizationType::eng;
    game.config->OnChangeLanguage();
    game.midBar->btn_playCard->onClick.Invoke();
    WaitForTurn(driver);
  }
}

// The strike's banner, drawn wider than a narrow phone, comes down to the screen's width with its tails in sight.
TEST_F(Turn, TheStrikesBannerStaysInsideTheScreen) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    LayOutAt(driver, width, height);
    const List<int> reds = AddCards("Rj Rf");
    Start({}, reds);
    PlayCards(driver, reds);
    Ref<Node> shown;
    driver.WaitUntil("the banner", [&] {
      shown = driver.TryFind("dmgPerform/banner");
      return shown && shown->localScale.x > 0;
    });
    const Ref<Skeleton> banner = shown->Get<Skeleton>();
    driver.Wait(0.5f);
    const std::optional<PlacedBone> bone = banner->Bone("banner");
    ASSERT_TRUE(bone && bone->sprite);
    const Rect art = bone->sprite->bounds;
    const auto onScreen = [&](float x) {
      const Vec3 local = bone->transform * Vec3(x, 0, 1);
      return CanvasCameraOf(*banner->node).WorldToScreenPoint(banner->node->TransformPoint({local.x, local.y, 0})).x;
    };
    EXPECT_GE(onScreen(art.min.x), 0) << width << "x" << height;
    EXPECT_LE(onScreen(art.Max().x), static_cast<float>(width)) << width << "x" << height;
    WaitForTurn(driver);
  }
}

// The cards left in the hand step down out of the strike's way, a unit as the strike begins and half a unit more as it
// lands, from where they rest: at a tall window's shape no further than at the shape the fight is drawn for, where
// each keeps about two thirds of its face on the screen.
TEST_F(Turn, TheHandDipsDuringAStrikeNoFurtherOnATallWindow) {
  // How much of the height of the card's face the screen shows.
  const auto shown = [](const Node& card) {
    const Node& fit = *card.Find("fit/clickArea");
    const Camera& camera = CanvasCameraOf(card);
    const Vec2 low = camera.WorldToScreenPoint(fit.TransformPoint({fit.LocalRect().min, 0}));
    const Vec2 high = camera.WorldToScreenPoint(fit.TransformPoint({fit.LocalRect().Max(), 0}));
    const float top = std::min(low.y, high.y), bottom = std::max(low.y, high.y);
    return (std::min(bottom, static_cast<float>(Screen::Get().height)) - std::max(top, 0.f)) / (bottom - top);
  };
  Dictionary<std::string, float> least;
  for (const auto& [width, height] : {std::pair{1280, 720}, {380, 990}, {445, 990}, {540, 1080}}) {
    const std::string shape = fmt::format("{}x{}", width, height);
    SCOPED_TRACE(shape);
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Step();
    const List<int> reds = AddCards("Rj Rf");
    Start({}, reds);
    PlayCards(driver, reds);
    float seen = 1, dip = 0;
    WaitForTurn(driver, [&] {
      if (!game.performance->inDmgPerformProgress) return;
      for (int i = 0; i < run.card_inHand.Count(); ++i) {
        const CardItemUI& view = game.cardViews->ViewOf(run.card_inHand[i]);
        seen = std::min(seen, shown(*view.transform));
        dip = std::max(dip, game.cardViews->CardHoldPosList()[i].y - view.toPos.y);
      }
    });
    EXPECT_NEAR(dip, 1.5f, 1e-3f) << "below the held row";
    least.Set(shape, seen);
    EXPECT_GE(seen, least["1280x720"] - 0.01f);
    EXPECT_GE(seen, 0.6f);
  }
}

// A run may hold more rune slots than the window was laid out for: the row moves left, clear of the settings button.
TEST_F(Turn, TheRuneSlotsKeepClearOfTheSettingsButton) {
  const auto edges = [](const Node& node) {
    const Camera& camera = *Game().roots->uiCam;
    const Vec2 a = camera.WorldToScreenPoint(node.TransformPoint({node.LocalRect().At({0, 0}), 0}));
    const Vec2 b = camera.WorldToScreenPoint(node.TransformPoint({node.LocalRect().At({1, 1}), 0}));
    return std::pair{std::min(a.x, b.x), std::max(a.x, b.x)};
  };
  for (const int slots : {5, 7}) {
    game.data->gamedata_runeAmountMax = slots;
    game.runeBar->RefreshRuneItem();
    driver.Step(2);
    Start();
    driver.Wait(2);
    const float gear = edges(*Game().roots->btn_config).first;
    for (const Ref<Node>& slot : Game().runeBar->root_rune->Children()) {
      if (!slot->IsActiveSelf()) continue;
      EXPECT_LT(edges(*slot->Find("bg")).second, gear) << slots << " slots";
      EXPECT_GE(edges(*slot->Find("bg")).first, 0) << slots << " slots";
    }
  }
}

// The run's and the town's top bars show only off a fight: a window that changes its shape during one and comes back
// leaves them as high as they were, so that the map's view beneath comes back as it was.
TEST_F(Turn, AWindowThatChangesItsShapeDuringAFightLeavesTheTopBarsAsHighAsTheyWere) {
  const Ref<Node> bars[] = {game.statusBars->dungeonCtn_upBar, game.townBars->mainTownCtn_upBar};
  const float heights[] = {bars[0]->sizeDelta.y, bars[1]->sizeDelta.y};
  Start();
  const Vec2 gear = game.roots->btn_config->anchoredPosition;
  for (const int change : {-50, 50}) {
    Screen::Get().width += change;
    driver.Step();
  }
  for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(bars[i]->sizeDelta.y, heights[i]) << bars[i]->name;
  // The settings button stays in the fight's place, lower than the map's, beside the rune slots.
  EXPECT_FLOAT_EQ(game.roots->btn_config->anchoredPosition.y, gear.y);
}

TEST_F(Turn, HealingIsClampedAndMayBeRefused) {
  run.charaHp = 3;
  game.heroHp->AddHp(-5);
  EXPECT_EQ(run.charaHp, 0);
  game.heroHp->AddHp(std::numeric_limits<int>::max());
  EXPECT_EQ(run.charaHp, run.CharaHpMax());
  run.charaHp = 3;
  game.locks->LockStatus = LockType::LockRecovery;
  game.heroHp->AddHp(10);
  EXPECT_EQ(run.charaHp, 3);
}

TEST_F(Turn, AReplayRunsItsStepsWithTheirSeeds) {
  Start();
  game.hand->SelectHandCard(run.card_inHand[0]);
  Replay& replay = *game.replay;
  replay.AddPlayBack(PlayBackType::换牌, 10);
  replay.AddPlayBack(PlayBackType::获得道具, 20, {0, 25});
  replay.AddPlayBack(PlayBackType::获得道具, 30, {1, 3});
  replay.AddPlayBack(PlayBackType::获得道具, 40, {1, 5});
  replay.AddPlayBack(PlayBackType::改变饰品顺序, 50, {1000});
  replay.AddPlayBack(PlayBackType::失去道具, 60, {1, 5, 40});
  replay.AddPlayBack(PlayBackType::开始战斗, 70);
  replay.playingBack = true;
  driver.WaitUntil("the end", [&] { return !replay.playingBack; });
  EXPECT_EQ(run.changeCardNum, run.ChangeCardNumMax() - 1);
  EXPECT_EQ(run.dungeonMoney, 25);
  EXPECT_TRUE(run.GetPlayerRuneWithId(3) && !run.GetPlayerRuneWithId(5));
  EXPECT_EQ(run.seedOffset, 70);
}

TEST_F(Turn, AReplayUsesTheCardSelectTheShopAndTheSummary) {
  Replay& replay = *game.replay;
  const auto play = [&](PlayBackType type, List<int> integers = {}) {
    replay.AddPlayBack(type, 1, std::move(integers));
    replay.playingBack = true;
    driver.WaitUntil("the step's end", [&] { return !replay.playingBack; });
    driver.Wait(2);
  };
  using enum PlayBackType;

  play(触发强化选择, {Number(PowerUpType::牌型)});
  const PairsType offered = game.cardSelect->cardSelectDataList[1].Pair();
  play(选择对应强化, {1});
  EXPECT_EQ(run.pairTypeBuildDic[offered]->lv, 1);

  game.mapConfig->nowChapter = "1_1";
  game.summary->OpenSummaryPanel(true, SummaryType::战斗胜利, {});
  driver.Wait(4);
  play(离开结算);
  EXPECT_FALSE(game.summary->root_summary);

  play(获得道具, {0, 100});
  play(进入商店);
  const int id = Number(Accessory::PaperFan);
  // Only the second slot offers it: a purchase holds the shop's buttons while it is shown, so a second slot with the
  // same rune would stay unsold.
  for (int& offer : game.runeShop->nowShopSelling) offer = RuneShop::kSold;
  game.runeShop->nowShopSelling[1] = id;
  game.runeShop->RefreshShop(false, false);
  play(获得道具, {1, id});
  ASSERT_TRUE(run.GetPlayerRuneWithId(id));
  EXPECT_EQ(game.runeShop->nowShopSelling[1], RuneShop::kSold);
  play(失去道具, {1, id, run.GetPlayerRuneWithId(id)->PID});
  EXPECT_FALSE(run.GetPlayerRuneWithId(id));
}

}  // namespace
}  // namespace quennet
