// Before each start, one file of the data folder of a player with an account is damaged at random. The start must reach
// the town with everything that the player had, since every file holds nothing that no other one holds too (the saves
// have their last good copy and the cloud copy, the account's copy has the saves), and must tell the player of
// whatever they find changed: the account, the connection, or progress.
#include <fcntl.h>
#include <unistd.h>

#include <set>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/random.h"
#include "framework/resources/assets_path.h"
#include "framework/resources/res_mgr.h"
#include "game/collection/items.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/map/map_flow.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/server_manager.h"
#include "playtest/login.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

constexpr int kStartsInShortForm = 30;
constexpr const char* kMark = "DamageMark";
constexpr int kDiamonds = 777, kHeroTickets = 33;
/// How far past the key of the profile a flipped bit may land.
constexpr int kRowBytes = 400;
/// The start of a profile's text, as a cloud copy begins.
constexpr std::string_view kCloudRow = "Player_10→";
/// How long, in the game's time, a start may take to sign in again.
constexpr float kSignInSeconds = 10;

enum class Damage { BitFlips, Truncated, Garbage, Deleted, ReadOnly, Emptied, LeftoverDraft };
constexpr Damage kDamages[] = {Damage::BitFlips, Damage::Truncated, Damage::Garbage,      Damage::Deleted,
                               Damage::ReadOnly, Damage::Emptied,   Damage::LeftoverDraft};

std::string NameOf(Damage damage) {
  switch (damage) {
    case Damage::BitFlips: return "bit flips";
    case Damage::Truncated: return "truncated";
    case Damage::Garbage: return "garbage";
    case Damage::Deleted: return "deleted";
    case Damage::ReadOnly: return "read-only";
    case Damage::Emptied: return "emptied";
    case Damage::LeftoverDraft: return "a draft left beside";
  }
  return "";
}

/// What the player has, as far as damage could take it away.
struct Holdings {
  std::map<std::string, int> items;
  std::string mark;
  std::string account;
  bool inTown = false;

  bool operator==(const Holdings&) const = default;
};

Holdings Held() {
  Holdings held;
  for (const char* item : {Item::kDiamond, Item::kHeroTicket, Item::kSoul}) {
    held.items[item] = Game().playerData->GetItemNum(item);
  }
  held.mark = Game().playerData->GetVal(kMark, "");
  held.account = ServerManager::Instance()->accountID;
  held.inTown = Game().HasStart && Game().map->InTown();
  return held;
}

/// What the player had and no longer has; empty when nothing.
std::string Lost(const Holdings& before, const Holdings& after) {
  List<std::string> lost;
  for (const auto& [item, count] : before.items) {
    const auto now = after.items.find(item);
    const int left = now == after.items.end() ? 0 : now->second;
    if (left < count) lost.Add(fmt::format("item {} from {} to {}", item, count, left));
  }
  if (after.mark != before.mark) lost.Add(fmt::format("the saved mark ({})", after.mark.empty() ? "none" : after.mark));
  if (!after.inTown) lost.Add("the town");
  return Join(lost, ", ");
}

/// Where a file counts in the report: copies of assets go together.
std::string GroupOf(const Path& relative) {
  const std::string folder = relative.has_parent_path() ? relative.begin()->string() : "";
  if (folder == "abs") return relative.extension() == ".manifest" ? "abs/ manifest" : "abs/ bundle";
  if (folder == "cuts" || folder == "rasters") return folder + "/";
  return relative.string();
}

/// Each group, with its files, in an order that a seed repeats.
std::map<std::string, List<Path>> FileGroups(const Path& data) {
  std::map<std::string, List<Path>> groups;
  List<Path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    if (entry.is_regular_file() && entry.path().filename() != "lock") files.Add(relative(entry.path(), data));
  }
  files.Sort([](const Path& a, const Path& b) { return a.string() < b.string(); });
  for (const Path& file : files) groups[GroupOf(file)].Add(file);
  return groups;
}

