#include "game/core/stage_camera.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "framework/acting/npc_act_player.h"
#include "framework/math/umath.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/town_bars.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/runes/rune_bar.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

constexpr float kShakeHalflife = 0.15f;
constexpr float kShakeFrequency = 7.4f;
constexpr float kWeakestShake = 0.00005f;
/// The shake's clock wraps around here, before a float would lose its precision.
constexpr double kShakeClockPeriod = 4096;
/// Where the noise is read for each axis, far enough apart to be unrelated.
constexpr float kSidewaysNoise = 95.27f, kUpwardNoise = 54.67f;
/// Beyond the middles of the outer cells, the land reaches about this far.
constexpr float kHalfCellWide = 0.37f, kHalfCellDeep = 0.3f;
/// How far from the middle of the screen the hero may stand, as a share of the way to its edge: less towards the top,
/// where its figure rises to the bars.
constexpr float kHeroReachSideways = 0.6f, kHeroReachNear = 0.7f, kHeroReachFar = 0.4f;
/// The rows far up the view are seen at a flatter angle than those in its middle, and a figure standing there reaches
/// further over the row behind it. In town the view keeps to the land at its far end, before the gate or the map board,
/// rather than show the water beyond it over a third of the view with the rest of the town out of sight below: on a
/// tall window the hero there may stand this far up, where the buttons that hang from the bar keep what he came to
/// clear below them, and on a wide one, where the whole town shows, anywhere in it.
constexpr float kHeroReachFarInTown = 0.35f, kHeroReachFarInTownOnWide = 0.9f;
/// A cell followed in place of the hero, further than he stands, goes no higher than this: what stands on it rises
/// above it.
constexpr float kFollowedReachFar = 0.65f;
/// Sideways, where the whole width of the land shows: the hero on its outer cells is then in view as well.
constexpr float kHeroReachSidewaysOnWholeLand = 0.9f;
constexpr int kSearchSteps = 24;
/// The land may be this much wider than the view for the camera to stand back until all of it shows; a wider land is
/// followed across, as it would shrink too far. The first maps, which are taller than they are wide and seen in
/// perspective, reach nearly as far as this on the narrowest phones while the camera moves over them.
constexpr float kMostStandBack = 2.f;
/// Nor does it stand back so far that a cell becomes narrower than this, in units of the interface.
constexpr float kLeastCellUnits = 1.f;
/// Once standing back, the camera keeps to it until the land is this much wider still, so that the small change of the
/// land's width on the screen as the view moves over it does not bring the camera in and out.
constexpr float kStandBackHold = 1.06f;
/// What the camera leaves beside the land when it stands back for it, as a share of the land's width.
constexpr float kStandBackMargin = 0.04f;
/// A map narrower than the view is seen from nearer, until it fills the width with this margin or, where it shows
/// whole, this share of the height, where the bars leave the rest; but never nearer than this share of the usual
/// distance.
constexpr float kComeCloserMargin = 0.1f;
constexpr float kMostOfHeight = 0.62f;
constexpr float kNearest = 0.7f;
/// A land that the camera came nearer to for its width is seen whole again only once it is this much shorter.
constexpr float kShortLand = 0.8f;
/// Within this share of the distance that shows a land whole, the camera stands where it shows it whole.
constexpr float kShownWhole = 0.95f;
/// On a window wider than it is tall, where the land is a column down the middle.
constexpr float kNearestOnWide = 0.55f;
/// There the town's ground, from its near end to its far one, fills this share of the rows below its bar: the trees
/// and roofs of its far row rise into the rest.
constexpr float kTownOfRows = 0.82f;
/// How far from the hero, in cells, the figures that he stops beside are kept in view sideways, and what they keep
/// clear of the sides, in units of the interface.
constexpr int kFigureSight = 3;
/// Nearer than the figures keep whole for the fog, the camera comes for the water as long as those this near him show
/// whole or lie wholly beyond a side.
constexpr int kFigureNextSight = 2;
constexpr float kFigureSideRoom = 0.2f;
/// The most of a figure's height that may lie under a bar, less a little for the view's glide to its rest.
constexpr float kMostUnderBar = 0.15f;
/// How far from the hero, in cells, the figures are that he may walk up to next and the bars keep clear of.
constexpr int kFigureInSight = 6;
/// The moves for the bars and the sides are chosen again whenever the camera's distance changes by more than this
/// share.
constexpr float kBarsMoveHeld = 1e-4f;
/// Where no view inside the hero's reach keeps the figures clear of the bars, the view may go this share of his reach
/// beyond it at either end; the cells beside him keep between the bars in any case.
constexpr float kBarsReachSlack = 1.f;
/// In pixels: how far past a bar's edge, or beyond a side, a figure is taken to be clear of it.
constexpr float kBarRoom = 2;
/// In pixels: how far a figure keeps from the row of round buttons that hangs from the town's bar, below it and at its
/// sides.
constexpr float kButtonRoom = 2, kButtonSideRoom = 4;
/// The most of the view between the bars that water may fill around the hero before the camera comes nearer, and how
/// much more it lets pass where it already stands; the steps it comes nearer by, and the nearest it comes, as shares of
/// the usual distance. Where the land fills it nowhere, the camera comes nearer only for clearly less water, and takes
/// stands with little more than the least as alike.
constexpr float kMostWater = 0.33f, kWaterHold = 0.03f, kClearlyLessWater = 0.08f, kWaterTie = 0.02f;
constexpr float kLandStep = 0.05f;
/// The town's one stand lets less pass around where the hero first stands, as it holds for all of it; only where it
/// would show more than the second, on a corner of the town, does the camera come nearer.
constexpr float kMostWaterInTown = 0.28f, kMostWaterAtTownCorner = 0.42f;
constexpr float kNearestForLand = 0.65f, kNearestForLandOnWide = 0.55f;
/// In town on a tall window: its cells are then about as wide as on the map.
constexpr float kNearestInTown = 0.6f;
/// Seconds for the camera to go half the way to a new stand.
constexpr float kStandBackHalflife = 0.4f;
/// Less of a change than this, in shares of the usual distance, comes at once.
constexpr float kStandBackStepped = 0.01f;
/// A map's first stand is measured again from the stand it asks for at most this many times.
constexpr int kFirstStandMeasures = 6;
/// Where the view is sampled for water.
constexpr int kWaterColumns = 24, kWaterRows = 36;
/// Beside a lesson box, the view leans across towards the land while the followed cell and the hero's figure keep
/// this many cells' width on either side of their middles inside the screen; it measures the lean again once either,
/// or its height, has moved by this share of its height.
constexpr float kLeanFigureReach = 0.6f;
constexpr float kLeanHeld = 1e-3f;
/// A lesson box that leaves less than this share of the rows between the bars is not framed around.
constexpr float kLeastRoomBesideBox = 0.3f;

/// Where the camera as it stands now shows points, in pixels upwards, as it would show them itself: its place and its
/// lens taken once for the many points that a search looks at.
class Projection {
 public:
  explicit Projection(const Camera& camera)
      : toWorld(camera.node->Rotation()),
        toView(glm::conjugate(toWorld)),
        eye(camera.node->Position()),
        screen(Screen::Get().Size()),
        halfView(camera.HalfViewAt(1)),
        orthographic(camera.orthographic) {}

  Vec2 operator()(Vec3 world) const {
    const Vec3 seen = toView * (world - eye);
    const Vec2 half = HalfAt(seen.z);
    return (half.y == 0 ? Vec2(0.5f) : 0.5f + Vec2(seen) / half / 2.f) * screen;
  }
  /// The ray from the camera through a point of the screen.
  Ray Through(Vec2 point) const {
    const auto at = [&](float distance) {
      return eye + toWorld * Vec3((point / screen * 2.f - 1.f) * HalfAt(distance), distance);
    };
    const Vec3 origin = at(0);
    return {origin, Normalized(at(1) - origin)};
  }

 private:
  Vec2 HalfAt(float distance) const { return orthographic ? halfView : halfView * distance; }

  Quat toWorld;
  Quat toView;
  Vec3 eye;
  Vec2 screen;
  Vec2 halfView;
  bool orthographic;
};

float Damping(float halflife) {
  constexpr float kLn16 = 2.7725887f;
  return kLn16 / std::max(halflife, 0.00001f);
}

// A floating figure's node moves with its float: from where it is now back to where it rests, and up from there as far
// as it floats.
bool FloatingRange(const Ref<Node>& figure, Vec3& foot, Vec3& top) {
  const Ref<NpcActPlayer> acting = figure->TryGet<NpcActPlayer>();
  if (!acting || acting->npcT != figure || !figure->Parent()) return false;
  const Node& parent = *figure->Parent();
  const Vec3 rest = acting->RestingLocalPos();
  const Vec3 back = parent.TransformPoint(rest) - parent.TransformPoint(figure->LocalPosition());
  foot += back;
  top += back + parent.TransformPoint(rest + Vec3(0, acting->FloatsUp(), 0)) - parent.TransformPoint(rest);
  return true;
}

/// While it lives, each figure of the map that is popping in, as the cells around the hero light up, stands at the size
/// it grows to: what the camera measures with it, and keeps while he stands, is then what it will show.
class GrownFigures {
 public:
  explicit GrownFigures(const MapConfig* map) {
    if (!map) return;
    for (const auto& [tile, record] : map->tile2MapData) {
      const Ref<SpriteRenderer> icon = tile->Icon();
      if (!icon || !icon->IsActiveAndEnabled() || icon->node->localScale.x >= 1 || icon->node->TryGet<NpcActPlayer>())
        continue;
      scales.Add({icon->node, icon->node->localScale});
      icon->node->localScale = Vec3(1);
    }
  }
  ~GrownFigures() {
    for (const auto& [node, scale] : scales)
      if (node) node->localScale = scale;
  }
  GrownFigures(const GrownFigures&) = delete;
  GrownFigures& operator=(const GrownFigures&) = delete;

 private:
  List<std::pair<Ref<Node>, Vec3>> scales;
};

}  // namespace

StageCamera::StageCamera(GameMain& game) : Topic(game) {
  Ref<Node> camera;
  Bind(camera, "stageCam");
  _stageCamCurrPos = camera->Position();
  SetMapCamFollowHalflife(DEFAULT_MAP_CAM_FOLLOW_HL);
}

void StageCamera::UpdateCam() {
  const float step = Time::Get().unscaledDeltaTime * game.timeSpeed;
  const Ref<Node> target = FollowTarget();
  const bool shaking = _stageCamShakeIntensity > 0;
  // A message or a window over the map while the hero stands still: the view stands still under it rather than slide
  // on behind it, and glides on from rest once it has gone or he walks.
  const bool held = target && game.popups && game.popups->OverTheScene() && game.mapHero && !game.mapHero->IsWalking();
  if (held) _mapCamFollowSpeed = Vec3(0);
  if (target && !held) {
    // The land's width is measured from where the camera stands, not where a shake has thrown it.
    if (shaking) game.roots->stageCam->node->SetPosition(_stageCamCurrPos);
    const GrownFigures grown(game.mapConfig.get());
    GlideStandBack(step);
    Follow(*target, step);
  }
  if (target || shaking) game.roots->stageCam->node->SetPosition(_stageCamCurrPos + (shaking ? Shake(step) : Vec3(0)));
  FadeDecorationsUnderTopBar();
  TurnCallersBubblesOnScreen();
}

