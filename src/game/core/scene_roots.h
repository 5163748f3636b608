// The nodes of the scene that many topics use.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class SceneRoots : public Topic {
 public:
  explicit SceneRoots(GameMain& game);

  Ref<Camera> uiCam;
  Ref<Camera> stageCam;

  Ref<Node> uiRoot;
  /// The parent of panels that are built on demand.
  Ref<Node> popPanelRoot;
  /// The parent of the confirmation pop-ups.
  Ref<Node> PopoutWindowLayer;
  /// The parent of effects in the interface.
  Ref<Node> vfx_pool;
  /// The interfaces of the fight, of the run's map and of the town.
  Ref<Node> battleCtn;
  Ref<Node> dungeonCtn;
  Ref<Node> mainTownCtn;
  /// The menu button in the top right corner.
  Ref<Node> btn_config;
  /// A marker that `ScreenFit` places over the hero.
  Ref<Node> ui_playerRect;

  Ref<Node> stage_root;
  Ref<Node> map_player;
  /// Only while a fight's stage is loaded.
  Ref<Node> stage_fight;

  /// Set while a draw is shown or paid for.
  bool s_blockInput = false;
};

}  // namespace quennet
