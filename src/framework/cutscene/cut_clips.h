// What the lines of a cut-scene script do. A clip whose node, actor or command is missing says so and is skipped.
#pragma once

#include <string>

#include "framework/cutscene/cut_command_table.h"
#include "framework/cutscene/cut_scene.h"
#include "framework/tween/do_tween_task.h"

namespace quennet {

/// Ends in the update that starts it.
class CutEventBase : public CutClipBase {
 public:
  double GetLength() const override { return 0; }
  void OnStart(CutScene& scene, CutTimimgData&) override { _endFrame = scene._currentFrame; }
};

class CutClip_EactorSpawnerBase : public CutEventBase {
 public:
  void OnBind(CutScene& scene) override;
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  std::string actorID;
  /// The path of the actor's parent.
  std::string mountGo;

 private:
  /// Empty when it cannot be made.
  virtual Ref<Node> Spawn(CutSceneMgr& mgr, Ref<Node> mount) = 0;

  Ref<Node> _mount;
};

class CutClip_Eactor_spine : public CutClip_EactorSpawnerBase {
 public:
  /// The `spineID` of the playing cards' rig; any other names a bundled rig.
  static constexpr std::string_view kCard = "Card";

  std::string spineID;
  std::string skinName = "default";

 private:
  Ref<Node> Spawn(CutSceneMgr& mgr, Ref<Node> mount) override;
};

class CutClip_Eactor_fmod : public CutClip_EactorSpawnerBase {
  Ref<Node> Spawn(CutSceneMgr& mgr, Ref<Node> mount) override;
};

class CutClip_Eactor_disable : public CutEventBase {
 public:
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  std::string actorID;
};

class CutClip_Einvoke : public CutEventBase {
 public:
  std::string ToString() const override;
  void OnBind(CutScene& scene) override;
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;
  /// Logs an error when the table has no such command.
  void BindCommand(const CutCommandTable& commands);

  std::string methodName;
  CutArguments arguments;

 protected:
  bool Call() const { return _methodDelegate && _methodDelegate(arguments); }

 private:
  virtual CutCommandTable::Kind CommandKind() const { return CutCommandTable::Kind::Action; }

  CutCommandTable::Command _methodDelegate;
};

/// Halts the timeline while its predicate holds.
class CutClip_WaitIf : public CutClip_Einvoke {
 public:
  double GetLength() const override { return 1.0 / 30; }
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;
  void OnTick(CutScene& scene, CutTimimgData& ctd) override;

 private:
  CutCommandTable::Kind CommandKind() const override { return CutCommandTable::Kind::Predicate; }
};

class CutClip_Aspine_play : public CutClipBase {
 public:
  double GetLength() const override { return _cachedLength; }
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  /// An actor, or a node's path that starts with '/'.
  std::string actorID;
  std::string animID;
  bool shouldLoop = false;

 private:
  double _cachedLength = 0;
};

class CutClip_Afmod_play : public CutClipBase {
 public:
  double GetLength() const override { return 0; }
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  std::string actorID;
  std::string fmodEvent;
};

class CutClip_fmod_playOne : public CutClipBase {
 public:
  double GetLength() const override { return -1; }
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  std::string fmodEvent;
};

class CutClip_DoTween : public CutClipBase {
 public:
  double GetLength() const override { return duration; }
  void OnBind(CutScene& scene) override;
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;

  std::string targetName;
  bool targetIsActor = false;
  DoTweenClipType tweenType = DoTweenClipType::delay;
  Vec3 fromV{0};
  Vec3 toV{0};
  EaseType ease = EaseType::Linear;
  /// In seconds.
  float duration = 0;

 private:
  Ref<Node> _targetGo;
};

/// A ballistic jump, whose height follows from its duration.
class CutClip_JumpTo : public CutClipBase {
 public:
  double GetLength() const override { return duration; }
  void OnBind(CutScene& scene) override;
  void OnStart(CutScene& scene, CutTimimgData& ctd) override;
  void OnTick(CutScene& scene, CutTimimgData& ctd) override;

  std::string goName;
  /// In seconds.
  float duration = 0;
  float height = 0;
  std::string targetName;
  /// In the target's local space.
  Vec3 targetOffset{0};

 private:
  static constexpr float gravity = -30;

  Ref<Node> _fgo;
  Ref<Node> _tgo;
  Vec3 _posF{0};
  Vec3 _launchSpeed{0};
};

}  // namespace quennet
