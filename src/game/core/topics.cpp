// The one file that knows every topic.
#include "game/core/game_main.h"

// Core and data.

// Battle.

// Runes.
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_dispatch.h"

// Map and events.
#include "game/events/event_choices.h"
#include "game/events/event_commands.h"
#include "game/events/event_effects.h"
#include "game/events/event_flow.h"
#include "game/events/event_gift.h"
#include "game/events/event_portrait.h"
#include "game/events/event_view.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/rewards.h"
#include "game/map/run_statistics.h"
#include "game/map/status_bars.h"
#include "game/map/tile_events.h"
#include "game/map/treasure_panel.h"

// Shops.
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"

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
  mapConfig = std::make_unique<MapConfig>();
  map = std::make_unique<MapFlow>(*this);
  mapHero = std::make_unique<MapHero>(*this);
  tileEvents = std::make_unique<TileEvents>(*this);
  mapKeys = std::make_unique<MapKeys>(*this);
  runStatistics = std::make_unique<RunStatistics>(*this);
  statusBars = std::make_unique<StatusBars>(*this);
  rewards = std::make_unique<Rewards>(*this);
  treasure = std::make_unique<TreasurePanel>(*this);
  events = std::make_unique<EventFlow>(*this);
  eventCommands = std::make_unique<EventCommands>(*this);
  eventView = std::make_unique<EventView>(*this);
  eventChoices = std::make_unique<EventChoices>(*this);
  eventGift = std::make_unique<EventGift>(*this);
  eventPortrait = std::make_unique<EventPortrait>(*this);
  eventEffects = std::make_unique<EventEffects>(*this);

  // Shops.
  runeShop = std::make_unique<RuneShop>(*this);
  runeShopPanel = std::make_unique<RuneShopPanel>(*this);
  cardSelect = std::make_unique<CardSelect>(*this);
  weaponShop = std::make_unique<WeaponShop>(*this);
  potionShop = std::make_unique<PotionShop>(*this);
  stoneShop = std::make_unique<StoneShop>(*this);

  // Collection.

  // Shell.

  // Online.
}

}  // namespace quennet
