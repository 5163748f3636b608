// The bot plays the game from its first launch to the end of abyss level 1; or, with --runs, measures its win rates.
//
// The arguments of a measurement are places ("1_1_1", "abyss=12", "opening") and, for the places after them, "hero=3",
// "random", "plain", "novice", "grown" or "second". Each run has a seed of its own and a fresh collection, or with
// "grown" the collection of some weeks of play, or with "second" that of a player who has just come to town: the
// opening played from an empty data folder, with its levels of player and hero, and the talents that they open.
//
// "thorough" makes the bot fight every enemy in reach before it leaves a map, not only those in its way. "pacing"
// measures the stages after it, or every stage of both chapters when none follows, as tables of each fight's kind, HP,
// coins and plays, with the spread of those plays that chance explains (twice their standard error), what a play took
// from the enemy, the changes, the runes held and the plays made with a rune sealed, with the ways that the runs took
// through the stage and what each fight took along each; for a bot other than the careful one, also the hero's HP when
// each fight began and the enemy's HP that a lost fight left. It fails when a fight that was won often enough to judge
// took on average fewer than 3 plays (2.5 on the first stage, eased for new players) or more than 6, or an elite or a
// boss more than half as many again as the stage's plain fights, beyond what chance explains (a fight whose average is
// over the floor by less than chance explains is marked in the table, not failed); and when a fight pays
// fewer coins than one of less HP, an elite or a boss no more than a plain fight of less HP, or a fight of twice
// another's HP less than a third more than it. Below each table stand the coins of a won run: all that it gained, what
// its fights paid, and what it had left at its end. With "thorough" it meets the fights off the bot's road too, the
// elites and the fights that events begin; with "roads" it fights what it meets on one road of the stage, another road
// for each seed, and never turns back for a fight behind it. With "frugal" it buys no runes in the shops, as a new
// player who keeps his coins meets the fights with the few runes that the road gives.
//
// "plain" plays the places after it as a new player does (see `Bot::Style::Plain`), and "novice" as one who has just
// met the game (see `NoviceMove`); in "opening" they play the fights that the lessons leave to the player. They take
// longer, and on the first stage, where players meet the game, they are held to their own limits, beyond chance: the
// plain player at most 6 plays on average for a plain fight and 8 for an elite or a boss, the novice 8 and 10, and the
// novice must win at least half its runs; elsewhere their tables are printed but not judged.
#include <cmath>

#include "base/numbers.h"
#include "base/text.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/rune_data.h"
#include "playtest/bot.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr int kMostTries = 20;
constexpr std::string_view kAbyss = "abyss=";
constexpr std::string_view kHero = "hero=";

/// Some weeks of play: about a hundred runs and the draws and upgrades that their rewards pay for.
constexpr int kGrownPlayerLevel = 20;
constexpr int kGrownHeroLevel = 15;
constexpr int kGrownHeroStars = 3;
constexpr int kGrownRuneLevel = 3;

/// A fight should last this many plays on average, and is judged once it has been won this often.
constexpr double kFewestPlays = 3;
constexpr double kMostPlays = 6;
constexpr int kWinsToJudge = 5;
/// A fight of this many times another's HP pays at least this many times its coins: a third more.
constexpr int64_t kFeltHp = 2;
constexpr double kFeltPay = 4.0 / 3;
/// An elite or a boss may take this many times the plays of the stage's plain fights.
constexpr double kMostHardFightPlays = 1.5;
/// What a plain player and a novice may take on the first stage, for a plain fight and for an elite or a boss.
constexpr double kMostPlainPlayerPlays = 6;
constexpr double kMostPlainPlayerHardPlays = 8;
constexpr double kMostNovicePlays = 8;
constexpr double kMostNoviceHardPlays = 10;
/// The first stage is eased for those who meet the game there, so the careful bot may finish its fights sooner.
constexpr double kFewestFirstStagePlays = 2.5;