// Fully drawn while the top of the picture stays half its height below the bar, gone once it reaches the bar.
void StageCamera::FadeDecorationsUnderTopBar() const {
  const MapConfig* map = game.mapConfig.get();
  if (!map || !map->mapObjRoot) return;
  const Camera& camera = *game.roots->stageCam;
  const Camera::Sights sights(camera);
  const float bar = ClearRows().y;
  for (const Ref<Node>& decoration : map->mapObjRoot->Children()) {
    for (const Ref<SpriteRenderer>& picture : decoration->AllInTree<SpriteRenderer>()) {
      const Rect bounds = picture->LocalBounds();
      float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
      for (const Vec2& corner :
           {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
        const Vec3 seen = sights.ScreenPoint(picture->node->TransformPoint({corner, 0}));
        low = std::min(low, seen.y);
        high = std::max(high, seen.y);
      }
      const float room = (high - low) / 2;
      picture->tint.a = room > 0 ? std::clamp((bar - high) / room, 0.f, 1.f) : 1;
    }
  }
}

void StageCamera::TurnCallersBubblesOnScreen() const {
  const MapConfig* map = game.mapConfig.get();
  if (!map) return;
  const Camera::Sights sights(*game.roots->stageCam);
  const float width = Screen::Get().Size().x;
  for (const auto& [point, tile] : map->hex2TileDic) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon) continue;
    bool turn = false;
    if (icon->sprite && icon->sprite->name.ends_with("_calling") && icon->IsActiveAndEnabled()) {
      // The picture is as wide on both sides of the figure's feet, so that turned round it covers the same ground.
      const Rect bounds = icon->LocalBounds();
      const float left = sights.ScreenPoint(icon->node->TransformPoint({bounds.min, 0})).x;
      const float right = sights.ScreenPoint(icon->node->TransformPoint({bounds.Max(), 0})).x;
      turn = std::max(left, right) > width && std::min(left, right) >= 0;
    }
    icon->flipX = turn;
  }
}

Ref<Node> StageCamera::FollowTarget() const {
  if (!game.roots->map_player->IsActiveInHierarchy() || game.roots->battleCtn->IsActiveInHierarchy()) return {};
  return mapCamFollowOverride ? mapCamFollowOverride : mapCamFollow;
}

void StageCamera::Follow(const Node& target, float step) {
  if (_mapCamZoomDamp > 0) {
    UMath::CriticalDamp_D(_mapCamDis, _mapCamZoomSpeed, _mapCamDisTarget, 0, _mapCamZoomDamp, step);
  }
  const bool hero = &target == game.roots->map_player.Get();
  Vec3 goal;
  if (hero) {
    goal = FramedCamPos(target.Position());
  } else {
    goal = FramedWithHero(target.Position());
  }
  UMath::CriticalDamp_D(_stageCamCurrPos, _mapCamFollowSpeed, goal, Vec3(0), _mapCamFollowDamp, step);
}

Vec3 StageCamera::FramedCamPos(Vec3 hero) const { return FramedWithLand(hero) + _mapCamDir * FramingDistance(); }

float StageCamera::RestingDistance() {
  const GrownFigures grown(game.mapConfig.get());
  const float stand = StandBackNow();
  HoldStand(stand);
  return _mapCamDis * stand;
}

Vec3 StageCamera::RestingCamPos(Vec3 hero, float distance) const {
  if (mapCamFollowOverride || !game.roots->map_player) return game.roots->stageCam->node->Position();
  const GrownFigures grown(game.mapConfig.get());
  return FramedWithLand(hero, distance) + _mapCamDir * distance;
}

Vec3 StageCamera::GlidingTo() {
  const Ref<Node> target = FollowTarget();
  if (!target) return game.roots->stageCam->node->Position();
  if (target != game.roots->map_player) return FramedWithHero(target->Position());
  const GrownFigures grown(game.mapConfig.get());
  const float distance = _mapCamDis * HeldStand();
  // The moves kept for the view as it follows him, from the distance where it stands now, stay as they are.
  const auto kept = std::tuple(_barsMove, _buttonMove, _townLook, _sidesMove);
  const Vec3 goal = FramedWithLand(target->Position(), distance) + _mapCamDir * distance;
  std::tie(_barsMove, _buttonMove, _townLook, _sidesMove) = kept;
  return goal;
}

// With its direction fixed, the camera sees the ground around what it looks at in the same way wherever it is: the
// point comes where the ground under the middle of the free rows lies now, beside what the camera looks at.
Vec3 StageCamera::ClearOfLessonBox(Vec3 point) const {
  const Vec2 rows = ClearRows(), free = HeroRows();
  if (rows == free) return point;
  const Camera& camera = *game.roots->stageCam;
  const Vec3 from = camera.node->Position();
  const float now = (from.y - point.y) / _mapCamDir.y;
  if (now <= 1e-3f) return point;
  const Vec3 looked = from - _mapCamDir * now;
  const Vec3 seen = camera.WorldToScreenPoint(looked);
  const Ray ray = camera.ScreenPointToRay({seen.x, (free.x + free.y) / 2});
  if (ray.direction.y > -1e-4f) return point;
  const Vec3 there = ray.At((looked.y - ray.origin.y) / ray.direction.y);
  return point - (there - looked) * (FramingDistance() / now);
}

// With its direction fixed, the camera sees the ground under each row of the screen at a distance ahead of its foot in
// proportion to its height: the height at which the point and the hero stand in their two rows follows from how far
// apart they are.
Vec3 StageCamera::FramedWithHero(Vec3 point) const {
  const Vec3 at = FramedAboveHero(point);
  if (HeroRows() == ClearRows()) return at;
  return at + Vec3(LeanTowardsLand(point, at), 0, 0);
}

Vec3 StageCamera::FramedAboveHero(Vec3 point) const {
  const Vec3 framed = ClearOfLessonBox(point) + _mapCamDir * FramingDistance();
  const Ref<Node> hero = game.roots->map_player;
  if (!hero || !hero->IsActiveInHierarchy()) return framed;
  const Vec3 feet = hero->Position();
  // Beside a lesson box the view stands midway across between the point and the hero, so that on a narrow window,
  // with the camera near, he does not leave a side of it while the point stays in its middle. A cut-scene looks at
  // the point itself.
  const bool besideBox = HeroRows() != ClearRows();
  const Vec3 usual(framed.x + (besideBox ? (feet.x - point.x) / 2 : 0), framed.y, framed.z);
  const float apart = point.z - feet.z;
  if (apart <= 0) return usual;
  const Camera& camera = *game.roots->stageCam;
  const Vec2 rows = HeroRows();
  const float middle = (rows.x + rows.y) / 2, half = (rows.y - rows.x) / 2, across = Screen::Get().Size().x / 2;
  const Ray far = camera.ScreenPointToRay({across, middle + half * kFollowedReachFar});
  const Ray near = camera.ScreenPointToRay({across, middle - half * kHeroReachNear});
  if (far.direction.y > -1e-4f || near.direction.y > -1e-4f) return usual;
  // How far ahead of the camera's foot the ground under the row lies, per unit of its height.
  const auto ahead = [](const Ray& ray) { return ray.direction.z / -ray.direction.y; };
  const float spread = ahead(far) - ahead(near);
  if (spread <= 1e-4f) return usual;
  const float height = apart / spread;
  if (height <= _mapCamDir.y * FramingDistance()) {
    // From as far as it stands, both fit in those rows, but the point in their middle may leave him below them: the
    // view moves back as little as keeps him in them, the point no higher than its reach.
    const float standing = usual.y - feet.y;
    const float least = point.z - standing * ahead(far), most = feet.z - standing * ahead(near);
    return least <= most ? Vec3(usual.x, usual.y, std::clamp(usual.z, least, most)) : usual;
  }
  return {(point.x + feet.x) / 2, feet.y + height, feet.z - height * ahead(near)};
}

// Moved across by a lean, the camera shows each point where it shows now the point moved the other way: a point's
// place across the screen is its place now less a number of pixels for each unit of the lean, fewer the further off it
// stands.
float StageCamera::LeanTowardsLand(Vec3 point, Vec3 at) const {
  const Ref<Node> hero = game.roots->map_player;
  if (!hero || !hero->IsActiveInHierarchy() || !game.mapConfig || game.map->InTown()) return 0;
  const Vec3 feet = hero->Position();
  const Vec2 screen = Screen::Get().Size(), rows = HeroRows();
  const float height = at.y - point.y;
  if (height <= 1e-3f) return 0;
  const float held = kLeanHeld * height;
  if (_lean && glm::distance(_lean->point, point) < held && glm::distance(_lean->feet, feet) < held &&
      _lean->screen == screen && std::abs(_lean->height - height) < held && _lean->rows == rows)
    return _lean->lean;
  const Camera& camera = *game.roots->stageCam;
  const Vec3 from = camera.node->Position();
  // The least and the most lean that keep the point's cell and the hero's figure inside the sides.
  float least = std::numeric_limits<float>::lowest(), most = std::numeric_limits<float>::max();
  const float reach = HexGrid::gridGap.x * kLeanFigureReach;
  for (const Vec3& middle : {point, feet}) {
    for (const float side : {-reach, reach}) {
      const Vec3 edge = middle + Vec3(side, 0, 0) + from - at;
      const float now = camera.WorldToScreenPoint(edge).x;
      const float perUnit = now - camera.WorldToScreenPoint(edge + Vec3(1, 0, 0)).x;
      if (perUnit >= 0) return 0;
      // Leaning right by a unit carries the edge `-perUnit` pixels left.
      least = std::max(least, (now - screen.x) / -perUnit);
      most = std::min(most, now / -perUnit);
    }
  }
  float lean = 0;
  if (least <= 0 && most >= 0 && most > least) {
    const float distance = height / _mapCamDir.y;
    const auto water = [&](float across) {
      return WaterSeenIn(at + Vec3(across, 0, 0) - _mapCamDir * distance, distance, rows, false);
    };
    List<std::pair<float, float>> tried{{0.f, water(0)}};
    for (int i = 0; i <= kSearchSteps; ++i) {
      const float across = least + (most - least) * static_cast<float>(i) / kSearchSteps;
      tried.Add({across, water(across)});
    }
    float fewest = tried[0].second;
    for (const auto& [across, seen] : tried) fewest = std::min(fewest, seen);
    // Of the leans that show about the least water, the smallest; none unless it shows clearly less than none does.
    if (tried[0].second - fewest > kWaterTie) {
      for (const auto& [across, seen] : tried)
        if (seen <= fewest + kWaterTie / 2 && (lean == 0 || std::abs(across) < std::abs(lean))) lean = across;
    }
  }
  _lean = Lean{point, feet, screen, height, rows, lean};
  return lean;
}

