// The developers' switches, and the acts that maps refer to by number.
#pragma once

#include "framework/acting/npc_act_config.h"
#include "framework/singleton.h"

namespace quennet {

class GameConfigSo : public SingletonSo<GameConfigSo> {
 public:
  enum class BattleDebugFlags {
    无 = 0,          // none
    无限换牌 = 1,    // unlimited card swaps
    主角不掉血 = 2,  // the hero loses no hit points
    敌人不掉血 = 4,  // the enemy loses no hit points
    秒杀敌人 = 8,    // the enemy dies at once
    秒杀自己 = 16,   // the hero dies at once
  };

  void Describe(Properties& properties) override;

  /// Whether every bit of `flags` is set.
  bool HasDebugFlag(BattleDebugFlags flags) const;
  void SetDebugFlag(BattleDebugFlags flags, bool on);

  int battleDebugFlags = 0;
  int forceBattleDmgLevel = -1;
  /// The template "Acts/npc_…_N" is at index N. An unused number holds an empty handle.
  List<Ref<NPCActConfig>> actConfigs;

 private:
  void OnLoad() override;
};

}  // namespace quennet