std::string FinishKey(const std::string& stage) { return "stage_" + stage + "_finish"; }

/// Returns the number of runs that it took.
int PlayUntilWon(const std::string& place, const std::function<bool()>& play) {
  for (int tries = 1; tries <= kMostTries; ++tries) {
    if (play()) return tries;
  }
  Fail("lost {} runs of {}", kMostTries, place);
}

std::string PlayThrough(const DriverOptions& options) {
  Driver driver(options);
  Bot bot(driver);
  PlayOpening(driver);
  HearTownNews(driver);
  int runs = 0;
  for (const std::string& stage : Game().data->id2MapDataDic.Keys()) {
    runs += PlayUntilWon(stage, [&] { return bot.PlayStage(stage); });
    Expect(Game().playerData->HasGameKey(FinishKey(stage)), stage + " to be finished");
    HearTownNews(driver);
  }
  runs += PlayUntilWon("the abyss", [&] { return bot.PlayAbyss(); });
  Expect(Game().playerData->AbyssStageProgress(1) == AbyssConfig::AllFightAmount, "abyss level 1 to be cleared");
  return fmt::format("both chapters and abyss level 1 in {} runs, {} fights, {} taps and {:.0f} minutes of play", runs,
                     bot.fights.Count(), driver.taps, driver.secondsPlayed / 60);
}

struct Trial {
  std::string place;
  int hero = 1;
  /// A hero other than the first can be chosen once the heroes' building is open, and then brings its skills.
  bool heroChosen = false;
  bool grown = false;
  bool second = false;
  Bot::Style style = Bot::Style::Careful;
  bool thorough = false;
  bool onward = false;
  bool frugal = false;
  bool pacing = false;
};

/// The player and the talent tree levelled, the hero levelled and starred, and every rune that a draw gives owned and
/// levelled, with as many of the rare ones in use as the team takes.
void GrowCollection(int hero) {
  PlayerData& profile = *Game().playerData;
  RuneInventory& runes = *Game().runeInventory;
  profile.SetPlayerLv(kGrownPlayerLevel);
  profile.SetRuneTreeLv(std::min(kGrownPlayerLevel, Game().data->runeTree_maxLv));
  const auto training = profile.GetTrainCharaInfo(hero);
  training->lv = kGrownHeroLevel;
  training->star = kGrownHeroStars;
  for (const auto& [id, rune] : Game().data->id2RuneDataDic) {
    if (rune->belongCharaId != 0 || rune->equipType != Korund::RuneType::Artifact) continue;
    runes.Unlock(id);
    runes.playerOwnedRuneLevel.Set(id, std::min(kGrownRuneLevel, RuneInventory::MaxLevel(id)));
  }
  const List<int> rare = runes.Listed(true);
  for (int i = 0; i < std::min(rare.Count(), runes.RareUseCount()); ++i) runes.playerUseRuneDict.Set(rare[i], true);
  runes.newRuneId2BtnIdxDic.Clear();
  // Saving also weighs the runes that the shops may offer.
  profile.SaveAllToLocal();
}

struct Tally {
  int met = 0;
  int won = 0;
  int playsToWin = 0;
  int64_t playsSquared = 0;
  /// The plays of the fights that the hero lost, and the enemy's HP that those left.
  int playsToLose = 0;
  double hpLeftAtLoss = 0;
  /// Over every meeting, the hero's HP when it began.
  int64_t heroHp = 0;
  /// The enemy's HP and the coins that the fight pays, when it is a fight of a stage.
  int64_t hp = 0;
  int coins = 0;
  std::string kind;
  /// Over every meeting, won or lost: the HP taken from the enemy, the plays and changes made, the runes held at the
  /// start, and the plays made while a rune was sealed.
  double damage = 0;
  int plays = 0;
  int changes = 0;
  int runes = 0;
  int sealedPlays = 0;
  /// The same for the meetings begun with at most one rune, as a player meets a fight who has taken none on the way.
  int fewRunesMet = 0;
  int fewRunesWon = 0;
  int fewRunesPlays = 0;
  int fewRunesPlaysToWin = 0;
  double fewRunesDamage = 0;
};

