#include "playtest/bot.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "engine/ui/controls.h"
#include "game/battle/locks.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/runes/rune.h"
#include "game/runes/rune_detail.h"
#include "game/shell/tutorial.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/tactics.h"
#include "playtest/town.h"

namespace quennet {
namespace {

using enum MapEventType;

constexpr float kGlance = 0.25f;
/// The map counts as free when nothing has happened for this long.
constexpr float kQuietSeconds = 1.25f;
constexpr int kMostWalks = 1000;
/// A rune shop is worth a second visit with this much more money.
constexpr int kWorthShopping = 4;
/// A player who keeps onward may take a fight that is up to this many more steps away first.
constexpr int kMostDetour = 6;
/// What ends or advances each screen that asks for no decision.
constexpr std::array kWaysOn = {"AbyssBossHint/btn", "BlackImg",       "purple/btn",     "btn_take",
                                "SelectBtn/Btn_0",   "CloseInterface", "Event/btn_click"};

bool IsRunOver() { return static_cast<bool>(Game().summary->root_summary); }

/// The camera leaves the hero to show what a key has revealed.
/// The camera looks at something else than the hero, or is still on its way back to him.
bool IsCameraAway() {
  const StageCamera& camera = *Game().camera;
  const Vec3 goal = camera.FramedCamPos(Game().roots->map_player->Position());
  return glm::distance(camera.StageCamPos(), goal) > 0.5f;
}

bool IsMapBusy() {
  const GameMain& game = Game();
  return game.map->clickBlock || game.mapHero->IsWalking() || game.events->IsOpen() || game.roots->stage_fight ||
         game.abyssHint->root_abyssBossHint || IsCameraAway();
}

std::string MapName() {
  const GameMain& game = Game();
  return fmt::format("{}/{}/{}", game.mapConfig->nowChapter, game.mapConfig->nowMapId, game.abyss->nowPlatform);
}

List<HexPoint> WayTo(HexPoint point) { return Game().mapConfig->FindPath(Game().mapHero->path_playerNowPoint, point); }

/// Null when none of the matching tiles can be reached. `detour` adds steps to a tile's way.
MapTilePtr Nearest(const std::function<bool(const MapTilePtr&)>& matches,
                   const std::function<int(const MapTilePtr&)>& detour = nullptr) {
  MapTilePtr nearest;
  int shortest = 0;
  for (const MapTilePtr& tile : Game().mapConfig->tile2MapData.Values()) {
    int steps = tile->lighted && matches(tile) ? WayTo(tile->hexPoint).Count() : 0;
    if (steps <= 1) continue;
    if (detour) steps += detour(tile);
    if (!nearest || steps < shortest) nearest = tile, shortest = steps;
  }
  return nearest;
}

bool IsBesideFog(const MapTilePtr& tile) {
  const MapConfig& map = *Game().mapConfig;
  const auto isDark = [&](HexPoint point) { return !map.GetMapData(point)->lighted; };
  return !map.IsBlocked(tile->hexPoint) && map.GetAllNeighbor(tile->hexPoint, 2).Any(isDark);
}

bool IsFight(const MapTilePtr& tile) { return tile->type == 战斗; }

bool IsBoss(const MapTilePtr& tile) {
  const auto stage = IsFight(tile) ? Game().data->id2FightStageDataDic.GetOr(tile->Info()) : nullptr;
  return stage && stage->isBoss;
}

/// What kind of fight the one beginning is, as a player sees it on the map.
std::string FightKind() {
  const GameMain& game = Game();
  if (game.run->NowStageData()->isBoss) return "boss";
  const MapTilePtr& tile = game.map->nowNpcGridData;
  if (!tile || tile->type != 战斗) return "event";
  const Sprite* figure = game.mapConfig->Id2IconSpr().GetOr(tile->iconId);
  return figure && std::string_view(figure->name).ends_with("_elite") ? "elite" : "fight";
}

/// The left choice costs money when any does, so it is the right one once that has been refused.
void ChooseInEvent(Driver& driver) {
  driver.Wait(0.5f);
  for (const Ref<Button>& button : OfferedButtons()) {
    driver.Tap(button->node);
    driver.Wait(0.5f);
    if (OfferedButtons().Count() < 2) return;
  }
}

void SetOff(Driver& driver) {
  driver.WaitFor("activateBtn");
  driver.Wait(1.5f);
  PassTutorial(driver);
  driver.Tap("activateBtn");
  driver.WaitUntil("the run's first map", [] { return !Game().map->InTown(); });
}

}  // namespace

bool Bot::PlayStage(const std::string& stage) {
  const int chapter = ParseInt(Split(stage, '_')[0]);
  const auto& chapters = Game().mapConfig->library.Chapter2WholeMapList();
  Visit(driver, Building::Stages, "StageSelect");
  driver.Tap(driver.WaitFor("StageSelect/ctn/chapter")->Child(chapters.Keys().IndexOf(chapter)));
  driver.Wait(0.5f);
  driver.Tap(driver.WaitFor("mapItems/group")->Child(chapters[chapter].IndexOf(stage)));
  SetOff(driver);
  return PlayRun();
}

bool Bot::PlayAbyss() {
  Visit(driver, Building::Abyss, "AbyssPrepare");
  driver.Tap("btn_go");
  SetOff(driver);
  return PlayRun();
}

bool Bot::PlayRun(bool resumed) {
  defeated = false;
  std::string map;
  Settle();
  for (int walks = 0; !IsRunOver(); ++walks) {
    if (std::exchange(map, MapName()) != MapName()) {
      visited.clear();
      start = Game().mapHero->path_playerNowPoint;
      farthestFight = -1;
      road = dice.Range(0, 1 << 30);
      // The game seeds each map with the time, and the test's clock moves with the frames: every run would take the
      // seed of how long the screens took to come here, the same for every seed of the bot, and another whenever a
      // screen changed. The bot's own seed gives each map one of its own.
      if (!std::exchange(resumed, false)) Game().run->oriSeed = road;
      Meet(fmt::format("map-{}-{}", Game().mapConfig->nowChapter, Game().mapConfig->nowMapId));
      for (const MapTilePtr& tile : Game().mapConfig->tile2MapData.Values()) {
        if (tile->lighted && tile->type <= 起点) tilesMet.insert(tile->type);
      }
      if (!Game().mapConfig->islandList.Empty()) tilesMet.insert(地块);
    }
    const MapTilePtr goal = NextGoal();
    Expect(goal && walks < kMostWalks, "a way onwards on map " + map);
    tilesMet.insert(goal->type);
    WalkTowards(goal->hexPoint);
    Settle();
    if (lastGoal) visited[*lastGoal] = Game().run->dungeonMoney;
  }
  coinsGained = Game().run->totalValDic[TotalVal::当前章节总获得金币];
  coinsLeft = Game().run->dungeonMoney;
  LeaveSummary(driver);
  driver.WaitUntil("the town", [] { return Game().map->InTown(); });
  return !defeated;
}

void Bot::ForgetLastVisit() { lastGoal.reset(); }

bool Bot::IsWorthAVisit(const MapTilePtr& tile) const {
  const RunState& run = *Game().run;
  const auto visit = visited.find(tile->hexPoint);
  const bool isNew = visit == visited.end();
  switch (tile->type) {
    case 温泉: return run.CharaHpMax() - run.charaHp >= worthHealing;
    case 商店: return isNew || run.dungeonMoney >= visit->second + kWorthShopping;
    case 奖励:
    case 灯塔:
    case NPC: return isNew;
    default: return false;
  }
}

bool Bot::IsOnward(const MapTilePtr& tile) const {
  return !keepsOnward || tile->hexPoint.Distance(start) > farthestFight;
}

int Bot::Detour(const MapTilePtr& tile) const {
  if (!keepsOnward) return 0;
  // The same for a tile all through the run, and another for each run.
  RandomGenerator draw(road + tile->hexPoint.GetHashCode());
  return draw.Range(0, kMostDetour + 1);
}

/// Whatever is peaceful comes first, and no fight is picked once the boss or the way out is in reach, unless the bot
/// seeks every fight.
MapTilePtr Bot::NextGoal() const {
  using Wish = std::function<bool(const MapTilePtr&)>;
  const List<Wish> wishes = {
      [this](const MapTilePtr& tile) { return IsWorthAVisit(tile); },
      [this](const MapTilePtr& tile) { return IsBesideFog(tile) && !visited.contains(tile->hexPoint); },
      [this](const MapTilePtr& tile) { return seeksEveryFight && IsFight(tile) && !IsBoss(tile) && IsOnward(tile); },
      [this](const MapTilePtr& tile) { return tile->type == 传送 && tile->Info() == onwardPortal; },
      [](const MapTilePtr& tile) { return tile->type == 传送 && (tile->Info() == "0" || tile->Info().empty()); },
      IsBoss,
      IsFight};
  const auto detour = [this](const MapTilePtr& tile) { return Detour(tile); };
  for (const Wish& wish : wishes) {
    if (const MapTilePtr tile = Nearest(wish, detour)) return tile;
  }
  return nullptr;
}

void Bot::WalkTowards(HexPoint goal) {
  const List<HexPoint> way = WayTo(goal);
  driver.WaitUntil("a view of the way to " + goal.ToString(), [&] { return way.Any(CanTapTile); });
  const HexPoint stop = way.Where(CanTapTile).Last();
  lastGoal = stop == goal ? std::optional(goal) : std::nullopt;
  TapTile(driver, stop);
}

void Bot::Settle() {
  double lastAnswer = driver.secondsPlayed;
  for (float quiet = 0; quiet < kQuietSeconds && !IsRunOver();) {
    driver.Wait(kGlance);
    Invoke(betweenSteps);
    const bool answered = AnswerScreen();
    if (answered) lastAnswer = driver.secondsPlayed;
    quiet = answered || IsMapBusy() ? 0 : quiet + kGlance;
    if (driver.secondsPlayed > lastAnswer + 2 * Driver::kPatience) Fail("the run is stuck on:\n{}", driver.Tree());
  }
  // The description of a new rune stays until the next tap.
  const HexPoint hero = Game().mapHero->path_playerNowPoint;
  if (IsRunOver() || IsTileInView(hero)) return;
  driver.TapAt(SpotBesideDescription(hero));
  driver.Wait(0.5f);
}

// A tap on the box itself, or on the notes that hang from it, leaves it open: where it covers the hero, a player taps
// beside it, and where no cell lies, so that the hero stays where he is.
Vec2 Bot::SpotBesideDescription(HexPoint hero) const {
  const Camera& camera = *Game().roots->stageCam;
  const Vec2 onHero = camera.WorldToScreenPoint(Game().mapConfig->GetPointPos(hero));
  const Ref<Node> veil = Game().runeDetail->btn_runeDescMask->node;
  const PointerRouter& router = PointerRouter::Get();
  const auto closes = [&](Vec2 at) {
    const Ref<Graphic> top = router.GraphicAt(at);
    return top && top->node == veil && !router.GraphicAt(at, veil.Get());
  };
  if (!veil->IsActiveInHierarchy() || closes(onHero)) return onHero;
  constexpr int kAcross = 24, kUp = 40;
  const Rect safe = Screen::Get().SafeArea();
  std::optional<Vec2> nearest;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) {
      const Vec2 at = safe.min + safe.size * Vec2((i + 0.5f) / kAcross, (j + 0.5f) / kUp);
      const std::optional<HexPoint> cell = TileTappedAt(at);
      if (!closes(at) || (cell && *cell != hero)) continue;
      if (!nearest || glm::distance(at, onHero) < glm::distance(*nearest, onHero)) nearest = at;
    }
  }
  return nearest.value_or(onHero);
}

