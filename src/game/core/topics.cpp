// The one file that knows every topic.
#include "game/core/game_main.h"

// Core and data.
#include "game/core/achieve_counters.h"
#include "game/core/cut_commands.h"
#include "game/core/game_launcher.h"
#include "game/core/main_loop.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/profile.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/core/town_bars.h"
#include "game/data/game_data.h"
#include "game/data/localization.h"

// Battle.
#include "game/battle/card_break.h"
#include "game/battle/card_flight.h"
#include "game/battle/card_views.h"
#include "game/battle/damage_performance.h"
#include "game/battle/effects.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/enemy_turn.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/fight_moves.h"
#include "game/battle/floating_texts.h"
#include "game/battle/game_pause.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/battle/pair_rules.h"
#include "game/battle/perform_layer.h"
#include "game/battle/replay.h"
#include "game/battle/rune_effects.h"
#include "game/battle/score_board.h"
#include "game/battle/summary.h"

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
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/abyss/abyss_prepare.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/collection/gacha/common_rune_gocha_panel.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/heroes/chara_skill_list.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/collection/stage_select.h"
#include "game/collection/team_select_panel.h"

// Shell.
#include "game/shell/achieve_panel.h"
#include "game/shell/album.h"
#include "game/shell/config_window.h"
#include "game/shell/gift_code.h"
#include "game/shell/right_tab.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_panel.h"
#include "game/shell/tutorial.h"

// Online.
#include "game/online/reports/error_reports.h"