// A cell under the fog shows the player nothing yet but where the land goes on: the view frames what he can see where
// that fills it, and the water's measure counts the fog with the water. While nothing is revealed, as a map is being
// built, the whole of it counts.
const List<StageCamera::LandCell>& StageCamera::Cells() const {
  const MapConfig* map = game.mapConfig.get();
  if (!map) {
    if (_cells.map || !_cells.cells.Empty()) _cells = {.generation = _cells.generation + 1};
    return _cells.cells;
  }
  const Node& grid = *map->mapGridRoot;
  const Vec3 gridAt = grid.Position(), gridScale = grid.WorldScale();
  const Quat gridTurn = grid.Rotation();
  bool same = _cells.map == map && _cells.gridAt == gridAt && _cells.gridTurn == gridTurn &&
              _cells.gridScale == gridScale && _cells.cells.Count() == map->hex2TileDic.Count() &&
              _cells.records.Count() == map->tile2MapData.Count();
  if (same) {
    int i = 0;
    for (const auto& [point, tile] : map->hex2TileDic) {
      const LandCell& cell = _cells.cells[i++];
      const Node& node = *tile->Object();
      if (cell.point != point || cell.tile != tile.get() || cell.anchoredPosition != node.anchoredPosition ||
          cell.localZ != node.localZ || cell.localRotation != node.localRotation ||
          cell.localScale != node.localScale) {
        same = false;
        break;
      }
    }
  }
  // The records kept for the cells are those the map still gives them while it gives each cell the same.
  if (same) {
    int i = 0;
    for (const auto& [tile, record] : map->tile2MapData) {
      if (_cells.records[i++] != std::pair<const void*, const void*>(tile.get(), record.get())) {
        same = false;
        break;
      }
    }
  }
  if (same) return _cells.cells;
  _cells = {map, gridAt, gridTurn, gridScale, {}, {}, _cells.generation + 1};
  for (const auto& [tile, record] : map->tile2MapData) _cells.records.Add({tile.get(), record.get()});
  for (const auto& [point, tile] : map->hex2TileDic) {
    const Node& node = *tile->Object();
    _cells.cells.Add({point, tile.get(), map->tile2MapData.GetOr(tile), tile->WorldPos(), node.anchoredPosition,
                      node.localZ, node.localRotation, node.localScale});
  }
  return _cells.cells;
}

// A cell under the fog shows the player nothing yet but where the land goes on: the view frames what he can see where
// that fills it, and the water's measure counts the fog with the water. While nothing is revealed, as a map is being
// built, the whole of it counts.
const StageCamera::LandShape& StageCamera::Shape(bool revealed) const {
  const List<LandCell>& cells = Cells();
  const bool revealedOnly = revealed && !game.map->InTown();
  std::optional<ShapeFound>& found = revealed ? _revealedShape : _wholeShape;
  List<char> lit;
  if (revealedOnly)
    for (const LandCell& cell : cells) lit.Add(cell.record && cell.record->lighted);
  if (found && found->generation == _cells.generation && found->revealedOnly == revealedOnly && found->lit == lit)
    return found->shape;
  found = ShapeFound{_cells.generation, revealedOnly, lit, {}};
  LandShape& shape = found->shape;
  for (int i = 0; i < cells.Count(); ++i)
    if (!revealedOnly || lit[i]) shape.cells.Add(cells[i].at);
  if (shape.cells.Empty())
    for (const LandCell& cell : cells) shape.cells.Add(cell.at);
  for (const Vec3& at : shape.cells) shape.rows[at.z].Add(at.x);
  if (shape.cells.Empty()) return shape;
  Land land{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest()), {}};
  for (const Vec3& at : shape.cells) {
    land.low = glm::min(land.low, Vec2(at.x, at.z));
    land.high = glm::max(land.high, Vec2(at.x, at.z));
    const auto [row, added] = land.rows.try_emplace(at.z, Vec2(at.x));
    row->second = {std::min(row->second.x, at.x), std::max(row->second.y, at.x)};
  }
  land.low -= Vec2(kHalfCellWide, kHalfCellDeep);
  land.high += Vec2(kHalfCellWide, kHalfCellDeep);
  shape.bounds = land;
  return shape;
}

float StageCamera::FramingDistance() const { return _mapCamDis * _standBack; }

// In town on a tall window the stand that a walk glides through is the one that each cell on his way would have him
// stop at, measured once for each: the water around him is measured through the whole framing for every stand tried.
float StageCamera::StandBackNow() const {
  const Ref<Node> hero = game.roots->map_player;
  if (!hero) return std::min(StandBackFor(_standBack), 1.f);
  const Vec2 screen = Screen::Get().Size();
  const MapHero* walker = game.mapHero.get();
  const std::optional<HexPoint> cell = game.map->InTown() && screen.x < screen.y && walker && walker->IsWalking()
                                           ? CellUnder(hero->Position())
                                           : std::nullopt;
  if (!cell) return StandBackAround(hero->Position(), _standBack);
  return StandBackAround(game.mapConfig->GetPointPos(*cell), _standBack, cell);
}

float StageCamera::WaterAround(Vec3 hero, float f, std::optional<HexPoint> cell, bool fogAsWater) const {
  const float distance = _mapCamDis * f;
  if (!cell)
    return WaterSeen(Framed(hero, distance, fogAsWater || game.map->InTown() ? Moves::none : Moves::across), distance,
                     fogAsWater);
  const WaterMeasure measure{game.mapConfig.get(), Screen::Get().Size(),
                             _mapCamDis,           game.roots->stageCam->fieldOfView,
                             ClearRows(),          HeroRows()};
  if (measure != _waterMeasure) {
    _waterTried.Clear();
    _waterMeasure = measure;
  }
  for (const WaterTried& tried : _waterTried)
    if (tried.cell == *cell && std::abs(tried.stand - f) < 1e-4f) return tried.water;
  const float water = WaterSeen(FramedWithLand(hero, distance, false), distance);
  _waterTried.Add({*cell, f, water});
  return water;
}

// Where the camera stood and how far back, and the moves it made for the figures there, belong to the view before:
// measured from them, the same map would open nearer or further, and its figures elsewhere, after the town than after
// another map. The land's size on the screen is seen in perspective, and so from where the camera stands: the stand is
// measured with the camera over the hero at the usual distance, then again from each stand it asks for, until it asks
// for the one it is measured from; each time as from no stand of its own, so that none is kept as though the camera
// had come there before.
void StageCamera::RefreshStandBack(Vec3 hero) {
  const GrownFigures grown(game.mapConfig.get());
  _heldStandAt.reset();
  _barsMove.reset();
  _buttonMove.reset();
  _townLook.reset();
  _townStand.reset();
  _sidesMove.reset();
  _waterTried.Clear();
  _standBackSpeed = 0;
  _standBack = 1;
  // Through the map's own lens, as the view will be once the zoom of an arrival is over.
  Camera& camera = *game.roots->stageCam;
  struct Lens {
    Camera& camera;
    float fieldOfView;
    ~Lens() { camera.fieldOfView = fieldOfView; }
  } lens{camera, camera.fieldOfView};
  camera.fieldOfView = game.map->mapFieldOfView;
  SetStageCamPos(hero + _mapCamDir * _mapCamDis);
  const Vec2 screen = Screen::Get().Size();
  const bool wideTown = game.map->InTown() && screen.x >= screen.y;
  for (int measured = 0; measured < kFirstStandMeasures; ++measured) {
    // A wide window's town is measured afresh from each stand tried, and the last is kept.
    if (wideTown) _townStand.reset();
    const float stand = StandBackAround(hero, 1);
    const bool settled = std::abs(stand - _standBack) < kStandBackStepped;
    _standBack = stand;
    if (settled) break;
    SetStageCamPos(FramedCamPos(hero));
  }
}

// Where the land's corners leave about as much water at two stands, or on a map the move that keeps the figures clear
// of the bars takes the view from one to the other, the camera could swing between them for good: the stand is chosen
// once, as he comes to a stop on his cell, and kept while he stands there and the view follows him.
bool StageCamera::HoldsStand() const {
  const MapHero* hero = game.mapHero.get();
  return _heldStandAt && hero && !hero->IsWalking() && !mapCamFollowOverride &&
         _heldStandAt == hero->path_playerNowPoint && _heldStandScreen == Screen::Get().Size() &&
         _heldStandFigures == FiguresShown();
}

void StageCamera::HoldStand(float stand) {
  const MapHero* hero = game.mapHero.get();
  _heldStandAt.reset();
  // Through the zoom of an arrival the land's water is measured through another lens: nothing is held from it.
  const Camera& camera = *game.roots->stageCam;
  if (!hero || mapCamFollowOverride || camera.fieldOfView != game.map->mapFieldOfView) return;
  _heldStand = stand;
  _heldStandAt = hero->path_playerNowPoint;
  _heldStandScreen = Screen::Get().Size();
  _heldStandFigures = FiguresShown();
}

float StageCamera::HeldStand() {
  // What a walk measured holds for that walk alone: the figures lit, or where they stand, may change before the next.
  if (const MapHero* hero = game.mapHero.get(); !hero || !hero->IsWalking()) _waterTried.Clear();
  if (HoldsStand()) return _heldStand;
  const float goal = StandBackNow();
  if (const MapHero* hero = game.mapHero.get(); hero && !hero->IsWalking()) HoldStand(goal);
  return goal;
}

// A new stand comes about as the camera follows, not at once, so that the view never jumps as the hero walks on.
void StageCamera::GlideStandBack(float step) {
  const float goal = HeldStand();
  // The small changes of the land's width on the screen as the view moves over it are followed as they come.
  if (std::abs(goal - _standBack) < kStandBackStepped && std::abs(_standBackSpeed) < kStandBackStepped) {
    _standBack = goal;
    _standBackSpeed = 0;
    return;
  }
  UMath::CriticalDamp_D(_standBack, _standBackSpeed, goal, 0, Damping(kStandBackHalflife), step);
}

// The stand that the land's shape asks for, but never further than the usual distance, is tried first; where water
// would fill more of the view around the hero than a player expects, the camera comes nearer, step by step, to the
// first stand where the land fills it. Where no stand does, the map's own shape leaves the water: the camera comes to
// where the least of it shows, if that is clearly less, and otherwise keeps to the first.
float StageCamera::StandBackAround(Vec3 hero, float standing, std::optional<HexPoint> cell) const {
  const Vec2 screen = Screen::Get().Size();
  // On a wide window the town stands where the whole of it shows, as its shape asks. On a tall one that leaves it an
  // island in the water: the camera comes nearer and follows the hero, and a building off the view comes into it as
  // he walks towards it.
  if (!game.map->InTown()) return NearestForWater(hero, standing, cell, kMostWater);
  if (screen.x >= screen.y) return WideTownStand(standing);
  // Out on a corner of the town, where even that stand would leave water over most of the view, it comes nearer there
  // alone.
  const float stand = TownStand();
  if (WaterAround(hero, stand, cell) <= kMostWaterAtTownCorner) return stand;
  return std::min(stand, NearestForWater(hero, standing, cell, kMostWater));
}

