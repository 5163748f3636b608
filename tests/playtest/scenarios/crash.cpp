// The real game is killed at random moments of fights, shops, draws, syncs and saves, and started again on its folder.
// Each start must load the profile and the run, and nothing that was paid for may be lost or doubled.
//
// The killed process writes a ledger of what each commit of the preferences is about to store, just before it stores
// it, so that the state found after a kill is either the last line or the one before it. Each step from one line to the
// next must balance: a price without its goods, or goods without their price, is what a kill just then would leave.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "base/numbers.h"
#include "base/sqlite.h"
#include "base/text.h"
#include "engine/scene/node.h"
#include "engine/services/prefs.h"
#include "engine/services/random.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/gacha/draws.h"
#include "game/collection/gacha/soul_exchange.h"
#include "game/collection/items.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/text_codec.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/online/net/server_setting.h"
#include "playtest/bot.h"
#include "playtest/login.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

extern char** environ;

namespace quennet {
namespace {

constexpr int kKillsInShortForm = 6;
/// How often the killed process tells its clock, in seconds of game time.
constexpr double kBeatSeconds = 1;
/// Of game time, from the start to the activity: a resumed abyss run is finished first (the longest seen took 1,430 s).
constexpr double kLongestWayIn = 3600;
/// Of real time without a word from the killed process: it has hung, however busy the machine is.
constexpr auto kLongestSilence = std::chrono::minutes(3);
/// How many of the killed game's last marks a failure tells.
constexpr int kMarksTold = 12;
/// Enough for 200 kills. The server takes at most a hundred more of each at a sync.
constexpr int kHeroTickets = 20'000, kDiamonds = 20'000, kAbyssTickets = 1000;
/// Those that the server counts too.
const List<std::string> kServerItems = {Item::kDiamond, Item::kHeroTicket, Item::kSoul};

/// What was paid for, by name: "item 5", "hero 2 level", "rune 18 copies", "run".
using Ledger = std::map<std::string, int64_t>;

std::string Write(const Ledger& ledger) {
  List<std::string> entries;
  for (const auto& [name, count] : ledger) entries.Add(fmt::format("{}={}", name, count));
  return Join(entries, ";");
}

Ledger Read(const std::string& text) {
  Ledger ledger;
  for (const std::string& entry : Split(text, ';')) {
    const List<std::string> parts = Split(entry, '=');
    if (parts.Count() == 2) ledger[parts[0]] = ParseInt64(parts[1]);
  }
  return ledger;
}

int64_t At(const Ledger& ledger, const std::string& name) {
  const auto found = ledger.find(name);
  return found == ledger.end() ? 0 : found->second;
}

/// "name from before to after" for each entry that differs.
std::string Difference(const Ledger& before, const Ledger& after) {
  std::set<std::string> names;
  for (const Ledger* ledger : {&before, &after}) {
    for (const auto& [name, count] : *ledger) names.insert(name);
  }
  List<std::string> changes;
  for (const std::string& name : names) {
    if (At(before, name) != At(after, name))
      changes.Add(fmt::format("{} from {} to {}", name, At(before, name), At(after, name)));
  }
  return Join(changes, ", ");
}

/// From the stored texts alone, as a new process would find them.
Ledger LedgerOf(const std::string& profileText, const std::string& runText) {
  Dictionary<std::string, std::string> entries;
  for (const std::string& entry : Split(profileText, "↑")) {
    const List<std::string> parts = Split(entry, "→");
    if (parts.Count() >= 2) entries.Set(parts[0], parts[1]);
  }
  Ledger ledger;
  const auto section = [&](SaveType_Player type) {
    const std::string text = entries.GetOr(PlayerDataConfig::RecordKey(type));
    return text.empty() ? std::string() : DeCompressStr(text);
  };
  for (const std::string& entry : Split(section(SaveType_Player::道具栏), '#')) {
    const List<std::string> parts = Split(entry, '=');
    if (parts.Count() == 2 && ParseInt(parts[1]) != 0) ledger["item " + parts[0]] = ParseInt(parts[1]);
  }
  for (const std::string& row : Split(section(SaveType_Player::饰品状态), '_')) {
    const List<std::string> fields = Split(row, '#');
    if (fields.Count() < 6) continue;
    ledger[fmt::format("rune {} copies", fields[0])] = ParseInt(fields[5]);
    ledger[fmt::format("rune {} level", fields[0])] = ParseInt(fields[1]);
  }
  for (const auto& [key, value] : entries) {
    const List<std::string> fields = Split(value, '#');
    if (!key.starts_with("CharaTrain_") || fields.Count() < 3 || ParseInt(fields[1]) == 0) continue;
    const std::string hero = key.substr(std::string_view("CharaTrain_").size());
    ledger[fmt::format("hero {} level", hero)] = ParseInt(fields[1]);
    ledger[fmt::format("hero {} stars", hero)] = ParseInt(fields[2]);
  }
  if (!runText.empty()) ledger["run"] = static_cast<int64_t>(std::hash<std::string>()(runText) >> 1);
  return ledger;
}

Ledger StoredLedger() {
  return LedgerOf(Prefs::Get().GetString(PlayerData::SaveFileKey), Prefs::Get().GetString(Key_SaveFileBattle));
}

/// What a new process finds in the folder, before it runs.
Ledger LedgerOnDisk(const Path& data) {
  Dictionary<std::string, std::string> stored;
  Database database(data / "prefs.db");
  for (const SqlRow& row : database.Run("SELECT key, value FROM prefs WHERE key IN (?, ?)",
                                        {PlayerData::SaveFileKey, Key_SaveFileBattle})) {
    stored.Set(row.Text(0), row.Text(1));
  }
  return LedgerOf(stored.GetOr(PlayerData::SaveFileKey), stored.GetOr(Key_SaveFileBattle));
}

/// What the running game holds, whether or not it has been stored.
Ledger LiveLedger() {
  PlayerData profile = *Game().playerData;
  Game().profile->FoldSections(profile);
  return LedgerOf(profile.ToSaveStr(), RunSave::GetSavedBattle());
}

int64_t Sum(const Ledger& ledger, std::string_view prefix, std::string_view suffix) {
  int64_t sum = 0;
  for (const auto& [name, count] : ledger) {
    if (name.starts_with(prefix) && name.ends_with(suffix)) sum += count;
  }
  return sum;
}

/// Why the step from one stored state to the next does not balance; empty when it does.
std::string Imbalance(const Ledger& before, const Ledger& after) {
  const auto change = [&](const std::string& name) { return At(after, name) - At(before, name); };
  const int64_t heroTickets = change("item " + std::string(Item::kHeroTicket));
  const int64_t souls = change("item " + std::string(Item::kSoul));
  int64_t heroResults = souls > 0 ? souls / kSoulsPerTicket : 0;
  for (const auto& [name, count] : after) {
    if (name.starts_with("hero ") && name.ends_with(" level") && At(before, name) == 0) ++heroResults;
    // Shards and experience items.
    const bool isDrawnItem = name.starts_with("item ") && name != "item " + std::string(Item::kHeroTicket) &&
                             name != "item " + std::string(Item::kSoul);
    if (isDrawnItem && count > At(before, name) && heroTickets < 0) heroResults += count - At(before, name);
  }
  if (heroTickets < 0 && heroResults != -heroTickets)
    return fmt::format("{} hero tickets were spent for {} results", -heroTickets, heroResults);

  const int64_t diamonds = change("item " + std::string(Item::kDiamond));
  const int64_t adDraws = change("item " + std::string(Item::kAdDraw));
  const int64_t runes = Sum(after, "rune ", " copies") - Sum(before, "rune ", " copies");
  const int64_t runeDraws = (diamonds < 0 ? -diamonds / 5 : 0) + (adDraws < 0 ? -adDraws : 0);
  if (runeDraws > 0 && runes != runeDraws * kRunesPerDraw)
    return fmt::format("{} rune draws were paid for with {} new copies", runeDraws, runes);
  if (runes > 0 && runeDraws == 0 && !after.contains("run"))
    return fmt::format("{} rune copies came without a price", runes);

  const int64_t abyssTickets = change("item " + std::string(Item::kAbyssTicket));
  if (abyssTickets < 0 && !after.contains("run")) return "an abyss ticket was spent on no saved run";
  return "";
}

/// The journal of one data folder: "mark <what>" as the killed process turns to something, "ledger <entries>" before
/// each commit that changes the ledger.
class Journal {
 public:
  explicit Journal(const Path& file) : descriptor(open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
    if (descriptor < 0) Fail("cannot write {}", file.string());
  }
  ~Journal() { close(descriptor); }
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;

