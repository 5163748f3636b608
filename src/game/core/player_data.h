// The player's profile: everything that is kept between runs. `game.playerData` is the live one.
#pragma once

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/dictionary.h"
#include "framework/native/korund.h"
#include "game/data/achieve_type.h"

namespace quennet {

enum class PlayerData_Game {
  主线章节进度,    // story progress
  教程进度,        // tutorial progress
  当前使用角色Id,  // the hero in use
  召唤师等级,      // player level
  召唤师当前经验,  // experience within that level
  深渊层数进度,    // highest abyss level reached
  天赋树解锁等级,  // rune-tree level
  length
};

enum class PlayerData_User {
  登录天数,      // login days
  最后在线时间,  // last online time
  用户名,        // user name
  length
};

/// Keys that are reserved for play records.
enum class RecordData {
  每个饰品的购买次数,                    // purchases of each rune
  每个饰品的使用次数,                    // uses of each rune
  每个技能的使用次数,                    // uses of each skill
  失败时每关的失败数,                    // defeats per stage
  通关时当前的饰品,                      // runes held at a clear
  每夜的获取金币总数,                    // gold earned per night
  通关时每夜造成的最大伤害,              // best damage per night
  通关时每夜每关的商店刷新次数,          // shop refreshes per stage
  通关时每夜的武器店等各个强化使用次数,  // upgrades used per night
  每夜每关的出售饰品次数,                // runes sold per stage
  每夜使用次数最多的技能,                // most used skill per night
  每夜点击设置按钮次数,                  // taps on the settings button per night
  每夜每关是否进行过饰品购买,            // whether a rune was bought, per stage
  length
};

/// The sections of the profile.
enum class SaveType_Player {
  饰品状态 = 0,      // rune bag
  道具栏 = 1,        // item bag
  用户信息 = 2,      // user information
  玩家信息 = 3,      // player information
  成就信息 = 4,      // achievements
  记录信息 = 5,      // records
  角色养成 = 6,      // hero training
  饰品抽卡数据 = 7,  // rune draws
  天赋树 = 8,        // rune tree
  事件进度 = 9,      // event progress
  游戏key记录 = 10,  // game keys
  任务记录 = 12,     // tasks
  length = 13
};

/// The keys of the profile's entries.
namespace PlayerDataConfig {

std::string RecordKey(RecordData type);
std::string RecordKey(PlayerData_User type);
std::string RecordKey(PlayerData_Game type);
std::string RecordKey(SaveType_Player type);
std::string RecordKey(AchieveType type);
std::string RecordLvKey(AchieveType type);
std::string CharaTrainKey(int charaId);

}  // namespace PlayerDataConfig

class CharaTrainData {
 public:
  CharaTrainData() = default;
  /// From "experience#level#star".
  explicit CharaTrainData(std::string_view text);

  std::string ToSaveStr() const;
  int UnlockedStory() const;
  bool IsStoryUnlock(int index) { return story2Unlock.GetOrAdd(index) > 0; }

  /// 0 while the hero is locked.
  int lv = 0;
  int nowExp = 0;
  int star = 1;
  /// Not saved.
  Dictionary<int, int> story2Unlock;
};

class PlayerData {
 public:
  enum class UseItemRet {
    处理成功,          // done
    减少道具不足,      // too few to take away; nothing changed
    增加道具超出上限,  // stopped at the limit
  };

  static constexpr const char* SaveFileKey = "Yorvu_GameSaveFile";
  /// Where a profile with an unreadable section is kept.
  static constexpr const char* DamagedSaveFileKey = "Yorvu_GameSaveFile_damaged";
  static constexpr int ITEM_AMOUNT_LIMIT = std::numeric_limits<int>::max();

  /// Folds the containers into the entries, stores the text and returns it.
  std::string SaveAllToLocal();
  /// Replaces the profile by a stored one. `loadOnly` leaves the live game's rune bag, hero and tasks alone.
  void LoadAllFromInfoStrOrLocal(const std::string& info, bool loadOnly);
  /// The entries as one text, in the order they were added.
  std::string ToSaveStr() const;
  /// Whether a stored profile has come past the opening, as a new player's has not. An unreadable one has not.
  static bool HasProgress(const std::string& info);
  /// Whether a stored profile reads whole, as every text that the game writes does: each entry a key and a value, each
  /// section as it is written, and no character lost on the way.
  static bool Decodes(const std::string& info);

  void SetVal(const std::string& key, std::string info) { saveData.Set(key, std::move(info)); }
  /// An absent entry is first set to `def`.
  std::string GetVal(const std::string& key, std::string def);
  /// 0 when absent or empty.
  int GetSavedInt(const std::string& key) const;
  std::string GetPlayInfo(PlayerData_Game entry) const;
  void SetPlayInfo(PlayerData_Game entry, std::string info);

  int PlayerLv() const;
  void SetPlayerLv(int level);
  int PlayerExp() const;
  void SetPlayerExp(int experience);
  int RuneTreeLv() const;
  void SetRuneTreeLv(int level);
  /// The name of the signed-in account.
  std::string UserName() const;

  bool HasGameKey(const std::string& key) const { return savedGameKey.Contains(key); }
  bool CharaOpen() const { return HasGameKey("CharaOpen"); }
  bool Chapter0Over() const { return HasGameKey("Chapter0Over"); }

  /// The best damage on an abyss level, in decimal, and the fights won there.
  std::string AbyssMaxDmg(int lv) const;
  void SetAbyssMaxDmg(int lv, std::string dmg);
  int AbyssStageProgress(int lv) const;
  void SetAbyssStageProgress(int lv, int pro);

  int GetItemNum(const std::string& id) const { return id2ItemNum.GetOr(id); }
  UseItemRet AddItem(const std::string& itemId, int num);
  UseItemRet SetItemNum(const std::string& itemId, int num);

  /// Makes the record if there is none.
  std::shared_ptr<CharaTrainData> GetTrainCharaInfo(int cId);
  /// Lifts every ban and sets every roll factor to 1.
  void ResetRuneStateList();

  Dictionary<std::string, std::string> saveData;
  /// Only presence counts.
  Dictionary<std::string, bool> savedGameKey;
  Dictionary<int, std::shared_ptr<CharaTrainData>> id2charaTrain;
  Dictionary<std::string, int> id2ItemNum;
  /// The step at which each event's script goes on.
  Dictionary<int, int> event2SavePoint;
  /// The candidates of a rune roll, rebuilt at every load and save.
  std::vector<korund::RuneState> runeStateList;
};

}  // namespace quennet
