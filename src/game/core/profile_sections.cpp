// The sections of the profile. Those of achievements, records, rune draws and the rune tree need no work here, as their
// entries are written directly.
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/collection/abyss/abyss_prepare.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/core/run_state.h"
#include "game/core/text_codec.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {

using PlayerDataConfig::CharaTrainKey;
using PlayerDataConfig::RecordKey;
using enum SaveType_Player;

namespace {

constexpr int kFirstCharaId = 1;
/// The abyss levels that open the first chapter and the ranking.
constexpr int kChapterUnlockLevel = 4;
constexpr int kRankingUnlockLevel = 5;

/// By `PlayerData_User` and `PlayerData_Game`. An entry that starts as a number stays one.
const List<std::string> kUserDefaults = {"0", "0", ""};
const List<std::string> kGameDefaults = {"", "", "1", "1", "0", "1", "0"};

// Makes one candidate for each rune in the game data, owned or not. The list is built anew, so
// bans and roll multipliers set on the old candidates are lost. It must run after the inventory
// has its levels, as it copies them.
void RebuildRollCandidates(const GameMain& game, PlayerData& profile) {
  profile.runeStateList.clear();
  for (const auto& [id, rune] : game.data->id2RuneDataDic) {
    korund::RuneState& candidate = profile.runeStateList.emplace_back();
    candidate.id = id;
    candidate.level = static_cast<int16_t>(game.runeInventory->playerOwnedRuneLevel.GetOr(id));
    candidate.resonance = game.runeInventory->playerOwnedRuneStarLevel.GetOr(id);
    candidate.banned = false;
    candidate.rollMult = 0;
  }
}

// "3#1#0#2#0" passes; "3#1" is too short and "3#x#0#2#0" has a field that is no number. Further
// fields are allowed, but they must be numbers too.
bool IsRuneRow(const std::string& row) {
  constexpr int kRequiredFields = 5;
  const List<std::string> fields = Split(row, '#');
  return fields.Count() >= kRequiredFields &&
         fields.All([](const std::string& field) { return TryParseInt(field).has_value(); });
}

// Gives text such as "4=10#11=250". Items that last for a stage only, and ids that the game data
// does not know, are left out and so do not outlast a save and load.
std::string ItemsText(const GameMain& game, const PlayerData& profile) {
  List<std::string> entries;
  for (const auto& [id, count] : profile.id2ItemNum) {
    const auto item = game.data->id2ItemDataDic.GetOr(id);
    if (item && !item->stageOnly) entries.Add(fmt::format("{}={}", id, count));
  }
  return Join(entries, "#");
}

std::string SavePointsText(const PlayerData& profile) {
  List<std::string> entries;
  for (const auto& [event, step] : profile.event2SavePoint) entries.Add(fmt::format("{}={}", event, step));
  return Join(entries, "#");
}

std::string GameKeysText(const PlayerData& profile) {
  std::string text;
  // Only the key is written, as being in the list is what counts; the reader sets each one to
  // true. The last key also ends in a line break, which leaves an empty piece that the reader
  // skips.
  for (const auto& [key, set] : profile.savedGameKey) text += key + '\n';
  return text;
}

/// Unfolds the sections, saving all that it can of a damaged one.
class SectionReader {
 public:
  /// `dryRun` reads as `loadOnly` does, and only checks the runes: the game is left as it was.
  SectionReader(GameMain& game, PlayerData& profile, bool loadOnly, bool dryRun = false)
      : game(game), profile(profile), loadOnly(loadOnly || dryRun), dryRun(dryRun) {}

  // The player info has to come before the game keys, which read the abyss level from its entries.
  // A damaged section does not stop the ones after it; it only turns the result false.
  bool ReadAll() {
    if (!loadOnly || dryRun) ReadRunes();
    ReadItems();
    ReadPlayerInfo();
    ReadTraining();
    ReadSavePoints();
    ReadGameKeys();
    ReadTasks();
    return sound;
  }