// On a wide window the whole town shows, and the stand that shows it is kept once measured, as the town's stand on a
// tall one: the town's size on the screen is seen in perspective, from where the camera stands, so measured afresh as
// the view glides it comes out a little nearer or further, and coming back from a building the town would show at
// another size than the player left it.
float StageCamera::WideTownStand(float standing) const {
  const WaterMeasure measure{game.mapConfig.get(), Screen::Get().Size(),
                             _mapCamDis,           game.roots->stageCam->fieldOfView,
                             ClearRows(),          HeroRows()};
  if (_townStand && _townStand->first == measure) return _townStand->second;
  const float stand = StandBackFor(standing);
  _townStand = std::pair(measure, stand);
  return stand;
}

// Chosen where the player first sees the town, and kept for all of it: the zoom does not change as he walks from one
// building to the next, and coming back from one, the town shows as near as ever, with the others where he saw them.
float StageCamera::TownStand() const {
  const MapConfig* map = game.mapConfig.get();
  const MapTilePtr start = map ? map->GetStartTile() : nullptr;
  if (!start) return 1;
  const WaterMeasure measure{
      map, Screen::Get().Size(), _mapCamDis, game.roots->stageCam->fieldOfView, ClearRows(), HeroRows()};
  if (_townStand && _townStand->first == measure) return _townStand->second;
  // From no stand of its own, which would let a little more water pass, and with room for the view's moves as he walks
  // about.
  const float stand =
      NearestForWater(map->GetPointPos(start->hexPoint), kMostStandBack * 2, start->hexPoint, kMostWaterInTown);
  _townStand = std::pair(measure, stand);
  return stand;
}

float StageCamera::NearestForWater(Vec3 hero, float standing, std::optional<HexPoint> cell, float mostWater) const {
  const Vec2 screen = Screen::Get().Size();
  const bool wide = screen.x >= screen.y;
  const bool town = game.map->InTown();
  // In town the stands tried lie on steps of their own: the land's width on the screen, and so the stand that shows it
  // whole, changes a little as the view moves over it, and stands tried from there would move with it, and the camera
  // after them, for as long as it glides.
  const float byShape =
      town ? std::round(StandBackFor(standing) / kLandStep) * kLandStep : std::min(StandBackFor(standing), 1.f);
  const Camera& camera = *game.roots->stageCam;
  if (!LandBounds() || camera.orthographic) return byShape;
  const float nearest = town ? kNearestInTown : wide ? kNearestForLandOnWide : kNearestForLand;
  struct Tried {
    float stand, waterOrFog, water;
    bool forFog;
  };
  List<Tried> tried;
  // Where it already stands, or further, it lets a little more pass, so that it does not come in and out as the hero
  // walks.
  const auto most = [&](float f) { return f >= standing - kLandStep / 2 ? mostWater + kWaterHold : mostWater; };
  // On a run's map the fog counts with the water, but where the figures beside him show whole, the camera comes no
  // nearer for it than keeps them whole. For the water alone it may come nearer than that, as long as each of them
  // shows whole or lies wholly beyond a side, never cut by one. The town has no fog.
  const bool limited =
      !town && FiguresBesideWhole(hero, FramedWithLand(hero, _mapCamDis * byShape), _mapCamDis * byShape);
  bool forFog = true;
  for (float f = byShape; f >= nearest - 1e-4f; f -= kLandStep) {
    const float distance = _mapCamDis * f;
    if (limited && f < byShape) {
      const Vec3 looked = FramedWithLand(hero, distance);
      if (forFog && !FiguresBesideWhole(hero, looked, distance)) forFog = false;
      if (!forFog && !FiguresBesideWhole(hero, looked, distance, true)) break;
    }
    const float waterOrFog = WaterAround(hero, f, cell);
    if (forFog && waterOrFog <= most(f)) return f;
    const float water = town ? waterOrFog : WaterAround(hero, f, cell, false);
    tried.Add({f, waterOrFog, water, forFog});
    if (!forFog && water <= most(f)) break;
  }
  if (tried.Empty()) return byShape;
  // Where no stand does, the one that shows the least of both, if that is clearly less, and otherwise the first; of the
  // stands that show about as little, the furthest, which shows the most of the map.
  const auto leastOf = [&](float Tried::*measure, bool forFogOnly) {
    const auto counts = [&](const Tried& each) { return !forFogOnly || each.forFog; };
    float least = tried[0].*measure;
    for (const Tried& each : tried)
      if (counts(each)) least = std::min(least, each.*measure);
    if (least > tried[0].*measure - kClearlyLessWater) return byShape;
    const float hold = standing < byShape - kLandStep / 2 ? kWaterHold : 0;
    for (const Tried& each : tried)
      if (counts(each) &&
          each.*measure <= least + kWaterTie + (std::abs(each.stand - standing) < kLandStep / 2 ? hold : 0))
        return each.stand;
    return byShape;
  };
  // That stand, as long as the water alone keeps within the bound there.
  const float forFogAlike = leastOf(&Tried::waterOrFog, true);
  for (const Tried& each : tried)
    if (each.stand == forFogAlike && each.water <= most(each.stand)) return each.stand;
  // Otherwise, the first stand where the water alone does; where none does, the one that shows the least of it.
  for (const Tried& each : tried)
    if (each.water <= most(each.stand)) return each.stand;
  return leastOf(&Tried::water, false);
}

// As for the water, what shows from that far lies at offsets from what the camera looks at in proportion to it.
bool StageCamera::FiguresBesideWhole(Vec3 hero, Vec3 looked, float distance, bool orBeyond) const {
  const Camera& camera = *game.roots->stageCam;
  const Vec3 from = camera.node->Position();
  const float now = (from.y - looked.y) / _mapCamDir.y;
  if (now <= 1e-3f) return true;
  const Vec3 followed = from - _mapCamDir * now;
  const float scale = distance / now, width = Screen::Get().Size().x;
  const Camera::Sights sights(camera);
  for (const auto& [left, right] : FiguresBeside(hero, orBeyond ? kFigureNextSight : kFigureSight)) {
    const float low = sights.ScreenPoint(followed + (left - looked) / scale).x;
    const float high = sights.ScreenPoint(followed + (right - looked) / scale).x;
    const bool whole = low >= 0 && high <= width, beyond = high <= 0 || low >= width;
    if (!whole && !(orBeyond && beyond)) return false;
  }
  return true;
}

// The ground under each row and column of the screen lies at an offset from what the camera looks at, in proportion to
// its distance; the cells lie in rows of bricks, half a gap from their neighbours either way.
float StageCamera::WaterSeen(Vec3 looked, float distance, bool fogAsWater) const {
  return WaterSeenIn(looked, distance, ClearRows(), fogAsWater);
}

float StageCamera::WaterSeenIn(Vec3 looked, float distance, Vec2 clear, bool fogAsWater) const {
  const MapConfig* map = game.mapConfig.get();
  if (!map || map->hex2TileDic.Empty()) return 1;
  const Camera& camera = *game.roots->stageCam;
  const Vec3 from = camera.node->Position();
  const float now = (from.y - looked.y) / _mapCamDir.y;
  if (now <= 1e-3f) return 1;
  const Vec3 followed = from - _mapCamDir * now;
  const float scale = distance / now;
  const std::map<float, List<float>>& rows = Shape(fogAsWater).rows;
  const Vec2 screen = Screen::Get().Size();
  const float halfGapX = HexGrid::gridGap.x / 2, halfGapZ = HexGrid::gridGap.y / 2;
  int water = 0, seen = 0;
  const Projection projection(camera);
  for (int j = 0; j < kWaterRows; ++j) {
    for (int i = 0; i < kWaterColumns; ++i) {
      ++seen;
      const Ray ray = projection.Through(
          {(i + 0.5f) * screen.x / kWaterColumns, clear.x + (j + 0.5f) * (clear.y - clear.x) / kWaterRows});
      if (ray.direction.y > -1e-4f) {
        ++water;
        continue;
      }
      const Vec3 hit = ray.At((followed.y - ray.origin.y) / ray.direction.y);
      const Vec2 ground = Vec2(looked.x, looked.z) + (Vec2(hit.x, hit.z) - Vec2(followed.x, followed.z)) * scale;
      const auto row = rows.lower_bound(ground.y - halfGapZ);
      const bool land = row != rows.end() && row->first <= ground.y + halfGapZ &&
                        row->second.Any([&](float x) { return std::abs(ground.x - x) <= halfGapX; });
      if (!land) ++water;
    }
  }
  return seen ? static_cast<float>(water) / seen : 1;
}

// Sizes on the screen shrink in proportion as the camera stands back, and as its lens widens.
float StageCamera::StandBackFor(float standing) const {
  const std::optional<Land>& land = LandBounds();
  const Camera& camera = *game.roots->stageCam;
  if (!land || camera.orthographic) return 1;
  // From the left end of the land to its right end, over all its rows, which perspective draws narrower the farther
  // they are.
  const float groundY = Cells()[0].at.y;
  const Camera::Sights sights(camera);
  float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
  for (const auto& [z, ends] : land->rows) {
    const Vec3 low = sights.ScreenPoint({ends.x - kHalfCellWide, groundY, z});
    const Vec3 high = sights.ScreenPoint({ends.y + kHalfCellWide, groundY, z});
    if (low.z <= 0 || high.z <= 0) return standing;
    left = std::min(left, low.x);
    right = std::max(right, high.x);
  }
  // And from the near end to the far end, in the middle of the land.
  const float middleX = (land->low.x + land->high.x) / 2;
  const Vec3 nearEnd = sights.ScreenPoint({middleX, groundY, land->low.y});
  const Vec3 farEnd = sights.ScreenPoint({middleX, groundY, land->high.y});
  if (nearEnd.z <= 0 || farEnd.z <= 0) return standing;
  const float widest = (right - left) / std::max(Screen::Get().Size().x, 1.f);
  const float tallest = std::abs(farEnd.y - nearEnd.y) / std::max(Screen::Get().Size().y, 1.f);
  const float now = (camera.node->Position().y - groundY) / _mapCamDir.y;
  // Seen through the map's own lens, so that the zooms of an arrival and of a dive into a fight leave it alone.
  const float lens = std::tan(glm::radians(std::max(camera.fieldOfView, 1.f)) / 2) /
                     std::tan(glm::radians(game.map->mapFieldOfView) / 2);
  const float back = now * widest * lens * (1 + kStandBackMargin) / DefaultMapCamDis;

  // A cell must stay large enough for a finger.
  const Vec2 screen = Screen::Get().Size();
  const float unit = screen.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const float cellAtBack = 2 * kHalfCellWide * (right - left) / std::max(land->high.x - land->low.x, 0.01f) *
                           (now / DefaultMapCamDis) * lens / std::max(back, 1.f);
  if (back <= 1) {
    const float fill = now * lens / DefaultMapCamDis;
    if (game.map->InTown()) {
      // A wide window shows the whole town, from as near as lets it fill the rows below the bar; a tall one follows
      // the hero over it from the stand that its water asks for.
      if (screen.x < screen.y) return 1;
      const Vec2 rows = ClearRows();
      const float rowsShare = (rows.y - rows.x) / std::max(screen.y, 1.f);
      return std::clamp(fill * tallest / (rowsShare * kTownOfRows), kNearestOnWide, 1.f);
    }
    const float byWidth = fill * widest * (1 + kComeCloserMargin), byHeight = fill * tallest / kMostOfHeight;
    // A land taller than the view is followed up and down in any case, and so is any land on a window wider than it
    // is tall: there it need only fill the width, or water fills the sides.
    const bool wide = screen.x > screen.y;
    // Once nearer than a land shown whole would need, the far end of a long land leaves the view sooner: it holds
    // until the land is clearly short. A land that shows whole keeps showing whole.
    const bool cameNearer = standing < std::min(byHeight, 1.f) * kShownWhole;
    const bool followedUpDown = byHeight > (cameNearer ? kShortLand : 1.f);
    const float need = followedUpDown || wide ? byWidth : std::max(byWidth, byHeight);
    return std::clamp(need, wide ? kNearestOnWide : kNearest, 1.f);
  }
  const float hold = standing > 1 ? kStandBackHold : 1;
  return back > 1 && back <= kMostStandBack * hold && cellAtBack * hold >= kLeastCellUnits * unit ? back : 1;
}

