#include "game/components.h"

#include "engine/scene/scene.h"
#include "game/core/game_main.h"

// Core and data.

// Battle.

// Runes.
#include "game/runes/rune_views.h"

// Map and events.

// Shops.

// Collection.

// Shell.

// Online.

namespace quennet {

void RegisterGameComponents(ComponentTypes& types) {
  types.Add<GameMain>("GameMain");

  // Framework.

  // Core and data.

  // Battle.

  // Runes.
  types.Add<RuneBtn>("RuneBtn");

  // Map and events.

  // Shops.

  // Collection.

  // Shell.

  // Online.
}

}  // namespace quennet
