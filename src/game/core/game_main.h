// The controller: it owns the order of a frame and one object for each topic of the game.
#pragma once

#include <memory>

#include "base/owned.h"
#include "engine/scene/node.h"

namespace quennet {

// Core and data.
class AchieveCounters;
class CutCommands;
class GameData;
class GameLauncher;
class Localization;
class MainLoop;
class Navigation;
class PlayerData;
class Popups;
class Profile;
class RunSave;
class RunState;
class SceneRoots;
class ScreenFit;
class Sound;
class StageCamera;
class TownBars;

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
class RuneInventory;
class RuneBagPanel;
class RuneTreePanel;
class TeamSelectPanel;
class StageSelect;
class AbyssConfig;
class AbyssPrepare;
class AbyssBossHint;
class CharaDetail;
class CharaSkillList;
class Celebrations;
class RuneGachaPanel;
class CommonRuneGochaPanel;
class CharaGachaPanel;

// Shell.
class AchievePanel;
class Album;
class ConfigWindow;
class GiftCode;
class RightTab;
class SharedPopups;
class UniversalTaskPanel;
class Tutorial;

// Online.
class ErrorReports;

class GameMain : public Component {
 public:
  GameMain();
  ~GameMain() override;

  /// Enters the game, once the title is through: loads the profile, builds the interface and resumes or starts play.
  void EnterGame();
  /// Applies `timeSpeed`.
  void OnTimeChange() const;
  static bool IsPointerOverUIObject(Vec2 screenPosition);

  /// The controller of the loaded scene.
  static inline Ref<GameMain> instance;

  /// False when the scene or the data is damaged; the log then says how, and nothing runs.
  bool loaded = false;
  bool HasStart = false;
  /// The speed that the player has chosen: 1, 1.5 or 2.
  float timeSpeed = 1;

  // Core and data.
  Owned<GameData> data;
  Owned<Localization> localization;
  Owned<SceneRoots> roots;
  Owned<StageCamera> camera;
  Owned<Sound> sound;
  Owned<ScreenFit> screenFit;
  Owned<Navigation> navigation;
  Owned<Popups> popups;
  Owned<TownBars> townBars;
  Owned<RunState> run;
  Owned<RunSave> runSave;
  Owned<Profile> profile;
  Owned<AchieveCounters> achieve;
  Owned<GameLauncher> launcher;
  Owned<CutCommands> cutCommands;
  /// Null until the game has been entered.
  Owned<PlayerData> playerData;

  // Battle.
  Owned<CardBreak> cardBreak;
  Owned<CardFlight> cardFlight;
  Owned<CardViews> cardViews;
  Owned<DamagePerformance> performance;
  Owned<Effects> effects;
  Owned<EnemyHit> enemyHit;
  Owned<EnemyTurn> enemyTurn;
  Owned<EnemyView> enemy;
  Owned<Fight> fight;
  Owned<FightDrops> drops;
  Owned<FightMoves> fightMoves;
  Owned<FloatingTexts> floatingTexts;
  Owned<GamePause> pause;
  Owned<Hand> hand;
  Owned<HeroHp> heroHp;
  Owned<Locks> locks;
  Owned<MidBar> midBar;
  Owned<PairRules> pairRules;
  Owned<PerformLayer> performLayer;
  Owned<Replay> replay;
  Owned<RuneEffects> runeEffects;
  Owned<ScoreBoard> scoreBoard;
  Owned<Summary> summary;

  // Runes.
  Owned<RuneDispatch> runes;
  Owned<RuneBar> runeBar;
  Owned<RuneDetail> runeDetail;

  // Map and events.
  Owned<MapConfig> mapConfig;
  Owned<MapFlow> map;
  Owned<MapHero> mapHero;
  Owned<TileEvents> tileEvents;
  Owned<MapKeys> mapKeys;
  Owned<RunStatistics> runStatistics;
  Owned<StatusBars> statusBars;
  Owned<Rewards> rewards;
  Owned<TreasurePanel> treasure;
  Owned<EventFlow> events;
  Owned<EventCommands> eventCommands;
  Owned<EventView> eventView;
  Owned<EventChoices> eventChoices;
  Owned<EventGift> eventGift;
  Owned<EventPortrait> eventPortrait;
  Owned<EventEffects> eventEffects;

  // Shops.
  Owned<RuneShop> runeShop;
  Owned<RuneShopPanel> runeShopPanel;
  Owned<CardSelect> cardSelect;
  Owned<WeaponShop> weaponShop;
  Owned<PotionShop> potionShop;
  Owned<StoneShop> stoneShop;

  // Collection.
  Owned<RuneInventory> runeInventory;
  Owned<RuneBagPanel> RuneBagCtn;
  Owned<RuneTreePanel> runeTree;
  Owned<TeamSelectPanel> teamSelectPanel;
  Owned<StageSelect> stageSelect;
  Owned<AbyssConfig> abyss;
  Owned<AbyssPrepare> abyssPrepare;
  Owned<AbyssBossHint> abyssHint;
  Owned<CharaDetail> charaDetail;
  Owned<CharaSkillList> charaSkills;
  Owned<Celebrations> celebrations;
  Owned<RuneGachaPanel> runeGacha;
  Owned<CommonRuneGochaPanel> commonRuneGochaPanel;
  Owned<CharaGachaPanel> CharaGachaCtn;

  // Shell.
  Owned<AchievePanel> achievePanel;
  Owned<Album> album;
  Owned<ConfigWindow> config;
  Owned<GiftCode> giftCode;
  Owned<RightTab> rightTab;
  Owned<SharedPopups> sharedPopups;
  Owned<UniversalTaskPanel> universalTaskCtn;
  Owned<Tutorial> tutorial;

  // Online.
  Owned<ErrorReports> reports;

 private:
  void OnAwake() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void MakeTopics();

  Owned<MainLoop> mainLoop;
};

/// The controller, for components and records; topics have it as `game`.
inline GameMain& Game() { return *GameMain::instance; }

}  // namespace quennet