/// Returns how the damage is named in the report.
std::string Apply(Damage damage, const Path& file, RandomGenerator& dice) {
  std::string named = NameOf(damage);
  std::string bytes = ReadFile(file);
  const int size = static_cast<int>(bytes.size());
  switch (damage) {
    case Damage::BitFlips: {
      // Within a saved row, half the time, where the quick checks of a store see nothing: the profile's in the saves,
      // its cloud copy in the server's store.
      size_t row = bytes.find(PlayerData::SaveFileKey);
      if (row == std::string::npos) row = bytes.find(kCloudRow);
      const bool inRow = row != std::string::npos && dice.Range(0, 2) == 0;
      const int from = inRow ? static_cast<int>(row) : 0;
      const int to = inRow ? std::min(size, from + kRowBytes) : size;
      for (int flips = dice.Range(1, 9); flips > 0 && size > 0; --flips) {
        bytes[dice.Range(from, to)] ^= static_cast<char>(1 << dice.Range(0, 8));
      }
      if (inRow) named = "bit flips in a saved row";
      break;
    }
    case Damage::Truncated: bytes.resize(size > 0 ? dice.Range(0, size) : 0); break;
    case Damage::Garbage: {
      const int at = size > 0 ? dice.Range(0, size) : 0;
      const int length = dice.Range(1, 65);
      bytes.resize(std::max(size, at + length));
      for (int i = at; i < at + length; ++i) bytes[i] = static_cast<char>(dice.Range(0, 256));
      break;
    }
    case Damage::Deleted: remove(file); return named;
    case Damage::ReadOnly: permissions(file, std::filesystem::perms(0444)); return named;
    case Damage::Emptied: bytes.clear(); break;
    case Damage::LeftoverDraft:
      // As a kill in the middle of a write leaves it.
      WriteFile(fmt::format("{}.{}.part", file.string(), dice.Range(100, 100000)), bytes.substr(0, size / 2));
      return named;
  }
  // In place, as the disk would change it.
  std::filesystem::resize_file(file, 0);
  const int descriptor = open(file.c_str(), O_WRONLY | O_CLOEXEC);
  if (descriptor < 0 || write(descriptor, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    Fail("cannot damage {}", file.string());
  }
  close(descriptor);
  return named;
}

/// Files set aside as damaged, which the player must hear of, but for the server's expendable stores.
std::set<std::string> SetAside(const Path& data) {
  std::set<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    const std::string name = relative(entry.path(), data).string();
    const bool expendable = name.starts_with("server/statistics.") || name.starts_with("server/reports.");
    if (Contains(name, ".damaged-") && !expendable) found.insert(name);
  }
  return found;
}

/// A player past the opening, with tickets, a claimed mail, and an account in sync.
Holdings Prepare(const ScenarioOptions& options, const Path& data) {
  DriverOptions driverOptions = options.driver;
  driverOptions.dataFolder = data;
  Driver driver(driverOptions);
  StartInTown(driver, {"RankListUnlock"});
  PlayerData& player = *Game().playerData;
  player.SetItemNum(Item::kDiamond, kDiamonds);
  player.SetItemNum(Item::kHeroTicket, kHeroTickets);
  player.SetVal(kMark, "before the damage");
  player.SaveAllToLocal();
  LogInAndSync(driver);
  // The welcome mail, claimed, must stay claimed.
  const auto mail = ServerData<MailServerPlayerData>();
  Expect(mail->haveRedDot, "a welcome mail");
  bool claimed = false;
  mail->GetAllMailReward([&](const Json&) { claimed = true; },
                         [](int code, const std::string& text) { Fail("cannot claim the mail: {} {}", code, text); });
  driver.WaitUntil("the mail to be claimed", [&] { return claimed; });
  mail->CheckRedDot();
  SyncNow(driver);
  driver.Wait(1);
  Expect(!mail->haveRedDot, "the welcome mail to be claimed");
  Expect(Contains(CloudSave(), "before the damage"), "the profile in the cloud");
  return Held();
}

struct Outcome {
  std::string lost;
  /// Why the start failed; empty when it did not.
  std::string failure;
};

/// Starts on the damaged folder, and judges what the player finds.
/// Why the bundle that a damaged file belongs to cannot be used as shipped; empty when it can. Most bundles are not
/// opened on the way to the town, so it is asked for, as a later screen would.
std::string BundleTrouble(const Path& data, const Path& file) {
  const std::string name = file.filename().string();
  if (GroupOf(file) != "abs/ bundle" || name == AssetsPath::kMainBundle) return "";
  if (!ResMgr::Instance()->GetBundle(name)) return "the bundle " + name + " cannot be opened";
  // Opened from a damaged copy, it may hold anything.
  if (ReadFile(data / file) != ReadFile(ResMgr::ReturnPath(name, true))) return "the damaged copy of " + name + " kept";
  return "";
}

