// The hero walks up to every building, caller and sign of the town from every cell beside it, straight on from one to
// the next, and onto every free cell, at every shape of window that the game fills, and leaves each of them in view, as
// the figures in front of him leave him, and the town's round buttons and the sides of the screen leave those beside
// him; his feet stand on his ring.
#include <limits>
#include <sstream>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

struct Shape {
  int width;
  int height;
};

/// The smallest window that the game allows, a square, and the narrowest screen that it draws in one: then tall phones,
/// a desktop window at a phone's shape, common phones, a tablet upright and on its side, and two wide monitors.
constexpr std::array kAllShapes = {Shape{200, 200},  Shape{200, 526},  Shape{380, 990},  Shape{445, 990},
                                   Shape{501, 922},  Shape{540, 1080}, Shape{600, 800},  Shape{720, 1280},
                                   Shape{1024, 768}, Shape{1280, 720}, Shape{1920, 1080}};
/// The short form: the narrowest phone, the desktop window at a phone's shape, a common phone and a wide window.
constexpr std::array kShortShapes = {Shape{380, 990}, Shape{501, 922}, Shape{540, 1080}, Shape{1280, 720}};

/// The town as a player meets it: at the end of the opening, with its callers, and with every building open.
struct Town {
  const char* name;
  List<std::string> keys;
};

List<Town> Towns() {
  const List<std::string> callers = {"Chapter0Over",       "CharaOpen",      "0_8",           "stage_1_1_1_finish",
                                     "stage_1_1_2_finish", "1_1ChapterOver", "RankListUnlock"};
  List<std::string> everything = callers;
  everything.AddRange(PanelTutorialKeys());
  return {{"after-the-opening", {"Chapter0Over"}},
          {"heroes-open", {"Chapter0Over", "CharaOpen"}},
          // As the seed's fall leaves it: the rune tree grown, and nobody calling yet.
          {"rune-tree", {"Chapter0Over", "CharaOpen", "0_8"}},
          {"callers", callers},
          {"every-building", everything}};
}

/// Of the box around his figure, the most that the figures in front of him may hide: he may stand behind a barrel or
/// a bush, and is not lost behind a house.
constexpr float kMostHidden = 0.4f;
/// What he came to, a row nearer, hides no more of that box than this where it leaves the hand and sword that he holds
/// out to it in view: beyond it they read as drawn over it.
constexpr float kMostHiddenByMet = 0.02f;
/// Some cells leave no stand clear of it, but none one where it hides as much as this of him: a caller's mark over his
/// face, a roof over his arm and his sword.
constexpr float kMostHiddenByMetAnywhere = 0.25f;
/// On a window taller than it is wide, the most of the view below the town's bar that water may fill wherever he
/// stops, out on its corners too: the town comes near enough to fill it, and follows him (the whole town showed 70 to
/// 77 %). A wide window shows the town's middle whole.
constexpr float kMostWater = 0.5f;
/// How far from him, in cells, the figures are whose cuts by the sides are counted, beside those next to him.
constexpr int kFigureSight = 3;
/// Seconds that a slow click holds the button down before it counts as held.
constexpr float kSlowClick = 0.1f;
/// Seconds for the camera to come to rest after he stops: some six of its half-lives.
constexpr float kSettle = 1.5f;

bool StopsBeside(MapEventType type) {
  using enum MapEventType;
  return type == 奖励 || type == 战斗 || type == 传送 || type == 商店 || type == 温泉 || type == NPC;
}