void Describe(const std::string& stage, Tally& tally) {
  const auto fight = Game().data->id2FightStageDataDic.GetOr(stage);
  if (!fight) return;
  tally.hp = fight->hp;
  tally.coins = 0;
  for (const std::string& drop : fight->DropList(false)) {
    if (drop.starts_with("1#")) tally.coins += ParseInt(drop.substr(2));
  }
}

/// How many runs took a way, and the plays that they made in each of its fights, so that a fight that is met along
/// several ways reads for each.
struct Way {
  int runs = 0;
  std::vector<int> plays;
};
/// The fights of one run in the order met, and the runs that took that way.
using Ways = std::map<std::vector<std::string>, Way>;

/// The coins of the runs that were won: all that they gained, what their fights paid, and what they ended with.
struct Purse {
  int runs = 0;
  int64_t gained = 0;
  int64_t fromFights = 0;
  int64_t ended = 0;
  /// Over every run that set off after the opening, the levels of the player, which the talents follow, and the hero.
  int playerLevels = 0;
  int heroLevels = 0;
  /// Of those runs, how many ended at each player level and experience: what a new player's bar shows after his run.
  std::map<std::pair<int, int>, int> afterRun;
};

bool PlayTrial(const Trial& trial, const DriverOptions& options, std::map<std::string, Tally>& fights, Ways& ways,
               Purse& purse) {
  Driver driver(options);
  if (trial.second) {
    PlayOpening(driver);
    HearTownNews(driver);
  } else {
    StartInTown(driver, PanelTutorialKeys());
  }
  PlayerData& profile = *Game().playerData;
  for (const std::string& stage : Game().data->id2MapDataDic.Keys()) profile.savedGameKey.Set(FinishKey(stage), true);
  if (trial.second) {
    profile.SetRuneTreeLv(std::min(profile.PlayerLv(), Game().data->runeTree_maxLv));
    purse.playerLevels += profile.PlayerLv();
    purse.heroLevels += profile.GetTrainCharaInfo(trial.hero)->lv;
  } else {
    profile.GetTrainCharaInfo(trial.hero)->lv = 1;
  }
  if (trial.heroChosen || trial.grown) profile.savedGameKey.Set("CharaOpen", true);
  if (trial.grown) GrowCollection(trial.hero);
  Game().run->nowCharaId = trial.hero;
  profile.SetPlayInfo(PlayerData_Game::当前使用角色Id, std::to_string(trial.hero));
  const bool inAbyss = trial.place.starts_with(kAbyss);
  if (inAbyss) profile.SetPlayInfo(PlayerData_Game::深渊层数进度, trial.place.substr(kAbyss.size()));

  Bot bot(driver, trial.style);
  bot.seeksEveryFight = trial.thorough;
  bot.keepsOnward = trial.onward;
  bot.buysRunes = !trial.frugal;
  const bool won = inAbyss ? bot.PlayAbyss() : bot.PlayStage(trial.place);
  Expect(Game().run->nowCharaId == trial.hero, "the hero that was asked for");
  std::vector<std::string> way;
  std::vector<int> plays;
  for (const Bot::FightRecord& fight : bot.fights) {
    way.push_back(fight.name + (fight.isBoss ? " boss" : ""));
    plays.push_back(fight.plays);
    Tally& tally = fights[way.back()];
    Describe(fight.name, tally);
    tally.kind = fight.kind;
    ++tally.met;
    tally.damage += fight.damage, tally.plays += fight.plays, tally.changes += fight.changes;
    tally.runes += fight.runes, tally.sealedPlays += fight.sealedPlays, tally.heroHp += fight.heroHp;
    if (fight.runes <= 1) {
      ++tally.fewRunesMet, tally.fewRunesPlays += fight.plays, tally.fewRunesDamage += fight.damage;
      if (fight.won) ++tally.fewRunesWon, tally.fewRunesPlaysToWin += fight.plays;
    }
    if (fight.won)
      ++tally.won, tally.playsToWin += fight.plays, tally.playsSquared += int64_t{fight.plays} * fight.plays;
    else
      tally.playsToLose += fight.plays, tally.hpLeftAtLoss += tally.hp - fight.damage;
  }
  if (!won) way.emplace_back("lost");
  if (trial.second) ++purse.afterRun[{profile.PlayerLv(), profile.PlayerExp()}];
  Way& taken = ways[way];
  ++taken.runs;
  taken.plays.resize(plays.size());
  for (size_t i = 0; i < plays.size(); ++i) taken.plays[i] += plays[i];
  if (won) {
    ++purse.runs;
    purse.gained += bot.coinsGained;
    purse.ended += bot.coinsLeft;
    for (const Bot::FightRecord& fight : bot.fights) {
      Tally paid;
      Describe(fight.name, paid);
      if (fight.won) purse.fromFights += paid.coins;
    }
  }
  return won;
}

