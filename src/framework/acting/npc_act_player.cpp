/*
 * Runs a node's configured acts from timers. `Action` notes the resting pose and has `Begin`
 * schedule the acts, whose key travels as the timer's text to `TimerHandler`. From there a pass is
 * either a coroutine that evaluates a curve frame by frame or a tween whose end callback may
 * schedule the next pass. A nonzero `scheduleID` marks the player as acting, and late callbacks
 * consult it before they go on. `Cut` resets that state and restores the stored pose. User
 * callbacks may destroy the player, so code that goes on after one checks a `Ref` to itself first.
 */
#include "framework/acting/npc_act_player.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/coroutine_mgr.h"
#include "framework/timer_mgr.h"
#include "framework/tween/do_tween_config.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;
using ActType = NPCActConfig::ActType;

constexpr float kFullTurn = 360;

/// The alpha of the node's image, else of its group, else of its sprite; null with none of them.
float* AlphaOf(const Node& node) {
  // `Fade` looks for the components in this same order, so the alpha stored in `alphaTmp` belongs
  // to the one that it tweens.
  if (const auto image = node.TryGet<Image>()) return &image->color.a;
  if (const auto group = node.TryGet<CanvasGroup>()) return &group->alpha;
  if (const auto sprite = node.TryGet<SpriteRenderer>()) return &sprite->color.a;
  return nullptr;
}

/// The point at a fraction of the picture that the node shows, in the world.
std::optional<Vec3> PivotPoint(const Node& node, Vec2 fraction) {
  // A renderer measures the fraction on its sprite's bounds, an image on the node's rectangle.
  // With no picture there is no point, and the pivot methods then leave the node as it is.
  if (const auto renderer = node.TryGet<SpriteRenderer>(); renderer && renderer->sprite) {
    return node.TransformPoint({renderer->sprite->bounds.At(fraction), 0});
  }
  if (const auto image = node.TryGet<Image>(); image && image->sprite) {
    return node.TransformPoint({node.LocalRect().At(fraction), 0});
  }
  return std::nullopt;
}

/// From 1 to the act's range and, unless it is single, back.
float PulseScale(const NPCActConfig& act, float t) {
  // With a range of 1.5 and eases that give 0.5 at 0.5, t = 0.25 yields 1.25, t = 0.5 yields 1.5
  // and t = 0.75 yields 1.25 again.
  const float range = act.ScaleRange;
  if (act.single) return 1 + (range - 1) * Ease(act.InEase, t);
  if (t <= 0.5f) return 1 + (range - 1) * Ease(act.InEase, 2 * t);
  return range + (1 - range) * Ease(act.OutEase, 2 * (t - 0.5f));
}

// Decides between `PlayCurve` and `StartPass`. Each type that can return true here needs a case in
// `ShowCurve`, or its pass would run its time and show nothing. `DoJump` and `DoRotate` exist in
// both forms.
bool FollowsCurve(const NPCActConfig& act) {
  switch (act.Type) {
    case ActType::SLerp:
    case ActType::ScaleYCurve:
    case ActType::ScaleXCurve:
    case ActType::AlphaCurve:
    case ActType::RotWithScaleByPivot: return true;
    case ActType::DoJump:
    case ActType::DoRotate: return act.useCustomizedPivot;
    default: return false;
  }
}

}  // namespace

void ParseProperty(NpcActPlayer::PlayerConfig& field, std::string_view text, Node&) {
  // A name's place in this list is its bit, so the order must match the enum: `OnDisableCut` has
  // index 2 and gives 1 << 2 = 4.
  constexpr std::string_view kNamesByBit =
      "isPlayAllUnderThis OnEnableAction OnDisableCut OnEndClose BlockParentCall NotFixPos CutOnEnd "
      "RemoveCallbackOnCut InvokeOnEnd";
  int flags = 0;
  for (const std::string& name : Words(text)) flags |= 1 << property_detail::NameIndex(name, kNamesByBit);
  field = static_cast<NpcActPlayer::PlayerConfig>(flags);
}

void NpcActPlayer::Describe(Properties& properties) {
  properties.Add("npcT", npcT);
  properties.Add("objT", objT);
  properties.Add("config", config);
  properties.Add("playerConfig", playerConfig);
}