  void Mark(std::string_view what) { Append(fmt::format("mark {}\n", what)); }
  /// "clock <seconds>": how far the killed process has played on its own clock.
  void Clock(double seconds) { Append(fmt::format("clock {:.1f}\n", seconds)); }
  /// "where <place>": where the killed process is in its run, when that has changed.
  void Where(const std::string& place) {
    if (std::exchange(lastPlace, place) != place) Append(fmt::format("where {}\n", place));
  }
  /// The options of a driver on that data folder, or on its own, whose every launch the journal follows.
  DriverOptions Following(DriverOptions options, const Path& data = {}) {
    if (!data.empty()) options.dataFolder = data;
    options.beforeLaunch = [this] { Follow(); };
    return options;
  }
  /// Before each commit of the preferences of the running game.
  void Follow() {
    Prefs::Get().beforeCommit = [this] {
      const std::string line = "ledger " + Write(StoredLedger());
      if (std::exchange(last, line) != line) Append(line + "\n");
    };
  }

 private:
  // Straight to the kernel, which keeps it whatever becomes of the process.
  void Append(const std::string& text) {
    if (write(descriptor, text.data(), text.size()) != static_cast<ssize_t>(text.size())) Fail("cannot journal");
  }

  int descriptor;
  std::string last;
  std::string lastPlace;
};

/// The whole lines added to a file since the last call.
class Tail {
 public:
  explicit Tail(Path file) : file(std::move(file)) {}

