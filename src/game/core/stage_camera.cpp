#include "game/core/stage_camera.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "framework/math/umath.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"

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
/// Sideways, where the whole width of the land shows: the hero on its outer cells is then in view as well.
constexpr float kHeroReachSidewaysOnWholeLand = 0.9f;
constexpr int kSearchSteps = 24;
/// The land may be this much wider than the view for the camera to stand back until all of it shows; a wider land is
/// followed across, as it would shrink too far. The town is as wide as this on the narrowest phones.
constexpr float kMostStandBack = 1.6f;
/// Once standing back, the camera keeps to it until the land is this much wider still, so that the small change of the
/// land's width on the screen as the view moves over it does not bring the camera in and out.
constexpr float kStandBackHold = 1.06f;
/// What the camera leaves beside the land when it stands back for it, as a share of the land's width.
constexpr float kStandBackMargin = 0.04f;

float Damping(float halflife) {
  constexpr float kLn16 = 2.7725887f;
  return kLn16 / std::max(halflife, 0.00001f);
}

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
  if (target) {
    RefreshStandBack();
    Follow(*target, step);
  }
  if (target || shaking) game.roots->stageCam->node->SetPosition(_stageCamCurrPos + (shaking ? Shake(step) : Vec3(0)));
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
  const Vec3 goal = hero ? FramedCamPos(target.Position()) : target.Position() + _mapCamDir * FramingDistance();
  UMath::CriticalDamp_D(_stageCamCurrPos, _mapCamFollowSpeed, goal, Vec3(0), _mapCamFollowDamp, step);
}

Vec3 StageCamera::FramedCamPos(Vec3 hero) const { return FramedWithLand(hero) + _mapCamDir * FramingDistance(); }

std::optional<StageCamera::Land> StageCamera::LandBounds() const {
  const MapConfig* map = game.mapConfig.get();
  if (!map || map->hex2TileDic.Empty()) return std::nullopt;
  Land land{Vec2(std::numeric_limits<float>::max()), Vec2(std::numeric_limits<float>::lowest())};
  for (const auto& [point, tile] : map->hex2TileDic) {
    const Vec3 at = tile->WorldPos();
    land.low = glm::min(land.low, Vec2(at.x, at.z));
    land.high = glm::max(land.high, Vec2(at.x, at.z));
  }
  land.low -= Vec2(kHalfCellWide, kHalfCellDeep);
  land.high += Vec2(kHalfCellWide, kHalfCellDeep);
  return land;
}

float StageCamera::FramingDistance() const { return _mapCamDis * _standBack; }

void StageCamera::RefreshStandBack() { _standBack = StandBackFor(_standBack); }