/// The average plays of a fight, and twice its standard error once the fight has been won often enough to judge.
struct Average {
  explicit Average(const Tally& tally) : judged(tally.won >= kWinsToJudge) {
    plays = tally.won > 0 ? 1.0 * tally.playsToWin / tally.won : 0;
    const double variance =
        judged ? std::max(0.0, (tally.playsSquared - tally.won * plays * plays) / (tally.won - 1)) : 0;
    error = 2 * std::sqrt(variance / std::max(tally.won, 1));
  }
  bool judged;
  double plays = 0;
  double error = 0;
};

bool IsHardFight(const Tally& tally) { return tally.kind == "elite" || tally.kind == "boss"; }

const char* StyleName(Bot::Style style) {
  switch (style) {
    case Bot::Style::Careful: return "careful";
    case Bot::Style::Plain: return "plain";
    case Bot::Style::Novice: return "novice";
    case Bot::Style::Random: return "random";
  }
  return "";
}

/// The plain player's and the novice's limits on the first stage: the problems of one fight, and its note in the
/// table.
std::string CheckNewPlayer(const Trial& trial, const std::string& name, const Tally& tally, const Average& average,
                           List<std::string>& problems) {
  if (!average.judged) return "";
  const bool novice = trial.style == Bot::Style::Novice;
  const double most = IsHardFight(tally) ? (novice ? kMostNoviceHardPlays : kMostPlainPlayerHardPlays)
                                         : (novice ? kMostNovicePlays : kMostPlainPlayerPlays);
  if (average.plays - average.error > most) {
    problems.Add(fmt::format("{} {} {} took the {} player {:.1f} plays", trial.place, tally.kind, name,
                             StyleName(trial.style), average.plays));
    return fmt::format("  <- over {:.0f}", most);
  }
  if (average.plays > most) return fmt::format("  (over {:.0f} by less than chance, ±{:.1f})", most, average.error);
  return "";
}