  std::string ReadOn() {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    offset += text.size();
    return text;
  }

 private:
  const Path file;
  size_t offset = 0;
};

/// Follows the journal, and checks that each ledger balances against the one before it.
class JournalReader {
 public:
  explicit JournalReader(const Path& file) : tail(file) {}

  void ReadOn(std::string_view context) {
    for (const std::string& line : Split(tail.ReadOn(), '\n')) {
      if (line.starts_with("mark ")) lastMark = line.substr(5);
      // What the first start gave the player came without a price.
      if (line == "mark prepared") checking = true;
      if (!line.starts_with("ledger ")) continue;
      Ledger ledger = Read(line.substr(7));
      const std::string imbalance = recent.Empty() || !checking ? "" : Imbalance(recent.Last(), ledger);
      if (!imbalance.empty()) Fail("a commit stored a half: {} ({} {})", imbalance, context, lastMark);
      recent.Add(std::move(ledger));
      if (recent.Count() > 2) recent.RemoveAt(0);
    }
  }

  /// The last two, of which the restart must find one: the last unless the kill came before its commit.
  List<Ledger> recent;
  std::string lastMark;

 private:
  Tail tail;
  bool checking = false;
};

// The killed process's part.

void DrawHeroes(Driver& driver, bool five) {
  Visit(driver, Building::CharaGacha, "CharaGachaPanel");
  driver.Wait(1);
  driver.Tap(five ? "gacha_fifth" : "gacha_once");
  driver.WaitFor("GachaAnime");
  while (!driver.TryFind("result_panel")) {
    driver.Wait(0.5f);
    driver.TapAt({5, 5});
  }
  driver.Tap("confirm_btn");
  driver.WaitUntil("the draw to end", [&] { return !driver.TryFind("GachaAnime"); });
  driver.Tap("GachaPanel/btn_close");
  driver.WaitUntil("the tent to close", [&] { return !driver.TryFind("CharaGachaPanel"); });
}

void DrawRunes(Driver& driver) {
  Visit(driver, Building::RuneGacha, "RuneGochaPanel");
  driver.Wait(1);
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  driver.WaitFor("ResultPanel");
  driver.Wait(1);
  while (Game().roots->s_blockInput || !driver.CanTap("RuneGochaPanel/btn_close")) {
    if (driver.CanTap("ResultPanel/BlackImg")) driver.Tap("ResultPanel/BlackImg");
    driver.Wait(0.3f);
  }
  driver.Tap("RuneGochaPanel/btn_close");
  driver.WaitUntil("the machine to close", [&] { return !driver.TryFind("RuneGochaPanel"); });
}

/// Past the title, signed in to the account that was used last, and back in the town or the saved run.
void Enter(Driver& driver) {
  const bool hasRun = !RunSave::GetSavedBattle().empty();
  driver.WaitUntil("the game or the title", [&] { return Game().HasStart || driver.CanTap("btnPlatformLogin"); });
  if (!Game().HasStart) ChooseServerAtTitle(driver);
  driver.WaitUntil("the game to be entered", [] { return Game().HasStart; });
  driver.Wait(1);
  if (hasRun) {
    ConfirmPopup(driver);
    driver.WaitUntil("the saved run", [] { return !Game().map->InTown(); });
  }
  Expect(PopupText().empty(), "no question on entering, but there is: " + PopupText());
  driver.Wait(2);
}

/// What the killed process does over and over, and for about how many seconds of real time each time.
struct Activity {
  const char* name;
  double seconds;
  void (*play)(Driver& driver, Bot& bot);
};

const Activity kActivities[] = {
    {"hero draw", 1.5, [](Driver& driver, Bot&) { DrawHeroes(driver, false); }},
    {"five hero draws", 2, [](Driver& driver, Bot&) { DrawHeroes(driver, true); }},
    {"rune draw", 2, [](Driver& driver, Bot&) { DrawRunes(driver); }},
    {"sync", 0.3, [](Driver& driver, Bot&) { SyncNow(driver); }},
    // Fights, shops and saves.
    {"stage run", 20, [](Driver&, Bot& bot) { bot.PlayStage("1_1_2"); }},
    {"abyss run", 20, [](Driver&, Bot& bot) { bot.PlayAbyss(); }},
};

const Activity& ActivityNamed(const std::string& name) {
  const auto found = std::ranges::find_if(kActivities, [&](const Activity& each) { return each.name == name; });
  if (found == std::end(kActivities)) Fail("there is no activity {}", name);
  return *found;
}

/// The map, the hero's hit points and the fight, as far as a hung run is told by them.
std::string PlaceInRun() {
  const GameMain& game = Game();
  const RunState& run = *game.run;
  std::string place =
      fmt::format("map {}/{} platform {}, {} killed, hero {} HP", game.mapConfig->nowChapter, game.mapConfig->nowMapId,
                  game.abyss->nowPlatform, game.abyss->enemyKilled, run.charaHp);
  if (game.roots->battleCtn->IsActiveInHierarchy())
    place += fmt::format(", fighting {:.0f} of {:.0f} HP after {} plays", run.enemyHp, run.enemyHpMax,
                         run.total_played_stage);
  if (game.summary->root_summary) place += ", run over";
  return place;
}

[[noreturn]] void PlayUntilKilled(const ScenarioOptions& options, const Path& journalFile, const Activity& activity) {
  Journal journal(journalFile);
  Driver driver(journal.Following(options.driver));
  // The killer judges the way to the activity by this clock, which goes only as fast as the machine lets the game go.
  double nextBeat = 0;
  driver.afterFrame = [&] {
    if (driver.secondsPlayed < nextBeat) return;
    journal.Clock(driver.secondsPlayed);
    if (Game().HasStart && !Game().map->InTown()) journal.Where(PlaceInRun());
    nextBeat = driver.secondsPlayed + kBeatSeconds;
  };
  journal.Mark("title");
  Enter(driver);
  Bot bot(driver);
  bot.worthHealing = 0;
  if (!Game().map->InTown()) {
    journal.Mark("resumed run");
    bot.FinishRun();
  }
  for (;;) {
    journal.Mark(activity.name);
    activity.play(driver, bot);
  }
}

// The killer's part.

/// Starts the game on the folder, and kills it at a random moment of the activity. Returns how many seconds of play
/// the resumed run took before the activity began, or 0 when there was none.
double RunAndKill(const Path& data, const Path& journal, int seed, const Activity& activity, float moment, bool draw) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  List<std::string> arguments = {self,         "crash",       "child",  journal.string(),    activity.name,
                                 "--data-dir", data.string(), "--seed", std::to_string(seed)};
  if (draw) arguments.Add("--draw");
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const Path log = journal.parent_path() / "child.log";
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  // A killed process cannot clear up after itself; what it leaves goes with the folder.
  const Path temporary = journal.parent_path() / "tmp";
  create_directories(temporary);
  const std::string temporaryVariable = "TMPDIR=" + temporary.string();
  std::vector<char*> environment = {const_cast<char*>(temporaryVariable.c_str())};
  for (char** variable = environ; *variable; ++variable) {
    if (!std::string_view(*variable).starts_with("TMPDIR=")) environment.push_back(*variable);
  }
  environment.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawn(&child, self.c_str(), &actions, nullptr, argv.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail("cannot start the game: {}", std::strerror(spawned));

  using Clock = std::chrono::steady_clock;
  Tail news(journal);
  news.ReadOn();
  const std::string mark = fmt::format("mark {}", activity.name);
  std::optional<Clock::time_point> deadline;
  double played = 0;
  std::optional<double> resumedAt;
  double resumedFor = 0;
  // What the killed game turned to last, for a failure to tell.
  List<std::string> marks;
  std::string stopped;
  int status = 0;
  for (auto heard = Clock::now(); waitpid(child, &status, WNOHANG) == 0;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = Clock::now();
    for (const std::string& line : Split(news.ReadOn(), '\n')) {
      if (line.empty()) continue;
      heard = now;
      if (line.starts_with("clock ")) played = ParseDouble(line.substr(6));
      if (line.starts_with("mark ") || line.starts_with("where ")) marks.Add(fmt::format("{:.0f} s: {}", played, line));
      if (marks.Count() > kMarksTold) marks.RemoveAt(0);
      if (line == "mark resumed run") resumedAt = played;
      if (!deadline && line == mark && resumedAt) resumedFor = played - *resumedAt;
      if (!deadline && line == mark)
        deadline =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(moment * activity.seconds));
    }
    if (deadline && now >= *deadline) break;
    if (!deadline && played > kLongestWayIn)
      stopped = fmt::format("played {:.0f} s without beginning {}", played, activity.name);
    if (now - heard > kLongestSilence)
      stopped = fmt::format("fell silent for {} minutes {} {}", kLongestSilence.count(), deadline ? "during" : "before",
                            activity.name);
    if (!stopped.empty()) break;
  }
  if (kill(child, SIGKILL) == 0) waitpid(child, &status, 0);
  if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL || !deadline || !stopped.empty()) {
    const std::string output = ReadFile(log);
    const std::string what =
        !stopped.empty() ? stopped
        : deadline       ? fmt::format("ended by itself before it was killed during {}", activity.name)
                   : fmt::format("ended by itself after {:.0f} s of play, before {} began", played, activity.name);
    Fail("the game {}. Its journal ended:\n{}\nIts log ended:\n{}", what, Join(marks, "\n"),
         output.substr(output.size() - std::min<size_t>(output.size(), 3000)));
  }
  return resumedFor;
}