Vec3 StageCamera::Shake(float step) {
  _camCumuTime = std::fmod(_camCumuTime + step, kShakeClockPeriod);
  const float phase = static_cast<float>(_camCumuTime) * kShakeFrequency;
  const auto swing = [&](float noise) { return _stageCamShakeIntensity * (2 * PerlinNoise(phase, phase + noise) - 1); };
  const Node& camera = *game.roots->stageCam->node;
  const Vec3 offset = camera.Right() * swing(kSidewaysNoise) + camera.Up() * swing(kUpwardNoise);

  UMath::CriticalDamp_D(_stageCamShakeIntensity, _stageCamShakeIntensityV, 0, 0, Damping(kShakeHalflife), step);
  if (_stageCamShakeIntensity <= kWeakestShake) _stageCamShakeIntensity = 0;
  return offset;
}

// The camera looks at the followed point from a fixed direction, and sees the ground around it in a fixed shape that
// grows with its distance: the ground points under the edges of the screen lie at offsets from it in proportion.
Vec3 StageCamera::FramedWithLand(Vec3 hero, float distance, bool clearOfBars) const {
  return Framed(hero, distance, clearOfBars ? Moves::all : Moves::none);
}

Vec3 StageCamera::Framed(Vec3 hero, float distance, Moves moves) const {
  const bool clearOfBars = moves == Moves::all;
  const std::optional<Land>& whole = LandBounds(false);
  if (!whole) return hero;
  const std::optional<Land>& revealedBounds = LandBounds(true);
  const Land& revealed = revealedBounds ? *revealedBounds : *whole;
  const Camera& camera = *game.roots->stageCam;
  // In town the view around him is measured once for each place he stands at, while nothing else about it changes:
  // the eye gliding after him, and the figures bobbing on their cells, then do not sway where it comes to rest.
  std::optional<TownLook> asked;
  if (clearOfBars && game.map->InTown()) {
    asked = TownLook{
        hero, distance, Screen::Get().Size(), HeroRows(), camera.fieldOfView, FiguresShown(), HangingButton(), Vec3(0)};
    if (_townLook && _townLook->SameAs(*asked)) return _townLook->look;
  }
  const float farthestTop = FarthestFigureTop(hero.y);

  // Measured from where the camera stands now, shaken or not, and scaled to the distance that it is going to: the
  // offsets below are then the same wherever it is.
  const Vec3 from = camera.node->Position();
  const float now = (from.y - hero.y) / _mapCamDir.y;
  if (now <= 1e-3f) return hero;
  const float scale = distance / now;
  const Vec3 followed = from - _mapCamDir * now;
  const Vec2 screen = Screen::Get().Size();
  const Projection projection(camera);
  const auto ground = [&](Vec2 point) {
    const Ray ray = projection.Through(point);
    if (ray.direction.y > -1e-4f) return std::optional<Vec2>();
    const Vec3 hit = ray.At((followed.y - ray.origin.y) / ray.direction.y);
    return std::optional((Vec2(hit.x, hit.z) - Vec2(followed.x, followed.z)) * scale);
  };
  // The ground under the edges of the screen, and under the farthest points where the hero may stand.
  // Upwards, what counts is the part of the screen between the bars: the land's near end lies on the bottom bar, not
  // under it, and the hero keeps above it.
  const Vec2 rows = ClearRows();
  const Vec2 middle(screen.x / 2, (rows.x + rows.y) / 2);
  const std::optional<Vec2> edges[] = {ground({0, middle.y}), ground({screen.x, middle.y}), ground({middle.x, rows.x}),
                                       ground({middle.x, rows.y})};
  // The hero keeps clear of a lesson box as well.
  const Vec2 heroRows = HeroRows();
  const float reachFar = !game.map->InTown()   ? kHeroReachFar
                         : screen.x < screen.y ? kHeroReachFarInTown
                                               : kHeroReachFarInTownOnWide;
  const float heroMiddle = (heroRows.x + heroRows.y) / 2, heroHalfHeight = (heroRows.y - heroRows.x) / 2;
  const std::optional<Vec2> reaches[] = {ground({middle.x * (1 - kHeroReachSideways), middle.y}),
                                         ground({middle.x * (1 + kHeroReachSideways), middle.y}),
                                         ground({middle.x, heroMiddle - heroHalfHeight * kHeroReachNear}),
                                         ground({middle.x, heroMiddle + heroHalfHeight * reachFar})};
  for (const std::optional<Vec2>& offset :
       {edges[0], edges[1], edges[2], edges[3], reaches[0], reaches[1], reaches[2], reaches[3]})
    if (!offset) return hero;
  // Along each axis the view frames the revealed land where it is longer than the view, so that the fog beyond it
  // takes no room that what the player can see would fill; where the revealed land is shorter, all of it shows
  // wherever the view stands near the hero, and the view frames the whole land, so that the fog where it goes on
  // shows rather than the water.
  const auto farEnd = [&](const Land& land) { return std::max(land.high.y, farthestTop); };
  const Land& upLand = revealed.low.y - edges[2]->y <= farEnd(revealed) - edges[3]->y ? revealed : *whole;
  Vec2 landLow = upLand.low, landHigh(upLand.high.x, farEnd(upLand));

  // Along each axis: the view stays on the land where the land is wider than it, and is centred on it where it is
  // narrower; but the hero keeps well inside the view in any case, and inside it at all where the land is narrower.
  // `centred` finds the middle for the land's ends.
  struct Reach {
    float low, high;
  };
  const auto frame = [](float at, float low, float high, float viewLow, float viewHigh, Reach onPart, Reach onWhole,
                        const std::function<float(float, float)>& centred) {
    const float lowest = low - viewLow, highest = high - viewHigh;
    if (lowest <= highest) return std::clamp(std::clamp(at, lowest, highest), at - onPart.high, at - onPart.low);
    return std::clamp(centred(highest, lowest), at - onWhole.high, at - onWhole.low);
  };
  // Upwards it shrinks with distance, so the middle is where the land's near and far ends lie as far from the bottom
  // and the top of the screen: as the view moves on, both rise, and a halving search finds it.
  const auto balanced = [&](float from, float to) {
    const auto height = [&](float z, float view) {
      return projection({hero.x, followed.y, followed.z + (z - view) / scale}).y;
    };
    for (int step = 0; step < kSearchSteps; ++step) {
      const float view = (from + to) / 2;
      (height(landLow.y, view) + height(landHigh.y, view) > rows.x + rows.y ? from : to) = view;
    }
    return (from + to) / 2;
  };
  const Reach sideways{reaches[0]->x, reaches[1]->x}, upwards{reaches[2]->y, reaches[3]->y};
  // Where a point shows on the screen with the view at `view` upwards and `across` sideways.
  const auto seenAcross = [&](float across) {
    return [&, across](Vec3 point, float view) {
      return projection({followed.x + (point.x - across) / scale, followed.y + (point.y - hero.y) / scale,
                         followed.z + (point.z - view) / scale});
    };
  };
  const float framedZ = frame(hero.z, landLow.y, landHigh.y, edges[2]->y, edges[3]->y, upwards, upwards, balanced);
  // In town what he can walk to next keeps between the bars as it is; a map weighs it with its figures below.
  const float z =
      game.map->InTown() ? KeptBetweenBars(hero, framedZ, seenAcross(followed.x), landLow.y, landHigh.y) : framedZ;

  // Across, the farther rows reach out less: the middle is where the land's left and right ends lie as far from the
  // sides of the screen, and as the view moves right, both move left.
  const auto ends = [&](const Land& land, float view) {
    float left = std::numeric_limits<float>::max(), right = std::numeric_limits<float>::lowest();
    for (const auto& [rowZ, row] : land.rows) {
      const float depth = followed.z + (rowZ - z) / scale;
      left = std::min(left, projection({followed.x + (row.x - kHalfCellWide - view) / scale, followed.y, depth}).x);
      right = std::max(right, projection({followed.x + (row.y + kHalfCellWide - view) / scale, followed.y, depth}).x);
    }
    return Vec2(left, right);
  };
  const auto middleOf = [&](const Land& land) {
    float leftmost = land.low.x, rightmost = land.high.x;
    for (int step = 0; step < kSearchSteps; ++step) {
      const float view = (leftmost + rightmost) / 2;
      const Vec2 seen = ends(land, view);
      (seen.x + seen.y > screen.x ? leftmost : rightmost) = view;
    }
    return (leftmost + rightmost) / 2;
  };
  float middleX = middleOf(revealed);
  Vec2 seen = ends(revealed, middleX);
  if (seen.y - seen.x <= screen.x) {
    middleX = middleOf(*whole);
    seen = ends(*whole, middleX);
    landLow.x = whole->low.x, landHigh.x = whole->high.x;
  } else {
    landLow.x = revealed.low.x, landHigh.x = revealed.high.x;
  }
  // Sideways offsets grow evenly from the middle of the screen.
  const Reach wholeWidth{edges[0]->x * kHeroReachSidewaysOnWholeLand, edges[1]->x * kHeroReachSidewaysOnWholeLand};
  const auto centred = [&](float, float) { return middleX; };
  const bool wholeShows = seen.y - seen.x <= screen.x;
  const float x = wholeShows
                      ? std::clamp(middleX, hero.x - wholeWidth.high, hero.x - wholeWidth.low)
                      : frame(hero.x, landLow.x, landHigh.x, edges[0]->x, edges[1]->x, sideways, wholeWidth, centred);

  const float margin = kFigureSideRoom * screen.y / std::max(game.roots->uiRoot->sizeDelta.y, 1.f);
  const Reach reach = wholeShows ? wholeWidth : sideways;
  // The town wider than the view is never seen past its land on one side while the other is cut off: the view keeps
  // to the land, with the hero anywhere inside it.
  const float lowestOnLand = landLow.x - edges[0]->x, highestOnLand = landHigh.x - edges[1]->x;
  const bool keptOnLand = game.map->InTown() && !wholeShows && lowestOnLand <= highestOnLand;
  // In town, within that, the free cells beside him keep their middles on the screen, so that he can be sent to each
  // of them with a tap, and the townspeople beside him, whom he walks up to next, show whole; then, as far as the
  // screen holds them with him inside his usual reach, those two cells off, and those three. Where it cannot, the
  // nearer stay whole and the view moves no further for the rest: a house further along the street may be cut by the
  // side as the street runs on past it. The view moves as little as that asks, measured where it stands on, at
  // `viewZ`: moving it on draws the near ones out towards the sides.
  const auto acrossInTown = [&](float viewZ) {
    const Reach kept = keptOnLand ? wholeWidth : reach;
    Vec2 allowed(hero.x - kept.high - x, hero.x - kept.low - x);
    if (keptOnLand)
      allowed = {std::clamp(lowestOnLand - x, allowed.x, allowed.y),
                 std::clamp(highestOnLand - x, allowed.x, allowed.y)};
    const auto seenFromX = [&](Vec3 point) {
      const auto at = [&](float view) {
        return projection({followed.x + (point.x - view) / scale, followed.y + (point.y - hero.y) / scale,
                           followed.z + (point.z - viewZ) / scale});
      };
      const Vec2 here = at(x);
      return std::pair(here, at(x + 1).x - here.x);
    };
    // Moving the view right carries every point of the same depth left on the screen, in proportion: each point
    // bounds the move one way against the right side and the other way against the left.
    const auto inside = [&](Vec2 range, Vec3 left, Vec3 right) {
      const auto [leftSeen, perUnit] = seenFromX(left);
      if (perUnit >= -1e-4f) return range;
      return Vec2(std::max(range.x, (screen.x - margin - seenFromX(right).first.x) / perUnit),
                  std::min(range.y, (margin - leftSeen.x) / perUnit));
    };
    Vec2 tappable(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    if (const std::optional<HexPoint> under = CellUnder(hero)) {
      for (const HexPoint beside : game.mapConfig->GetOutLineNeighbor(*under, 1)) {
        const TilePtr* tile = game.mapConfig->hex2TileDic.Find(beside);
        if (tile && !game.mapConfig->IsBlocked(beside))
          tappable = inside(tappable, (*tile)->WorldPos(), (*tile)->WorldPos());
      }
    }
    if (const Vec2 both(std::max(allowed.x, tappable.x), std::min(allowed.y, tappable.y)); both.x <= both.y)
      allowed = both;
    Vec2 whole = allowed;
    for (const auto& [left, right] : FiguresBeside(hero, 1)) whole = inside(whole, left, right);
    if (whole.x <= whole.y) allowed = whole;
    // For those further off he keeps within his usual reach of the middle, where he stands clear of the sides: out
    // towards a side, those a row nearer him are drawn further over him.
    if (const Vec2 near(std::max(allowed.x, hero.x - sideways.high - x),
                        std::min(allowed.y, hero.x - sideways.low - x));
        near.x <= near.y)
      allowed = near;
    for (int sight = 2; sight <= kFigureSight; ++sight) {
      whole = allowed;
      for (const auto& [left, right] : FiguresBeside(hero, sight)) whole = inside(whole, left, right);
      if (whole.x > whole.y) break;
      allowed = whole;
    }
    return x + std::clamp(0.f, allowed.x, allowed.y);
  };
  const float viewX = game.map->InTown() ? acrossInTown(z) : x;
  if (game.map->InTown()) {
    if (!clearOfBars) return {viewX, hero.y, z};
    // Two moves clear of the button may be about as long, and the view's small sway as it glides would tip it from
    // one to the other: the move is kept while he stands where he stands, and the button stays as it was. Its width
    // follows the words on it; a panel over the town that hides it for a while leaves the view where it was, and the
    // move is made again for the button as it shows.
    // What else moves the view on, a lesson box that comes or goes, the stand or the figures, may carry a figure under
    // the button's edge from where the kept view stands: it is kept only while it still leaves every figure clear.
    const std::optional<Rect> button = HangingButton();
    const Seen seenHere = seenAcross(viewX);
    bool held = _buttonMove && _buttonMove->point == hero && _buttonMove->screen == screen &&
                (!button || _buttonMove->button == button) &&
                std::abs(_buttonMove->distance - distance) <= distance * kBarsMoveHeld;
    if (held && button) {
      const float kept = _buttonMove->view.value_or(z);
      held = ClearOfHangingButton(hero, kept, seenHere, landLow.y, landHigh.y) == kept;
    }
    if (!held) {
      const float cleared = ClearOfHangingButton(hero, z, seenHere, landLow.y, landHigh.y);
      _buttonMove = BarsMove{hero, screen, distance, cleared == z ? std::nullopt : std::optional(cleared), 0, button};
    }
    const float lookZ = _buttonMove->view.value_or(z);
    const Vec3 look(lookZ == z ? viewX : acrossInTown(lookZ), hero.y, lookZ);
    if (asked) {
      _townLook = asked;
      _townLook->look = look;
    }
    return look;
  }
  if (moves == Moves::none) return {viewX, hero.y, z};
  // On a map the view may move for the figures as far as keeps the hero inside his reach and what is next to him
  // between the bars, and on the land where it can.
  const Camera::Sights sights(camera);
  const Seen seenThere = [&](Vec3 point, float view) {
    return Vec2(sights.ScreenPoint({followed.x + (point.x - viewX) / scale, followed.y + (point.y - hero.y) / scale,
                                    followed.z + (point.z - view) / scale}));
  };
  // How far the view moves across for the figures at the sides, from where it stands on at `viewZ`.
  const auto shiftAcross = [&](float viewZ) {
    const auto seenAcross = [&](Vec3 point) {
      const Vec2 at = seenThere(point, viewZ);
      const float moved =
          sights
              .ScreenPoint({followed.x + (point.x - viewX - 1) / scale, followed.y + (point.y - hero.y) / scale,
                            followed.z + (point.z - viewZ) / scale})
              .x -
          at.x;
      return std::pair(at, moved);
    };
    // The cells beside him stay on the screen, their middles inside its margin, so that he can be sent to each of
    // them with a tap; where the screen cannot hold them all, the view keeps where it is.
    Vec2 allowed(hero.x - reach.high - viewX, hero.x - reach.low - viewX);
    Vec2 tappable(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
    if (const std::optional<HexPoint> under = CellUnder(hero)) {
      for (const HexPoint beside : game.mapConfig->GetOutLineNeighbor(*under, 1)) {
        const TilePtr* tile = game.mapConfig->hex2TileDic.Find(beside);
        if (!tile) continue;
        const auto [at, moved] = seenAcross((*tile)->WorldPos());
        if (moved >= -1e-4f) continue;
        tappable = {std::max(tappable.x, (screen.x - margin - at.x) / moved),
                    std::min(tappable.y, (margin - at.x) / moved)};
      }
    }
    const float still = std::clamp(0.f, allowed.x, allowed.y);
    if (tappable.x > tappable.y) tappable = Vec2(still);
    allowed = {std::max(allowed.x, tappable.x), std::min(allowed.y, tappable.y)};
    if (allowed.x > allowed.y) allowed = Vec2(std::clamp(still, tappable.x, tappable.y));
    return ClearOfSides(hero, allowed, margin, seenAcross).first;
  };
  Vec2 allowed(hero.z - upwards.high, hero.z - upwards.low);
  const Vec2 kept = BetweenBars(hero, seenThere, landLow.y, landHigh.y);
  if (kept.x <= kept.y) allowed = {std::max(allowed.x, kept.x), std::min(allowed.y, kept.y)};
  const Vec2 onLand(std::max(allowed.x, landLow.y - edges[2]->y), std::min(allowed.y, landHigh.y - edges[3]->y));
  const Vec2 within = onLand.x <= onLand.y ? onLand : allowed;
  // The water's measure sees the view moved across as it will stand, from where it stands for the land alone, made
  // afresh: what is kept for the view as it follows him is left alone.
  if (moves == Moves::across) return {viewX + shiftAcross(z), hero.y, z};
  // A figure that comes or goes as he stands has the moves made again.
  const std::size_t figures = FiguresShown();
  const bool held = _barsMove && _barsMove->point == hero && _barsMove->screen == screen &&
                    _barsMove->figures == figures &&
                    std::abs(_barsMove->distance - distance) <= distance * kBarsMoveHeld;
  if (!held) {
    // Where no view inside his reach clears them, one that keeps only what is next to him between the bars; where
    // none does, the view that hides the fewest, the nearer him the more each counts.
    std::pair<float, int> cleared = ClearOfBars(hero, z, within, seenThere, landLow.y, landHigh.y);
    // Not so far that the land would leave the view.
    const float slack = (upwards.high - upwards.low) * kBarsReachSlack;
    const Vec2 wider(std::max({kept.x, hero.z - upwards.high - slack, landLow.y - edges[3]->y}),
                     std::min({kept.y, hero.z - upwards.low + slack, landHigh.y - edges[2]->y}));
    if (cleared.second > 0 && wider.x <= wider.y) {
      const std::pair<float, int> further = ClearOfBars(hero, z, wider, seenThere, landLow.y, landHigh.y);
      if (further.second < cleared.second) cleared = further;
    }
    _barsMove =
        BarsMove{hero, screen, distance, cleared.first == z ? std::nullopt : std::optional(cleared.first), figures};
  }
  const float viewZ = _barsMove->view.value_or(z);
  // Across, from where the view stands for the bars: moving it across leaves every point at its height on the screen,
  // but moving it on draws the far figures nearer the middle. Kept while the hero stays, as the move for the bars is,
  // and not measured again as the view glides: the figures that bob, and the view's own glide, sway where it stands on,
  // and a move measured afresh from there could tip to the other side and carry the view after it for good.
  const bool sidesHeld = _sidesMove && _sidesMove->point == hero && _sidesMove->screen == screen &&
                         _sidesMove->lens == camera.fieldOfView && _sidesMove->figures == figures &&
                         std::abs(_sidesMove->distance - distance) <= distance * kBarsMoveHeld;
  if (!sidesHeld) _sidesMove = SidesMove{hero, screen, distance, camera.fieldOfView, shiftAcross(viewZ), figures};
  return {viewX + _sidesMove->shift, hero.y, viewZ};
}

// Moving the view further on carries every point down the screen, and a halving search finds where it puts one on a
// row.
float StageCamera::ViewPutting(Vec3 point, float row, const Seen& seen, float near, float far) {
  const float reach = std::max(far - near, 1.f);
  float from = near - reach, to = far + reach;
  for (int step = 0; step < kSearchSteps; ++step) {
    const float middle = (from + to) / 2;
    (seen(point, middle).y > row ? from : to) = middle;
  }
  return (from + to) / 2;
}

// Each point bounds the view one way against the top bar and the other way against the bottom one.
Vec2 StageCamera::BetweenBars(Vec3 hero, const Seen& seen, float near, float far) const {
  const Vec2 rows = ClearRows();
  Vec2 bounds(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
  for (const Vec3& point : NextToHero(hero)) {
    bounds.x = std::max(bounds.x, ViewPutting(point, rows.y, seen, near, far));
    bounds.y = std::min(bounds.y, ViewPutting(point, rows.x, seen, near, far));
  }
  return bounds;
}

std::optional<Vec2> StageCamera::FootStripAcross() const {
  const StatusBars* bars = game.statusBars.get();
  if (!bars || !bars->dungeon_charaProfile || !bars->dungeon_charaProfile->IsActiveInHierarchy()) return std::nullopt;
  const Camera& ui = *game.roots->uiCam;
  const Node& strip = *bars->dungeon_charaProfile;
  const Rect local = strip.LocalRect();
  const float low = ui.WorldToScreenPoint(strip.TransformPoint({local.min, 0})).x;
  const float high = ui.WorldToScreenPoint(strip.TransformPoint({local.Max(), 0})).x;
  return Vec2(std::min(low, high), std::max(low, high));
}

// A figure under the strip at the foot of the screen is clear of it while no more than a little of its foot lies under
// it, and out of sight once its top has gone below the screen; under the top bar, while no more than a little of its
// top lies under the bar, and once its foot has gone above the screen. In between it shows hidden by the bar, which a
// player reads as a figure covered by mistake. The view moves to the nearest end of such a stretch that leaves none
// so, or the fewest.
std::pair<float, int> StageCamera::ClearOfBars(Vec3 hero, float view, Vec2 allowed, const Seen& seen, float near,
                                               float far) const {
  const MapConfig* map = game.mapConfig.get();
  if (!map || !game.mapHero || allowed.x > allowed.y || game.map->InTown()) return {view, 0};
  const Vec2 rows = ClearRows(), screen = Screen::Get().Size();
  if (rows == Vec2(0, screen.y)) return {view, 0};
  const std::optional<Vec2> strip = FootStripAcross();
  const std::optional<HexPoint> under = CellUnder(hero);
  if (!under) return {view, 0};
  const HexPoint standing = *under;
  struct Cut {
    Vec2 views;
    int weight;
  };
  List<Cut> cuts;
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || !icon->sprite ||
        record->hexPoint.Distance(standing) > kFigureInSight || !game.mapHero->StopsBeside(record->hexPoint))
      continue;
    const Rect local = icon->LocalBounds();
    Vec3 foot = icon->node->TransformPoint({local.min, 0}), top = icon->node->TransformPoint({local.Max(), 0});
    Vec2 footSeen = seen(foot, view), topSeen = seen(top, view);
    if (footSeen.y > topSeen.y) std::swap(foot, top), std::swap(footSeen, topSeen);
    // A figure that floats is kept clear all the way from where it rests to the top of its float.
    if (FloatingRange(icon->node, foot, top)) footSeen = seen(foot, view), topSeen = seen(top, view);
    const float left = std::min(footSeen.x, topSeen.x), right = std::max(footSeen.x, topSeen.x);
    if (right <= 0 || left >= screen.x) continue;
    // A figure one cell nearer him weighs as much as two further off.
    const int weight = 1 << (kFigureInSight - std::max(record->hexPoint.Distance(standing), 1));
    if (strip && right > strip->x && left < strip->y) {
      cuts.Add({{ViewPutting(glm::mix(foot, top, kMostUnderBar), rows.x + kBarRoom, seen, near, far),
                 ViewPutting(top, -kBarRoom, seen, near, far)},
                weight});
    }
    cuts.Add({{ViewPutting(foot, screen.y + kBarRoom, seen, near, far),
               ViewPutting(glm::mix(foot, top, 1 - kMostUnderBar), rows.y - kBarRoom, seen, near, far)},
              weight});
  }
  const auto hidden = [&](float each) {
    int sum = 0;
    for (const Cut& cut : cuts) sum += each > cut.views.x + 1e-4f && each < cut.views.y - 1e-4f ? cut.weight : 0;
    return sum;
  };
  const int atView = hidden(view);
  if (atView == 0) return {view, 0};
  List<float> tried{std::clamp(view, allowed.x, allowed.y)};
  for (const Cut& cut : cuts) tried.AddRange({cut.views.x, cut.views.y});
  std::pair<float, int> best{view, atView};
  for (const float each : tried) {
    if (each < allowed.x || each > allowed.y) continue;
    const int sum = hidden(each);
    if (sum < best.second || (sum == best.second && std::abs(each - view) < std::abs(best.first - view)))
      best = {each, sum};
  }
  return best;
}

float StageCamera::KeptBetweenBars(Vec3 hero, float view, const Seen& seen, float near, float far) const {
  const Vec2 bounds = BetweenBars(hero, seen, near, far);
  return bounds.x <= bounds.y ? std::clamp(view, bounds.x, bounds.y) : view;
}

std::optional<Rect> StageCamera::HangingButton() const {
  const Vec2 screen = Screen::Get().Size();
  const TownBars* town = game.townBars.get();
  if (!game.map->InTown() || screen.x >= screen.y || !town || !town->mainTownCtn_upBar) return std::nullopt;
  // The row as one: the gaps between its buttons are too narrow to show a figure through.
  const Ref<Node> button = town->mainTownCtn_upBar->Find("btns");
  if (!button || !button->IsActiveSelf()) return std::nullopt;
  const Camera& ui = *game.roots->uiCam;
  const Rect local = button->LocalRect();
  const Vec2 low(ui.WorldToScreenPoint(button->TransformPoint({local.min, 0})));
  const Vec2 high(ui.WorldToScreenPoint(button->TransformPoint({local.Max(), 0})));
  const Vec2 min = glm::min(low, high);
  return Rect{min, glm::max(low, high) - min};
}

// The figures next to the hero keep clear of the row of round buttons that hangs from the town's bar, Feats, Tasks and
// First Week, as of the bars. One further off may pass under the bar as the
// view follows him, but never shows cut by the button's edge: there it would read as hidden by mistake. The view moves
// on until such a figure shows whole below the button, or back until the bar and the button hide all of it, whichever
// is the smaller move that keeps what is next to him in view.
float StageCamera::ClearOfHangingButton(Vec3 hero, float view, const Seen& seen, float near, float far) const {
  const std::optional<Rect> button = HangingButton();
  const MapConfig* map = game.mapConfig.get();
  if (!button || !map || map->hex2TileDic.Empty()) return view;
  const Vec2 rows = ClearRows();
  Vec2 bounds = BetweenBars(hero, seen, near, far);
  if (bounds.x > bounds.y) bounds = Vec2(std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max());
  const std::optional<HexPoint> standing = CellUnder(hero);
  const List<HexPoint> beside = standing ? map->GetOutLineNeighbor(*standing, 1) : List<HexPoint>();
  List<Vec2> cuts;
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite) continue;
    const Rect local = icon->LocalBounds();
    Vec3 foot = icon->node->TransformPoint({local.min, 0}), top = icon->node->TransformPoint({local.Max(), 0});
    Vec2 footSeen = seen(foot, view), topSeen = seen(top, view);
    if (footSeen.y > topSeen.y) std::swap(foot, top), std::swap(footSeen, topSeen);
    // A figure that floats is judged all the way from where it rests to the top of its float, so that its bob does
    // not carry the view with it.
    FloatingRange(icon->node, foot, top);
    footSeen = seen(foot, view), topSeen = seen(top, view);
    const float left = std::min(footSeen.x, topSeen.x) - kButtonSideRoom,
                right = std::max(footSeen.x, topSeen.x) + kButtonSideRoom;
    if (right <= button->min.x || left >= button->Max().x) continue;
    const float clear = ViewPutting(top, button->min.y - kButtonRoom, seen, near, far);
    if (beside.Contains(record->hexPoint)) {
      bounds.x = std::max(bounds.x, clear);
      continue;
    }
    const bool within = left >= button->min.x && right <= button->Max().x;
    cuts.Add({ViewPutting(foot, (within ? button->min.y : rows.y) + kButtonRoom, seen, near, far), clear});
  }
  if (bounds.x > bounds.y) return view;
  List<float> tried{std::clamp(view, bounds.x, bounds.y)};
  for (const Vec2& cut : cuts) tried.AddRange({cut.x, cut.y});
  std::optional<float> best;
  for (const float each : tried) {
    if (each < bounds.x || each > bounds.y) continue;
    if (cuts.Any([&](Vec2 cut) { return each > cut.x + 1e-4f && each < cut.y - 1e-4f; })) continue;
    if (!best || std::abs(each - view) < std::abs(*best - view)) best = each;
  }
  return best.value_or(std::clamp(view, bounds.x, bounds.y));
}