// Also before the first use, as a player on a hidden panel has not awoken yet.
void NpcActPlayer::Prepare() {
  // Stands before the `prepared` check, so an actor that is null at a later call is replaced by
  // this node again.
  if (!npcT) npcT = node;
  // The pose is stored only once; a later call, such as the one in `Cut`, would otherwise take a
  // half-finished act for the resting state.
  if (std::exchange(prepared, true)) return;
  startLocalPos = node->LocalPosition();
  startPos = node->Position();
  scaleTmp = node->localScale;
  rotatTmp = node->EulerAngles();
  if (const float* alpha = AlphaOf(*npcT)) alphaTmp = *alpha;

  if (!config) return;
  const int key = config->MapIndex().value_or(0);
  // An entry already present under the key wins over `config`.
  if (!configDic.Contains(key)) configDic.Set(key, config);
}

void NpcActPlayer::OnEnable() {
  if (Has(OnEnableAction)) Action();
}

void NpcActPlayer::OnDisable() {
  if (Has(OnDisableCut)) Cut();
}

void NpcActPlayer::Action() {
  Prepare();
  if (configDic.Empty()) return CallActorsUnder();
  // A repeated call while acting schedules nothing and only invokes `StartInvoke`. A fresh start
  // takes the actor's present position as the resting one, while scale, rotation and alpha stay as
  // `Prepare` stored them.
  if (!IsActing()) {
    startLocalPos = npcT->LocalPosition();
    startPos = npcT->Position();
    for (const auto& [key, act] : configDic) {
      if (act) Begin(key, *act);
    }
  }
  Invoke(StartInvoke);
}

void NpcActPlayer::Cut() {
  const Ref<NpcActPlayer> self = this;
  Prepare();
  if (EndInvoke) {
    Invoke(EndInvoke);
    // `EndInvoke` may have destroyed this player, and from here on members are touched.
    if (!self) return;
    if (Has(RemoveCallbackOnCut)) EndInvoke = nullptr;
  }

  if (!Has(NotFixPos)) node->SetLocalPosition(startLocalPos);
  node->localScale = scaleTmp;
  node->SetRotation(Euler(rotatTmp));
  if (float* alpha = AlphaOf(npcT ? *npcT : *node)) *alpha = alphaTmp;

  if (const Ref<TimerMgr> timers = TimerMgr::Existing()) timers->UnSchedule(scheduleID);
  // With this, a running curve stops at its next step, and `Float` and `RepeatOrCut` schedule no
  // further pass.
  scheduleID = 0;
  passedTime = 0;
  onHandlerCalled = false;

  const auto animates = [](const Ref<NPCActConfig>& act) { return act && act->Type == ActType::Spine; };
  const Ref<Skeleton> skeleton = node->TryGet<Skeleton>();
  const bool isInWorld = !node->FirstInParents<Canvas>();
  // A skeleton under a canvas, or one whose player has no `Spine` act, keeps its tracks.
  if (skeleton && isInWorld && configDic.Values().Any(animates)) skeleton->ClearTracks();

  if (!Has(isPlayAllUnderThis)) return;
  for (const Ref<NpcActPlayer>& player : PlayersBelow()) {
    // The check is needed because cutting one player may destroy another in the list.
    // `BlockParentCall` is not asked here: it holds off a start, not a cut.
    if (player) player->Cut();
  }
}

void NpcActPlayer::SwitchConfig(Ref<NPCActConfig> newConfig) {
  Prepare();
  if (configDic[0] == newConfig) return;
  // Drops the acts under all other keys too. The `Cut` that follows leaves the player idle, so the
  // new act needs an `Action` to start.
  configDic = {{0, newConfig}};
  Cut();
}

void NpcActPlayer::CallActorsUnder() {
  if (!Has(isPlayAllUnderThis)) return;
  for (const Ref<NpcActPlayer>& player : PlayersBelow()) {
    if (player && !player->Has(BlockParentCall)) player->Action();
  }
}

List<Ref<NpcActPlayer>> NpcActPlayer::PlayersBelow() const {
  // Leaves out players on this very node; `CallActorsUnder` would otherwise call `Action` on
  // itself without end.
  return node->AllInTree<NpcActPlayer>().Where([this](const auto& player) { return player->node != node; });
}

