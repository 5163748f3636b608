#include "game/core/stage_camera.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/time.h"
#include "framework/math/umath.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"

namespace quennet {
namespace {

constexpr float kShakeHalflife = 0.15f;
constexpr float kShakeFrequency = 7.4f;
constexpr float kWeakestShake = 0.00005f;
/// The shake's clock wraps around here, before a float would lose its precision.
constexpr double kShakeClockPeriod = 4096;
/// Where the noise is read for each axis, far enough apart to be unrelated.
constexpr float kSidewaysNoise = 95.27f, kUpwardNoise = 54.67f;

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
  if (target) Follow(*target, step);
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
  const Vec3 goal = target.Position() + _mapCamDir * _mapCamDis;
  UMath::CriticalDamp_D(_stageCamCurrPos, _mapCamFollowSpeed, goal, Vec3(0), _mapCamFollowDamp, step);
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
