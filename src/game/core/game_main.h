// The controller: it owns the order of a frame and one object for each topic of the game.
#pragma once

#include <memory>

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
  std::unique_ptr<GameData> data;
  std::unique_ptr<Localization> localization;
  std::unique_ptr<SceneRoots> roots;
  std::unique_ptr<StageCamera> camera;
  std::unique_ptr<Sound> sound;
  std::unique_ptr<ScreenFit> screenFit;
  std::unique_ptr<Navigation> navigation;
  std::unique_ptr<Popups> popups;
  std::unique_ptr<TownBars> townBars;
  std::unique_ptr<RunState> run;
  std::unique_ptr<RunSave> runSave;
  std::unique_ptr<Profile> profile;
  std::unique_ptr<AchieveCounters> achieve;
  std::unique_ptr<GameLauncher> launcher;
  std::unique_ptr<CutCommands> cutCommands;
  /// Null until the game has been entered.
  std::unique_ptr<PlayerData> playerData;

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
  std::unique_ptr<RuneInventory> runeInventory;
  std::unique_ptr<RuneBagPanel> RuneBagCtn;
  std::unique_ptr<RuneTreePanel> runeTree;
  std::unique_ptr<TeamSelectPanel> teamSelectPanel;
  std::unique_ptr<StageSelect> stageSelect;
  std::unique_ptr<AbyssConfig> abyss;
  std::unique_ptr<AbyssPrepare> abyssPrepare;
  std::unique_ptr<AbyssBossHint> abyssHint;
  std::unique_ptr<CharaDetail> charaDetail;
  std::unique_ptr<CharaSkillList> charaSkills;
  std::unique_ptr<Celebrations> celebrations;
  std::unique_ptr<RuneGachaPanel> runeGacha;
  std::unique_ptr<CommonRuneGochaPanel> commonRuneGochaPanel;
  std::unique_ptr<CharaGachaPanel> CharaGachaCtn;

  // Shell.
  std::unique_ptr<AchievePanel> achievePanel;
  std::unique_ptr<Album> album;
  std::unique_ptr<ConfigWindow> config;
  std::unique_ptr<GiftCode> giftCode;
  std::unique_ptr<RightTab> rightTab;
  std::unique_ptr<SharedPopups> sharedPopups;
  std::unique_ptr<UniversalTaskPanel> universalTaskCtn;
  std::unique_ptr<Tutorial> tutorial;

  // Online.
  std::unique_ptr<ErrorReports> reports;

 private:
  void OnAwake() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void MakeTopics();

  std::unique_ptr<MainLoop> mainLoop;
};

/// The controller, for components and records; topics have it as `game`.
inline GameMain& Game() { return *GameMain::instance; }

}  // namespace quennet