Ledger ServerLedger() {
  Ledger ledger;
  Database database(ServerSetting::EmbeddedFolder() / "game.db");
  for (const SqlRow& row : database.Run("SELECT item, count FROM items WHERE player = 1")) {
    if (row.Integer(1) != 0) ledger["item " + row.Text(0)] = row.Integer(1);
  }
  return ledger;
}

/// The first start, as a player who has passed the opening, holds plenty of tickets and has an account in sync.
void Prepare(const ScenarioOptions& options, const Path& data, const Path& journalFile) {
  Journal journal(journalFile);
  Driver driver(journal.Following(options.driver, data));
  StartInTown(driver, TravelledKeys());
  PlayerData& player = *Game().playerData;
  player.SetItemNum(Item::kHeroTicket, kHeroTickets);
  player.SetItemNum(Item::kDiamond, kDiamonds);
  player.SetItemNum(Item::kAbyssTicket, kAbyssTickets);
  player.SaveAllToLocal();
  LogInAndSync(driver);
  for (int syncs = 0; ServerLedger() != Ledger{{"item 4", kDiamonds}, {"item 5", kHeroTickets}}; ++syncs) {
    if (syncs > kHeroTickets / 50) Fail("the server holds {} after {} syncs", Write(ServerLedger()), syncs);
    // Only a changed profile is uploaded, and only an upload compares the counts.
    player.SetVal("SyncsToPrepare", std::to_string(syncs));
    SyncNow(driver);
  }
  driver.Step();
  journal.Mark("prepared");
}

