/*
 * Binds the shared handles to cameras and nodes as the topic is built, each by the name beside it;
 * stage_fight is left out, as it is set only while a fight's stage is loaded.
 */
#include "game/core/scene_roots.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace quennet {

SceneRoots::SceneRoots(GameMain& game) : Topic(game) {
  Bind(uiCam, "uiCam");
  Bind(stageCam, "stageCam");
  Bind(uiRoot, "uiRoot");
  Bind(popPanelRoot, "popPanelRoot");
  Bind(PopoutWindowLayer, "PopoutWindowLayer");
  Bind(vfx_pool, "vfx_pool");
  Bind(battleCtn, "battleCtn");
  Bind(dungeonCtn, "dungeonCtn");
  Bind(mainTownCtn, "mainTownCtn");
  Bind(btn_config, "btn_config");
  Bind(ui_playerRect, "ui_playerRect");
  Bind(stage_root, "stage_root");
  Bind(map_player, "map_player");
}

}  // namespace quennet
