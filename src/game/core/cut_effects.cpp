// The cut-scene commands that stage an effect for a particular scene.
#include <glm/gtx/spline.hpp>

#include "base/numbers.h"
#include "engine/effects/particles.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_command_table.h"
#include "framework/math/ucurve.h"
#include "framework/pool_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_looks.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/data/card_types.h"
#include "game/events/event_flow.h"

namespace quennet {

using DoTweenConfig::DoDelay;

namespace {

/// The story events that follow the broken map item and the god's arrival.
constexpr int kItemBrokenEvent = 20;
constexpr int kGodEvent = 21;
constexpr float kTrailFlightSeconds = 0.5f;
constexpr float kTrailCurveScale = 2;

// The element only picks the trail's colour; the waypoints give its path, from the start to the
// hero.
struct TrailCommand {
  const char* name;
  CardElementType element;
  List<Vec2> waypoints;
};

// Shared as the last waypoint of all four trails. It must stay above kTrails, since globals in one
// source file are initialized in the order they are written.
const Vec2 kOnHero{0, -1.213f};
const List<TrailCommand> kTrails = {
    {"showRedTrailTowardsHero",
     CardElementType::红,
     {{-1.504, 0.557}, {-0.993, 0.423}, {0.145, -0.149}, {0.168, -0.764}, kOnHero}},
    {"showYellowTrailTowardsHero",
     CardElementType::黄,
     {{1.615, -0.7}, {1.234, -0.465}, {0.108, -0.125}, {-0.128, -0.656}, kOnHero}},
    {"showGreenTrailTowardsHero",
     CardElementType::绿,
     {{1.608, 0.113}, {1.057, 0.624}, {0.413, 0.559}, {0.224, -0.698}, kOnHero}},
    {"showBlueTrailTowardsHero",
     CardElementType::蓝,
     {{-1.343, -0.696}, {-1.103, -0.354}, {-0.404, 0.028}, {-0.063, -0.712}, kOnHero}},
};

/// Many points on a smooth curve through a few.
List<Vec2> Smoothed(const List<Vec2>& waypoints) {
  constexpr int kPointsPerLeg = 15;
  // A Catmull-Rom leg also needs the points before and after it. At the ends the index is clamped,
  // so the first leg uses the first waypoint twice and the last leg the last one twice.
  const auto at = [&](int index) { return waypoints[std::clamp(index, 0, waypoints.Count() - 1)]; };
  List<Vec2> points;
  for (int leg = 0; leg + 1 < waypoints.Count(); ++leg) {
    for (int i = 0; i < kPointsPerLeg; ++i) {
      points.Add(
          glm::catmullRom(at(leg - 1), at(leg), at(leg + 1), at(leg + 2), static_cast<float>(i) / kPointsPerLeg));
    }
  }
  // Each leg stops short of its end, at 14/15, and the next leg begins there. The final waypoint
  // has no next leg and is added here: five waypoints give 4 * 15 + 1 = 61 points.
  points.Add(waypoints.Last());
  return points;
}

Ref<Skeleton> Spawn(const char* path) {
  return Instantiate(Resources::Get().LoadTemplate(path), Game().roots->vfx_pool)->Get<Skeleton>();
}

void OpenEvent(int id) { Game().events->OpenEvent(true, id); }

/// The god's light comes down from the sky behind the town's bar, not across the player's level: its mask ends at the
/// bar's foot, and the light keeps the middle of the screen.
Ref<Skeleton> SpawnUnderTownBar(const char* path) {
  const Ref<Node> pool = Game().roots->vfx_pool;
  const Ref<Node> mask = Instantiate(Resources::Get().LoadTemplate(path), pool);
  const Rect bar = Game().roots->mainTownCtn->Find("upBar")->BoundsIn(*pool);
  // How far the bar's foot hangs below the pool's top, in the pool's units: a top at 540 and a
  // foot at 440 give 100. A foot above the top gives 0, and the mask keeps its full height.
  const float covered = std::max(0.f, pool->LocalRect().Max().y - bar.min.y);
  mask->sizeDelta.y = -covered;
  // For a mask stretched over the pool with its pivot at 0.5, losing 100 in height and moving down
  // 50 lowers the top edge by 100 and leaves the bottom edge in place.
  mask->anchoredPosition.y = -covered * mask->pivot.y;
  const Ref<Node> light = mask->Child(0);
  // The mask carries its child down with it, so the light is raised by the same amount.
  light->anchoredPosition.y += covered * mask->pivot.y;
  return light->Get<Skeleton>();
}

void godCome() {
  // mapAct_Hangjia switches this container off; it is shown again before the light is fitted under
  // its bar.
  Game().roots->mainTownCtn->SetActive(true);
  const Ref<Skeleton> light = SpawnUnderTownBar("Vfx/GotComeVFX");
  // The parent is the mask made from the template. Destroying only the light would leave an empty
  // mask behind.
  DestroyAfter(light->node->Parent(), light->Play("Play")->duration);
  DoDelay(Game().node, 1, [] {
    Game().cutCommands->camShake(1);
    OpenEvent(kGodEvent);
  });
}

/// The icon falls towards the camera, which jumps to where it lands.
void BreakOff(Ref<Node> icon, Vec3 home) {
  // The icon has sagged by now, so the fall starts from here, while home is the place it held
  // before.
  const Vec3 position = icon->LocalPosition();
  const Vec2 scale = icon->localScale;
  DoTweenConfig::DoMove(icon, position, position + Vec3(0.7f, -5, 3), 0.6f, EaseType::Accelerate, [=] {
    // The cell is left empty, and ready for whatever a key puts there.
    icon->Get<SpriteRenderer>()->sprite = nullptr;
    icon->SetLocalPosition(home);
    // The growth takes 0.5 seconds and the fall 0.6, so the scaling is over by now and does not
    // overwrite this reset.
    icon->SetScale(scale.x);
  });
  DoTweenConfig::DoScale(icon, scale, scale * 1.3f, 0.5f, EaseType::Accelerate);

  CutCommands& commands = *Game().cutCommands;
  // The landing cell is fixed and does not depend on the cell that the script named.
  commands.camSetMapFollowCell(12, 6);
  commands.camZoomRel(-3, 0);
  commands.camShake(0.5f);
}

/// The item on a cell sags, trembles and breaks off.
void mapAct_Hangjia(float px, float py) {
  // The cell (12, 6) looks for "mapGridRoot/mapItem_12_6".
  const std::string path = fmt::format("mapGridRoot/mapItem_{}_{}", TruncateToInt(px), TruncateToInt(py));
  const Ref<Node> item = Game().roots->stage_root->TryFind(path);
  if (!item) return WarnMissing("map item " + path);

  const Ref<Node> icon = item->Find("stand/icon");
  const Vec3 home = icon->LocalPosition();
  const Vec3 sagged = home + Vec3(0, -0.5f, 0);
  Game().roots->mainTownCtn->SetActive(false);
  // The delays count from the end of the sag. The icon breaks off at 1.5 seconds and would land at
  // 2.1, so the event, at 2, opens just before the landing.
  DoTweenConfig::DoMove(icon, home, sagged, 0.2f, EaseType::Accelerate, [=] {
    // It trembles around the sagged place; around home it would jump back up first.
    DoDelay(Game().node, 0.5f, [icon, sagged] { DoTweenConfig::DoShake(icon, 0.2f, sagged); });
    DoDelay(Game().node, 1.5f, [icon, home] { BreakOff(icon, home); });
    DoDelay(Game().node, 2, [] { OpenEvent(kItemBrokenEvent); });
  });
}

}  // namespace

void CutCommands::AddEffectCommands(CutCommandTable& table) {
  table.Add("featherVFX", [] { Game().cutCommands->featherVFX(); });
  table.Add("featherVFXLight", [] { Game().cutCommands->featherVFXLight(); });
  table.Add("mapAct_Hangjia", mapAct_Hangjia);
  table.Add("godCome", godCome);
  for (const TrailCommand& trail : kTrails) {
    // Holding a reference is sound because kTrails lives as long as the program. The curve is
    // smoothed anew at each call.
    table.Add(trail.name, [&trail] {
      Game().cutCommands->ShowTrailTowardsHero(GetTrailColor(trail.element), kTrailFlightSeconds,
                                               Smoothed(trail.waypoints));
    });
  }
}

void CutCommands::featherVFX() {
  const Ref<Skeleton> feather = Spawn("Vfx/FeatherVFX");
  feather->PlayThenLoop("Fall", "Idle");
  // Kept so that featherVFXLight can find this feather later; without an earlier call here, that
  // command does nothing.
  featherVFXObj = feather->node;
}

void CutCommands::featherVFXLight() {
  if (!featherVFXObj) return;
  featherVFXObj->Get<Skeleton>()->Play("Light");
  DestroyAfter(featherVFXObj, 2);
}

void CutCommands::ShowTrailTowardsHero(Color color, float duration, const List<Vec2>& points, float trailDuration,
                                       Action newEndInvoke) {
  // Encoded only to be decoded again, so that both forms of the call share one path.
  _showTrailTowardsHero(color, duration, UCurve::PointsToBase64(points), trailDuration, std::move(newEndInvoke));
}

void CutCommands::_showTrailTowardsHero(Color color, float duration, const std::string& trailPlcBase64,
                                        float trailDuration, Action newEndInvoke) {
  const SceneRoots& roots = *game.roots;
  const Node& camera = *roots.stageCam->node;
  const UCurve::PLC curve = UCurve::ReadPLCFromBase64(trailPlcBase64);
  // Worked out once, at the start: the trail flies to where the hero stood then, even if he or the
  // camera moves during the flight.
  const Mat4 placement = curve.CalculateRemapTransform1(roots.map_player->Position(), camera.Forward(),
                                                        camera.Position(), kTrailCurveScale);

  const Ref<Node> trail = PoolMgr::Of(GetCardTrailVfx(CardWeaponType::尖尖))->Usable(roots.stage_root)->node;
  // A pooled trail may still lie where its last flight ended, so it is put at the curve's start
  // before the flight begins.
  trail->SetPosition(curve.PlacedPoint(placement, 0));
  const Ref<TrailRenderer> ribbon = SetCardTrailVfxColor(trail, color);
  // Sets the new time and keeps the old one, which has to be put back before the trail is used
  // again from the pool.
  const float pooledTime = std::exchange(ribbon->time, trailDuration);

  // Captured by value, because the flight goes on after this function has returned.
  const auto fly = [=](DoTweenClip& clip) { trail->SetPosition(curve.PlacedPoint(placement, clip.Progress())); };
  DoTweenConfig::DoUpdate(trail, fly, duration, [=] {
    // Called when the head arrives, not when the tail is gone: with a flight of 0.5 seconds and a
    // tail of 0.3, it runs at 0.5 and the trail is switched off at 0.8.
    Invoke(newEndInvoke);
    // The tail needs this long to catch up.
    DoDelay(trail, trailDuration, [=] {
      ribbon->time = pooledTime;
      trail->SetActive(false);
    });
  });
}

}  // namespace quennet