void NpcActPlayer::Begin(int key, NPCActConfig& act) {
  switch (act.Type) {
    case ActType::None:
    case ActType::MoveXYOnce: return;
    // Leaves `objT` alone, as does `DoMove`: these two need a real partner, and `TimerHandler`
    // drops the pass without one.
    case ActType::SLerp: break;
    case ActType::DoMove:
      // Zero stands for the whole way to the partner. The value is written into the config itself,
      // so others that use the same config see it.
      if (act.ScaleRange == 0) act.ScaleRange = 1;
      if (!act.Loop) break;
      // The timer itself repeats here, since `Walk` schedules no further pass. With a duration of
      // 2 and a space of 1, a walk begins every 3.
      scheduleID = TimerMgr::Instance()->ScheduleLoop({this, &NpcActPlayer::TimerHandler}, std::to_string(key),
                                                      act.duration + act.space, act.delay);
      return;
    default:
      // Only lets these acts pass the `objT` check in `TimerHandler`.
      if (!objT) objT = npcT;
      if (!act.animes.Empty()) currentAnimation = 0;
  }
  ScheduleFire(key, act.delay);
}

void NpcActPlayer::ScheduleFire(int key, float delay) {
  // The id stays set after the timer has fired, which keeps `IsActing` true during the pass.
  scheduleID = TimerMgr::Instance()->ScheduleOnce({this, &NpcActPlayer::TimerHandler}, std::to_string(key), delay);
}

void NpcActPlayer::TimerHandler(const std::string& parameters) {
  const int key = ParseInt(parameters);
  const Ref<NPCActConfig> act = configDic.GetOr(key);
  if (!act || !npcT || !objT || !IsActing()) return;

  const Ref<NpcActPlayer> self = this;
  // The flag is set before the call, so the callback runs once until `Cut` clears the flag, even
  // with several acts or loops.
  if (!std::exchange(onHandlerCalled, true)) Invoke(OnHandleInvoke);
  if (!self || !npcT) return;
  if (FollowsCurve(*act)) return CoroutineMgr::CreateTask(PlayCurve(self, key));
  StartPass(key, act);
}

template <class Step>
Action NpcActPlayer::WhileAlive(Step step) {
  // The steps capture a bare `this`; testing the `Ref` first is what allows them to use it.
  return [self = Ref(this), step] {
    if (self && self->npcT) step();
  };
}

void NpcActPlayer::StartPass(int key, Ref<NPCActConfig> act) {
  const float range = act->ScaleRange;
  // Acts that end in `close` schedule nothing more, so `Loop` does not affect them and they count
  // as acting until `Cut`.
  const auto close = WhileAlive([this] {
    if (Has(OnEndClose)) node->SetActive(false);
  });
  const auto scaleTo = [&](Vec2 scale) {
    DoScale(npcT, scaleTmp, scale, act->duration, EaseType::AcDecelerateStrongly, close);
  };
  const auto moveBy = [&](Vec3 offset) {
    DoMove(npcT, startLocalPos, startLocalPos + offset, act->duration, act->InEase, close);
  };

  switch (act->Type) {
    case ActType::DoMove: return Walk(act);
    case ActType::Spine: return PlayNextAnimation(key, *act);
    case ActType::DoScaleX: return scaleTo({range, npcT->localScale.y});
    case ActType::DoScaleY: return scaleTo({npcT->localScale.x, range});
    case ActType::DoScaleXY: return scaleTo({range, range});
    case ActType::DoFloating: return Float(key, act);
    case ActType::MoveXOnce: return moveBy({range, 0, 0});
    case ActType::MoveYOnce: return moveBy({0, range, 0});
    case ActType::DoAlhpa: return Fade(*act, close);
    case ActType::DoRotate: return Swing(key, act);
    case ActType::DoJump:
      DoJump(npcT, 1, range, act->duration, act->InEase, WhileAlive([=, this] { RepeatOrCut(key, *act); }));
      return;
    default: return;
  }
}