/// Prints the stage's fights as a table and returns the fights whose plays leave the range, or whose pay is out of
/// step with their HP.
List<std::string> PrintPacing(const Trial& trial, const std::map<std::string, Tally>& fights, const Ways& ways,
                              const Purse& purse, int wins, int runs, bool firstStage) {
  List<std::string> problems;
  const char* how = trial.onward     ? ", fighting every enemy on its road,"
                    : trial.thorough ? ", fighting every enemy,"
                                     : "";
  fmt::print("{}: the {}{} bot{} won {} of {} runs\n", trial.place, trial.frugal ? "frugal " : "",
             StyleName(trial.style), how, wins, runs);
  if (trial.second && runs > 0) {
    fmt::print("  after the opening: player level {:.1f} with its talents, hero level {:.1f}\n",
               1.0 * purse.playerLevels / runs, 1.0 * purse.heroLevels / runs);
    std::string bars;
    for (const auto& [bar, count] : purse.afterRun)
      bars += fmt::format(", {}x level {} at {}", count, bar.first, bar.second);
    fmt::print("  after the run{}\n", bars);
  }
  // A novice must win most runs of the first stage; it fails only when it clearly won fewer than half.
  if (trial.style == Bot::Style::Novice && firstStage && runs > 0) {
    const double share = 1.0 * wins / runs;
    const double error = 2 * std::sqrt(runs * share * (1 - share));
    if (wins + error < 0.5 * runs)
      problems.Add(fmt::format("the novice won {} of {} runs of {}", wins, runs, trial.place));
  }
  // Beside the careful bot's table, how long the lost fights lasted.
  // Then what each play took from the enemy, the changes of each fight, the runes held at its start, and the share
  // of plays made with a rune sealed.
  const auto more = [](const Tally& tally) {
    const int plays = std::max(tally.plays, 1);
    const int met = std::max(tally.met, 1);
    const std::string perPlay =
        tally.won > 0 ? fmt::format("{:.2f}", 1.0 * tally.coins * tally.won / tally.playsToWin) : "-";
    return fmt::format(" {:>10} {:>9.0f} {:>7.1f} {:>5.1f} {:>6.0f}%", perPlay, tally.damage / plays,
                       1.0 * tally.changes / met, 1.0 * tally.runes / met, 100.0 * tally.sealedPlays / plays);
  };
  constexpr std::string_view kMoreTitles = " coins/play dmg/play changes runes sealed";
  if (trial.style == Bot::Style::Careful) {
    fmt::print("  {:<9} {:<6} {:>6} {:>6} {:>6} {:>5} {:>8}{}\n", "fight", "kind", "HP", "coins", "plays", "±",
               "won/met", kMoreTitles);
  } else {
    // Beside the plays of a lost fight, the enemy's HP that it left; and the hero's HP when the fights began.
    fmt::print("  {:<9} {:<6} {:>6} {:>6} {:>6} {:>5} {:>8} {:>6} {:>6} {:>7}{}\n", "fight", "kind", "HP", "coins",
               "plays", "±", "won/met", "lost", "left", "hero HP", kMoreTitles);
  }
  // By HP, so that the coins and the plays read as they grow.
  std::vector<std::pair<std::string, Tally>> rows(fights.begin(), fights.end());
  std::ranges::stable_sort(rows, {}, [](const auto& row) { return row.second.hp; });
  // The plain fights of the stage, all their wins together.
  Tally plain;
  for (const auto& [name, tally] : rows) {
    if (IsHardFight(tally)) continue;
    plain.won += tally.won, plain.playsToWin += tally.playsToWin, plain.playsSquared += tally.playsSquared;
  }
  const Average plainAverage(plain);
  const double mostHardPlays = kMostHardFightPlays * plainAverage.plays;
  int64_t lessHp = 0;
  int lessHpCoins = 0;
  std::string lessHpName;
  // The most that a plain fight of no more HP pays.
  int plainCoins = 0;
  for (const auto& [name, tally] : rows) {
    const Average average(tally);
    const double plays = average.plays;
    std::string note;
    if (!average.judged) note = "  (too few wins to judge)";
    if (trial.style != Bot::Style::Careful) {
      if (trial.style != Bot::Style::Random && firstStage)
        note += CheckNewPlayer(trial, name, tally, average, problems);
      const int lost = tally.met - tally.won;
      fmt::print("  {:<9} {:<6} {:>6} {:>6} {:>6} {:>5} {:>8} {:>6} {:>6} {:>7.0f}{}{}\n", name, tally.kind, tally.hp,
                 tally.coins, tally.won > 0 ? fmt::format("{:.1f}", plays) : "-",
                 average.judged ? fmt::format("{:.1f}", average.error) : "-",
                 fmt::format("{}/{}", tally.won, tally.met),
                 lost > 0 ? fmt::format("{:.1f}", 1.0 * tally.playsToLose / lost) : "-",
                 lost > 0 && tally.hp > 0 ? fmt::format("{:.0f}", tally.hpLeftAtLoss / lost) : "-",
                 1.0 * tally.heroHp / std::max(tally.met, 1), more(tally), note);
      continue;
    }
    // A few runs give a rough average: a fight fails only when its average is outside by more than twice its
    // standard error, so that a short measure does not fail by chance.
    const double fewest = firstStage ? kFewestFirstStagePlays : kFewestPlays;
    const std::string band = fmt::format("{} to {}", fewest, kMostPlays);
    const bool off = average.judged && (plays < fewest || plays > kMostPlays);
    const bool clearlyOff = average.judged && (plays + average.error < fewest || plays - average.error > kMostPlays);
    const bool hard = IsHardFight(tally) && average.judged && plainAverage.judged;
    const bool tooLong = hard && plays - average.error - plainAverage.error > mostHardPlays;
    if (clearlyOff) note = "  <- outside " + band;
    if (off && !clearlyOff) note = fmt::format("  (outside {} by less than chance, ±{:.1f})", band, average.error);
    // Inside the band, but by less than chance: some players still meet it as a fight of fewer plays.
    if (!off && average.judged && plays - average.error < fewest)
      note = fmt::format("  (inside {} by less than chance, ±{:.1f})", band, average.error);
    if (tooLong)
      note += fmt::format("  <- over {:.1f}, {}x the plain fights' plays", mostHardPlays, kMostHardFightPlays);
    fmt::print("  {:<9} {:<6} {:>6} {:>6} {:>6} {:>5} {:>8}{}{}\n", name, tally.kind, tally.hp, tally.coins,
               tally.won > 0 ? fmt::format("{:.1f}", plays) : "-",
               average.judged ? fmt::format("{:.1f}", average.error) : "-", fmt::format("{}/{}", tally.won, tally.met),
               more(tally), note);
    if (clearlyOff) problems.Add(fmt::format("{} fight {} took {:.1f} plays", trial.place, name, plays));
    if (tooLong) {
      problems.Add(fmt::format("{} {} {} took {:.1f} plays, the plain fights {:.1f}", trial.place, tally.kind, name,
                               plays, plainAverage.plays));
    }
    if (tally.hp > lessHp && tally.coins < lessHpCoins) {
      problems.Add(fmt::format("{} fight {} of {} HP pays {} coins, {} of {} HP {}", trial.place, name, tally.hp,
                               tally.coins, lessHpName, lessHp, lessHpCoins));
    }
    if (IsHardFight(tally) && plainCoins > 0 && tally.coins <= plainCoins) {
      problems.Add(fmt::format("{} {} {} pays {} coins, no more than a plain fight of less HP, {}", trial.place,
                               tally.kind, name, tally.coins, plainCoins));
    }
    // A player feels a fight of twice the HP as one that costs more, and it should pay so.
    for (const auto& [lighterName, lighter] : rows) {
      if (lighter.hp > 0 && tally.hp >= kFeltHp * lighter.hp && tally.coins < kFeltPay * lighter.coins) {
        problems.Add(fmt::format("{} fight {} of {} HP pays {} coins, not a third more than the {} of {} of {} HP",
                                 trial.place, name, tally.hp, tally.coins, lighter.coins, lighterName, lighter.hp));
      }
    }
    if (!IsHardFight(tally)) plainCoins = std::max(plainCoins, tally.coins);
    if (tally.coins >= lessHpCoins) lessHp = tally.hp, lessHpCoins = tally.coins, lessHpName = name;
  }
  for (const auto& [name, tally] : rows) {
    if (tally.fewRunesMet == 0 || tally.fewRunesMet == tally.met) continue;
    fmt::print("  {} begun with at most one rune: won {} of {}{}, {:.0f} damage a play\n", name, tally.fewRunesWon,
               tally.fewRunesMet,
               tally.fewRunesWon > 0
                   ? fmt::format(" in {:.1f} plays", 1.0 * tally.fewRunesPlaysToWin / tally.fewRunesWon)
                   : "",
               tally.fewRunesDamage / std::max(tally.fewRunesPlays, 1));
  }
  if (purse.runs > 0) {
    fmt::print("  coins of a won run: {:.1f} gained, {:.1f} of them from its fights; {:.1f} left at its end\n",
               1.0 * purse.gained / purse.runs, 1.0 * purse.fromFights / purse.runs, 1.0 * purse.ended / purse.runs);
  }
  // The most common ways first, each fight with its HP and the plays that it took along that way, the last fight of a
  // lost way until it was lost; a fall in HP along a way is marked, and beside the careful bot's a fight that took
  // fewer plays along that way than a fight should, as a player who takes the way meets it.
  const double fewestPlays = firstStage ? kFewestFirstStagePlays : kFewestPlays;
  std::vector<std::pair<std::vector<std::string>, Way>> taken(ways.begin(), ways.end());
  std::ranges::stable_sort(taken, std::greater{}, [](const auto& each) { return each.second.runs; });
  for (const auto& [way, each] : taken) {
    std::string line;
    int64_t before = 0;
    for (size_t i = 0; i < way.size(); ++i) {
      const auto tally = fights.find(way[i]);
      const int64_t hp = tally == fights.end() ? 0 : tally->second.hp;
      line += fmt::format("{}{}{}", line.empty() ? "" : " > ", hp > 0 && hp < before ? "(falls) " : "", way[i]);
      if (hp > 0) line += fmt::format(" {}", hp), before = hp;
      if (i >= each.plays.size()) continue;
      const double plays = 1.0 * each.plays[i] / each.runs;
      const bool lostHere = way.back() == "lost" && i + 2 == way.size();
      line += fmt::format(": {:.1f}", plays);
      if (trial.style == Bot::Style::Careful && !lostHere && plays < fewestPlays)
        line += fmt::format(" (under {})", fewestPlays);
    }
    fmt::print("  way, {} of {} runs: {}\n", each.runs, runs, line);
  }
  return problems;
}

