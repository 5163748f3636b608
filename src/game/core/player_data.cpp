/*
 * Keeps the player's profile as a table of text entries and turns it into one stored string and
 * back. Saving first has the profile service fold the containers, such as items and hero training,
 * into entries; loading splits the string into entries and then has them unfolded. Between the two
 * the containers hold the live values, so a change to them reaches the stored text only with the
 * next save. HasProgress and Decodes examine a stored text without loading it into the live
 * profile.
 */
#include "game/core/player_data.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/prefs.h"
#include "game/core/game_main.h"
#include "game/core/profile.h"
#include "game/core/text_codec.h"
#include "game/online/account/user_mgr.h"
#include "host/android_sdk_manager.h"

namespace quennet {
namespace {

// An entry is written as key→value↑, so neither a key nor a value may contain these marks.
constexpr std::string_view kEntryEnd = "↑";
constexpr std::string_view kKeyEnd = "→";
/// The only hero who is not locked at first.
constexpr int kFirstCharaId = 1;

// Joins a family and a number, as in "CharaTrain_3" for hero 3. The enumerators' numbers become
// part of the stored keys, so renumbering an enum would cut existing profiles off from their
// entries.
template <class Id>
std::string KeyOf(std::string_view family, Id id) {
  return fmt::format("{}_{}", family, Number(id));
}

}  // namespace

namespace PlayerDataConfig {

std::string RecordKey(RecordData type) { return KeyOf("Rec", type); }
std::string RecordKey(PlayerData_User type) { return KeyOf("User", type); }
std::string RecordKey(PlayerData_Game type) { return KeyOf("GameInfo", type); }
std::string RecordKey(SaveType_Player type) { return KeyOf("Player", type); }
std::string RecordKey(AchieveType type) { return KeyOf("Achieve", type); }
std::string RecordLvKey(AchieveType type) { return KeyOf("AchieveLv", type); }
std::string CharaTrainKey(int charaId) { return KeyOf("CharaTrain", charaId); }

}  // namespace PlayerDataConfig

using PlayerDataConfig::RecordKey;

CharaTrainData::CharaTrainData(std::string_view text) {
  // "120#5#2" gives 120 experience, level 5 and star 2, in the order that ToSaveStr writes. All
  // three fields must be present.
  const List<std::string> fields = Split(text, '#');
  nowExp = ParseInt(fields[0]);
  lv = ParseInt(fields[1]);
  star = ParseInt(fields[2]);
}

std::string CharaTrainData::ToSaveStr() const { return Join({nowExp, lv, star}, "#"); }

int CharaTrainData::UnlockedStory() const {
  // Entries are tested for a value above 0 rather than just counted, because IsStoryUnlock leaves
  // a 0 entry behind for each story it is merely asked about.
  return story2Unlock.Values().CountIf([](int unlocked) { return unlocked > 0; });
}

std::string PlayerData::ToSaveStr() const {
  std::string text;
  for (const auto& [key, value] : saveData) text.append(key).append(kKeyEnd).append(value).append(kEntryEnd);
  return text;
}

std::string PlayerData::SaveAllToLocal() {
  // Has to come before ToSaveStr, which writes nothing but saveData.
  Game().profile->FoldSections(*this);
  std::string text = ToSaveStr();
  Prefs::Get().SetString(SaveFileKey, text);
  Log::Info("SaveFile:\n{}", text);
  YorvuUserMgr::Instance()->NoteLocalSave(text);
  return text;
}

// Looks only at the game-key entry, whose value is a compressed list with one key to a line. If it
// cannot be unpacked, the exception is caught and counts as no progress.
bool PlayerData::HasProgress(const std::string& info) {
  const std::string keysEntry = RecordKey(SaveType_Player::游戏key记录);
  for (const std::string& entry : Split(info, kEntryEnd)) {
    const List<std::string> parts = Split(entry, kKeyEnd);
    if (parts.Count() < 2 || parts[0] != keysEntry) continue;
    try {
      const List<std::string> keys = Split(DeCompressStr(parts[1]), '\n');
      return keys.Contains("Chapter0Over") || keys.Contains("CharaOpen");
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

bool PlayerData::Decodes(const std::string& info) {
  // What a text that was not valid UTF-8 becomes on its way through JSON.
  constexpr std::string_view kReplaced = "\uFFFD";
  if (info.find(kReplaced) != std::string::npos) return false;
  // A scratch profile takes the entries, so that the live one's are left untouched.
  PlayerData read;
  for (const std::string& entry : Split(info, kEntryEnd)) {
    const List<std::string> parts = Split(entry, kKeyEnd);
    if (parts.Count() >= 2) {
      read.SetVal(parts[0], parts[1]);
    } else if (!entry.empty()) {
      // A text ends with an entry mark, so splitting yields an empty last piece, which is fine.
      // "a→1↑b→2↑" passes this loop, while "a→1↑b" fails on its last piece, which has a key but no
      // value.
      return false;
    }
  }
  return Game().profile->SectionsRead(read);
}

void PlayerData::LoadAllFromInfoStrOrLocal(const std::string& info, bool loadOnly) {
  bool sound = true;
  // Without this, entries that the new text lacks would live on from the old profile.
  saveData.Clear();
  for (const std::string& entry : Split(info, kEntryEnd)) {
    const List<std::string> parts = Split(entry, kKeyEnd);
    if (parts.Count() >= 2) SetVal(parts[0], parts[1]);
    // A broken entry is left out and noted, and loading goes on with the rest.
    sound &= parts.Count() >= 2 || entry.empty();
  }
  // `&=` calls UnfoldSections even when an entry was broken; `&&` in its place would skip it and
  // leave the containers unfilled.
  sound &= Game().profile->UnfoldSections(*this, loadOnly);
  // The damage report gets the original text, as saveData no longer has the pieces that were left
  // out.
  if (!sound) Game().profile->ReportDamage(info);
}

std::string PlayerData::GetVal(const std::string& key, std::string def) {
  // Reading an absent entry thus adds it to the next save. GetSavedInt and GetPlayInfo read
  // without adding.
  if (!saveData.Contains(key)) SetVal(key, std::move(def));
  return saveData[key];
}

int PlayerData::GetSavedInt(const std::string& key) const { return TryParseInt(saveData.GetOr(key)).value_or(0); }

std::string PlayerData::GetPlayInfo(PlayerData_Game entry) const { return saveData.GetOr(RecordKey(entry)); }

void PlayerData::SetPlayInfo(PlayerData_Game entry, std::string info) { SetVal(RecordKey(entry), std::move(info)); }

int PlayerData::PlayerLv() const { return GetSavedInt(RecordKey(PlayerData_Game::召唤师等级)); }

void PlayerData::SetPlayerLv(int level) { SetPlayInfo(PlayerData_Game::召唤师等级, std::to_string(level)); }

int PlayerData::PlayerExp() const { return GetSavedInt(RecordKey(PlayerData_Game::召唤师当前经验)); }

void PlayerData::SetPlayerExp(int experience) {
  SetPlayInfo(PlayerData_Game::召唤师当前经验, std::to_string(experience));
}

int PlayerData::RuneTreeLv() const { return GetSavedInt(RecordKey(PlayerData_Game::天赋树解锁等级)); }

void PlayerData::SetRuneTreeLv(int level) { SetPlayInfo(PlayerData_Game::天赋树解锁等级, std::to_string(level)); }

std::string PlayerData::UserName() const { return AndroidSdkManager::Instance()->s_displayName; }

// The damage stays decimal text throughout, so the range of int does not limit it.
std::string PlayerData::AbyssMaxDmg(int lv) const { return saveData.GetOr(KeyOf("AbyssMaxDmg", lv), "0"); }

void PlayerData::SetAbyssMaxDmg(int lv, std::string dmg) { SetVal(KeyOf("AbyssMaxDmg", lv), std::move(dmg)); }

int PlayerData::AbyssStageProgress(int lv) const { return GetSavedInt(KeyOf("AbyssProgress", lv)); }

void PlayerData::SetAbyssStageProgress(int lv, int pro) { SetVal(KeyOf("AbyssProgress", lv), std::to_string(pro)); }

PlayerData::UseItemRet PlayerData::AddItem(const std::string& itemId, int num) {
  if (num == 0) return UseItemRet::处理成功;
  // Summed in 64 bits, so that the checks see the true result. Holding 5 and taking 7 gives -2,
  // which is refused with the amount unchanged. Holding 2147483000 and adding 1000 exceeds the
  // limit, so 2147483647 is stored and the overflow reported.
  const int64_t sum = int64_t{GetItemNum(itemId)} + num;
  if (sum < 0) return UseItemRet::减少道具不足;
  id2ItemNum.Set(itemId, static_cast<int>(std::min<int64_t>(sum, ITEM_AMOUNT_LIMIT)));
  return sum > ITEM_AMOUNT_LIMIT ? UseItemRet::增加道具超出上限 : UseItemRet::处理成功;
}

PlayerData::UseItemRet PlayerData::SetItemNum(const std::string& itemId, int num) {
  id2ItemNum.Set(itemId, num);
  return UseItemRet::处理成功;
}

std::shared_ptr<CharaTrainData> PlayerData::GetTrainCharaInfo(int cId) {
  // A reference into the table, so the record made below is stored there. The caller shares that
  // record, and its changes are changes to the profile.
  std::shared_ptr<CharaTrainData>& training = id2charaTrain.GetOrAdd(cId);
  if (!training) {
    training = std::make_shared<CharaTrainData>();
    // A new record has level 0, which means locked; the first hero starts at level 1 instead.
    if (cId <= kFirstCharaId) training->lv = 1;
  }
  return training;
}

void PlayerData::ResetRuneStateList() {
  for (korund::RuneState& candidate : runeStateList) {
    candidate.banned = false;
    candidate.rollMult = 1;
  }
}

}  // namespace quennet
