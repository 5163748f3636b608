// A cut-scene: clips on a timeline of frames, and the actors that they have spawned.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace quennet {

class CutScene;
class CutSceneMgr;

struct CutTimimgData {
  /// The frames that this update advances. A waiting clip sets it to 0.
  double dFrames = 0;
};

class CutClipBase {
 public:
  /// Values of `_endFrame`. A clip that is only `FM_STARTED` ends with its first tick.
  static constexpr double FM_UNSTARTED = -2;
  static constexpr double FM_STARTED = -1;

  virtual ~CutClipBase() = default;

  virtual std::string ToString() const;
  virtual double GetLength() const { return std::max(_endFrame - startFrame, 0.0); }
  virtual void OnBind(CutScene&) {}
  virtual void OnStart(CutScene&, CutTimimgData&) { _endFrame = FM_STARTED; }
  virtual void OnTick(CutScene&, CutTimimgData&) {}
  virtual void OnResetPlayState(const CutScene&) { _endFrame = FM_UNSTARTED; }

  int startFrame = 0;
  /// The clip's place in the order of the lines.
  int clipID = 0;
  /// Of the script, for messages.
  int line = 0;
  double _endFrame = FM_UNSTARTED;
};

class CutScene {
 public:
  struct Actor {
    std::string id;
    Ref<Node> go;
  };

  static constexpr float kDefaultFps = 60;

  void _ctor_add_clip(std::unique_ptr<CutClipBase> clip);
  /// Sorts the clips, lets each find its nodes and its command, and rewinds.
  void BindAllClips(Ref<CutSceneMgr> toMgr);
  /// Rewinds, and destroys the actors. Nothing else does: they stay when the scene has ended.
  void ResetAllPlayStates();
  /// False when the scene has ended. A clip that fails is logged and dropped.
  bool Update(double dt);

  /// -1 when there is none.
  int FindActorIdx(std::string_view actorID) const;
  /// That actor's node; empty when it was never spawned or is gone.
  Ref<Node> FindActor(std::string_view actorID) const;

  Ref<CutSceneMgr> mgr;
  float fps = kDefaultFps;
  List<std::unique_ptr<CutClipBase>> clips;
  /// The clips that have been reached and have not finished.
  List<int> activeClipIndices;
  List<Actor> actors;
  double _currentFrame = 0;

 private:
  void ActivateReachedClips(double horizon);
  /// False when the clip has finished.
  bool UpdateClip(CutClipBase& clip, CutTimimgData& ctd);
};

}  // namespace quennet