/// Starts the game on the killed one's folder, and checks what it finds against the journal.
std::string CheckRestart(const ScenarioOptions& options, const Path& data, const Path& journalFile,
                         JournalReader& lines, int kill) {
  lines.ReadOn(fmt::format("before the start after kill {}, during", kill));
  const std::string moment = lines.lastMark;
  const auto context = [&] { return fmt::format("after kill {} during {}", kill, moment); };

  Journal journal(journalFile);
  const Ledger found = LedgerOnDisk(data);
  const Ledger& last = lines.recent.Last();
  const Ledger& before = lines.recent[0];
  if (found != last && found != before) {
    Fail("the restart found what the killed game never stored: {} ({})", Difference(last, found), context());
  }
  Driver driver(journal.Following(options.driver, data));
  Enter(driver);
  // The resumed run may have been saved again by now.
  Ledger loaded = LiveLedger(), stored = found;
  loaded.erase("run"), stored.erase("run");
  if (loaded != stored)
    Fail("the game did not load what it had stored: {} ({})", Difference(stored, loaded), context());

  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  SyncNow(driver);
  const Ledger synced = StoredLedger();
  const Ledger server = ServerLedger();
  for (const std::string& item : kServerItems) {
    const std::string name = "item " + item;
    if (At(synced, name) != At(found, name))
      Fail("the sync changed {} from {} to {} ({})", name, At(found, name), At(synced, name), context());
    // The game may lead, until uploads let the server catch up a hundred at a time; the server never may.
    if (At(server, name) > At(synced, name))
      Fail("the server counts {} of {} and the game {} ({})", At(server, name), name, At(synced, name), context());
  }
  return moment;
}

