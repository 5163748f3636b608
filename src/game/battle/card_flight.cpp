/*
 * Turns the played cards into cards on the stage that fly at the enemy. `Launch` hides the played
 * views, makes a `Flight` for each activated one and returns the timings at once, while the motion
 * goes on through delays and tween callbacks: `WindUp`, `Fly`, `Follow` as the tween updates, then
 * `Hit`. The callbacks share ownership of the `Flight`, which keeps it alive between the steps.
 * Its strength picks timings, animations, sounds and effects.
 */
#include "game/battle/card_flight.h"

#include <algorithm>
#include <array>

#include "base/format.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "framework/math/ucurve.h"
#include "framework/pool_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_looks.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/map/map_flow.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr float kAppearSeconds = 0.06f;
// Used as y and z; x comes from the card's place in the row.
const Vec2 sceneCardOffsetYZ{0.42f, -3.8f};
/// Cubes come down side by side, from above.
constexpr float kCubeSpacing = 0.6909f;
constexpr float kCubeHeight = 1.2f;
constexpr float kInnerPathScale = 0.547f;

/// Seconds by the strength of the hit: from the end of the path to the strike, and to the card's vanishing.
struct WeaponTiming {
  std::array<float, 3> down;
  std::array<float, 3> reach;
  /// The share of the path that is flown.
  std::array<float, 3> pathRatio;
  /// In a quadruple blow.
  float preDelay;
};

// One row per weapon, in the numeric order of `CardWeaponType`. `Hit` waits for `reach` minus
// `down`, so no reach may be the smaller.
constexpr std::array<WeaponTiming, 4> kTimings = {{
    {{0.033333f, 0.06667f, 0.4667f}, {0.5f, 0.5f, 0.567f}, {0.98f, 0.85f, 0.85f}, 0.18f},
    {{0.033333f, 0.27f, 0.27f}, {0.567f, 0.5f, 0.6f}, {0.98f, 1, 1}, 0.06f},
    {{0.033333f, 0.2333f, 0.467f}, {0.567f, 0.567f, 0.567f}, {0.98f, 0.95f, 0.95f}, 0},
    {{0.033333f, 0.1f, 0.43333f}, {0.567f, 0.567f, 0.567f}, {0.98f, 0.95f, 0.95f}, 0.12f},
}};
constexpr std::array kReadySeconds = {0.1f, 0.37f, 0.7f};
constexpr std::array kPreDelayByPlace = {0.f, 0.12f, 0.18f, 0.06f};

float PreDelay(PairsType pair, CardWeaponType weapon, int index, int count) {
  // Only four or more cards are staggered. Outside the quadruple blows the place decides: the
  // second of five waits 0.12 s, the fifth not at all.
  if (count < 4) return 0;
  if (pair == PairsType::四重揍 || pair == PairsType::大四重揍) return kTimings.at(Number(weapon)).preDelay;
  return index < 4 ? kPreDelayByPlace.at(index) : 0;
}

/// The offset of one of `count` things in a centred row.
float PlaceInRow(int index, int count, float spacing) {
  // Three things at spacing 2 stand at -2, 0 and 2, two at -1 and 1.
  return (static_cast<float>(index) - static_cast<float>(count - 1) / 2) * spacing;
}

}  // namespace

// One card's flight, filled by `Launch`, `Prepare` and `Aim` in that order and then read by the
// callbacks.
struct CardFlight::Flight {
  const WeaponTiming& Timing() const { return kTimings.at(Number(weapon)); }
  float Down() const { return Timing().down.at(strength); }
  // At strength 1 with no stagger, 0.06 + 0 + 0.37 = 0.43 s until `Fly`.
  float Prep() const { return kAppearSeconds + preDelay + kReadySeconds.at(strength); }
  float Total() const { return Prep() + path.duration + Down() + (strength == 0 ? 0.15f : 0.35f); }
  void Follow(float progress);

