#include "game/components.h"

#include "engine/scene/scene.h"
#include "framework/components.h"
#include "game/core/game_main.h"

// Core and data.
#include "game/data/local_tmp.h"

// Battle.
#include "game/battle/card_widgets.h"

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

  RegisterFrameworkComponents(types);

  // Core and data.
  types.Add<LocalSprite>("LocalSprite");
  types.Add<LocalTmp>("LocalTmp");

  // Battle.
  types.Add<CardBtn>("CardBtn");
  types.Add<CardRunesContainer>("CardRunesContainer");

  // Runes.
  types.Add<RuneBtn>("RuneBtn");

  // Map and events.

  // Shops.

  // Collection.

  // Shell.

  // Online.
}

}  // namespace quennet