std::string Play(const ScenarioOptions& options) {
  if (options.arguments.Count() == 3 && options.arguments[0] == "child")
    PlayUntilKilled(options, options.arguments[1], ActivityNamed(options.arguments[2]));

  const TemporaryFolder folder;
  const Path data = folder.path / "data";
  const Path journal = folder.path / "journal";
  Prepare(options, data, journal);
  JournalReader lines(journal);
  const int kills = options.runs > 1 ? options.runs : kKillsInShortForm;
  RandomGenerator dice(options.driver.seed);
  std::map<std::string, int> moments;
  double longestResumedRun = 0;
  for (int kill = 1; kill <= kills; ++kill) {
    const Activity& activity = kActivities[dice.Range(0, static_cast<int>(std::size(kActivities)))];
    try {
      longestResumedRun = std::max(longestResumedRun, RunAndKill(data, journal, options.driver.seed + kill, activity,
                                                                 dice.Value(), options.driver.drawEachFrame));
      ++moments[CheckRestart(options, data, journal, lines, kill)];
    } catch (const std::exception& error) {
      // The folder as the failing start left it, with the journal and the killed game's log, for a closer look.
      const Path kept = std::filesystem::absolute(fmt::format("crash-{}.failed", options.driver.seed));
      std::filesystem::remove_all(kept);
      std::filesystem::copy(folder.path, kept, std::filesystem::copy_options::recursive);
      Fail("kill {} of {}, during {}: {}\nThe folder is kept in {}.", kill, kills, lines.lastMark, error.what(),
           kept.string());
    }
  }
  List<std::string> counts;
  for (const auto& [moment, count] : moments) counts.Add(fmt::format("{} in {}", count, moment));
  return fmt::format(
      "{} kills ({}), and every restart loaded with nothing lost or doubled; the longest resumed run "
      "took {:.0f} s of play",
      kills, Join(counts, ", "), longestResumedRun);
}

const Scenario kCrash("crash",
                      "Kills the game at random moments of play, draws and syncs, and checks every restart; --runs is "
                      "the number of kills, six by default",
                      Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