/// Every stage of both chapters, in the order of their maps.
List<std::string> ChapterStages(const ScenarioOptions& options) {
  Driver driver(options.driver);
  List<std::string> stages;
  for (const std::string& stage : Game().data->id2MapDataDic.Keys()) stages.Add(stage);
  return stages;
}

List<std::string> Measure(const Trial& trial, const ScenarioOptions& options) {
  std::map<std::string, Tally> fights;
  Ways ways;
  Purse purse;
  DriverOptions each = options.driver;
  int wins = 0;
  // The first stage of the first chapter, where a new player sets off.
  const bool firstStage = trial.place == ChapterStages(options)[0];
  for (int run = 0; run < options.runs; ++run, ++each.seed) {
    try {
      wins += PlayTrial(trial, each, fights, ways, purse);
    } catch (const std::exception& failure) {
      Fail("on {} with seed {}: {}", trial.place, each.seed, failure.what());
    }
  }
  if (trial.pacing) {
    List<std::string> problems = PrintPacing(trial, fights, ways, purse, wins, options.runs, firstStage);
    std::fflush(stdout);
    return problems;
  }
  fmt::print("{}, hero {}{}{}: won {} of {}\n", trial.place, trial.hero,
             trial.style == Bot::Style::Careful ? "" : fmt::format(", the {} bot", StyleName(trial.style)),
             trial.grown ? ", grown" : "", wins, options.runs);
  for (const auto& [name, tally] : fights) {
    fmt::print("  fight {}{}: won {} of {}", name,
               tally.hp > 0 ? fmt::format(" ({} HP, {} coins)", tally.hp, tally.coins) : "", tally.won, tally.met);
    fmt::print("{}\n", tally.won > 0 ? fmt::format(", in {:.1f} plays", 1.0 * tally.playsToWin / tally.won) : "");
  }
  std::fflush(stdout);
  return {};
}

