// Keys: short texts that reveal tiles, open events, mark progress in the profile or call the companion.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/map/map_records.h"

namespace quennet {

/// A key as it is written, taken apart.
struct MapKey {
  explicit MapKey(std::string_view text);

  /// Without "save$" and "$1".
  std::string name;
  /// It began with "save$": the profile keeps it.
  bool saved = false;
  /// It ended in "$1": the camera shows what it reveals.
  bool withCamera = false;
  /// What follows "event$", in a key that opens an event.
  std::optional<std::string> eventInfo;
};

class MapKeys : public Topic {
 public:
  using Topic::Topic;

  /// Tells whether an event opened or tiles were revealed.
  bool MapAddKey(std::string key, bool immediately = false, bool addKeyRecord = true, bool fromMapTri = false);

  /// The keys added in this run, in order.
  List<std::string> dungeonKeyList;

 private:
  void SaveKey(const std::string& key);
  void MoveCompanion(const std::string& key);
  Routine TriAnnounceList(List<MapTilePtr> list, bool withAni);

  /// A save of the profile is on its way.
  bool mapKeySaving = false;
};

}  // namespace quennet
