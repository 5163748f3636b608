#include "game/battle/effects.h"
#include "base/format.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/random.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/battle/card_break.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/in_fight.h"
#include "game/battle/rune_effects.h"
#include "game/core/actor_assets.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/card_types.h"
#include "game/data/local_string.h"
#include "game/map/map_hero.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_ids.h"
#include "game/runes/rune_views.h"
#include "game/shops/shop_helpers.h"

namespace quennet {
namespace {

using BattleEffects = InFight;

TEST_F(BattleEffects, OverlappingPausesReturnToTheSetSpeed) {
  const RunePtr doomed = AddAccessory(3);
  const List<int> cards = AddCards("Rj Rf");
  Start();
  game.timeSpeed = 2;
  int breaks = 0;
  game.runeEffects->RuneBreakVFX(doomed);
  driver.Wait(0.3f);
  game.cardBreak->CardBreakVfx(cards[0], [&](Vec2) { ++breaks; });
  game.cardBreak->CardBreakVfx(cards[0]);
  game.cardBreak->CardBreakVfx(cards[1]);
  game.runeEffects->RuneGetVfx(std::make_shared<Rune>(5, RuneType::通用饰品));
  driver.Wait(2);
  EXPECT_EQ(Time::Get().timeScale, 0);
  driver.Wait(2);
  EXPECT_EQ(Time::Get().timeScale, 2);
  EXPECT_EQ(breaks, 2);
  EXPECT_FALSE(run.card_all.Contains(cards[0]) || run.card_all.Contains(cards[1]));
  EXPECT_TRUE(run.GetPlayerRuneWithId(5) && !run.GetPlayerRuneWithId(3));
  EXPECT_FALSE(driver.TryFind("Perform"));
}

TEST_F(BattleEffects, ADigEndsWithARefillWhicheverSequenceShowsIt) {
  Start();
  for (const bool duringQuickBreak : {false, true}) {
    const List<int> cards = AddCards("Rj Rf Rs Ry Mj Gs");
    for (int i = 4; i >= 0; --i) game.hand->AddPreDraw(cards[i]);
    game.cardBreak->CardBreakInhand(run.card_inHand.Last());
    if (duringQuickBreak) game.cardBreak->CardBreakVfx(cards[5]);
    bool ended = false;
    game.hand->DrawCardItemsUntilColor(CardElementType::紫, [&] { ended = true; });
    driver.WaitUntil("the dig to end", [&] { return ended; });
    WaitForTurn(driver);
    EXPECT_TRUE(run.card_inHand.Contains(cards[4]));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(run.card_all.Contains(cards[i]));
    ExpectOnlyTheHandIsShown();
  }
}

TEST_F(BattleEffects, MakeTheChangeThatTheyShowWithOrWithoutASlot) {
  Start();
  RuneEffects& effects = *game.runeEffects;
  for (const RunePtr& rune : {AddAccessory(3), std::make_shared<Rune>(3, RuneType::通用饰品)}) {
    RuneState& state = rune->runeState;
    effects.MakeRuneAni_upExVal(rune, 4, 1.5f, 2);
    effects.MakeRuneAni_upExVal(rune, 0, 0.04f, 0.5f);
    EXPECT_EQ(std::tuple(state.ex_dmg, state.ex_combo, state.ex_comboMul), std::tuple(4, 1.5f, 0.5f));

    EXPECT_FALSE(effects.MakeRuneAni_refreshDisableTurn(rune, true));
    state.enableTurnAll = state.disableTurnAll = 2;
    for (const bool due : {false, true}) {
      EXPECT_FALSE(effects.MakeRuneAni_refreshEnableTurn(rune, false));
      EXPECT_EQ(effects.MakeRuneAni_refreshEnableTurn(rune, true), due);
      EXPECT_EQ(effects.MakeRuneAni_refreshDisableTurn(rune, true), due);
    }
    EXPECT_EQ(std::pair(state.enableTurn, state.disableTurn), std::pair(2, 0));
    effects.MakeRuneGetMoneyVfx(rune, 25);
  }
  driver.Wait(2);
  EXPECT_EQ(run.dungeonMoney, 50);
  EXPECT_EQ(game.drops->dropItemList.Count(), 6);
}

// A counter that lasts until the fight ends rolls down to nothing then, and leaves the slot bare on the map, as a slot
// shown afresh is.
TEST_F(BattleEffects, ACounterThatEndsWithTheFightLeavesNoZeroOnItsSlot) {
  const RunePtr ivy = AddAccessory(Number(Accessory::ClimbingIvy));
  Start();
  game.runeEffects->MakeRuneAni_upExVal(ivy, 0, 3, 0);
  driver.Wait(1.5f);
  const auto slot = game.runeBar->GetRuneUiItem(ivy);
  ASSERT_TRUE(slot);
  ASSERT_TRUE(slot->tmp_exCombo->node->IsActiveSelf());
  game.runes->TriRuneEvent(RuneEvent::战斗结束, false);
  driver.Wait(0.5f);
  EXPECT_EQ(ivy->runeState.ex_combo, 0);
  EXPECT_TRUE(slot->tmp_exCombo->node->IsActiveSelf()) << "the number rolls down to nothing first";
  driver.Wait(1);
  EXPECT_FALSE(slot->tmp_exCombo->node->IsActiveSelf()) << slot->tmp_exCombo->text;
  EXPECT_FALSE(slot->spine_ex->node->IsActiveSelf());
}

// Every counter that lasts until the fight ends holds through the collecting of the drops, as the fight ends once its
// rewards are taken, and then rolls down to nothing and leaves its slot bare on the map.
TEST_F(BattleEffects, EveryCounterThatEndsWithTheFightLeavesItsSlotOnTheMap) {
  struct Counter {
    Accessory rune;
    int damage;
    float combo;
  };
  for (const Counter& counter : {Counter{Accessory::Metronome, 0, 4}, Counter{Accessory::ClimbingIvy, 0, 3},
                                 Counter{Accessory::BambooShoot, 5, 0}}) {
    SCOPED_TRACE(Number(counter.rune));
    run.nowRuneList.Clear();
    const RunePtr rune = AddAccessory(Number(counter.rune));
    AddCards("Rj");
    Start({.hp = 1});
    game.runeEffects->MakeRuneAni_upExVal(rune, counter.damage, counter.combo, 0);
    driver.Wait(1.5f);
    const auto slot = game.runeBar->GetRuneUiItem(rune);
    ASSERT_TRUE(slot);
    const Ref<Text> badge = counter.damage > 0 ? slot->tmp_exDmg : slot->tmp_exCombo;
    ASSERT_TRUE(badge->node->IsActiveSelf());
    PlayCards(driver, {run.card_inHand[0]});
    driver.WaitUntil("the drops", [&] { return driver.CanTap("btn_enemyDrop"); });
    EXPECT_TRUE(badge->node->IsActiveSelf()) << "the fight has not ended before its rewards are taken";
    CollectDrops(driver);
    driver.Wait(2.5f);
    EXPECT_EQ(std::pair(rune->runeState.ex_dmg, rune->runeState.ex_combo), std::pair(0, 0.f));
    EXPECT_FALSE(badge->node->IsActiveSelf()) << badge->text;
    EXPECT_FALSE(slot->spine_ex->node->IsActiveSelf());
  }
}

// A rune that counts down to its effect while it is switched off shows both counts, each where it can be read.
TEST_F(BattleEffects, ARuneShowsItsTwoCountersApart) {
  const RunePtr rune = AddAccessory(3);
  Start();
  rune->runeState.enableTurnAll = 3;
  rune->runeState.disableTurnAll = rune->runeState.disableTurn = 2;
  game.runeEffects->MakeRuneAni_refreshEnableTurn(rune, false);
  game.runeEffects->MakeRuneAni_refreshDisableTurn(rune, false);
  driver.Wait(0.5f);
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  ASSERT_TRUE(slot);
  const auto shown = [&](const Text& text) {
    const Rect lines = text.ShownRect();
    const Vec3 low = text.node->TransformPoint({lines.min, 0}), high = text.node->TransformPoint({lines.Max(), 0});
    return Rect{glm::min(Vec2(low), Vec2(high)), glm::abs(Vec2(high - low))};
  };
  const Rect enable = shown(*slot->tmp_countEnable), disable = shown(*slot->tmp_countDisable);
  EXPECT_EQ(slot->tmp_countEnable->text, "3");
  EXPECT_EQ(slot->tmp_countDisable->text, "2");
  EXPECT_TRUE(slot->tmp_countEnable->node->IsActiveInHierarchy() &&
              slot->tmp_countDisable->node->IsActiveInHierarchy());
  const bool apart = enable.Max().x <= disable.min.x || disable.Max().x <= enable.min.x ||
                     enable.Max().y <= disable.min.y || disable.Max().y <= enable.min.y;
  EXPECT_TRUE(apart);
}

TEST_F(BattleEffects, RuneLocksLastAsLongAsTheirType) {
  const RunePtr forTurn = AddAccessory(3);
  const RunePtr forFight = AddAccessory(5);
  Start();
  game.locks->AddRuneLock(forTurn, RuneLockType::turn);
  game.locks->AddRuneLock(forFight, RuneLockType::stage);
  Play({run.card_inHand[0]});
  EXPECT_TRUE(!forTurn->Locked() && forFight->Locked());
  run.enemyHp = 1;
  Play({run.card_inHand[0]});
  CollectDrops(driver);
  EXPECT_FALSE(forFight->Locked());
}

TEST_F(BattleEffects, ABossIsFoughtToItsOwnMusic) {
  game.fight->StartFight("Abyss_boss1");
  WaitForTurn(driver);
  EXPECT_EQ(game.sound->bgmPlaying.EventPath(), "event:/bgm/battle/bgm_battle_boss");
  EXPECT_TRUE(game.hand->canClickOnCard);
}

TEST_F(BattleEffects, RecklessSwingShowsTheHpThatItTakes) {
  run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  const List<int> swords = AddCards("Rj Yj");
  Start({}, swords);
  const int hp = run.charaHp;
  PlayCards(driver, swords);
  driver.WaitUntil("the cost to show over the hero", [&] { return Contains(driver.Texts(), "\"HP-2\""); });
  EXPECT_EQ(run.charaHp, hp - 2);
  EXPECT_EQ(game.heroHp->tmp_playerHp->text, std::to_string(hp - 2)) << "the bar's number";
  // The play hides the bar, but the cost shows it for a moment.
  driver.Wait(0.5f);
  EXPECT_TRUE(game.performance->inDmgPerformProgress);
  EXPECT_EQ(game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha, 1);
  WaitForTurn(driver);
  EXPECT_EQ(game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha, 1);
}

// The strike that wins takes its price too, and shows it over the hero at each shape, a pair's as a four's.
TEST_F(BattleEffects, RecklessSwingTakesItsHpAlsoFromAStrikeThatWins) {
  run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  for (const auto& [width, height, cards] :
       {std::tuple{380, 990, "Rj Yj"}, {445, 990, "Rf Yf Bf Gf"}, {540, 1080, "Rj Yj"}, {1280, 720, "Rf Yf Bf Gf"}}) {
    SCOPED_TRACE(fmt::format("{}x{} {}", width, height, cards));
    Screen::Get().width = width;
    Screen::Get().height = height;
    const List<int> swords = AddCards(cards);
    Start({.hp = 1}, swords);
    const int hp = run.charaHp;
    PlayCards(driver, swords);
    driver.WaitUntil("the cost to show over the hero", [&] { return Contains(driver.Texts(), "\"HP-2\""); });
    driver.Wait(5);
    EXPECT_EQ(run.charaHp, hp - 2);
  }
}

// Every loss in a fight shows its number at the hero's bar, in sight and readable, at each shape: the swing's price
// while the strike plays, when the number over his head is easy to miss, and the enemy's blow after it.
TEST_F(BattleEffects, EveryLossInAFightShowsItsNumberAtTheHerosBar) {
  run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    const List<int> swords = AddCards("Rj Yj");
    Start({.attack = 6}, swords);
    PlayCards(driver, swords);
    for (const char* loss : {"-2", "-6"}) {
      const std::string line = fmt::format("bar/loss \"{}\"", loss);
      driver.WaitUntil(
          fmt::format("{} at the bar", loss), [&] { return Contains(driver.Texts(), line); }, 20);
      // While the play hides the bar, the loss brings it back in a fifth of a second, and the number stays with it.
      driver.Wait(0.3f);
      EXPECT_TRUE(Contains(driver.Texts(), line)) << loss << " still there";
      const Node& ui = *game.roots->uiRoot;
      const Rect number = game.heroHp->tmp_playerHpLoss->node->BoundsIn(ui);
      const Rect bar = game.heroHp->slider_playerHp->node->BoundsIn(ui);
      EXPECT_EQ(game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha, 1) << loss;
      EXPECT_LT(std::abs(number.Center().y - bar.Center().y), 0.1f) << loss;
      EXPECT_GE(number.min.x, bar.Max().x) << loss;
      EXPECT_LE(number.Max().x, ui.Size().x / 2) << loss << " inside the window";
      EXPECT_GE(game.heroHp->tmp_playerHpLoss->outline, 0.1f) << loss << " with an edge that reads on the ground";
    }
    WaitForTurn(driver);
  }
}

// A strike flashes the enemy's bar and its number red: the number keeps a pale edge while it is red, and its own
// dark one once it is white again.
TEST_F(BattleEffects, TheEnemysNumberReadsOnItsBarWhileBothFlashRed) {
  const List<int> cards = AddCards("Rj");
  Start({}, cards);
  Text& number = *driver.TryFind("enemyHp/hpBar/tmp")->Get<Text>();
  const Color edge = number.outlineColor;
  PlayCards(driver, cards);
  driver.WaitUntil(
      "the number to flash red", [&] { return number.color.g < 0.5f; }, 20);
  for (int frame = 0; number.color.g < 0.5f; ++frame, driver.Step()) {
    const Color pale = number.outlineColor;
    ASSERT_GT(0.2126f * pale.r + 0.7152f * pale.g + 0.0722f * pale.b, 0.5f) << "frame " << frame;
  }
  WaitForTurn(driver);
  EXPECT_EQ(number.outlineColor, edge);
}

// The enemy strikes while the camera still leans in and then draws back: the number of the hero's loss keeps by him on
// every frame that it shows, at each shape, and never stands on the enemy.
TEST_F(BattleEffects, TheNumberOfTheHerosLossKeepsByHimThroughTheCamerasMove) {
  const List<int> cards = AddCards("Rj");
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    Start({.attack = 12}, cards);
    PlayCards(driver, {cards[0]});
    const Node& ui = *game.roots->uiRoot;
    const auto inUi = [&](const Rect& onScreen) {
      const Vec2 screen = Screen::Get().Size();
      const Vec2 low = (onScreen.min / screen - 0.5f) * ui.Size(), high = (onScreen.Max() / screen - 0.5f) * ui.Size();
      return Rect{low, high - low};
    };
    const auto meets = [](const Rect& a, const Rect& b) {
      return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
    };
    const std::function<Ref<Node>(const Ref<Node>&)> loss = [&](const Ref<Node>& node) {
      const Ref<Text> text = node->TryGet<Text>();
      // Not the one that the bar shows beside its own number.
      if (text && text != game.heroHp->tmp_playerHpLoss && node->IsActiveInHierarchy() && text->PlainText() == "-12")
        return node;
      for (const Ref<Node>& child : node->Children()) {
        if (const Ref<Node> found = loss(child)) return found;
      }
      return Ref<Node>();
    };
    int seen = 0;
    float overHim = 0;
    driver.WaitUntil(
        "the enemy's strike", [&] { return loss(game.roots->uiRoot) != nullptr; }, 20);
    while (const Ref<Node> number = loss(game.roots->uiRoot)) {
      const Rect box = number->BoundsIn(ui);
      const Rect hero = inUi(FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine()));
      // A piece's box holds a little empty room around what it shows.
      for (const Rect& part : FigurePartsOnScreen(*game.roots->stageCam, *game.enemy->spine_enemy)) {
        Rect shown = inUi(part);
        shown.min += 0.25f;
        shown.size -= 0.5f;
        ASSERT_FALSE(shown.size.x > 0 && shown.size.y > 0 && meets(box, shown))
            << "on the enemy at frame " << seen << ": " << box.Center().y << " over " << shown.min.y << " to "
            << shown.Max().y;
      }
      ASSERT_LT(std::abs(box.Center().x - hero.Center().x), hero.size.x / 2) << "frame " << seen;
      ASSERT_GE(box.min.y, hero.min.y) << "below him at frame " << seen << ": " << box.min.y << " under " << hero.min.y;
      // Where the camera is so near that his bar stands over his head as the blow lands, the number starts over the
      // bar, and keeps that height on him.
      if (seen == 0) {
        const Rect bar = game.heroHp->slider_playerHp->node->BoundsIn(ui);
        overHim = bar.min.y > hero.min.y ? bar.Max().y - hero.Max().y : 0;
      }
      // It rises by half a unit as it fades.
      ASSERT_LE(box.min.y, hero.Max().y + std::max(overHim, 0.f) + 1.5f)
          << "far over his head at frame " << seen << ": " << box.min.y << " over " << hero.Max().y;
      ++seen;
      driver.Step();
    }
    EXPECT_GT(seen, 30);
    WaitForTurn(driver);
  }
}