/// The opening's fights as the careful bot plays them, or a plain or a novice one, one opening from an empty data
/// folder for each seed.
void MeasureOpening(const ScenarioOptions& options, Bot::Style style) {
  std::map<std::string, Tally> fights;
  std::map<std::string, int> leastHpLeft, mostPlays;
  DriverOptions each = options.driver;
  Move (*move)() = style == Bot::Style::Plain ? PlainMove : style == Bot::Style::Novice ? NoviceMove : BestMove;
  for (int run = 0; run < options.runs; ++run, ++each.seed) {
    Driver driver(each);
    for (const OpeningFight& fight : PlayOpening(driver, move)) {
      Tally& tally = fights[fight.stage];
      Describe(fight.stage, tally);
      ++tally.met, ++tally.won, tally.playsToWin += fight.plays;
      const auto least = leastHpLeft.try_emplace(fight.stage, fight.hpLeft).first;
      least->second = std::min(least->second, fight.hpLeft);
      mostPlays[fight.stage] = std::max(mostPlays[fight.stage], fight.plays);
    }
  }
  fmt::print("the opening, played by the {} bot: {} runs\n", StyleName(style), options.runs);
  for (const auto& [name, tally] : fights) {
    fmt::print("  fight {} ({} HP, {} coins): in {:.1f} plays, {} at most, the hero left with {} HP or more\n", name,
               tally.hp, tally.coins, 1.0 * tally.playsToWin / tally.won, mostPlays[name], leastHpLeft[name]);
  }
  std::fflush(stdout);
}