namespace quennet {

// Both are defined here, where the includes above have completed the topics' types: a
// std::unique_ptr cannot delete an object whose type is only declared. Each topic is held under
// its own class, because Topic's destructor is protected and not virtual, so a
// std::unique_ptr<Topic> would not compile.
GameMain::GameMain() = default;
// Members die in the reverse of the order in which the class declares them, whatever the order in
// MakeTopics. A topic's destructor that used another topic would depend on that order.
GameMain::~GameMain() = default;

// Constructs the topics one by one. The scene must have loaded, because constructors such as that
// of TownBars look up their nodes at once. Run it once for a controller: a second run would
// replace the topics, and handlers that had captured an old one's `this` would point to a
// destroyed object. A new topic needs its include above, its member in GameMain and its line here.
void GameMain::MakeTopics() {
  // Core and data.
  data = std::make_unique<GameData>(*this);
  // Topic stores the reference passed here as `game`, so the controller has to stay at one address
  // for as long as its topics live.
  localization = std::make_unique<Localization>(*this);
  roots = std::make_unique<SceneRoots>(*this);
  // An exception from a constructor ends the function midway. If StageCamera threw, `data`,
  // `localization` and `roots` would be set, and the pointers from `camera` on would still be
  // null.
  camera = std::make_unique<StageCamera>(*this);
  // Buttons attached with OnTap look `sound` up at each tap, so it has to exist by the first tap,
  // not when they are attached.
  sound = std::make_unique<Sound>(*this);
  screenFit = std::make_unique<ScreenFit>(*this);
  // The pointer is set only after the constructor has returned: while Navigation is being
  // constructed, `game.navigation` is still null.
  navigation = std::make_unique<Navigation>(*this);
  popups = std::make_unique<Popups>(*this);
  // TownBars calls `achievePanel` and `charaDetail`, which are made much further down. That works
  // because its constructor only looks up nodes, and its handlers read those pointers when the
  // player taps. Its Init does read `roots` at once, so it can run only after that line.
  townBars = std::make_unique<TownBars>(*this);
  run = std::make_unique<RunState>(*this);
  runSave = std::make_unique<RunSave>(*this);
  profile = std::make_unique<Profile>(*this);
  achieve = std::make_unique<AchieveCounters>(*this);
  mainLoop = std::make_unique<MainLoop>(*this);
  launcher = std::make_unique<GameLauncher>(*this);
  cutCommands = std::make_unique<CutCommands>(*this);

  // Battle.
  cardBreak = std::make_unique<CardBreak>(*this);
  cardFlight = std::make_unique<CardFlight>(*this);
  cardViews = std::make_unique<CardViews>(*this);
  // Some members are not named after their class, so search for the member to find its uses:
  // DamagePerformance is `performance`, EnemyView is `enemy`, FightDrops is `drops` and GamePause
  // is `pause`.
  performance = std::make_unique<DamagePerformance>(*this);
  effects = std::make_unique<Effects>(*this);
  enemyHit = std::make_unique<EnemyHit>(*this);
  enemyTurn = std::make_unique<EnemyTurn>(*this);
  enemy = std::make_unique<EnemyView>(*this);
  fight = std::make_unique<Fight>(*this);
  drops = std::make_unique<FightDrops>(*this);
  fightMoves = std::make_unique<FightMoves>(*this);
  floatingTexts = std::make_unique<FloatingTexts>(*this);
  pause = std::make_unique<GamePause>(*this);
  hand = std::make_unique<Hand>(*this);
  heroHp = std::make_unique<HeroHp>(*this);
  locks = std::make_unique<Locks>(*this);
  midBar = std::make_unique<MidBar>(*this);
  pairRules = std::make_unique<PairRules>(*this);
  performLayer = std::make_unique<PerformLayer>(*this);
  replay = std::make_unique<Replay>(*this);
  runeEffects = std::make_unique<RuneEffects>(*this);
  scoreBoard = std::make_unique<ScoreBoard>(*this);
  summary = std::make_unique<Summary>(*this);

  // Runes.
  runes = std::make_unique<RuneDispatch>(*this);
  runeBar = std::make_unique<RuneBar>(*this);
  runeDetail = std::make_unique<RuneDetail>(*this);

  // Map and events.
  mapConfig = std::make_unique<MapConfig>();
  // The MapConfig above is the one object made here without the controller, so it gets no `game`
  // reference from this function.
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
  runeInventory = std::make_unique<RuneInventory>(*this);
  // Here the ending `Ctn` marks a topic, as it does in `CharaGachaCtn` and `universalTaskCtn`,
  // while `mainTownCtn` in SceneRoots is a scene node.
  RuneBagCtn = std::make_unique<RuneBagPanel>(*this);
  runeTree = std::make_unique<RuneTreePanel>(*this);
  teamSelectPanel = std::make_unique<TeamSelectPanel>(*this);
  stageSelect = std::make_unique<StageSelect>(*this);
  abyss = std::make_unique<AbyssConfig>(*this);
  abyssPrepare = std::make_unique<AbyssPrepare>(*this);
  abyssHint = std::make_unique<AbyssBossHint>(*this);
  charaDetail = std::make_unique<CharaDetail>(*this);
  charaSkills = std::make_unique<CharaSkillList>(*this);
  celebrations = std::make_unique<Celebrations>(*this);
  runeGacha = std::make_unique<RuneGachaPanel>(*this);
  commonRuneGochaPanel = std::make_unique<CommonRuneGochaPanel>(*this);
  CharaGachaCtn = std::make_unique<CharaGachaPanel>(*this);

  // Shell.
  achievePanel = std::make_unique<AchievePanel>(*this);
  album = std::make_unique<Album>(*this);
  config = std::make_unique<ConfigWindow>(*this);
  giftCode = std::make_unique<GiftCode>(*this);
  rightTab = std::make_unique<RightTab>(*this);
  sharedPopups = std::make_unique<SharedPopups>(*this);
  universalTaskCtn = std::make_unique<UniversalTaskPanel>(*this);
  // Only when the function has returned are all its pointers set. Calls that cross from one topic
  // to another belong after that, not in a constructor.
  tutorial = std::make_unique<Tutorial>(*this);

  // Online.
  reports = std::make_unique<ErrorReports>(*this);
}

}  // namespace quennet
