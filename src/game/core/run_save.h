// The run in progress as a text of fifteen sections, kept in the preferences so that the run can be resumed.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/topic.h"

namespace quennet {

struct MapTileData;
using MapTilePtr = std::shared_ptr<MapTileData>;

enum class SaveType_Battle {
  饰品,            // slotted runes
  卡牌养成数据,    // cards
  技能养成数据,    // pair levels
  基本养成数据,    // money, hit points and potion bonuses
  累计数据,        // totals
  地图Key列表,     // map keys
  关卡记录,        // map, seed and abyss progress
  护符,            // talismans
  保存文件版本,    // version
  祝福,            // blessings
  已照亮的地图,    // lit tiles
  岛屿记录,        // islands
  所有特殊角色,    // special tiles
  BlackBoard黑板,  // blackboard
  药水,            // potions
  length
};

inline constexpr int NOW_SAVE_FILE_VERSION = 1;
inline constexpr const char* Key_SaveFileBattle = "SaveFile_battle";
/// Where a save that could not be read is kept.
inline constexpr const char* Key_DamagedSaveFileBattle = "SaveFile_battle_damaged";

class RunSave : public Topic {
 public:
  using Topic::Topic;

  /// Stores the run, except in the town and during a replay. `label` only goes into the log.
  void SaveBattleFile(std::string_view label);
  /// Stores the run with `tile` used up, as the end of a visit to it will leave it. A shop that draws its offers anew
  /// at each visit keeps no stock to resume, so what it sells is stored with the shop gone.
  void SaveBattleFileUsingUp(std::string_view label, const MapTilePtr& tile);
  /// Restores a run from a stored text and builds its map. A text that cannot be read is kept aside and cleared, the
  /// run is left as new, and the result is false.
  bool LoadBattleFile(const std::string& info);
  /// The run's text before it is packed.
  std::string GetBattleSaveStr() const;

  /// The stored text; empty when no run is saved.
  static std::string GetSavedBattle();
  static void ClearBattleFile();
  /// These take a stored text. The version is 0 for one from before versions.
  static int GetSaveFileVersion(std::string_view info);
  static int GetBattleFileSeed(std::string_view info);
};

}  // namespace quennet
