// The life of the player's profile: its load, the daily check, and its ties to the rest of the game.
#pragma once

#include "game/core/topic.h"

namespace quennet {

class PlayerData;
enum class SaveType_Player;

class Profile : public Topic {
 public:
  using Topic::Topic;

  /// Makes `game.playerData` from the stored profile.
  void LoadPlayerData();
  /// Runs the action once there is a profile: now, or after the load.
  void OnAfterPlayerDataLoad(Action act);
  /// On a new day: counts it and tops the daily tickets up.
  void LoginNewDateCheck();

  /// Folds one section into the profile's entries, or unfolds it from them. Throws when the entries are damaged.
  void SaveLoadPlayerFile(bool isSave, SaveType_Player saveType, PlayerData& playerData, bool loadOnly);
  /// Wipes the stored run, profile and mail. The live profile stays.
  static void ClearLocal_LoginAccountData();
  /// Copies the currencies that the server holds into the item bag.
  void SyncCrystalData();

 private:
  Event<> OnAfterPlayerDataLoadCallBack;
};

}  // namespace quennet
