/*
 * Registers the framework's component classes under strings equal to their class names; renaming a
 * class therefore does not rename the string that stands for it.
 */
#include "framework/components.h"

#include "framework/acting/npc_act_player.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/game_build_so.h"
#include "framework/resources/game_config_so.h"

namespace quennet {

void RegisterFrameworkComponents(ComponentTypes& types) {
  types.Add<CutSceneMgr>("CutSceneMgr");
  types.Add<GameBuildSo>("GameBuildSo");
  types.Add<GameConfigSo>("GameConfigSo");
  types.Add<NPCActConfig>("NPCActConfig");
  types.Add<NpcActPlayer>("NpcActPlayer");
}

}  // namespace quennet