std::size_t StageCamera::FiguresShown() const {
  std::size_t seen = 0;
  const MapConfig* map = game.mapConfig.get();
  if (!map) return seen;
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || !icon->sprite) continue;
    seen = seen * 31 + std::hash<const void*>()(icon->sprite) + static_cast<std::size_t>(record->hexPoint.x) * 7 +
           static_cast<std::size_t>(record->hexPoint.y);
  }
  return seen;
}

// A figure at a side of the screen is cut by it from where the view moves it inside the margin until the view has
// carried it wholly beyond the side; a player reads a figure cut so as one the view has missed. Moving the view across
// carries every point the other way, in proportion, and the view moves to the nearest end of such a stretch that cuts
// none, or the fewest.
std::pair<float, int> StageCamera::ClearOfSides(Vec3 hero, Vec2 allowed, float margin,
                                                const std::function<std::pair<Vec2, float>(Vec3)>& seen) const {
  const MapConfig* map = game.mapConfig.get();
  const std::optional<HexPoint> under = CellUnder(hero);
  if (!map || !game.mapHero || !under || allowed.x > allowed.y) return {0, 0};
  const Vec2 screen = Screen::Get().Size();
  struct Cut {
    Vec2 shifts;
    int weight;
  };
  // Where the figures within his sight lie wholly beyond a side; of the moves that cut as few, the one that leaves the
  // fewest of them out.
  List<Cut> cuts, out;
  constexpr float kEndless = std::numeric_limits<float>::max(), kOnCutsEnd = 2e-4f;
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || !icon->sprite ||
        record->hexPoint.Distance(*under) > kFigureInSight || !game.mapHero->StopsBeside(record->hexPoint))
      continue;
    const Rect bounds = icon->LocalBounds();
    // A figure that floats is judged all the way from where it rests to the top of its float.
    List<Vec3> lifts{Vec3(0)};
    if (const Ref<NpcActPlayer> acting = icon->node->TryGet<NpcActPlayer>();
        acting && acting->npcT == icon->node && icon->node->Parent()) {
      const Node& parent = *icon->node->Parent();
      const Vec3 rest = acting->RestingLocalPos();
      const Vec3 back = parent.TransformPoint(rest) - parent.TransformPoint(icon->node->LocalPosition());
      lifts = {back, back + parent.TransformPoint(rest + Vec3(0, acting->FloatsUp(), 0)) - parent.TransformPoint(rest)};
    }
    Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    float perUnit = 0;
    for (const Vec3& lift : lifts) {
      for (const Vec2& corner :
           {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
        const auto [at, moved] = seen(icon->node->TransformPoint({corner, 0}) + lift);
        low = glm::min(low, at);
        high = glm::max(high, at);
        perUnit = std::min(perUnit, moved);
      }
    }
    // Above or below the screen, no side cuts it.
    if (perUnit >= -1e-4f || high.y <= 0 || low.y >= screen.y) continue;
    // A figure one cell nearer him weighs as much as four further off: on a narrow window the side cuts into the
    // crowd a few cells off, and the figures that he walks up to next are the ones that must show.
    const int weight = 1 << 2 * (kFigureInSight - std::max(record->hexPoint.Distance(*under), 1));
    cuts.Add({{(margin - low.x) / perUnit, (-kBarRoom - high.x) / perUnit}, weight});
    cuts.Add({{(screen.x + kBarRoom - low.x) / perUnit, (screen.x - margin - high.x) / perUnit}, weight});
    // The move to the very end of a cut leaves the figure beyond the side: that counts among those left out.
    if (record->hexPoint.Distance(*under) <= kFigureSight) {
      out.Add({{(-kBarRoom - high.x) / perUnit - kOnCutsEnd, kEndless}, weight});
      out.Add({{-kEndless, (screen.x + kBarRoom - low.x) / perUnit + kOnCutsEnd}, weight});
    }
  }
  const auto sumAt = [](const List<Cut>& each, float shift) {
    int sum = 0;
    for (const Cut& cut : each) sum += shift > cut.shifts.x + 1e-4f && shift < cut.shifts.y - 1e-4f ? cut.weight : 0;
    return sum;
  };
  const auto score = [&](float shift) {
    const int cut = sumAt(cuts, shift);
    return std::pair(8 * cut + sumAt(out, shift), cut);
  };
  const float still = std::clamp(0.f, allowed.x, allowed.y);
  float best = still;
  std::pair<int, int> bestScore = score(still);
  if (bestScore == std::pair(0, 0)) return {best, 0};
  for (const Cut& cut : cuts) {
    for (const float each : {cut.shifts.x, cut.shifts.y}) {
      if (each < allowed.x || each > allowed.y) continue;
      const std::pair<int, int> there = score(each);
      if (there < bestScore || (there == bestScore && std::abs(each) < std::abs(best))) best = each, bestScore = there;
    }
  }
  return {best, bestScore.first};
}