/// Where the town is wider than the view, the view keeps to its land: it never shows water past the town's widest
/// reach on one side while the town runs on past the other. Empty where it keeps to it.
std::string ViewOffTheLand() {
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const Vec2 screen = Screen::Get().Size();
  const float groundY = map.hex2TileDic.Values()[0]->WorldPos().y;
  float leftmost = std::numeric_limits<float>::max(), rightmost = std::numeric_limits<float>::lowest();
  for (const auto& [point, tile] : map.hex2TileDic) {
    leftmost = std::min(leftmost, tile->WorldPos().x - HexGrid::gridGap.x / 2);
    rightmost = std::max(rightmost, tile->WorldPos().x + HexGrid::gridGap.x / 2);
  }
  const auto ground = [&](float x) {
    const Ray ray = camera.ScreenPointToRay({x, screen.y / 2});
    return ray.At((groundY - ray.origin.y) / ray.direction.y).x;
  };
  const float left = ground(0), right = ground(screen.x);
  // A cell's width of water is the least that a player sees as the view gone off the land.
  if (left > leftmost && right > rightmost + HexGrid::gridGap.x)
    return fmt::format("the view shows {:.1f} units of water at the right while the town runs {:.1f} on past the left",
                       right - rightmost, left - leftmost);
  if (right < rightmost && left < leftmost - HexGrid::gridGap.x)
    return fmt::format("the view shows {:.1f} units of water at the left while the town runs {:.1f} on past the right",
                       leftmost - left, rightmost - right);
  return {};
}

/// Of the rows between the bars, the most that may show the water past the town's far or near end while the town runs
/// on past the other edge of the view: a row of cells, and some of the trees and roofs that rise behind it. A player
/// sees more than that as the view gone off the town, with the rest of it out of sight. Where the whole town shows from
/// its near end to its far one, the most that the water beyond both may fill: more reads as a town left small in the
/// sea, where it could fill the view.
constexpr float kMostWaterPastAnEnd = 0.27f, kMostWaterBeyondBothEnds = 0.3f;

/// How the rows between the bars show the town's near and far ends.
struct Ends {
  /// The share of the rows that shows the water beyond them.
  float water = 0;
  /// Whether the town runs on past an edge of the view.
  bool runsOn = false;
};

Ends TownEnds() {
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const Vec2 rows = Game().camera->ClearRows();
  float nearZ = std::numeric_limits<float>::max(), farZ = std::numeric_limits<float>::lowest(), groundY = 0;
  for (const auto& [point, tile] : map.hex2TileDic) {
    nearZ = std::min(nearZ, tile->WorldPos().z - HexGrid::gridGap.y / 2);
    farZ = std::max(farZ, tile->WorldPos().z + HexGrid::gridGap.y / 2);
    groundY = tile->WorldPos().y;
  }
  // Seen from a camera that looks straight along the ground's depth, a row of the screen holds one depth.
  const float x = camera.node->Position().x;
  const float nearRow = camera.WorldToScreenPoint({x, groundY, nearZ}).y;
  const float farRow = camera.WorldToScreenPoint({x, groundY, farZ}).y;
  const float height = std::max(rows.y - rows.x, 1.f);
  const float above = std::max(rows.y - farRow, 0.f), below = std::max(nearRow - rows.x, 0.f);
  return {(above + below) / height, !(above > 0 && below > 0)};
}

/// The figures within `reach` cells of him that he stops beside and that a side of the screen cuts, by name.
List<std::string> FiguresCutBySides(int reach) {
  const MapConfig& map = *Game().mapConfig;
  const Camera& camera = *Game().roots->stageCam;
  const float width = Screen::Get().Size().x;
  const HexPoint at = Game().mapHero->path_playerNowPoint;
  List<std::string> cut;
  for (const auto& [tile, record] : map.tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !StopsBeside(record->type) || !icon || !icon->IsActiveAndEnabled() || !icon->sprite ||
        record->hexPoint.Distance(at) > reach)
      continue;
    const Rect bounds = icon->LocalBounds();
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const Vec2& corner : {bounds.min, bounds.Max()}) {
      const float x = camera.WorldToScreenPoint(icon->node->TransformPoint({corner, 0})).x;
      left = std::min(left, x);
      right = std::max(right, x);
    }
    // Wholly beyond a side, it is off the view, not cut.
    if ((left < 0 && right > 0) || (left < width && right > width))
      cut.Add(fmt::format("{} at {}", icon->sprite->name, record->hexPoint.ToString()));
  }
  return cut;
}

/// Where he stands, his feet stand on the white ring under him: no further from its middle than this share of its
/// radius, wherever on his cell he stands aside. The rim is this share of the half-width of its picture.
constexpr float kFeetOnRing = 0.25f, kRingRim = 52.f / 60;