bool Bot::AnswerScreen() {
  if (Shop()) return true;
  if (Game().tutorial->IsTutorialOpen()) {
    PassTutorial(driver);
  } else if (Game().roots->battleCtn->IsActiveInHierarchy()) {
    Fight();
  } else if (!OfferedButtons().Empty()) {
    Meet("event-choice");
    ChooseInEvent(driver);
  } else {
    const auto wayOn = std::ranges::find_if(kWaysOn, [&](const char* path) { return driver.CanTap(path); });
    if (wayOn == kWaysOn.end()) return false;
    if (driver.CanTap("btn_take")) Meet("treasure");
    driver.Tap(*wayOn);
  }
  return true;
}

void Bot::Meet(const std::string& screen) {
  if (screensMet.insert(screen).second) driver.Shot(screen);
}

void Bot::Fight() {
  const GameMain& game = Game();
  const bool inAbyss = game.mapConfig->IsAbyssMap();
  FightRecord fight{inAbyss ? fmt::format("{:02}", game.abyss->enemyKilled + 1) : game.run->NowStageId(),
                    game.run->NowStageData()->isBoss, FightKind()};
  const MapTilePtr tile = game.map->nowNpcGridData;
  const auto sealed = [&] {
    return std::ranges::any_of(game.run->nowRuneList.Items(), [](const RunePtr& rune) { return rune->Locked(); });
  };
  // The eye of some enemies seals a rune while a strike is scored, until the turn is over.
  bool sealedThisTurn = false;
  const auto watch = [&] { sealedThisTurn = sealedThisTurn || sealed(); };
  bool begun = false;
  bool played = false;
  while (WaitForTurn(driver, watch)) {
    if (std::exchange(played, false) && sealedThisTurn) ++fight.sealedPlays;
    Meet(fight.isBoss ? "boss" : "fight");
    if (!std::exchange(begun, true)) fight.runes = game.run->nowRuneList.Count(), fight.heroHp = game.run->charaHp;
    const Move move = [&] {
      switch (style) {
        case Style::Careful: return BestMove();
        case Style::Plain: return PlainMove();
        case Style::Novice: return NoviceMove();
        case Style::Random: break;
      }
      return RandomMove(dice);
    }();
    sealedThisTurn = false;
    played = !move.change;
    move.change ? ChangeCards(driver, move.cards) : PlayCards(driver, move.cards);
    move.change ? ++fight.changes : ++fight.plays;
  }
  if (played && sealedThisTurn) ++fight.sealedPlays;
  fight.won = game.run->enemyHp <= 0;
  fight.damage = game.run->enemyHpMax - std::max(game.run->enemyHp, 0.0);
  if (fight.won && tile && fight.kind != "event") {
    farthestFight = std::max(farthestFight, tile->hexPoint.Distance(start));
  }
  fights.Add(fight);
  defeated = !fight.won;
  fight.won ? CollectDrops(driver) : AcceptDefeat(driver);
}

}  // namespace quennet