 private:
  /// Whether `read` got through.
  bool Try(const Action& read) {
    try {
      read();
      return true;
    } catch (const std::exception& damage) {
      Log::Warning("part of the profile cannot be read: {}", damage.what());
      // Assigns and returns false in one step, so one failure marks the whole profile while the
      // reading goes on.
      return sound = false;
    }
  }

  /// Empty when the section is new or damaged.
  std::string TextOf(SaveType_Player section) {
    std::string text;
    // A failure leaves `text` empty, so callers treat a damaged section like a new one. Only
    // `sound` tells the two apart.
    Try([&] { text = DeCompressStr(profile.GetVal(RecordKey(section), "")); });
    return text;
  }

  /// Reads "key=number" entries between '#'.
  void ReadCounts(SaveType_Player section, const std::function<void(const std::string&, int)>& store) {
    for (const std::string& entry : Split(TextOf(section), '#')) {
      const List<std::string> parts = Split(entry, '=');
      // Each entry has its own `Try`, so "7=2#8=x#9=1" still stores 7 and 9 and loses only 8. What
      // `store` throws is caught here as well.
      if (!entry.empty()) Try([&] { store(parts[0], ParseInt(parts[1])); });
    }
  }

  void ReadRunes() {
    const std::string record = TextOf(饰品状态);
    // An empty record belongs to a new profile and is no damage. A bad row turns the result false,
    // but outside a dry run the record is still handed to the inventory below.
    if (!record.empty()) sound &= Split(record, '_').All(IsRuneRow);
    if (dryRun) return;
    game.runeInventory->LoadRecord(record);
    RebuildRollCandidates(game, profile);
  }

  void ReadItems() {
    profile.id2ItemNum.Clear();
    ReadCounts(道具栏, [this](const std::string& id, int count) { profile.SetItemNum(id, count); });
  }

  void ReadPlayerInfo() {
    // The results are not used: the calls are made for the entries that they give a new profile.
    for (int i = 0; i < kUserDefaults.Count(); ++i) profile.GetVal(RecordKey(PlayerData_User(i)), kUserDefaults[i]);
    for (int i = 0; i < kGameDefaults.Count(); ++i) {
      const std::string key = RecordKey(PlayerData_Game(i));
      const std::string value = profile.GetVal(key, kGameDefaults[i]);
      // Only entries whose default is a number are checked. With a default of "1", a stored "abc"
      // becomes "1" again, and the profile still counts as damaged.
      if (!kGameDefaults[i].empty() && !Try([&] { ParseInt(value); })) profile.SetVal(key, kGameDefaults[i]);
    }

    const std::string heroKey = RecordKey(PlayerData_Game::当前使用角色Id);
    // A hero that the game data does not have, be it from a damaged or a foreign profile, is
    // replaced by the first one.
    if (!game.data->id2CharaDic.Contains(profile.GetSavedInt(heroKey))) {
      profile.SetVal(heroKey, std::to_string(kFirstCharaId));
      sound = false;
    }
    if (!loadOnly) game.run->nowCharaId = profile.GetSavedInt(heroKey);
  }

  // Walks the heroes of the game data, not the stored entries, so each known hero has training
  // data afterwards. Where the text is missing or damaged, the hero keeps the values of a fresh
  // `CharaTrainData`.
  void ReadTraining() {
    profile.id2charaTrain.Clear();
    for (const auto& [id, hero] : game.data->id2CharaDic) {
      CharaTrainData training;
      const std::string text = profile.GetVal(CharaTrainKey(id), "");
      if (!text.empty()) Try([&] { training = CharaTrainData(text); });
      training.lv = std::min(training.lv, CharaLvMax);
      profile.id2charaTrain.Set(id, std::make_shared<CharaTrainData>(training));
    }

    // The first hero is at least at level 1 with one star, so a new profile has someone to play.
    // This relies on the loop above having made the entry.
    CharaTrainData& first = *profile.GetTrainCharaInfo(kFirstCharaId);
    first.lv = std::max(first.lv, 1);
    first.star = std::max(first.star, 1);
  }

