/*
 * Carries out the clips of a cut-scene. A clip may look up nodes or its command in OnBind, acts in
 * OnStart once the timeline reaches it, and goes on in OnTick if it lasts longer. After these
 * calls the scene compares _endFrame with the current frame, so a start that sets it to that frame
 * or to FM_STARTED finishes within the same update. Spawners put their nodes into scene.actors,
 * where later clips find them by ID.
 */
#include "framework/cutscene/cut_clips.h"

#include <limits>

#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/res_mgr.h"
#include "framework/sfx.h"
#include "framework/tween/tweens.h"

namespace quennet {
namespace {

constexpr float kActorMixSeconds = 0.1f;

template <class T>
Ref<T> ComponentOn(Ref<Node> node) {
  return node ? node->TryGet<T>() : nullptr;
}

}  // namespace

void CutClip_EactorSpawnerBase::OnBind(CutScene&) { _mount = CutSceneMgr::FindGoByName(mountGo); }

void CutClip_EactorSpawnerBase::OnStart(CutScene& scene, CutTimimgData& ctd) {
  // The base call comes first because it sets _endFrame: the early returns below then leave a
  // finished clip, not an unstarted one that the scene could start again.
  CutEventBase::OnStart(scene, ctd);
  if (!_mount) return WarnMissing("cut-scene mount " + mountGo);
  const Ref<Node> actor = Spawn(*scene.mgr, _mount);
  if (!actor) return WarnMissing("rig of the cut-scene actor " + actorID);
  actor->name = actorID;
  scene.actors.Add({actorID, actor});
}

Ref<Node> CutClip_Eactor_spine::Spawn(CutSceneMgr& mgr, Ref<Node> mount) {
  // The card rig is supplied through the manager and keeps its own mix time; only a rig loaded by
  // name gets kActorMixSeconds.
  SkeletonData* rig = spineID == kCard ? mgr.cardSpine : ResMgr::Instance()->LoadSkeleton(spineID);
  if (!rig) return nullptr;
  if (spineID != kCard) rig->defaultMix = kActorMixSeconds;

  const Ref<Node> actor = mgr.spineTemplate ? Instantiate(mgr.spineTemplate->node, mount) : Node::Create({}, mount);
  const Ref<Skeleton> skeleton = actor->GetOrAdd<Skeleton>();
  skeleton->color = kWhite;
  skeleton->SetRig(rig);
  skeleton->SetSkin(skinName);
  actor->SetActive(true);
  return actor;
}

Ref<Node> CutClip_Eactor_fmod::Spawn(CutSceneMgr&, Ref<Node> mount) {
  // The node carries the sound loop that CutClip_Afmod_play later looks for under the same
  // actorID.
  return Node::Create({}, mount)->Add<DervSfxLoop>()->node;
}

void CutClip_Eactor_disable::OnStart(CutScene& scene, CutTimimgData& ctd) {
  CutEventBase::OnStart(scene, ctd);
  // Only switched off: the entry in scene.actors stays until the scene is rewound.
  if (const Ref<Node> actor = scene.FindActor(actorID)) actor->SetActive(false);
}

std::string CutClip_Einvoke::ToString() const {
  return fmt::format("@{}ID{}[{}:{}]", startFrame, clipID, SimpleTypeName(typeid(*this)), methodName);
}

void CutClip_Einvoke::OnBind(CutScene& scene) { BindCommand(scene.mgr->commands); }

void CutClip_Einvoke::BindCommand(const CutCommandTable& commands) {
  // The kind and the arguments pick the overload: a WaitIf line with two numbers matches only a
  // predicate of two floats. Without a match the delegate is empty and Call gives false.
  _methodDelegate = commands.Find(methodName, CommandKind(), arguments);
  if (!_methodDelegate) Log::Error("Bind failed: [{}] not found", methodName);
}

void CutClip_Einvoke::OnStart(CutScene& scene, CutTimimgData& ctd) {
  Call();
  CutEventBase::OnStart(scene, ctd);
}

// An infinite end keeps the clip active and has it ticked in the same update, so OnTick makes the
// first test of the condition.
void CutClip_WaitIf::OnStart(CutScene&, CutTimimgData&) { _endFrame = std::numeric_limits<double>::infinity(); }

void CutClip_WaitIf::OnTick(CutScene& scene, CutTimimgData& ctd) {
  // Once the condition has let the timeline go, the wait is over: what follows it, such as a lesson that blocks the
  // screen, may well make the condition hold again.
  if (Call()) {
    // The clips of one update share ctd, so a step of 0 also holds back later clips whose frame is
    // not yet reached, and the timeline stands still.
    ctd.dFrames = 0;
  } else {
    _endFrame = scene._currentFrame;
  }
}

void CutClip_Aspine_play::OnStart(CutScene& scene, CutTimimgData&) {
  const bool byPath = actorID.starts_with('/');
  const Ref<Node> actor = byPath ? CutSceneMgr::FindGoByName(actorID) : scene.FindActor(actorID);
  if (byPath && !actor) return Log::Warning("CutClip_Aspine_play.OnStart: [{}] not found!", actorID);

  // The clip is over after this update, while the animation plays on; a script that must wait for
  // it has to place its next line late enough.
  _endFrame = FM_STARTED;
  const Ref<Skeleton> skeleton = ComponentOn<Skeleton>(actor);
  if (!skeleton) return WarnMissing("skeleton of the cut-scene actor " + actorID);
  if (!skeleton->HasAnimation(animID)) Fail("Animation not found: {}", animID);
  _cachedLength = skeleton->Play(animID, shouldLoop)->duration;
}

void CutClip_Afmod_play::OnStart(CutScene& scene, CutTimimgData&) {
  _endFrame = FM_STARTED;
  const Ref<DervSfxLoop> sound = ComponentOn<DervSfxLoop>(scene.FindActor(actorID));
  if (!sound) return WarnMissing("cut-scene sound actor " + actorID);
  sound->PlayNewEvent(fmodEvent);
}

void CutClip_fmod_playOne::OnStart(CutScene&, CutTimimgData&) {
  _endFrame = FM_STARTED;
  SfxMgr::Instance()->PlaySfx(fmodEvent);
}

void CutClip_DoTween::OnBind(CutScene&) {
  if (!targetIsActor) _targetGo = CutSceneMgr::FindGoByName(targetName);
}

void CutClip_DoTween::OnStart(CutScene& scene, CutTimimgData&) {
  _endFrame = scene._currentFrame + duration * scene.fps;
  // Actors are spawned while the scene plays, so they cannot be looked up in OnBind as scene nodes
  // are.
  if (targetIsActor) _targetGo = scene.FindActor(targetName);
  if (!_targetGo) return Log::Error("CutClip_DoTween target [{}] lost", targetName);

  const Tween task = std::make_shared<DoTweenTask>(std::source_location::current());
  task->clips.Add(std::make_shared<DoTweenClip>(_targetGo, fromV, toV, tweenType, duration, ease));
  Tweens::Instance()->taskList.Add(task);
}

void CutClip_JumpTo::OnBind(CutScene&) {
  _fgo = CutSceneMgr::FindGoByName(goName);
  _tgo = CutSceneMgr::FindGoByName(targetName);
}

void CutClip_JumpTo::OnStart(CutScene& scene, CutTimimgData&) {
  _endFrame = scene._currentFrame;
  if (!_fgo || !_tgo) return WarnMissing("node of a cut-scene jump: " + (_fgo ? targetName : goName));
  if (duration <= 0) return;
  _posF = _fgo->Position();
  // Solves offset = launch * d + gravity / 2 * d² for the launch speed. For an offset of (4, 0, 0)
  // in 1 second it is (4, 15, 0): at 0.5 seconds the node is at (2, 3.75, 0), and at 1 second at
  // (4, 0, 0).
  _launchSpeed = (_tgo->TransformPoint(targetOffset) - _posF) / duration - Vec3(0, gravity / 2 * duration, 0);
  _endFrame += duration * scene.fps;
}

void CutClip_JumpTo::OnTick(CutScene& scene, CutTimimgData& ctd) {
  // Seconds from startFrame to the end of this update; dFrames is added here because the scene
  // advances _currentFrame only after its clips have run.
  const float t = static_cast<float>((scene._currentFrame + ctd.dFrames - startFrame) / scene.fps);
  if (_fgo) _fgo->SetPosition(_posF + (_launchSpeed + Vec3(0, gravity / 2 * t, 0)) * t);
}

}  // namespace quennet