std::optional<HexPoint> StageCamera::CellUnder(Vec3 hero) const {
  const MapConfig* map = game.mapConfig.get();
  std::optional<HexPoint> standing;
  if (!map) return standing;
  float nearest = std::numeric_limits<float>::max();
  for (const LandCell& cell : Cells()) {
    const float away = glm::distance(Vec2(cell.at.x, cell.at.z), Vec2(hero.x, hero.z));
    if (away < nearest) nearest = away, standing = cell.point;
  }
  return standing;
}

List<Vec3> StageCamera::NextToHero(Vec3 hero) const {
  List<Vec3> points;
  const MapConfig* map = game.mapConfig.get();
  if (!map || !game.mapHero || map->hex2TileDic.Empty()) return points;
  for (const HexPoint beside : map->GetOutLineNeighbor(*CellUnder(hero), 1)) {
    const TilePtr* tile = map->hex2TileDic.Find(beside);
    if (!tile) continue;
    const Vec3 at = (*tile)->WorldPos();
    points.Add(at - Vec3(0, 0, kHalfCellDeep));
    points.Add(at + Vec3(0, 0, kHalfCellDeep));
    const MapTilePtr* record = map->tile2MapData.Find(*tile);
    const Ref<SpriteRenderer> icon = (*tile)->Icon();
    if (!record || !(*record)->lighted || !icon || !icon->IsActiveAndEnabled() || !game.mapHero->StopsBeside(beside))
      continue;
    const Rect bounds = icon->LocalBounds();
    for (const Vec2& corner : {bounds.min, bounds.Max()}) points.Add(icon->node->TransformPoint({corner, 0}));
  }
  return points;
}