void NpcActPlayer::Walk(Ref<NPCActConfig> act) {
  // From x = 2 towards a partner at x = 10, a range of 0.5 gives a target of x = 6.
  const Vec3 target = startPos + (objT->Position() - startPos) * act->ScaleRange;
  if (act->single) {
    DoMoveWorld(npcT, startPos, target, act->duration, act->InEase);
    return;
  }
  // Each way takes half the duration, so there and back fit into the one period that `Begin`
  // reserved.
  const auto walkBack = [=, this] { DoMoveWorld(npcT, target, startPos, act->duration / 2, act->OutEase); };
  DoMoveWorld(npcT, startPos, target, act->duration / 2, act->InEase, WhileAlive(walkBack));
}

float NpcActPlayer::FloatsUp() const {
  float up = 0;
  for (const auto& [key, act] : configDic)
    if (act && act->Type == NPCActConfig::ActType::DoFloating) up = std::max(up, act->ScaleRange);
  return up;
}

void NpcActPlayer::Float(int key, Ref<NPCActConfig> act) {
  const Vec3 top = startLocalPos + Vec3(0, act->ScaleRange, 0);
  const auto land = [=, this] {
    if (!IsActing()) return node->SetLocalPosition(startLocalPos);
    if (act->Loop) ScheduleFire(key, act->space);
  };
  const auto sink = [=, this] {
    // `Cut` does not stop the rising tween, which goes on moving the actor. Its end therefore puts
    // the resting position back instead of starting the way down.
    if (!IsActing()) return land();
    DoMove(npcT, top, startLocalPos, act->duration / 2, act->OutEase, WhileAlive(land));
  };
  DoMove(npcT, startLocalPos, top, act->duration / 2, act->InEase, WhileAlive(sink));
}

void NpcActPlayer::Swing(int key, Ref<NPCActConfig> act) {
  const auto turnTo = [=, this](float angle, EaseType ease, auto then) {
    const Vec3 angles = npcT->EulerAngles();
    DoRotate(npcT, angles, {angles.x, angles.y, angle}, act->duration, ease, WhileAlive(then));
  };
  // A range of 0.1 gives -36, which reads back as 324. With `single` set, the second turn then
  // goes to 360 + 36 = 396, which is 36 on the other side.
  const float angle = act->ScaleRange * -kFullTurn;
  const auto repeat = [=, this] { RepeatOrCut(key, *act); };
  turnTo(angle, act->InEase, [=] {
    if (!act->single) return repeat();
    // Angles read back lie in [0, 360), so the other side of the swing is beyond a full turn.
    turnTo(kFullTurn - angle, act->OutEase, repeat);
  });
}

// The type is qualified because inside the class `Action` names the method.
void NpcActPlayer::Fade(const NPCActConfig& act, quennet::Action onEnd) {
  if (const auto image = npcT->TryGet<Image>()) {
    DoGraphicAlpha(image, alphaTmp, act.ScaleRange, act.duration, act.InEase, onEnd);
  } else if (const auto group = npcT->TryGet<CanvasGroup>()) {
    DoCanvasAlpha(group, alphaTmp, act.ScaleRange, act.duration, act.InEase, onEnd);
  } else if (const auto sprite = npcT->TryGet<SpriteRenderer>()) {
    DoAlpha(sprite, alphaTmp, act.ScaleRange, act.duration, act.InEase, onEnd);
  }
}

void NpcActPlayer::PlayNextAnimation(int key, const NPCActConfig& act) {
  const Ref<Skeleton> skeleton = npcT->TryGet<Skeleton>();
  // Also ends a list that does not loop: the timer set after the last animation finds no further
  // index.
  if (!skeleton || !act.animes.HasIndex(currentAnimation)) return;
  if (!act.skins.Empty()) skeleton->SetSkin(act.skins[0]);
  const NPCActConfig::SpineAnimeConfig& anime = act.animes[currentAnimation++];
  const float duration = skeleton->Play(anime.name, anime.loop)->duration;
  // With `Loop` and three animations, the third pass resets the counter and sets no timer, so the
  // last animation stays on.
  if (act.Loop && currentAnimation == act.animes.Count()) {
    currentAnimation = 0;
  } else {
    ScheduleFire(key, duration + act.space);
  }
}

void NpcActPlayer::RepeatOrCut(int key, const NPCActConfig& act) {
  if (!act.Loop) return Cut();
  if (IsActing()) ScheduleFire(key, act.space);
}