/// Empty where his feet stand on his ring.
std::string FeetOffTheRing() {
  const Camera& camera = *Game().roots->stageCam;
  const Ref<Node> ring = Game().mapHero->map_player_point->Find("ring");
  if (!ring->IsActiveInHierarchy()) return "the ring under him does not show";
  const Rect local = ring->Get<SpriteRenderer>()->LocalBounds();
  const Vec2 low(camera.WorldToScreenPoint(ring->TransformPoint({local.min, 0})));
  const Vec2 high(camera.WorldToScreenPoint(ring->TransformPoint({local.Max(), 0})));
  const Vec2 radius = glm::abs(high - low) / 2.f * kRingRim;
  const Vec2 feet(camera.WorldToScreenPoint(Game().mapHero->Feet()));
  const float off = glm::length((feet - (low + high) / 2.f) / radius);
  if (off <= kFeetOnRing) return {};
  return fmt::format("his feet stand {:.2f} of the ring's radius from its middle", off);
}

/// Sends him by a tap where a finger can reach the tile, as the cut-scenes do where it cannot.
void SendTo(Driver& driver, HexPoint point) {
  WaitForMap(driver);
  if (CanTapTile(point)) {
    TapTile(driver, point);
  } else {
    Game().mapHero->Map_ClickMapGrid_AtHexPoint(point);
  }
  driver.Step(2);
  WaitForMap(driver);
}

