// The life of the player's profile: its load, the daily check, and its ties to the rest of the game.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class PlayerData;

class Profile : public Topic {
 public:
  using Topic::Topic;

  /// Makes `game.playerData` from the stored profile.
  void LoadPlayerData();
  /// Runs the action once there is a profile: now, or after the load.
  void OnAfterPlayerDataLoad(Action act);
  /// On a new day: counts it and tops the daily tickets up.
  void LoginNewDateCheck();

  /// Moves the containers of the profile, the rune bag and the tasks into the profile's entries (profile_sections.cpp).
  void FoldSections(PlayerData& playerData);
  /// The way back, which also adds the entries of a new profile. What cannot be read is left out, and the result is
  /// then false.
  bool UnfoldSections(PlayerData& playerData, bool loadOnly);
  /// Whether the sections of a profile that is not the player's read whole. The game is left as it was.
  bool SectionsRead(PlayerData& playerData);
  /// Keeps a damaged profile's text aside, and tells the player.
  void ReportDamage(const std::string& text);

  /// Wipes the stored run, profile and mail. The live profile stays.
  static void ClearLocal_LoginAccountData();
  /// Copies the currencies that the server holds into the item bag.
  void SyncCrystalData();

 private:
  Event<> OnAfterPlayerDataLoadCallBack;
};

}  // namespace quennet
