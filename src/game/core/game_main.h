// The controller: it owns the order of a frame and one object for each topic of the game.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace quennet {

// Core and data.

// Battle.

// Runes.
class RuneBar;
class RuneDetail;
class RuneDispatch;

// Map and events.

// Shops.

// Collection.

// Shell.

// Online.

class GameMain : public Component {
 public:
  GameMain();
  ~GameMain() override;

  /// The controller of the loaded scene.
  static inline Ref<GameMain> instance;

  // Core and data.

  // Battle.

  // Runes.
  std::unique_ptr<RuneDispatch> runes;
  std::unique_ptr<RuneBar> runeBar;
  std::unique_ptr<RuneDetail> runeDetail;

  // Map and events.

  // Shops.

  // Collection.

  // Shell.

  // Online.

 private:
  void OnAwake() override;
  void MakeTopics();
};

/// The controller, for components and records; topics have it as `game`.
inline GameMain& Game() { return *GameMain::instance; }

}  // namespace quennet