/// Every stop in one town at one shape; the faults found, one on each line.
List<std::string> WalkTheTown(const ScenarioOptions& options, Shape shape, const Town& town, int& stops,
                              float& mostWater, float& allWater, float& mostPastAnEnd, float& mostBeyondBoth,
                              int& underButtons, int& hiddenByMet, float& mostHiddenByMet, int& cutBySides,
                              List<std::string>& counted) {
  DriverOptions driverOptions = options.driver;
  driverOptions.width = shape.width;
  driverOptions.height = shape.height;
  const std::string label = fmt::format("{}x{} {}", shape.width, shape.height, town.name);
  if (!options.driver.shots.empty()) {
    driverOptions.shots = options.driver.shots / fmt::format("{}x{}", shape.width, shape.height);
    create_directories(driverOptions.shots);
  }
  Driver driver(driverOptions);
  StoreProfileWithKeys(town.keys);
  PassTitle(driver);
  driver.WaitUntil("the hero", [] { return Game().roots->map_player->IsActiveInHierarchy(); });
  WaitForMap(driver);

  MapConfig& map = *Game().mapConfig;
  List<std::string> faults;
  // Where the view comes to rest as the town opens, no figure stands over the one on the next cell behind it.
  WaitForCamera(driver);
  for (const std::string& fault : FiguresHiddenByFigures()) faults.Add(fmt::format("{} as it opens: {}", label, fault));
  // Nearest first, so that each walk is short.
  List<MapTilePtr> targets = map.tile2MapData.Values().Where([](const MapTilePtr& record) {
    const Ref<SpriteRenderer> icon = record->tile->Icon();
    return record->lighted && StopsBeside(record->type) && icon && icon->IsActiveAndEnabled() && icon->sprite;
  });
  Expect(targets.Count() >= 10, fmt::format("the town's buildings, callers and signs at {}", label));
  // The stop that `check` looks at.
  MapTilePtr current;
  const auto check = [&](const std::string& stop, std::optional<HexPoint> beside) {
    WaitForCamera(driver);
    ++stops;
    const HexPoint at = Game().mapHero->path_playerNowPoint;
    if (beside && at != *beside) faults.Add(fmt::format("{}: he stopped on {}", stop, at.ToString()));
    if (current && at.Distance(current->hexPoint) != 1) faults.Add(fmt::format("{}: he stopped away from it", stop));
    // He may stand aside on his cell, not on the next one: his feet are nearer its middle than any other's.
    const Vec3 feet = Game().roots->map_player->Position();
    const auto fromFeet = [&](HexPoint point) {
      const Vec3 middle = map.GetPointPos(point);
      return glm::distance(Vec2(middle.x, middle.z), Vec2(feet.x, feet.z));
    };
    const HexPoint under = std::ranges::min(map.hex2TileDic.Keys(), {}, fromFeet);
    if (under != at) faults.Add(fmt::format("{}: he stands on {}, not on his own cell", stop, under.ToString()));
    if (const std::string off = ViewOffTheLand(); !off.empty()) faults.Add(fmt::format("{}: {}", stop, off));
    if (const Ends ends = TownEnds(); ends.runsOn) {
      mostPastAnEnd = std::max(mostPastAnEnd, ends.water);
      if (ends.water > kMostWaterPastAnEnd)
        faults.Add(
            fmt::format("{}: the water past an end of the town fills {:.0f} % of the view while the town runs "
                        "on past the other",
                        stop, ends.water * 100));
    } else if (mostBeyondBoth = std::max(mostBeyondBoth, ends.water); ends.water > kMostWaterBeyondBothEnds) {
      faults.Add(
          fmt::format("{}: the whole town shows from end to end with water beyond both over {:.0f} % of the "
                      "view",
                      stop, ends.water * 100));
    }
    const float water = WaterShare();
    mostWater = std::max(mostWater, water);
    allWater += water;
    if (shape.width < shape.height && water > kMostWater)
      faults.Add(fmt::format("{}: water fills {:.0f} % of the view", stop, water * 100));
    for (const std::string& fault : FiguresUnderHero()) faults.Add(fmt::format("{}, {}", stop, fault));
    for (const std::string& fault : FiguresOutOfDepthOrder(driver)) faults.Add(fmt::format("{}, {}", stop, fault));
    for (const std::string& fault : OutlinesOverLittle()) faults.Add(fmt::format("{}: {}", stop, fault));
    for (const std::string& fault : HiddenWithoutOutline()) faults.Add(fmt::format("{}: {}", stop, fault));
    // Those beside him he may walk up to next: a round button over one reads as a figure covered by mistake. One
    // further off may pass under the bar and the buttons as the view follows him, and is only counted.
    for (const std::string& fault : FiguresUnderTownButtons(true)) faults.Add(fmt::format("{}: {}", stop, fault));
    underButtons += FiguresUnderTownButtons(false).Empty() ? 0 : 1;
    // Those beside him he walks up to next, and they show whole. One further off may stand where the town's land
    // ends at a side, or along a street that runs on past it, and is only counted.
    if (const List<std::string> cut = FiguresCutBySides(1); !cut.Empty())
      faults.Add(fmt::format("{}: a side of the screen cuts {} beside him", stop, Join(cut, ", ")));
    if (const List<std::string> cut = FiguresCutBySides(kFigureSight); !cut.Empty()) {
      ++cutBySides;
      counted.Add(fmt::format("{}: cut by a side: {}", stop, Join(cut, ", ")));
    }
    if (const std::string off = FeetOffTheRing(); !off.empty()) faults.Add(fmt::format("{}: {}", stop, off));
    if (const float hidden = HeroHiddenShare(); hidden > kMostHidden)
      faults.Add(fmt::format("{}: what stands in front of him hides {:.0f} % of him", stop, hidden * 100));
    // Counted, and a fault only beyond a quarter of him: between a figure a row nearer and a building behind him, some
    // cells of the town have no stand that leaves both whole.
    if (const float hidden = current ? HeroHiddenShare(current->tile.get()) : 0.f; hidden > kMostHiddenByMet) {
      ++hiddenByMet;
      mostHiddenByMet = std::max(mostHiddenByMet, hidden);
      counted.Add(fmt::format("{}: what he came to hides {:.1f} % of him", stop, hidden * 100));
      if (hidden > kMostHiddenByMetAnywhere)
        faults.Add(fmt::format("{}: what he came to hides {:.0f} % of him", stop, hidden * 100));
    }
    if (!driverOptions.shots.empty() && current)
      driver.SavePicture(driverOptions.shots / fmt::format("{}-{}_{}-{}-from-{}_{}.png", town.name, current->hexPoint.x,
                                                           current->hexPoint.y, current->tile->Icon()->sprite->name,
                                                           at.x, at.y));
    else if (!driverOptions.shots.empty())
      driver.SavePicture(driverOptions.shots / fmt::format("{}-on-{}_{}.png", town.name, at.x, at.y));
  };
  for (const MapTilePtr& target : targets) {
    current = target;
    const std::string figure = target->tile->Icon()->sprite->name;
    // What each of them opens is the town's own play; here an errand that the town does not know only shakes it, so
    // that he can go on to the next.
    const std::optional<std::string> errand = target->spInfo;
    target->spInfo = "";
    // From each cell beside it, the camera at rest.
    for (const HexPoint beside : map.GetOutLineNeighbor(target->hexPoint, 1)) {
      if (map.IsBlocked(beside) || map.FindPath(Game().mapHero->path_playerNowPoint, beside).Empty()) continue;
      if (Game().mapHero->path_playerNowPoint != beside) SendTo(driver, beside);
      WaitForCamera(driver);
      SendTo(driver, target->hexPoint);
      check(fmt::format("{}: at the {} from {}", label, figure, beside.ToString()), beside);
    }
    // And from the far side of the town by taps alone, as a player reaches what lies off the view, the camera still
    // gliding after him as he stops.
    const List<HexPoint> free = map.hex2TileDic.Keys().Where([&](HexPoint point) {
      return !map.IsBlocked(point) && !map.FindPath(Game().mapHero->path_playerNowPoint, point).Empty();
    });
    const HexPoint far = std::ranges::max(free, {}, [&](HexPoint point) { return point.Distance(target->hexPoint); });
    SendTo(driver, far);
    if (const std::string unreached = WalkIntoReach(driver, target->hexPoint); !unreached.empty()) {
      faults.Add(fmt::format("{}: the {} from afar ({}) by taps alone: {}", label, figure, far.ToString(), unreached));
      SendTo(driver, target->hexPoint);
    } else {
      TapTile(driver, target->hexPoint);
      driver.Step(2);
      WaitForMap(driver);
    }
    check(fmt::format("{}: at the {} from afar ({})", label, figure, far.ToString()), std::nullopt);
    // A press held a moment, as a slow click is, walks him up to it without opening it: the tap, and then the press
    // that it turns into, on the same tile however the view moves beneath the pointer.
    SendTo(driver, far);
    WaitForCamera(driver);
    Game().mapHero->Map_ClickMapGrid_AtTile(*target->tile, false);
    driver.Step(TruncateToInt(kSlowClick * 60));
    Game().mapHero->Map_ClickMapGrid_AtTile(*target->tile, true);
    driver.Step(2);
    WaitForMap(driver);
    check(fmt::format("{}: up to the {} by a slow click from afar ({})", label, figure, far.ToString()), std::nullopt);
    target->spInfo = errand;
  }
  // On every free cell, as a tap on the ground or a cut-scene's walk leaves him there, from the stop beside a building
  // that he last made.
  current = nullptr;
  const List<HexPoint> cells = map.hex2TileDic.Keys().Where([&](HexPoint point) {
    return !map.IsBlocked(point) && !map.FindPath(Game().mapHero->path_playerNowPoint, point).Empty();
  });
  for (const HexPoint cell : cells) {
    if (Game().mapHero->path_playerNowPoint == cell) continue;
    SendTo(driver, cell);
    check(fmt::format("{}: on {}", label, cell.ToString()), cell);
  }
  // Straight on from one stop to the next, where both stand beside one cell: he sets off from where he stood aside for
  // the first.
  for (const MapTilePtr& first : targets) {
    for (const MapTilePtr& next : targets) {
      const List<HexPoint> shared = map.GetOutLineNeighbor(first->hexPoint, 1).Where([&](HexPoint point) {
        return point.Distance(next->hexPoint) == 1 && !map.IsBlocked(point) &&
               !map.FindPath(Game().mapHero->path_playerNowPoint, point).Empty();
      });
      if (first == next || shared.Empty()) continue;
      const std::string from = first->tile->Icon()->sprite->name, to = next->tile->Icon()->sprite->name;
      const std::optional<std::string> errands[] = {first->spInfo, next->spInfo};
      first->spInfo = next->spInfo = "";
      if (Game().mapHero->path_playerNowPoint != shared[0]) SendTo(driver, shared[0]);
      SendTo(driver, first->hexPoint);
      SendTo(driver, next->hexPoint);
      current = next;
      check(fmt::format("{}: at the {} straight on from the {} ({})", label, to, from, shared[0].ToString()),
            shared[0]);
      first->spInfo = errands[0];
      next->spInfo = errands[1];
    }
  }
  return faults;
}