Outcome PlayStart(const ScenarioOptions& options, const Path& data, const Path& file, const Holdings& before,
                  int seed) {
  DriverOptions driverOptions = options.driver;
  driverOptions.dataFolder = data;
  driverOptions.seed = seed;
  const std::set<std::string> asideBefore = SetAside(data);
  Driver driver(driverOptions);
  List<std::string> told;
  driver.afterFrame = [&] {
    if (const std::string text = PopupText(); !text.empty() && (told.Empty() || told.Last() != text)) told.Add(text);
  };

  driver.WaitUntil("the game or the title", [&] { return Game().HasStart || driver.CanTap("btnPlatformLogin"); });
  if (!Game().HasStart) ChooseServerAtTitle(driver);
  driver.WaitUntil("the game to be entered", [] { return Game().HasStart; });
  driver.Wait(1);
  for (int popups = 0; !PopupText().empty() && popups < 5; ++popups) ConfirmPopup(driver);
  // A choice between the saves here and in the cloud: the cloud copy, as the player who lost nothing would take.
  if (driver.TryFind("syncChoice")) {
    told.Add("the choice between two saves");
    driver.Tap("syncChoice/window/cloud/keep");
    driver.Wait(1);
    if (driver.TryFind("confirmation")) driver.Tap("confirmation/window/confirm");
  }
  bool online = true;
  try {
    driver.WaitUntil(
        "the sign-in", [] { return YorvuUserMgr::Instance()->_loginState == LoginState::LoggedIn_SyncOk; },
        kSignInSeconds);
  } catch (const Error&) {
    online = false;
  }
  driver.Wait(1);
  for (int popups = 0; !PopupText().empty() && popups < 5; ++popups) ConfirmPopup(driver);

  const Holdings after = Held();
  Outcome outcome{.lost = Lost(before, after), .failure = BundleTrouble(data, file)};
  driver.Step();
  if (!outcome.failure.empty()) return outcome;
  List<std::string> changes;
  if (!outcome.lost.empty()) changes.Add("lost " + outcome.lost);
  if (!online) changes.Add("offline");
  if (after.account != before.account) changes.Add(after.account.empty() ? "no account" : "another account");
  for (const std::string& aside : SetAside(data)) {
    if (!asideBefore.contains(aside)) changes.Add(aside + " set aside");
  }
  if (online && ServerData<MailServerPlayerData>()->haveRedDot) changes.Add("a claimed mail to claim again");
  if (online) {
    SyncNow(driver);
    if (!Contains(CloudSave(), before.mark)) changes.Add("the cloud copy without the progress");
  }
  // Losses are faults whatever is said, since a sound copy of everything was left; other changes must be told.
  if (!outcome.lost.empty()) {
    outcome.failure = "lost " + outcome.lost;
  } else if (!changes.Empty() && told.Empty()) {
    outcome.failure = "not told of " + Join(changes, ", ");
  }
  return outcome;
}

std::string Play(const ScenarioOptions& options) {
  const int starts = options.runs > 1 ? options.runs : kStartsInShortForm;
  const TemporaryFolder folder;
  const Path golden = folder.path / "golden", data = folder.path / "data";
  const Holdings before = Prepare(options, golden);

  std::map<std::string, std::map<std::string, int>> counts;
  std::map<std::string, int> losses;
  List<std::string> failures;
  // "start N" plays that start alone, as a failure names it with the same --seed.
  const bool one = options.arguments.Count() == 2 && options.arguments[0] == "start";
  const int only = one ? TryParseInt(options.arguments[1]).value_or(0) : 0;
  int played = 0;
  for (int start = only > 0 ? only : 1; start <= (only > 0 ? only : starts); ++start) {
    const int seed = options.driver.seed * 100'003 + start;
    RandomGenerator dice(seed);
    std::filesystem::remove_all(data);
    std::filesystem::copy(golden, data, std::filesystem::copy_options::recursive);
    const std::map<std::string, List<Path>> groups = FileGroups(data);
    const auto group = std::next(groups.begin(), dice.Range(0, static_cast<int>(groups.size())));
    const Path file = group->second[dice.Range(0, group->second.Count())];
    const Damage damage = kDamages[dice.Range(0, static_cast<int>(std::size(kDamages)))];
    const std::string kind = Apply(damage, data / file, dice);
    ++counts[group->first][kind];
    ++played;

    Outcome outcome;
    try {
      outcome = PlayStart(options, data, file, before, seed);
    } catch (const std::exception& error) {
      outcome.failure = error.what();
      outcome.lost = "the start";
    }
    ++losses[outcome.lost.empty() ? "nothing" : outcome.lost];
    if (!outcome.failure.empty()) {
      failures.Add(fmt::format("start {} (seed {}), {} {}: {}", start, seed, file.string(), kind,
                               Split(outcome.failure, '\n')[0]));
    }
  }

  List<std::string> byGroup;
  for (const auto& [group, kinds] : counts) {
    List<std::string> each;
    int sum = 0;
    for (const auto& [kind, count] : kinds) each.Add(fmt::format("{} {}", count, kind)), sum += count;
    byGroup.Add(fmt::format("{} {} ({})", group, sum, Join(each, ", ")));
  }
  List<std::string> lost;
  for (const auto& [what, count] : losses) lost.Add(fmt::format("{} lost {}", count, what));
  const std::string report = fmt::format("{} damaged starts: {}; {}", played, Join(byGroup, "; "), Join(lost, "; "));
  if (!failures.Empty()) Fail("{} of {} failed:\n{}\n{}", failures.Count(), played, Join(failures, "\n"), report);
  return report;
}

const Scenario kDamage(
    "damage",
    "Damages a file of the data folder at random before each start, and checks that the town is "
    "reached, nothing lost and the player told; --runs is the number of starts, thirty by default, and "
    "\"start N\" plays the Nth alone",
    Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
