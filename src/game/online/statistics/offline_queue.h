// The statistics that the server has not yet accepted, kept in the preferences.
#pragma once

#include <optional>
#include <string>

#include "game/online/net/http_utils.h"

namespace quennet {

/// A record's session keys and account id are stored sealed, under a key in a file that only the player can read.
class OfflineQueue {
 public:
  static constexpr const char* SaveLocalDataKey = "StatisticsServerManager_SaveLocalData";

  /// Drops, with a warning, whatever cannot be read.
  void Load();
  void Save();
  bool Empty() const { return offlineDataDict.Empty() && !buildingData; }

  /// By session id and message number.
  Dictionary<std::string, OfflineRecord> offlineDataDict;
  /// The statistics gathered since the last send.
  std::optional<OfflineRecord> buildingData;

 private:
  const std::string& StorageKey();

  std::string storageKey;
};

}  // namespace quennet