std::string Play(const ScenarioOptions& options) {
  std::vector<Shape> shapes;
  const List<Town> towns = Towns();
  List<Town> chosenTowns;
  bool listed = false;
  for (const std::string& word : options.arguments) {
    if (word == "list") {
      listed = true;
      continue;
    }
    if (word == "all") {
      shapes.insert(shapes.end(), kAllShapes.begin(), kAllShapes.end());
      continue;
    }
    if (const List<Town> named = towns.Where([&](const Town& town) { return town.name == word; }); !named.Empty()) {
      chosenTowns.Add(named[0]);
      continue;
    }
    Shape shape{};
    char by = 0;
    std::istringstream in(word);
    if (!(in >> shape.width >> by >> shape.height) || by != 'x' || !in.eof() || shape.width <= 0 || shape.height <= 0)
      Fail("'{}' is neither a window shape such as 501x922, a town such as callers, nor \"all\"", word);
    shapes.push_back(shape);
  }
  if (shapes.empty()) shapes.assign(kShortShapes.begin(), kShortShapes.end());
  if (chosenTowns.Empty()) chosenTowns = towns;
  List<std::string> faults, counted;
  int stops = 0;
  std::string told;
  for (const Shape shape : shapes) {
    const int stopsBefore = stops;
    float mostWater = 0, allWater = 0, mostPastAnEnd = 0, mostBeyondBoth = 0, mostHiddenByMet = 0;
    int underButtons = 0, hiddenByMet = 0, cutBySides = 0;
    for (const Town& town : chosenTowns)
      faults.AddRange(WalkTheTown(options, shape, town, stops, mostWater, allWater, mostPastAnEnd, mostBeyondBoth,
                                  underButtons, hiddenByMet, mostHiddenByMet, cutBySides, counted));
    told += fmt::format(", at {}x{}: ", shape.width, shape.height);
    told += fmt::format("{:.0f} % water on average and at most {:.0f} %, ",
                        allWater / std::max(stops - stopsBefore, 1) * 100, mostWater * 100);
    told += fmt::format("at most {:.0f} % past an end of the town and {:.0f} % beyond both, ", mostPastAnEnd * 100,
                        mostBeyondBoth * 100);
    told += fmt::format(
        "{} stops with a figure further off under a round button, {} with one within {} cells cut by a side, and {} "
        "where what he came to hides more than {:.0f} % of him (at most {:.0f} %)",
        underButtons, cutBySides, kFigureSight, hiddenByMet, kMostHiddenByMet * 100, mostHiddenByMet * 100);
  }
  if (listed)
    for (const std::string& each : counted) fmt::print("{}\n", each);
  Expect(faults.Empty(),
         fmt::format("every figure in view wherever he stops; of {} stops{}:\n{}", stops, told, Join(faults, "\n")));
  return fmt::format("{} stops in {} towns at {} window shapes, every building, caller and sign in view{}", stops,
                     chosenTowns.Count(), shapes.size(), told);
}

const Scenario kTownStops("town-stops",
                          "Walks the hero up to every building, caller and sign of the town from each cell beside it "
                          "and from afar, straight on from one to the next beside a shared cell, and onto every free "
                          "cell, in each of its five towns (after-the-opening, heroes-open, rune-tree, callers and "
                          "every-building) or in those named, at 380x990, 501x922, 540x1080 and 1280x720, at every "
                          "window shape from the smallest with \"all\", or at those given, such as 600x800, and checks "
                          "that he hides none, none hides him, the round buttons and the sides cover none beside him "
                          "and his feet stand on his ring; \"list\" names the stops that it counts",
                          &Play, Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
