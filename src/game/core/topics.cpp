// The one file that knows every topic.
#include "game/core/game_main.h"

// Core and data.

// Battle.

// Runes.

// Map and events.

// Shops.

// Collection.

// Shell.

// Online.

namespace quennet {

GameMain::GameMain() = default;
GameMain::~GameMain() = default;

void GameMain::MakeTopics() {
  // Core and data.

  // Battle.

  // Runes.

  // Map and events.

  // Shops.

  // Collection.

  // Shell.

  // Online.
}

}  // namespace quennet
