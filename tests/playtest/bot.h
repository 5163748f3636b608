// A bot that plays whole runs by taps. It knows only the tiles that it has lit; the careful one can read face-down
// cards.
#pragma once

#include <map>
#include <set>

#include "engine/services/random.h"
#include "game/map/map_records.h"
#include "playtest/driver.h"

namespace quennet {

class Bot {
 public:
  /// The others take the same ways. A plain bot plays as a new player does: the best-looking strike of the cards that
  /// it can see, a reward or an accessory that it can pay for at random. A novice picks cards as a first-time player
  /// does (see `NoviceMove`) and takes rewards and accessories as the plain bot does. A random bot plays any cards and
  /// buys nothing.
  enum class Style { Careful, Plain, Novice, Random };

  struct FightRecord {
    /// The stage's id, or in the abyss the fight's number.
    std::string name;
    bool isBoss = false;
    /// "boss", "elite" (a fight tile whose figure is an elite's), "fight" (any other fight tile) or "event" (a fight
    /// that an event or a cut-scene began).
    std::string kind;
    bool won = false;
    int plays = 0;
    /// The HP that the enemy lost, the changes of cards, the runes in the bar when the fight began, and the plays made
    /// while an enemy's skill kept a rune sealed.
    double damage = 0;
    int changes = 0;
    int runes = 0;
    int sealedPlays = 0;
    /// The hero's HP when the fight began.
    int heroHp = 0;
  };

  explicit Bot(Driver& driver, Style style = Style::Careful)
      : driver(driver), style(style), dice(driver.options.seed) {}

  /// These go from the town to the end of the run and back to town, and tell whether the run was won.
  bool PlayStage(const std::string& stage);
  /// On the highest level that is open.
  bool PlayAbyss();
  /// Plays the run in progress, as after a restart, to its end.
  bool FinishRun() { return PlayRun(/*resumed=*/true); }

  /// Runs between taps, outside fights and shops.
  Action betweenSteps;
  /// Makes the bot go to the tile of its last walk again.
  void ForgetLastVisit();

  /// A spring is kept for later until this many hit points are missing.
  int worthHealing = 20;
  /// A thorough player fights every enemy in reach before it leaves the map; otherwise only those in its way.
  bool seeksEveryFight = false;
  /// With `seeksEveryFight`, a player who keeps to one road: it takes the fights in reach in an order of its own,
  /// another in each run, but only those that lie farther from the map's start than every fight it has won there.
  bool keepsOnward = false;
  /// A player who walks past the rune shops' offers, as one who holds on to his coins: he fights with the runes that
  /// the road gives.
  bool buysRunes = true;
  /// Where a stage has a portal to this map, the run goes on there.
  std::string onwardPortal;
  List<FightRecord> fights;
  /// The coins that the last run gained in all, and those that it had left when it ended.
  int coinsGained = 0;
  int coinsLeft = 0;
  /// The names of the screens, and the types of the tiles, that it has met.
  std::set<std::string> screensMet;
  std::set<MapEventType> tilesMet;

 private:
  // The map (bot.cpp).
  /// A resumed run keeps the seed of its save on the map that it resumes on.
  bool PlayRun(bool resumed = false);
  MapTilePtr NextGoal() const;
  bool IsWorthAVisit(const MapTilePtr& tile) const;
  bool IsOnward(const MapTilePtr& tile) const;
  /// How much farther than it is a fight may seem, so that each run takes the forks of its own road.
  int Detour(const MapTilePtr& tile) const;
  /// Taps the goal or, when that is off the screen, the last tile in sight on the way there.
  void WalkTowards(HexPoint goal);
  /// Deals with whatever opens, until the map is free or the run is over.
  void Settle();
  /// Where to tap to close a description left open over the map: on the hero, or beside the box where it covers him.
  Vec2 SpotBesideDescription(HexPoint hero) const;
  bool AnswerScreen();
  void Meet(const std::string& screen);
  void Fight();

  // The shops (bot_shopping.cpp).
  bool Shop();
  void ShopForRunes();
  bool BuyBestRune();
  /// One offer that the money pays for, when the bar has room.
  void BuyAnyRune();
  void ShopForPotions();
  void ChooseCard();
  void Leave(Ref<Node> shop, std::string_view button);
  /// The plain bot and the novice take what they are offered at random.
  bool TakesAtRandom() const { return style == Style::Plain || style == Style::Novice; }

  Driver& driver;
  const Style style;
  RandomGenerator dice;
  /// The tiles visited on this map, each with the money that was left afterwards.
  std::map<HexPoint, int> visited;
  std::optional<HexPoint> lastGoal;
  /// Where the hero began this map, the most steps from there, as the crow flies, of a fight won on it, and a number
  /// that picks this run's road.
  HexPoint start;
  int farthestFight = -1;
  int road = 0;
  bool defeated = false;
};

}  // namespace quennet