  void ReadSavePoints() {
    profile.event2SavePoint.Clear();
    // The event id is parsed inside the store function, so an id that is no number costs just its
    // own entry.
    ReadCounts(事件进度, [this](const std::string& id, int step) { profile.event2SavePoint.Set(ParseInt(id), step); });
  }

  void ReadGameKeys() {
    auto& keys = profile.savedGameKey;
    keys.Clear();
    // These unlocks follow from the abyss level and hold even if the stored keys are damaged:
    // level 3 opens neither, level 4 the chapter, level 5 the ranking too.
    const int abyssLevel = profile.GetSavedInt(RecordKey(PlayerData_Game::深渊层数进度));
    if (!dryRun) game.abyssPrepare->nowAbyssLevelMax = abyssLevel;
    if (abyssLevel >= kChapterUnlockLevel) keys.Set("1_1Unlock", true);
    if (abyssLevel >= kRankingUnlockLevel) keys.Set("RankListUnlock", true);

    for (const std::string& key : Split(TextOf(游戏key记录), '\n')) {
      if (!key.empty()) keys.Set(key, true);
    }
    // The companion's introduction plays again until it has been seen to its end.
    if (!keys.Contains("5_0")) keys.Remove("event$10$ani@Companion_Show");
  }

  void ReadTasks() {
    const std::string text = TextOf(任务记录);
    // The text is unpacked before this test, so a damaged task section is noticed even when the
    // tasks are not to be loaded.
    if (text.empty() || loadOnly) return;
    Log::Info("load: {}", text);
    Try([&] { TaskMgr::Instance()->ToLoad(text); });
    // Read on its own, so that damage in the tasks does not cost the weekly starts. This entry is
    // stored without compression and is therefore taken as it is.
    Try([&] { TaskMgr::Instance()->LoadWeeklyStarts(profile.saveData.GetOr(TaskBook::kWeeklyStartsKey)); });
  }

  GameMain& game;
  PlayerData& profile;
  // Also true in a dry run, so testing this one is enough where both must leave the game alone.
  const bool loadOnly;
  const bool dryRun;
  bool sound = true;
};

}  // namespace

// Writes what `SectionReader` reads, so a change to a format here needs the same change there.
// Sections that go through `store` are compressed; the training entries and the weekly starts are
// plain text.
void Profile::FoldSections(PlayerData& playerData) {
  const auto store = [&](SaveType_Player section, const std::string& text) {
    playerData.SetVal(RecordKey(section), CompressStr(text));
  };
  store(饰品状态, game.runeInventory->ToRecord());
  RebuildRollCandidates(game, playerData);
  store(道具栏, ItemsText(game, playerData));
  for (const auto& [id, training] : playerData.id2charaTrain)
    playerData.SetVal(CharaTrainKey(id), training->ToSaveStr());
  store(事件进度, SavePointsText(playerData));
  store(游戏key记录, GameKeysText(playerData));

  std::string tasks;
  // The call inside the log line is what fills `tasks`. Without it an empty task section would be
  // stored.
  Log::Info("Save: {}", TaskMgr::Instance()->ToSaveSB(tasks));
  store(任务记录, tasks);
  playerData.SetVal(TaskBook::kWeeklyStartsKey, TaskMgr::Instance()->WeeklyStartsText());
}

bool Profile::UnfoldSections(PlayerData& playerData, bool loadOnly) {
  return SectionReader(game, playerData, loadOnly).ReadAll();
}

// The game stays untouched, but `playerData` itself is filled and its bad entries are replaced, as
// in a real load.
bool Profile::SectionsRead(PlayerData& playerData) {
  return SectionReader(game, playerData, /*loadOnly=*/true, /*dryRun=*/true).ReadAll();
}

}  // namespace quennet
