// Makes a node act by itself: bob, pulse, swing, fade, walk to a partner or play a list of animations.
#pragma once

#include <string>

#include "framework/acting/npc_act_config.h"

namespace quennet {

/// From `Action` until `Cut` a player counts as acting, even when its passes are over: to replay, call both.
class NpcActPlayer : public Component {
 public:
  /// In a scene: the names, separated by spaces.
  enum PlayerConfig {
    /// Without acts, `Action` starts the players below. `Cut` cuts them.
    isPlayAllUnderThis = 1,
    OnEnableAction = 2,
    OnDisableCut = 4,
    /// Deactivates the node when a one-pass tween or a curve ends.
    OnEndClose = 8,
    /// Not started by a player above.
    BlockParentCall = 16,
    /// `Cut` leaves the position.
    NotFixPos = 32,
    /// A curve that does not loop ends in `Cut`.
    CutOnEnd = 64,
    RemoveCallbackOnCut = 128,
    /// A curve ends with `EndInvoke`.
    InvokeOnEnd = 256,
  };

  void Describe(Properties& properties) override;

  void Action();
  /// Calls `EndInvoke` and puts the node back as it was. Tweens under way run to their ends.
  void Cut();
  /// Replaces the act under key 0, which must exist, and cuts; the same act again changes nothing.
  void SwitchConfig(Ref<NPCActConfig> config);
  void CallActorsUnder();
  bool IsActing() const { return scheduleID != 0; }
  /// Where the actor stands between its acts, in its parent.
  Vec3 RestingLocalPos() const { return startLocalPos; }
  /// How far above that its floating acts carry it; 0 where none floats.
  float FloatsUp() const;

  /// What acts; by default this node.
  Ref<Node> npcT;
  /// What `SLerp` and `DoMove` go towards.
  Ref<Node> objT;
  /// Entered into `configDic` at the start, under its map index or else under 0.
  Ref<NPCActConfig> config;
  Dictionary<int, Ref<NPCActConfig>> configDic;
  PlayerConfig playerConfig{};

  /// With every `Action`.
  quennet::Action StartInvoke;
  /// When the first pass begins, after the delay.
  quennet::Action OnHandleInvoke;
  quennet::Action EndInvoke;

 private:
  void OnAwake() override { Prepare(); }
  void OnEnable() override;
  void OnDisable() override;

  bool Has(PlayerConfig option) const { return playerConfig & option; }
  void Prepare();
  List<Ref<NpcActPlayer>> PlayersBelow() const;
  void Begin(int key, NPCActConfig& act);
  void ScheduleFire(int key, float delay);
  void TimerHandler(const std::string& parameters);
  /// A tween's end callback that does nothing once the player or its actor is gone.
  template <class Step>
  quennet::Action WhileAlive(Step step);

  void StartPass(int key, Ref<NPCActConfig> act);
  void Walk(Ref<NPCActConfig> act);
  void Float(int key, Ref<NPCActConfig> act);
  void Swing(int key, Ref<NPCActConfig> act);
  void Fade(const NPCActConfig& act, quennet::Action onEnd);
  void PlayNextAnimation(int key, const NPCActConfig& act);
  void RepeatOrCut(int key, const NPCActConfig& act);

  static Routine PlayCurve(Ref<NpcActPlayer> self, int idx);
  /// False when the pass is over.
  bool StepCurve(int idx);
  void ShowCurve(const NPCActConfig& act, float t);
  void SetRotationPivot(Vec2 newPivot, float angle);
  void ScaleAroundPivot(Vec2 pivot, float scale);
  void TransformAroundPivot(Vec2 pivot, float angle, Vec3 newScale);

  bool prepared = false;
  int scheduleID = 0;
  float passedTime = 0;
  int currentAnimation = 0;
  bool onHandlerCalled = false;

  // What `Cut` restores.
  Vec3 startPos{0};
  Vec3 startLocalPos{0};
  Vec3 scaleTmp{1};
  Vec3 rotatTmp{0};
  float alphaTmp = 1;
};

void ParseProperty(NpcActPlayer::PlayerConfig& field, std::string_view text, Node& owner);

}  // namespace quennet