std::string Play(const ScenarioOptions& options) {
  if (options.runs == 1 && options.arguments.Empty()) return PlayThrough(options.driver);
  const List<std::string> usual = {"1_1_1", "abyss=1", "abyss=12", "random", "1_1_1"};
  Trial trial;
  List<std::string> problems;
  bool measuredSincePacing = false;
  const auto measure = [&] {
    problems.AddRange(Measure(trial, options));
    measuredSincePacing = true;
  };
  for (const std::string& argument : options.arguments.Empty() ? usual : options.arguments) {
    if (argument == "pacing") {
      trial.pacing = true;
      measuredSincePacing = false;
    } else if (argument == "opening") {
      MeasureOpening(options, trial.style);
      measuredSincePacing = true;
    } else if (argument == "random") {
      trial.style = Bot::Style::Random;
    } else if (argument == "plain") {
      trial.style = Bot::Style::Plain;
    } else if (argument == "novice") {
      trial.style = Bot::Style::Novice;
    } else if (argument == "thorough") {
      trial.thorough = true;
    } else if (argument == "roads") {
      trial.thorough = trial.onward = true;
    } else if (argument == "frugal") {
      trial.frugal = true;
    } else if (argument == "grown") {
      trial.grown = true;
    } else if (argument == "second") {
      trial.second = true;
    } else if (argument.starts_with(kHero)) {
      trial.hero = ParseInt(argument.substr(kHero.size()));
      trial.heroChosen = true;
    } else {
      trial.place = argument;
      measure();
    }
  }
  if (trial.pacing && !measuredSincePacing) {
    for (const std::string& stage : ChapterStages(options)) {
      trial.place = stage;
      measure();
    }
  }
  if (!problems.Empty()) Fail("fights out of pace: {}", Join(problems, "; "));
  return fmt::format("{} runs of each", options.runs);
}

const Scenario kCampaign("campaign",
                         "Plays both chapters and abyss level 1; with --runs, prints win rates; \"pacing roads --runs "
                         "8\" judges the pacing of every stage, of which ./check judges the first of each part",
                         Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
