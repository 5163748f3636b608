// The one file that knows every topic.
#include "game/core/game_main.h"

// Core and data.

// Battle.

// Runes.
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_dispatch.h"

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
  runes = std::make_unique<RuneDispatch>(*this);
  runeBar = std::make_unique<RuneBar>(*this);
  runeDetail = std::make_unique<RuneDetail>(*this);

  // Map and events.

  // Shops.

  // Collection.

  // Shell.

  // Online.
}

}  // namespace quennet