/// The share of points spread over that rectangle of the screen where the figure's own art is drawn.
float ShareOnArt(const Rect& box, const Camera& camera, Skeleton& figure) {
  constexpr int kAcross = 24, kUp = 8;
  PieceMasks masks;
  const FigureArt art(camera, figure, masks);
  int on = 0;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) on += art.At(box.At({(i + 0.5f) / kAcross, (j + 0.5f) / kUp}));
  }
  return static_cast<float>(on) / (kAcross * kUp);
}

// The camera leans in at the first card picked and draws back when the last is put down, or after the strike and the
// enemy's blow. While it is near, his feet come down to the hand: the hero's bar, as it fades for the play, shows
// again for the swing's price and for the turn's end, and shakes with the blow, stands below his feet, over his head
// or beside him on every frame, never on his body or on the enemy, inside the window, and clear of the cards played
// while it shows.
TEST_F(BattleEffects, TheHerosBarKeepsOffHimWhileTheCameraLeansInAndBack) {
  run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  const auto meet = [](const Rect& a, const Rect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    const List<int> swords = AddCards("Rj Yj");
    Start({.attack = 3}, swords);
    const Camera& ui = *game.roots->uiCam;
    const Camera& stage = *game.roots->stageCam;
    const Node& hero = *game.roots->map_player;
    // Points of him, by their height over his feet in his own units, as the camera shows them.
    const auto onHim = [&](float over) {
      const Vec3 up = Normalized(hero.InverseTransformVector(stage.node->Up()));
      return Vec2(stage.WorldToScreenPoint(hero.TransformPoint(up * over)));
    };
    const auto onScreen = [&](const Node& node) {
      const Rect local = node.LocalRect();
      const Vec2 low(ui.WorldToScreenPoint(node.TransformPoint({local.min, 0}))),
          high(ui.WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
      return Rect{low, high - low};
    };
    // As he stands idle, in his own units: a swing's sword or slash reaches out of that for a moment.
    const Rect idle = FigureOnScreen(stage, *game.mapHero->map_player_spine());
    const float unit = onHim(1).y - onHim(0).y, head = (idle.Max().y - onHim(0).y) / unit,
                left = (onHim(0).x - idle.min.x) / unit, right = (idle.Max().x - onHim(0).x) / unit;
    const Node& bar = *game.heroHp->slider_playerHp->node;
    int frame = 0, shown = 0;
    const auto look = [&] {
      ++frame;
      const float alpha = game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha;
      if (alpha < 0.02f) return;
      ++shown;
      const Rect box = onScreen(bar);
      const float step = onHim(1).y - onHim(0).y, feet = onHim(0).x;
      const bool beside = box.min.x >= feet + right * step || box.Max().x <= feet - left * step;
      EXPECT_TRUE(box.Max().y <= onHim(0).y || box.min.y >= onHim(head).y || beside)
          << "on him at frame " << frame << ": " << box.min.y << " to " << box.Max().y << " between his feet at "
          << onHim(0).y << " and his head at " << onHim(head).y;
      EXPECT_EQ(ShareOnArt(box, stage, *game.enemy->spine_enemy), 0) << "on the enemy at frame " << frame;
      EXPECT_TRUE(box.min.y >= 0 && box.Max().y <= static_cast<float>(height)) << "cut at frame " << frame;
      if (alpha < 0.99f) return;
      for (const int id : run.card_played) {
        const Node& card = *game.cardViews->ViewOf(id).transform;
        EXPECT_FALSE(card.IsActiveInHierarchy() && meet(box, onScreen(card)))
            << "under card " << id << " at frame " << frame;
      }
    };
    const Ref<Node> first = game.cardViews->ViewOf(swords[0]).transform;
    // Picked and put down again, then played with the other.
    for (int tap = 0; tap < 2; ++tap) {
      driver.Tap(first);
      for (int i = 0; i < 40; ++i, driver.Step()) look();
    }
    PlayCards(driver, swords);
    WaitForTurn(driver, look);
    EXPECT_GT(shown, 150);
    if (HasFailure()) return;
  }
}

// Where the camera leans in so near that the bar goes over the hero's head, it clears the head of the hero who plays,
// also in the first play after another hero's run: the hare's ears stand higher than the frog's head.
TEST_F(BattleEffects, TheHerosBarOverHisHeadClearsTheHeadOfANewRunsHero) {
  constexpr int kFrog = 7, kHare = 2;
  run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  Screen::Get().width = 540;
  Screen::Get().height = 1080;
  const Camera& ui = *game.roots->uiCam;
  const Camera& stage = *game.roots->stageCam;
  const Node& hero = *game.roots->map_player;
  const Ref<Skeleton> figure = game.mapHero->map_player_spine();
  const auto onHim = [&](float over) {
    const Vec3 up = Normalized(hero.InverseTransformVector(stage.node->Up()));
    return stage.WorldToScreenPoint(hero.TransformPoint(up * over)).y;
  };
  for (const int chara : {kFrog, kHare}) {
    SCOPED_TRACE(chara);
    // Dressed as a new run dresses him.
    run.nowCharaId = chara;
    figure->SetRig(LoadCharaSpine(chara, false));
    figure->Play("Idle-1", true);
    const List<int> swords = AddCards("Rj Yj");
    Start({.attack = 3}, swords);
    const float head = (FigureOnScreen(stage, *figure).Max().y - onHim(0)) / (onHim(1) - onHim(0));
    const Node& bar = *game.heroHp->slider_playerHp->node;
    int over = 0;
    const auto look = [&] {
      if (game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha < 0.02f) return;
      const float low = ui.WorldToScreenPoint(bar.TransformPoint({bar.LocalRect().min, 0})).y;
      if (low <= onHim(0)) return;
      ++over;
      EXPECT_GE(low, onHim(head)) << "on his head at the " << over << "th frame over it";
    };
    PlayCards(driver, swords);
    WaitForTurn(driver, look);
    EXPECT_GT(over, 10) << "the bar never went over his head";
    if (HasFailure()) return;
  }
}

// The rules take the places of scattered drops and coins, the jitter of runes being reordered and a keeper's gesture
// from the one generator that their own draws outside the seed share, in its order: the next such draw, as a pool
// shop's offers after its keeper's gesture, follows them. Only shakes may draw from anywhere.
TEST_F(BattleEffects, WhatTheRulesScatterDrawsFromTheirOwnGenerator) {
  Start({.drops = {"1#5", "2_5#1"}});
  const std::pair<const char*, std::function<void()>> draws[] = {
      {"a coin that falls", [&] { game.effects->MakeMoneyDrop(game.roots->map_player->Position()); }},
      {"a coin that flies",
       [&] {
         game.effects->MakeTempFlyMoney({0, 0}, {1, 1});
       }},
      {"a keeper's gesture", [] { PickGesture("Idle-2", "Idle-3"); }},
      {"the runes' jitter as they are reordered",
       [&] {
         game.runeBar->OpenRuneEditMode(true);
         driver.Wait(0.5f);
         game.runeBar->OpenRuneEditMode(false);
       }},
      {"the drops of a beaten enemy", [&] { game.drops->EnemyDropItem(); }},
  };
  for (const auto& [what, draw] : draws) {
    SCOPED_TRACE(what);
    const int offset = run.seedOffset;
    RandomGenerator before = Random::Get();
    draw();
    ASSERT_EQ(run.seedOffset, offset) << "a seeded draw came between";
    RandomGenerator after = Random::Get();
    EXPECT_NE(std::tuple(after.Range(0, 1 << 30), after.Range(0, 1 << 30)),
              std::tuple(before.Range(0, 1 << 30), before.Range(0, 1 << 30)))
        << "the rules' generator did not move";
  }
}

// A rune that breaks flies from the bar to the middle as small as its icon and bursts there: its name stands over the
// burst until it has gone, so the rune that the Hungry Idol eats at the fight's start is told.
TEST_F(BattleEffects, ARuneThatBreaksIsNamedAsItGoes) {
  const RunePtr idol = AddAccessory(Number(Accessory::HungryIdol));
  const RunePtr eaten = AddAccessory(Number(Accessory::PaperFan));
  Register();
  game.fight->StartFight(kStage);
  const std::string name = Format("\"{0}\"", Tr(eaten->Data().title));
  driver.WaitUntil(
      "the eaten rune's name", [&] { return Contains(driver.Texts(), name); }, 20);
  EXPECT_FALSE(Contains(driver.Texts(), Format("\"{0}\"", Tr(idol->Data().title))));
  WaitForTurn(driver);
  EXPECT_THAT(run.nowRuneList.Items(), testing::ElementsAre(idol));
  EXPECT_FALSE(Contains(driver.Texts(), name)) << "gone with the burst";
}

}  // namespace
}  // namespace quennet