  int cardId = 0;
  CardWeaponType weapon{};
  CardElementType element{};
  /// The damage level, at most 2.
  int strength = 0;
  float preDelay = 0;

  Ref<Skeleton> spine;
  Ref<Node> card, trail;
  TrailPath path;
  UCurve::PLC curve;
  Mat4 remap{1};
  bool horReverse = false;
  Vec3 lookDirection{0};
  Vec3 target{0};
};

void CardFlight::Flight::Follow(float progress) {
  // The eased time is cut to 0..1 and then shortened: a ratio of 0.85 ends the flight at 85% of
  // the curve.
  const Vec3 point =
      curve.PlacedPoint(remap, Clamp01(path.timeCurve.Evaluate(progress)) * Timing().pathRatio.at(strength));
  const bool pointed = strength > 0 && (weapon == CardWeaponType::尖尖 || weapon == CardWeaponType::圆圆);
  // Measured before the card is moved, or it would be zero.
  const Vec3 step = point - card->Position();
  // Without its part along the view, the step turns the card only in the plane that faces the
  // camera; `lookDirection` must have length 1 for this.
  const Vec3 heading = Normalized(step - lookDirection * glm::dot(step, lookDirection));
  // A card that stands still has no heading and keeps its rotation.
  if (pointed && heading != Vec3(0)) card->SetRotation(LookRotation(lookDirection, heading));
  card->SetPosition(point);
  trail->SetPosition(point);
}

CardFlight::CardFlight(GameMain& game) : Topic(game) { Bind(sceneCardTemplate, "sceneCardTemplate"); }

CardFlight::Times CardFlight::Launch(int dmgLvl) {
  List<std::shared_ptr<Flight>> flights;
  for (const int id : game.run->card_played) {
    const CardItemUI& view = game.cardViews->ViewOf(id);
    // Every played card leaves its place, but just the activated ones fly.
    DoHide(view.transform, kAppearSeconds, kEaseInOut);
    if (!view.activated) continue;
    const auto flight = std::make_shared<Flight>();
    flight->cardId = id;
    flight->weapon = view.cardData().weaponType;
    flight->element = view.cardData().elementType;
    // The cap keeps a higher damage level within the three-entry timing tables.
    flight->strength = std::min(dmgLvl, 2);
    flights.Add(flight);
  }

  const auto isCube = [](const std::shared_ptr<Flight>& flight) { return flight->weapon == CardWeaponType::方方; };
  const auto cubes = flights.Where(isCube);
  const int count = flights.Count();
  Times times;
  for (int i = 0; i < count; ++i) {
    const std::shared_ptr<Flight> flight = flights[i];
    // `Aim` reads the place that `Prepare` gives, and `WindUp` the delay.
    Prepare(*flight, i, count);
    // With one or two cards none is inner. The row offset has meaning for cubes alone, and `Aim`
    // ignores it for the rest.
    Aim(*flight, i > 0 && i < count - 1, PlaceInRow(cubes.IndexOf(flight), cubes.Count(), kCubeSpacing));
    WindUp(flight);
    times.total = std::max(times.total, flight->Total());
    times.maxPrepDuration = std::max(times.maxPrepDuration, flight->Prep());
  }
  return times;
}

void CardFlight::Prepare(Flight& flight, int index, int count) {
  flight.preDelay = PreDelay(game.hand->nowShowingPair.pairsType, flight.weapon, index, count);
  flight.card = PoolMgr::Of(sceneCardTemplate)->Usable(game.roots->stage_root)->node;
  flight.card->SetLocalPosition({PlaceInRow(index, count, sceneCardXSpacing), sceneCardOffsetYZ});
  // An earlier flight may have turned this pooled card; `WindUp` sets its scale.
  flight.card->localRotation = sceneCardTemplate->localRotation;
  flight.spine = flight.card->Get<Skeleton>();
  game.cardViews->SetCardSpineInfo(flight.spine, flight.cardId, "Tap");

  flight.trail = PoolMgr::Of(GetCardTrailVfx(flight.weapon))->Usable(game.roots->stage_root)->node;
  flight.trail->SetPosition(flight.card->Position());
  SetCardTrailVfxColor(flight.trail, GetTrailColor(flight.element).WithAlpha(flight.strength == 0 ? 0 : 1));
}