// Static, with the player as a parameter, so that the coroutine's frame holds a `Ref` to test at
// every frame instead of a bare `this`.
Routine NpcActPlayer::PlayCurve(Ref<NpcActPlayer> self, int idx) {
  while (self && self->StepCurve(idx)) co_yield NextFrame();
}

bool NpcActPlayer::StepCurve(int idx) {
  const Ref<NPCActConfig> act = configDic.GetOr(idx);
  if (!npcT || !IsActing() || !act) return false;
  // A duration of 0 goes straight to 1 without a division. Overshooting time also yields exactly
  // 1, so the curve's end value is always shown before the pass ends.
  const float t = passedTime < act->duration ? passedTime / act->duration : 1;
  ShowCurve(*act, t);
  if (t < 1) {
    passedTime += Time::Get().deltaTime;
    return true;
  }
  // Closing comes first: with this option a curve neither repeats nor reaches the `CutOnEnd` and
  // `InvokeOnEnd` steps below.
  if (Has(OnEndClose)) {
    npcT->SetActive(false);
    return false;
  }

  const Ref<NpcActPlayer> self = this;
  passedTime = 0;
  // A curve with neither option keeps its end value on show. When it loops, `InvokeOnEnd` applies
  // after every pass.
  if (act->Loop || Has(CutOnEnd)) RepeatOrCut(idx, *act);
  if (self && Has(InvokeOnEnd)) Invoke(EndInvoke);
  return false;
}

void NpcActPlayer::ShowCurve(const NPCActConfig& act, float t) {
  const float value = act.Curve.Evaluate(t);
  switch (act.Type) {
    case ActType::SLerp:
      // The partner's position is read each frame, so a moving partner is followed; it may also
      // vanish during the curve.
      if (objT) npcT->SetPosition(startPos + value * (objT->Position() - startPos));
      break;
    case ActType::AlphaCurve:
      if (float* alpha = AlphaOf(*npcT)) *alpha = value;
      break;
    case ActType::ScaleYCurve: npcT->localScale.y = value; break;
    case ActType::ScaleXCurve: npcT->localScale.x = value; break;
    case ActType::DoJump: ScaleAroundPivot(act.Pivot(), PulseScale(act, t)); break;
    case ActType::DoRotate: SetRotationPivot(act.Pivot(), value * act.ScaleRange * kFullTurn); break;
    case ActType::RotWithScaleByPivot:
      TransformAroundPivot(act.Pivot(), value * kFullTurn, Vec3(PulseScale(act, t)));
      break;
    default: break;
  }
}

void NpcActPlayer::SetRotationPivot(Vec2 newPivot, float angle) {
  const std::optional<Vec3> point = PivotPoint(*npcT, newPivot);
  if (!point) return;
  // `angle` is absolute, so only the difference is turned: from 30 to 90 it is 60. Turning the
  // position about the point by the same amount keeps the pivot in place.
  const Quat turn = glm::angleAxis(glm::radians(angle - npcT->EulerAngles().z), npcT->Forward());
  npcT->SetPosition(*point + turn * (npcT->Position() - *point));
  npcT->SetRotation(glm::normalize(turn * npcT->Rotation()));
}

void NpcActPlayer::ScaleAroundPivot(Vec2 pivot, float scale) {
  const std::optional<Vec3> point = PivotPoint(*npcT, pivot);
  if (!point) return;
  npcT->localScale = Vec3(scale);
  // Scales the starting distance to the pivot rather than the present one, so frames do not
  // compound. From a start scale of 1, a node 2 below the pivot stands 3 below it at scale 1.5. A
  // start scale of 0 would divide by zero, so the position is then left alone.
  if (scaleTmp.x != 0) npcT->SetPosition(*point + scale / scaleTmp.x * (startPos - *point));
}

void NpcActPlayer::TransformAroundPivot(Vec2 pivot, float angle, Vec3 newScale) {
  const std::optional<Vec3> point = PivotPoint(*npcT, pivot);
  if (!point) return;
  npcT->localScale = newScale;
  // The new scale has shifted the pivot; this moves the node back by that shift. It must come
  // before the rotation, which looks the pivot up again and turns about wherever it then lies.
  npcT->SetPosition(npcT->Position() + *point - PivotPoint(*npcT, pivot).value_or(*point));
  SetRotationPivot(pivot, angle);
}

}  // namespace quennet
