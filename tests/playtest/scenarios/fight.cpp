// Wins one fight and loses another, through change, play, drops and summary; or times the phases of a strike.
#include <array>
#include <optional>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/battle/pair_rules.h"
#include "game/battle/score_board.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_ids.h"
#include "playtest/fighting.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

/// In units of the interface: the map's last talisman slot keeps at least this far from the settings button.
constexpr float kTalismanGearGap = 0.3f;
/// How far the middle of the fight's rune slots may lie from that of the enemy's bar, as a share of the bar's width.
constexpr float kRunesOffBar = 0.12f;
/// In units of the interface: the most that the hand leaves under its cards.
constexpr float kBandUnderHand = 1.2f;
/// In units of the interface: the most that Change and Play reach out beyond the hand's outer cards.
constexpr float kButtonsBeyondHand = 1.5f;

/// In pixels from the lower left corner.
Rect OnScreen(const Node& node) {
  const Camera& camera = *Game().roots->uiCam;
  const Rect local = node.LocalRect();
  const Vec2 low(camera.WorldToScreenPoint(node.TransformPoint({local.min, 0})));
  const Vec2 high(camera.WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
  return {glm::min(low, high), glm::abs(high - low)};
}

/// The rune slots stand over the enemy's bar, and the hand uses the height of a tall window: no empty band lies under
/// its cards.
void CheckFightLayout() {
  const Rect bar = OnScreen(*Game().enemy->slider_enemyHp->node);
  const Rect runes = OnScreen(*Game().runeBar->root_rune);
  Expect(std::abs(runes.Center().x - bar.Center().x) <= kRunesOffBar * bar.size.x,
         fmt::format("the rune slots, from {:.0f} to {:.0f} px, over the enemy's bar, from {:.0f} to {:.0f}",
                     runes.min.x, runes.Max().x, bar.min.x, bar.Max().x));
  const float unit = Screen::Get().Size().y / Game().roots->uiRoot->sizeDelta.y;
  for (const int card : Game().run->card_inHand) {
    const Rect face = OnScreen(*Game().cardViews->ViewOf(card).transform->Find("fit/clickArea"));
    Expect(face.min.y >= 0 && face.min.y <= kBandUnderHand * unit,
           fmt::format("the hand's cards to stand whole near the bottom of the screen, not {:.0f} px above it",
                       face.min.y));
  }
}

/// The draw pile's card and counter together, as they stand while it deals.
Rect PileOnScreen() {
  const Rect card = OnScreen(*Game().hand->drawCardDeck_card);
  const Rect counter = OnScreen(*Game().hand->drawCardDeck);
  const Vec2 low = glm::min(card.min, counter.min), high = glm::max(card.Max(), counter.Max());
  return {low, high - low};
}

/// Change and Play stand at the two ends of the hand, in any shape of window, as far apart as the hand is wide; the
/// pile, as it stood while it dealt, stands at the hand's right end too, on the screen.
void CheckButtonsBesideHand(const Rect& pile) {
  const float unit = Screen::Get().Size().y / Game().roots->uiRoot->sizeDelta.y;
  Rect hand = OnScreen(*Game().cardViews->ViewOf(Game().run->card_inHand[0]).transform->Find("fit/clickArea"));
  for (const int card : Game().run->card_inHand) {
    const Rect face = OnScreen(*Game().cardViews->ViewOf(card).transform->Find("fit/clickArea"));
    const Vec2 low = glm::min(hand.min, face.min), high = glm::max(hand.Max(), face.Max());
    hand = {low, high - low};
  }
  const Rect change = OnScreen(*Game().roots->battleCtn->Find("midBar/btn_changeCard"));
  const Rect play = OnScreen(*Game().roots->battleCtn->Find("midBar/btn_playCard"));
  const float beyondLeft = (hand.min.x - change.min.x) / unit, beyondRight = (play.Max().x - hand.Max().x) / unit;
  Expect(beyondLeft <= kButtonsBeyondHand && beyondRight <= kButtonsBeyondHand && change.Max().x < play.min.x,
         fmt::format("Change and Play at the ends of the hand, from {:.0f} to {:.0f} px: Change from {:.0f} to {:.0f}, "
                     "{:.1f} units beyond it, and Play from {:.0f} to {:.0f}, {:.1f} units beyond it",
                     hand.min.x, hand.Max().x, change.min.x, change.Max().x, beyondLeft, play.min.x, play.Max().x,
                     beyondRight));
  const float pileBeyond = (pile.Max().x - hand.Max().x) / unit;
  Expect(pileBeyond <= kButtonsBeyondHand && pile.Max().x <= Screen::Get().Size().x + 1 && pile.min.x > hand.Center().x,
         fmt::format("the draw pile at the right end of the hand, from {:.0f} to {:.0f} px: the pile from {:.0f} to "
                     "{:.0f}, {:.1f} units beyond it",
                     hand.min.x, hand.Max().x, pile.min.x, pile.Max().x, pileBeyond));
}

/// A rune's change to a board rises beside that board, also where the boards stand in from a wide window's sides.
void CheckRuneChangesByBoards() {
  const Ref<Node>& area = Game().scoreBoard->root_dmgPerform;
  int shown = 0;
  for (const auto& [label, board] : {std::pair{"runeDamage", "damage"}, std::pair{"runeCombo", "combo"}}) {
    const Ref<Node> text = area->Find(label);
    if (!text->IsActiveInHierarchy()) continue;
    ++shown;
    const Rect change = OnScreen(*text), under = OnScreen(*area->Find(board));
    Expect(change.min.x < under.Max().x && change.Max().x > under.min.x,
           fmt::format("the rune's change over its {} board, from {:.0f} to {:.0f} px: it stands from {:.0f} to {:.0f}",
                       board, under.min.x, under.Max().x, change.min.x, change.Max().x));
  }
  Expect(shown > 0, "a rune's change on a board");
}

void ShootAfter(Driver& driver, float seconds, std::string_view name, const std::function<bool()>& moment) {
  driver.WaitUntil(name, moment);
  driver.Wait(seconds);
  driver.Shot(name);
}

/// Starts a fight whose outcome does not hang on how the game's stages are balanced.
void StartAgainst(int enemyId, int hp, int attack, const List<int>& enemyRunes) {
  auto& stages = Game().data->id2FightStageDataDic;
  const auto stage = std::make_shared<FightStageData>(*stages["0_1"]);
  stage->id = fmt::format("99_{}", enemyId);
  stage->enemyId = enemyId;
  stage->hp = hp;
  stage->enemyAtk = attack;
  stage->runeList = enemyRunes;
  stages.Set(stage->id, stage);
  Game().map->StartFightWithAni(stage->id, 0);
}

/// One change and one play, with a picture of each of their steps.
void ShowFirstTurn(Driver& driver) {
  const RunState& run = *Game().run;
  const DamagePerformance& play = *Game().performance;
  driver.WaitUntil("the deal", [&] { return run.card_inHand.Count() == 4; });
  driver.Shot("deal");
  const Rect pile = PileOnScreen();
  WaitForTurn(driver);
  driver.Wait(1);
  driver.Shot("hand");
  CheckFightLayout();

  ChangeCards(driver, {run.card_inHand[0], run.card_inHand[1]});
  WaitForTurn(driver);
  Expect(run.changeCardNum == run.ChangeCardNumMax() - 1 && run.card_inHand.Count() == run.HandCardsNum(),
         "a change to refill the hand");

  TapCards(driver, Game().pairRules->GetMaxPairs(run.card_inHand).cards);
  driver.Wait(0.5f);
  driver.Shot("selection");
  CheckButtonsBesideHand(pile);
  driver.Tap("btn_playCard");
  ShootAfter(driver, 0.35f, "pair", [&] { return play.dp_dmgStack > 0; });
  ShootAfter(driver, 0.4f, "cards", [&] { return play.nowCulTimes > 0; });
  ShootAfter(driver, 0.35f, "rune", [&] { return play.nowDpRuneIndex > 0; });
  CheckRuneChangesByBoards();
  ShootAfter(driver, 0.55f, "score", [&] { return play.dpState == DpState::计分滚动; });
  ShootAfter(driver, 0.35f, "wind-up", [&] { return run.enemyHp < run.enemyHpMax; });
  for (const char* name : {"flight", "hit", "recoil"}) {
    driver.Wait(0.36f);
    driver.Shot(name);
  }
  const int hp = run.charaHp;
  ShootAfter(driver, 0.2f, "attack", [&] { return play.dpState == DpState::等待; });
  ShootAfter(driver, 0.2f, "answer", [&] { return run.charaHp < hp; });
}

void Win(Driver& driver) {
  RunState& run = *Game().run;
  for (const Accessory accessory : {Accessory::PaperFan, Accessory::PatientHourglass}) {
    run.AddRune(std::make_shared<Rune>(static_cast<int>(accessory), RuneType::通用饰品), false);
  }
  StartAgainst(1, 1500, 4, {10, 13, 33});
  ShowFirstTurn(driver);
  Expect(FightToTheEnd(driver), "a victory");
  driver.Wait(2);
  driver.Shot("drops");

  const int money = run.dungeonMoney;
  CollectDrops(driver);
  Expect(run.dungeonMoney > money, "the drops to pay");
  driver.Shot("map");
}

/// Picked cards stand raised and larger, each over its neighbours: the picked card on the left of a picked one still
/// shows its middle, where its shape is, and a good share of the face beyond it; a card at rest between two picked ones
/// keeps two thirds of its face in sight, a sixth at most hidden on each side.
void CheckPicksShowShapes() {
  constexpr float kClearShare = 0.15f;
  constexpr float kRestingClearShare = 1.f / 3;
  const RunState& run = *Game().run;
  CardViews& views = *Game().cardViews;
  // The tap area is as large as the face is drawn: a picked card's grows around its middle.
  const auto face = [&](int id) { return OnScreen(*views.ViewOf(id).transform->Find("fit/clickArea")); };
  for (int i = 0; i + 1 < run.card_inHand.Count(); ++i) {
    const int left = run.card_inHand[i];
    const int right = run.card_inHand[i + 1];
    const bool leftPicked = run.card_played.Contains(left), rightPicked = run.card_played.Contains(right);
    const Rect under = face(left), over = face(right);
    if (leftPicked && rightPicked) {
      const float clear = over.Center().x - over.size.x / 2 - under.Center().x;
      const float wanted = kClearShare * under.size.x;
      Expect(clear >= wanted, fmt::format("picked card {} to show {:.0f} px of its face beyond its middle, not {:.0f}",
                                          i, wanted, clear));
    } else if (leftPicked != rightPicked) {
      const int resting = leftPicked ? i + 1 : i;
      const float clear = leftPicked ? over.Center().x - (under.Center().x + under.size.x / 2)
                                     : (over.Center().x - over.size.x / 2) - under.Center().x;
      // A crowded row stands at this limit: a pixel's rounding is no fault.
      const float wanted = kRestingClearShare * (leftPicked ? over : under).size.x - 1;
      Expect(clear >= wanted, fmt::format("card {} at rest to show {:.0f} px of its face beside its middle, next to "
                                          "the picked card {}, not {:.0f}",
                                          resting, wanted, leftPicked ? i : i + 1, clear));
    }
  }
}

/// Picks, in a hand of eight, the most a row must hold, and of seven: three neighbours, and a card at rest between
/// picked ones.
void PickNeighbours(Driver& driver) {
  RunState& run = *Game().run;
  for (const int size : {8, 7}) {
    const int grown = size - run.HandCardsNum();
    run.ex_handCardsNum_potion += grown;
    StartAgainst(1, 300, 4, {});
    WaitForTurn(driver);
    Expect(run.card_inHand.Count() == size, fmt::format("a hand of {}, not {}", size, run.card_inHand.Count()));
    for (const List<int>& places : {List<int>{2, 3, 4}, List<int>{0, 2, 3, 4}}) {
      List<int> picks;
      for (const int place : places) picks.Add(run.card_inHand[place]);
      TapCards(driver, picks);
      driver.Wait(0.5f);
      driver.Shot(fmt::format("neighbours-{}", size));
      CheckPicksShowShapes();
      if (size == 8 && places.Count() == 3) {
        // Up to the limit, and one more: that one is refused, and a note says how many may be picked.
        for (int i = 5; picks.Count() < run.PreUseCardMax(); ++i) {
          TapCards(driver, {run.card_inHand[i]});
          picks.Add(run.card_inHand[i]);
        }
        driver.Tap(Game().cardViews->ViewOf(run.card_inHand[7]).transform);
        const std::string limit = Tr("enemySkill_12_desc", run.PreUseCardMax());
        driver.WaitUntil("the note on the limit", [&] { return Contains(driver.Texts(), limit); });
        Expect(run.card_played == picks, "the card past the limit to be refused");
        driver.Wait(0.3f);
        driver.Shot("card-limit");
      }
      TapCards(driver, picks);
      driver.Wait(0.5f);
    }
    run.ex_handCardsNum_potion -= grown;
    Expect(FightToTheEnd(driver), "a victory");
    CollectDrops(driver);
  }
}

/// A Weapon Strike with Reckless Swing, whose price shows over the hero before the strike lands.
void SwingRecklessly(Driver& driver) {
  RunState& run = *Game().run;
  const bool held =
      run.charaSkillList.Any([](const RunePtr& skill) { return skill->id == Number(Skill::RecklessSwing); });
  Expect(held, "the first hero to set off with his first skill");
  if (!held) run.charaSkillList.Add(std::make_shared<Rune>(Number(Skill::RecklessSwing), RuneType::角色技能));
  // Two swords on top of the pile; the deck is stacked from its end.
  Game().data->id2FightStageDataDic["0_1"]->deckOverride =
      List<CardWeaponAndElement>{CardWeaponAndElement::FromChar('Y', 'j'), CardWeaponAndElement::FromChar('R', 'j')};
  StartAgainst(1, 400, 4, {});
  Game().data->id2FightStageDataDic["0_1"]->deckOverride.reset();
  WaitForTurn(driver);
  const int hp = run.charaHp;
  PlayCards(driver, {run.card_inHand[0], run.card_inHand[1]});
  ShootAfter(driver, 0.1f, "swing", [&] { return run.charaHp < hp; });
  driver.Wait(0.6f);
  driver.Shot("swing-after");
  Expect(run.charaHp == hp - 2, fmt::format("the swing to cost 2 HP, not {}", hp - run.charaHp));
  if (!held) run.charaSkillList.RemoveLast();
  Expect(FightToTheEnd(driver), "a victory");
  CollectDrops(driver);
}

/// The moments of one strike, in seconds of the player's clock from the tap on Attack: the score boards stand, the
/// strike's own damage is on them, the cards begin to score, the score rolls, the enemy's HP is taken, the cards land,
/// the turn closes, the enemy's blow lands, and the new hand takes taps.
struct StrikeTimes {
  int cards = 0;
  double boards = -1, pair = -1, scoring = -1, roll = -1, strike = -1, landed = -1, closed = -1, hurt = -1, turn = -1;
};

/// Marks each moment the first frame it is seen, after the one before it.
void Mark(double& moment, double after, bool seen, double since) {
  if (moment < 0 && after >= 0 && seen) moment = Time::Get().unscaledTime - since;
}

/// One strike of the first `cards` cards of a hand of diamonds, against an enemy that lives through it and answers.
StrikeTimes TimeStrike(Driver& driver, int cards) {
  RunState& run = *Game().run;
  const DamagePerformance& play = *Game().performance;
  Game().data->id2FightStageDataDic["0_1"]->deckOverride =
      List<CardWeaponAndElement>{CardWeaponAndElement::FromChar('R', 'j'), CardWeaponAndElement::FromChar('Y', 'j'),
                                 CardWeaponAndElement::FromChar('G', 'j'), CardWeaponAndElement::FromChar('B', 'j')};
  StartAgainst(1, 1000000, 4, {});
  Game().data->id2FightStageDataDic["0_1"]->deckOverride.reset();
  WaitForTurn(driver);
  List<int> picks =
      run.card_inHand.Where([&](int id) { return run.GetCardData(id)->weaponType == CardWeaponType::尖尖; });
  while (picks.Count() > cards) picks.RemoveLast();
  TapCards(driver, picks);
  driver.Wait(0.4f);

  StrikeTimes t{.cards = cards};
  const double enemyHp = run.enemyHp;
  const float bar = Game().enemy->slider_enemyHp->Value();
  int heroHp = run.charaHp;
  const double start = Time::Get().unscaledTime;
  driver.afterFrame = [&] {
    constexpr double kTapped = 0;
    Mark(t.boards, kTapped, Game().scoreBoard->root_dmgPerform->IsActiveInHierarchy(), start);
    Mark(t.pair, t.boards, play.dp_dmgStack > 0, start);
    Mark(t.scoring, t.pair, play.nowCulTimes > 0, start);
    Mark(t.roll, t.scoring, play.dpState == DpState::计分滚动, start);
    Mark(t.strike, t.roll, run.enemyHp < enemyHp, start);
    Mark(t.landed, t.strike, Game().enemy->slider_enemyHp->Value() < bar, start);
    Mark(t.closed, t.landed, !play.inDmgPerformProgress, start);
    // A skill's own price, taken before, is not the enemy's blow.
    if (t.closed < 0) heroHp = run.charaHp;
    Mark(t.hurt, t.closed, run.charaHp < heroHp, start);
  };
  driver.Tap("midBar/btn_playCard");
  WaitForTurn(driver);
  t.turn = Time::Get().unscaledTime - start;
  driver.afterFrame = nullptr;
  WinWeakenedFight(driver);
  return t;
}

std::string Row(const StrikeTimes& t) {
  return fmt::format("{:5}  {:6.2f}  {:4.2f}  {:7.2f}  {:4.2f}  {:6.2f}  {:6.2f}  {:6.2f}  {:4.2f}  {:4.2f}\n", t.cards,
                     t.boards, t.pair, t.scoring, t.roll, t.strike, t.landed, t.closed, t.hurt, t.turn);
}

/// Strikes of two, three and four cards, phase by phase, at the usual speed and at the fastest that the settings
/// offer, which shortens every phase alike.
std::string TimeStrikes(Driver& driver) {
  constexpr float kFastest = 2;
  // Each step of a play waits for a frame after its time has come, and a frame is the same length at either speed:
  // some twenty steps lose up to a frame each.
  constexpr double kFrames = 0.05;
  constexpr double kSlack = 3.0 / 60;
  const std::string heading = "cards  boards  pair  scoring  roll  strike  landed  closed  hurt  turn\n";
  std::string usual = heading, fast = heading;
  for (const int cards : {2, 3, 4}) {
    Game().timeSpeed = 1;
    Game().OnTimeChange();
    const StrikeTimes slow = TimeStrike(driver, cards);
    Game().timeSpeed = kFastest;
    Game().OnTimeChange();
    const StrikeTimes quick = TimeStrike(driver, cards);
    usual += Row(slow);
    fast += Row(quick);
    const std::array<std::pair<double, double>, 9> phases = {{{slow.boards, quick.boards},
                                                              {slow.pair, quick.pair},
                                                              {slow.scoring, quick.scoring},
                                                              {slow.roll, quick.roll},
                                                              {slow.strike, quick.strike},
                                                              {slow.landed, quick.landed},
                                                              {slow.closed, quick.closed},
                                                              {slow.hurt, quick.hurt},
                                                              {slow.turn, quick.turn}}};
    for (const auto& [at1, at2] : phases) {
      Expect(at1 > 0 && at2 > 0 && at2 <= at1 * (1 / kFastest + kFrames) + kSlack,
             fmt::format("every moment of a strike of {} cards to come about twice as soon at speed x2:\n{}{}", cards,
                         Row(slow), Row(quick)));
    }
  }
  Game().timeSpeed = 1;
  Game().OnTimeChange();
  return fmt::format("strikes timed at speed x1:\n{}and at speed x2:\n{}", usual, fast);
}

void CheckTalismansClearOfGear(Driver& driver) {
  const Node& canvas = *Game().roots->uiRoot;
  const Rect last = Game().runeBar->root_talisman->Children().Last()->BoundsIn(canvas);
  const Rect gear = Game().roots->btn_config->BoundsIn(canvas);
  const float gap = gear.min.x - last.Max().x;
  driver.Shot("map-bar");
  Expect(gap >= kTalismanGearGap,
         fmt::format("the last talisman slot {:.2f} units clear of the settings button, not {:.2f}", kTalismanGearGap,
                     gap));
}

/// A bat's bite leaves the hero low on HP: the warning comes while the number of the loss still rises over him, and
/// the two stand clear of each other as long as both show.
void FallLow(Driver& driver) {
  RunState& run = *Game().run;
  const int hp = run.charaHp;
  StartAgainst(3, 300, 12, {});
  WaitForTurn(driver);
  run.charaHp = 46;
  run.RefreshPlayerHpTmp();
  TapCards(driver, {run.card_inHand[0]});
  driver.Tap("btn_playCard");
  const Ref<Node> warning = Game().roots->battleCtn->Find("Hint_LowHp");
  driver.WaitUntil("the low-HP warning", [&] { return warning->IsActiveInHierarchy(); });
  bool pictured = false;
  // Nor does it hide the bat or the hero, though the bat steps closer while it shows: a piece's box holds a little
  // empty room around what it shows.
  constexpr float kSlack = 0.25f;
  const auto figureUnder = [&]() -> std::optional<std::string> {
    const Node& ui = *Game().roots->uiRoot;
    const Rect placed = warning->BoundsIn(ui);
    const Vec2 screen = Screen::Get().Size();
    for (const auto& [who, figure] :
         {std::pair("the hero", Game().mapHero->map_player_spine()), std::pair("the bat", Game().enemy->spine_enemy)}) {
      for (const Rect& part : FigurePartsOnScreen(*Game().roots->stageCam, *figure)) {
        const Vec2 low = (part.min / screen - 0.5f) * ui.Size() + kSlack;
        const Vec2 high = (part.Max() / screen - 0.5f) * ui.Size() - kSlack;
        if (low.x < high.x && low.y < high.y && placed.min.x < high.x && low.x < placed.Max().x &&
            placed.min.y < high.y && low.y < placed.Max().y)
          return fmt::format("{}, whose piece stands from {:.2f} to {:.2f} high, the warning from {:.2f} to {:.2f}",
                             who, low.y, high.y, placed.min.y, placed.Max().y);
      }
    }
    return std::nullopt;
  };
  while (warning->IsActiveInHierarchy()) {
    driver.CheckOverlaps();
    if (warning->Get<CanvasGroup>()->alpha >= 0.5f) {
      if (const std::optional<std::string> under = figureUnder())
        Expect(false, "the low-HP warning clear of " + *under);
    }
    if (!pictured && !driver.options.shots.empty() && warning->Get<CanvasGroup>()->alpha >= 0.9f) {
      driver.SavePicture(driver.options.shots / "low-warning.png");
      pictured = true;
    }
    driver.Wait(0.05f);
  }
  driver.Shot("low");
  Expect(FightToTheEnd(driver), "a victory");
  CollectDrops(driver);
  run.charaHp = hp;
  run.RefreshPlayerHpTmp();
}

/// By throwing single stones at a boss.
void Lose(Driver& driver) {
  const RunState& run = *Game().run;
  StartAgainst(102, 5000, 35, {});
  while (WaitForTurn(driver)) {
    TapCards(driver, {run.card_inHand[0]});
    driver.Wait(0.5f);
    driver.Shot("boss");
    driver.Tap("btn_playCard");
  }
  Expect(run.charaHp == 0, "a defeat");
  AcceptDefeat(driver);
  driver.Wait(1.5f);
  driver.Shot("summary");
  LeaveSummary(driver);
  Expect(Game().map->InTown(), "to be back in town");
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  Game().map->TpMap(1);
  driver.Wait(3);
  // Outside a chapter, the hero could not die on this map.
  Game().mapConfig->nowChapter = "1_1";
  Game().run->oriSeed = options.driver.seed * 1000;
  if (options.arguments.Contains("tempo")) return TimeStrikes(driver);
  CheckTalismansClearOfGear(driver);
  Win(driver);
  SwingRecklessly(driver);
  PickNeighbours(driver);
  FallLow(driver);
  Lose(driver);
  return fmt::format("won one fight and lost another with {} taps", driver.taps);
}

const Scenario kFight(
    "fight", "Wins one fight and loses another; with \"tempo\", times strikes phase by phase at speed x1 and x2", Play);

}  // namespace
}  // namespace quennet