// Sizes on the screen shrink in proportion as the camera stands back, and as its lens widens.
float StageCamera::StandBackFor(float standing) const {
  const MapConfig* map = game.mapConfig.get();
  const Camera& camera = *game.roots->stageCam;
  if (!map || map->hex2TileDic.Empty() || camera.orthographic) return 1;
  // The ends of each row of cells, which perspective shows wider towards the top of the screen.
  std::map<float, Vec2> rows;
  float groundY = 0;
  for (const auto& [point, tile] : map->hex2TileDic) {
    const Vec3 at = tile->WorldPos();
    groundY = at.y;
    const auto [row, added] = rows.try_emplace(at.z, Vec2(at.x));
    row->second = {std::min(row->second.x, at.x), std::max(row->second.y, at.x)};
  }
  const float screenWidth = std::max(Screen::Get().Size().x, 1.f);
  float widest = 0;
  for (const auto& [z, ends] : rows) {
    const Vec3 left = camera.WorldToScreenPoint({ends.x - kHalfCellWide, groundY, z});
    const Vec3 right = camera.WorldToScreenPoint({ends.y + kHalfCellWide, groundY, z});
    if (left.z > 0 && right.z > 0) widest = std::max(widest, (right.x - left.x) / screenWidth);
  }
  const float now = (camera.node->Position().y - groundY) / _mapCamDir.y;
  // Seen through the map's own lens, so that the zooms of an arrival and of a dive into a fight leave it alone.
  const float lens = std::tan(glm::radians(std::max(camera.fieldOfView, 1.f)) / 2) /
                     std::tan(glm::radians(game.map->mapFieldOfView) / 2);
  const float back = now * widest * lens * (1 + kStandBackMargin) / DefaultMapCamDis;
  return back > 1 && back <= kMostStandBack * (standing > 1 ? kStandBackHold : 1) ? back : 1;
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
Vec3 StageCamera::FramedWithLand(Vec3 hero) const {
  const std::optional<Land> land = LandBounds();
  if (!land) return hero;
  const Vec2 landLow = land->low, landHigh = land->high;

  const Camera& camera = *game.roots->stageCam;
  // Measured from where the camera stands now, shaken or not, and scaled to the distance that it is going to: the
  // offsets below are then the same wherever it is.
  const Vec3 from = camera.node->Position();
  const float now = (from.y - hero.y) / _mapCamDir.y;
  if (now <= 1e-3f) return hero;
  const float scale = FramingDistance() / now;
  const Vec3 followed = from - _mapCamDir * now;
  const Vec2 screen = Screen::Get().Size();
  const auto ground = [&](Vec2 point) {
    const Ray ray = camera.ScreenPointToRay(point);
    if (ray.direction.y > -1e-4f) return std::optional<Vec2>();
    const Vec3 hit = ray.At((followed.y - ray.origin.y) / ray.direction.y);
    return std::optional((Vec2(hit.x, hit.z) - Vec2(followed.x, followed.z)) * scale);
  };
  // The ground under the edges of the screen, and under the farthest points where the hero may stand.
  const Vec2 middle = screen / 2.f;
  const std::optional<Vec2> edges[] = {ground({0, middle.y}), ground({screen.x, middle.y}), ground({middle.x, 0}),
                                       ground({middle.x, screen.y})};
  const std::optional<Vec2> reaches[] = {
      ground({middle.x * (1 - kHeroReachSideways), middle.y}), ground({middle.x * (1 + kHeroReachSideways), middle.y}),
      ground({middle.x, middle.y * (1 - kHeroReachNear)}), ground({middle.x, middle.y * (1 + kHeroReachFar)})};
  for (const std::optional<Vec2>& offset :
       {edges[0], edges[1], edges[2], edges[3], reaches[0], reaches[1], reaches[2], reaches[3]})
    if (!offset) return hero;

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
  // Sideways the ground keeps its scale across the screen.
  const auto halfway = [](float from, float to) { return (from + to) / 2; };
  // Upwards it shrinks with distance, so the middle is where the land's near and far ends lie as far from the bottom
  // and the top of the screen: as the view moves on, both rise, and a halving search finds it.
  const auto balanced = [&](float from, float to) {
    const auto height = [&](float z, float view) {
      return camera.WorldToScreenPoint({hero.x, followed.y, followed.z + (z - view) / scale}).y;
    };
    for (int step = 0; step < kSearchSteps; ++step) {
      const float view = (from + to) / 2;
      (height(landLow.y, view) + height(landHigh.y, view) > screen.y ? from : to) = view;
    }
    return (from + to) / 2;
  };
  const Reach sideways{reaches[0]->x, reaches[1]->x}, upwards{reaches[2]->y, reaches[3]->y};
  // Sideways offsets grow evenly from the middle of the screen.
  const Reach wholeWidth{edges[0]->x * kHeroReachSidewaysOnWholeLand, edges[1]->x * kHeroReachSidewaysOnWholeLand};
  return {frame(hero.x, landLow.x, landHigh.x, edges[0]->x, edges[1]->x, sideways, wholeWidth, halfway), hero.y,
          frame(hero.z, landLow.y, landHigh.y, edges[2]->y, edges[3]->y, upwards, upwards, balanced)};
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
