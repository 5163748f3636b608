/*
 * Exposes the debug switches as properties, treats them as a bit mask, and indexes act templates
 * by their map number.
 */
#include "framework/resources/game_config_so.h"

#include "base/numbers.h"

namespace quennet {

void GameConfigSo::Describe(Properties& properties) {
  properties.Add("battleDebugFlags", battleDebugFlags);
  properties.Add("forceBattleDmgLevel", forceBattleDmgLevel);
}

bool GameConfigSo::HasDebugFlag(BattleDebugFlags flags) const {
  // With only bit 1 set, asking for 3 gives false; asking for 0 is always true.
  return (battleDebugFlags & Number(flags)) == Number(flags);
}

void GameConfigSo::SetDebugFlag(BattleDebugFlags flags, bool on) {
  battleDebugFlags = on ? battleDebugFlags | Number(flags) : battleDebugFlags & ~Number(flags);
}

void GameConfigSo::OnLoad() {
  for (const Ref<Node>& asset : Resources::Get().LoadTemplates("Acts")) {
    const Ref<NPCActConfig> act = asset->TryGet<NPCActConfig>();
    const std::optional<int> index = act ? act->MapIndex() : std::nullopt;
    if (!index) continue;
    while (actConfigs.Count() <= *index) actConfigs.Add({});
    // Index 5 needs six entries, so gaps hold empty handles. A later act with the same number
    // replaces the earlier.
    actConfigs[*index] = act;
  }
}

}  // namespace quennet
