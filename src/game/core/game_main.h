// The controller: it owns the order of a frame and one object for each topic of the game.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace quennet {

// Core and data.

// Battle.
class CardBreak;
class CardFlight;
class CardViews;
class DamagePerformance;
class Effects;
class EnemyHit;
class EnemyTurn;
class EnemyView;
class Fight;
class FightDrops;
class FightMoves;
class FloatingTexts;
class GamePause;
class Hand;
class HeroHp;
class Locks;
class MidBar;
class PairRules;
class PerformLayer;
class Replay;
class RuneEffects;
class ScoreBoard;
class Summary;

// Runes.
class RuneBar;
class RuneDetail;
class RuneDispatch;

// Map and events.
class MapConfig;
class MapFlow;
class MapHero;
class TileEvents;
class MapKeys;
class RunStatistics;
class StatusBars;
class Rewards;
class TreasurePanel;
class EventFlow;
class EventCommands;
class EventView;
class EventChoices;
class EventGift;
class EventPortrait;
class EventEffects;

// Shops.
class RuneShop;
class RuneShopPanel;
class CardSelect;
class WeaponShop;
class PotionShop;
class StoneShop;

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
  std::unique_ptr<CardBreak> cardBreak;
  std::unique_ptr<CardFlight> cardFlight;
  std::unique_ptr<CardViews> cardViews;
  std::unique_ptr<DamagePerformance> performance;
  std::unique_ptr<Effects> effects;
  std::unique_ptr<EnemyHit> enemyHit;
  std::unique_ptr<EnemyTurn> enemyTurn;
  std::unique_ptr<EnemyView> enemy;
  std::unique_ptr<Fight> fight;
  std::unique_ptr<FightDrops> drops;
  std::unique_ptr<FightMoves> fightMoves;
  std::unique_ptr<FloatingTexts> floatingTexts;
  std::unique_ptr<GamePause> pause;
  std::unique_ptr<Hand> hand;
  std::unique_ptr<HeroHp> heroHp;
  std::unique_ptr<Locks> locks;
  std::unique_ptr<MidBar> midBar;
  std::unique_ptr<PairRules> pairRules;
  std::unique_ptr<PerformLayer> performLayer;
  std::unique_ptr<Replay> replay;
  std::unique_ptr<RuneEffects> runeEffects;
  std::unique_ptr<ScoreBoard> scoreBoard;
  std::unique_ptr<Summary> summary;

  // Runes.
  std::unique_ptr<RuneDispatch> runes;
  std::unique_ptr<RuneBar> runeBar;
  std::unique_ptr<RuneDetail> runeDetail;

  // Map and events.
  std::unique_ptr<MapConfig> mapConfig;
  std::unique_ptr<MapFlow> map;
  std::unique_ptr<MapHero> mapHero;
  std::unique_ptr<TileEvents> tileEvents;
  std::unique_ptr<MapKeys> mapKeys;
  std::unique_ptr<RunStatistics> runStatistics;
  std::unique_ptr<StatusBars> statusBars;
  std::unique_ptr<Rewards> rewards;
  std::unique_ptr<TreasurePanel> treasure;
  std::unique_ptr<EventFlow> events;
  std::unique_ptr<EventCommands> eventCommands;
  std::unique_ptr<EventView> eventView;
  std::unique_ptr<EventChoices> eventChoices;
  std::unique_ptr<EventGift> eventGift;
  std::unique_ptr<EventPortrait> eventPortrait;
  std::unique_ptr<EventEffects> eventEffects;

  // Shops.
  std::unique_ptr<RuneShop> runeShop;
  std::unique_ptr<RuneShopPanel> runeShopPanel;
  std::unique_ptr<CardSelect> cardSelect;
  std::unique_ptr<WeaponShop> weaponShop;
  std::unique_ptr<PotionShop> potionShop;
  std::unique_ptr<StoneShop> stoneShop;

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
