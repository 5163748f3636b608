/*
 * Runs the timeline of a cut-scene. Update turns the time step into frames, activates the clips
 * that the step reaches, runs the active ones in order and only then moves _currentFrame.
 * BindAllClips has to come first, because the binary search, the stored indices and the test for
 * the scene's end all rely on sorted clips.
 */
#include "framework/cutscene/cut_scene.h"

#include <cmath>

#include "base/numbers.h"
#include "framework/collections/traits.h"
#include "framework/singleton.h"

namespace quennet {
namespace {

/// A scene goes on for this long after its last clip has started.
constexpr double kTrailingFrames = 30;

struct ClipCmpByFrame {
  int CompareTo(const std::unique_ptr<CutClipBase>& rhs) const { return (f > rhs->startFrame) - (f < rhs->startFrame); }

  int f = 0;
};

}  // namespace

std::string CutClipBase::ToString() const {
  return fmt::format("@{}ID{}[{}]", startFrame, clipID, SimpleTypeName(typeid(*this)));
}

void CutScene::_ctor_add_clip(std::unique_ptr<CutClipBase> clip) {
  // The ID equals the place in the script, so clips that share a start frame keep the order of
  // their lines after sorting.
  clip->clipID = clips.Count();
  clips.Add(std::move(clip));
}

void CutScene::BindAllClips(Ref<CutSceneMgr> toMgr) {
  mgr = toMgr;
  clips.Sort([](const auto& a, const auto& b) {
    return std::tie(a->startFrame, a->clipID) < std::tie(b->startFrame, b->clipID);
  });
  for (const auto& clip : clips) clip->OnBind(*this);
  ResetAllPlayStates();
}

void CutScene::ResetAllPlayStates() {
  for (const auto& clip : clips) clip->OnResetPlayState(*this);
  for (const Actor& actor : actors) Destroy(actor.go);
  actors.Clear();
  activeClipIndices.Clear();
  _currentFrame = 0;
  if (fps <= 0) fps = kDefaultFps;
}

bool CutScene::Update(double dt) {
  if (clips.Empty()) return false;
  CutTimimgData ctd{fps * dt};
  ActivateReachedClips(std::trunc(_currentFrame + ctd.dFrames));
  for (int k = 0; k < activeClipIndices.Count();) {
    if (UpdateClip(*clips[activeClipIndices[k]], ctd)) {
      ++k;
    } else {
      activeClipIndices.RemoveAt(k);
    }
  }
  _currentFrame += ctd.dFrames;
  return !activeClipIndices.Empty() || _currentFrame <= clips.Last()->startFrame + kTrailingFrames;
}

void CutScene::ActivateReachedClips(double horizon) {
  const ClipCmpByFrame now{TruncateToInt(_currentFrame)};
  // The search starts at the current whole frame, so it can meet clips that have already run or
  // are already waiting in the list; the FM_UNSTARTED test and AddUnique keep those from being
  // added again.
  int i = Traits::BiSearchMinGE(Traits::ListTraits(clips), now, 0, clips.Count());
  for (; i < clips.Count() && clips[i]->startFrame <= horizon; ++i) {
    if (clips[i]->_endFrame == CutClipBase::FM_UNSTARTED) activeClipIndices.AddUnique(i);
  }
}

bool CutScene::UpdateClip(CutClipBase& clip, CutTimimgData& ctd) {
  // Computed anew for each clip, since a wait earlier in the list may have set dFrames to 0. At
  // frame 59.5 with a step of 1, a clip at 60 is reached, but after such a wait 59 < 60 keeps it
  // for a later update.
  const bool isHeldBack = std::trunc(_currentFrame + ctd.dFrames) < clip.startFrame;
  if (isHeldBack) return true;

  const bool succeeded = Guard([&] {
    if (clip._endFrame == CutClipBase::FM_UNSTARTED) {
      Log::Info("OnStart: {}", clip.ToString());
      clip.OnStart(*this, ctd);
    }
    // A clip whose start set _endFrame to the current frame is not ticked at all.
    if (clip._endFrame == CutClipBase::FM_STARTED || clip._endFrame > _currentFrame) clip.OnTick(*this, ctd);
  });
  // This also replaces FM_UNSTARTED, so a clip that failed in its start is not activated a second
  // time.
  if (!succeeded) clip._endFrame = _currentFrame;
  return clip._endFrame > _currentFrame;
}

int CutScene::FindActorIdx(std::string_view actorID) const {
  return actors.FindIndex([&](const Actor& actor) { return actor.id == actorID; });
}

Ref<Node> CutScene::FindActor(std::string_view actorID) const {
  const int index = FindActorIdx(actorID);
  return index < 0 ? nullptr : actors[index].go;
}

}  // namespace quennet