List<std::pair<Vec3, Vec3>> StageCamera::FiguresBeside(Vec3 hero, int sight) const {
  List<std::pair<Vec3, Vec3>> figures;
  const MapConfig* map = game.mapConfig.get();
  if (!map || !game.mapHero || map->hex2TileDic.Empty()) return figures;
  const std::optional<HexPoint> standing = CellUnder(hero);
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !icon || !icon->IsActiveAndEnabled() || record->hexPoint.Distance(*standing) > sight ||
        !game.mapHero->StopsBeside(record->hexPoint))
      continue;
    const Rect bounds = icon->LocalBounds();
    Vec3 left(std::numeric_limits<float>::max()), right(std::numeric_limits<float>::lowest());
    for (const Vec2& corner :
         {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
      const Vec3 point = icon->node->TransformPoint({corner, 0});
      if (point.x < left.x) left = point;
      if (point.x > right.x) right = point;
    }
    figures.Add({left, right});
  }
  return figures;
}

// A figure that the player must tap rises above its cell, and at the far end of the land above the land itself: the
// ground seen behind the top of the farthest one is where the view must reach for all of it to show.
float StageCamera::FarthestFigureTop(float groundY) const {
  float farthest = std::numeric_limits<float>::lowest();
  const MapConfig* map = game.mapConfig.get();
  if (!map || !game.mapHero) return farthest;
  const Camera& camera = *game.roots->stageCam;
  const Vec3 eye = camera.node->Position();
  for (const auto& [tile, record] : map->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!record->lighted || !icon->IsActiveAndEnabled() || !game.mapHero->StopsBeside(record->hexPoint)) continue;
    const Rect bounds = icon->LocalBounds();
    for (const float x : {bounds.min.x, bounds.Max().x}) {
      const Vec3 top = icon->node->TransformPoint({x, bounds.Max().y, 0});
      const Vec3 down = top - eye;
      if (down.y > -1e-4f || top.y <= groundY) continue;
      farthest = std::max(farthest, (eye + down * ((groundY - eye.y) / down.y)).z);
    }
  }
  return farthest;
}

Vec2 StageCamera::ClearRows() const {
  const Vec2 screen = Screen::Get().Size();
  Vec2 rows(0, screen.y);
  const Camera& ui = *game.roots->uiCam;
  const auto span = [&](const Node& bar) {
    const Rect local = bar.LocalRect();
    const float low = ui.WorldToScreenPoint(bar.TransformPoint({local.min, 0})).y;
    const float high = ui.WorldToScreenPoint(bar.TransformPoint({local.Max(), 0})).y;
    return Vec2(std::min(low, high), std::max(low, high));
  };
  // In town on a tall window the bar with the portrait and the purse lies over the top of the view, which comes near
  // enough to run on under it; its buttons below stand apart over the land. Its place counts even while a story hides
  // it, so that a window or a scene over the town never moves the view beneath. A wide window shows the whole town
  // between the bar and the foot of the screen, and as near as fills them.
  if (game.map->InTown()) {
    const TownBars* town = game.townBars.get();
    if (!town || !town->mainTownCtn_upBar) return rows;
    rows.y = std::min(rows.y, span(*town->mainTownCtn_upBar).x);
    return rows.y - rows.x < screen.y / 2 ? Vec2(0, screen.y) : rows;
  }
  const StatusBars* bars = game.statusBars.get();
  if (!bars || !bars->dungeonCtn_upBar || !bars->dungeonCtn_upBar->IsActiveInHierarchy()) return rows;
  rows.y = std::min(rows.y, span(*bars->dungeonCtn_upBar).x);
  // The blessings hang from the bar, under its first slots.
  if (const RuneBar* runes = game.runeBar.get(); runes && runes->root_giftRune) {
    for (const Ref<Node>& badge : runes->root_giftRune->Children())
      if (badge->IsActiveInHierarchy()) rows.y = std::min(rows.y, span(*badge).x);
  }
  if (bars->dungeon_charaProfile && bars->dungeon_charaProfile->IsActiveInHierarchy()) {
    rows.x = std::max(rows.x, span(*bars->dungeon_charaProfile).y);
  }
  // A bar that fills most of a strange window leaves the framing to the whole screen.
  if (rows.y - rows.x < screen.y / 2) return {0, screen.y};
  return rows;
}

Vec2 StageCamera::HeroRows() const {
  const Vec2 rows = ClearRows();
  const Tutorial* lessons = game.tutorial.get();
  const Ref<Node> box = lessons ? lessons->OpenTextBox() : Ref<Node>();
  if (!box) return rows;
  const Camera& ui = *game.roots->uiCam;
  const Rect local = box->LocalRect();
  const Vec3 low = ui.WorldToScreenPoint(box->TransformPoint({local.min, 0}));
  const Vec3 high = ui.WorldToScreenPoint(box->TransformPoint({local.Max(), 0}));
  const Vec2 across(std::min(low.x, high.x), std::max(low.x, high.x));
  const Vec2 band(std::min(low.y, high.y), std::max(low.y, high.y));
  // A box beside the column of the land, on a wide window, leaves the hero alone.
  const float middleX = Screen::Get().Size().x / 2;
  if (across.x > middleX || across.y < middleX || band.x >= rows.y || band.y <= rows.x) return rows;
  // The part of the screen on the far side of the box from its nearer bar; none where the box leaves too little.
  const Vec2 clear = (band.x + band.y) / 2 < (rows.x + rows.y) / 2 ? Vec2(std::max(rows.x, band.y), rows.y)
                                                                   : Vec2(rows.x, std::min(rows.y, band.x));
  return clear.y - clear.x < (rows.y - rows.x) * kLeastRoomBesideBox ? rows : clear;
}

void StageCamera::SetStageCamPos(Vec3 position) {
  _stageCamCurrPos = position;
  game.roots->stageCam->node->SetPosition(position);
}

void StageCamera::ZoomStageCam(float zoom, float halflife, bool relative) {
  _mapCamDisTarget = relative ? _mapCamDisTarget + zoom : zoom;
  if (halflife > 0) {
    _mapCamZoomDamp = Damping(halflife);
    return;
  }
  _mapCamDis = _mapCamDisTarget;
  _mapCamZoomSpeed = 0;
  _mapCamZoomDamp = 0;
}

void StageCamera::SetStageCamShake(float intensity) {
  _stageCamShakeIntensity = std::max(_stageCamShakeIntensity, intensity);
}

void StageCamera::SetMapCamFollowHalflife(float halflife) { _mapCamFollowDamp = Damping(halflife); }

}  // namespace quennet