void CardFlight::Aim(Flight& flight, bool inner, float cubeOffset) {
  const Ref<Node> camera = game.roots->stageCam->node;
  flight.path = GetCardTrailPath(flight.weapon, flight.strength);
  flight.curve = UCurve::ReadPLCFromBase64(flight.path.plc_base64);
  flight.lookDirection = Normalized(camera->Forward());
  flight.target = game.enemy->Chest();
  // Above strength 0, cubes aim over the chest, side by side, and `Fly` drops them from there:
  // three get x offsets of -0.6909, 0 and 0.6909.
  if (flight.weapon == CardWeaponType::方方 && flight.strength > 0) flight.target += Vec3(cubeOffset, kCubeHeight, 0);
  flight.remap =
      flight.curve.CalculateRemapTransform(flight.card->Position(), flight.target, flight.lookDirection,
                                           camera->Position(), inner ? kInnerPathScale : 1, flight.horReverse);
}

void CardFlight::WindUp(const std::shared_ptr<Flight>& flight) {
  DoScale(flight->card, Vec2(0.01f), sceneCardTemplate->localScale, kAppearSeconds);
  DoDelay(game.node, kAppearSeconds + flight->preDelay,
          [flight] { flight->spine->Play(flight->strength > 1 ? "Fly-Ready-2" : "Fly-Ready-1"); });
  DoDelay(game.node, flight->Prep(), [this, flight] { Fly(flight); });
}

void CardFlight::Fly(const std::shared_ptr<Flight>& flight) {
  const CardFlySounds sounds = GetCardFlySfxEvents(flight->weapon, flight->element, flight->strength);
  flight->spine->Play(Format("Fly-{0}", flight->strength), true);
  PlaySfx(sounds.fly);
  DoUpdate(
      flight->card, [flight](const DoTweenClip& clip) { flight->Follow(clip.Progress()); }, flight->path.duration,
      [this, flight, sounds] {
        PlaySfx(sounds.hit);
        PlaySfx(sounds.elementHit);
        flight->spine->Play(Format("Fly-Hit-{0}", flight->strength));
        if (flight->strength == 0) {
          // A weak stone glances off, to the side that it came from.
          if (flight->horReverse) flight->card->localScale.x *= -1;
          flight->card->localRotation *= Euler({0, 0, 20});
        }
        if (flight->weapon == CardWeaponType::方方) {
          // Keeps the cube's own x and brings it to chest height just as `Hit` falls due;
          // Anticipate first backs it off a little.
          const Vec3 below(flight->target.x, game.enemy->Chest().y, flight->target.z);
          DoMoveWorld(flight->card, flight->card->Position(), below, flight->Down(), EaseType::Anticipate);
        }
        DoDelay(game.node, flight->Down(), [this, flight] { Hit(flight); });
      });
}

void CardFlight::Hit(const std::shared_ptr<Flight>& flight) {
  game.camera->SetStageCamShake(0.25f);
  const Ref<Node> effect = MakeCardHitVfx(flight->weapon, flight->element, flight->strength, game.map->stage_vfxStack);
  effect->SetPosition(game.enemy->Chest() + Vec3(Random::Get().InsideUnitCircle() * 0.5f, 0));
  DestroyAfter(effect, 1);
  game.enemy->EnemyPlayHitAni();
  // `reach` counts from the end of the path and `Down` has already passed: 0.5 - 0.06667 leaves
  // 0.43 s in the first row at strength 1.
  DoDelay(game.node, flight->Timing().reach.at(flight->strength) - flight->Down(), [flight] {
    flight->card->SetActive(false);
    flight->trail->SetActive(false);
  });
}

}  // namespace quennet
