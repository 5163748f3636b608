// Keys: short texts that reveal tiles, open events, mark progress in the profile or call the companion.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/map/map_records.h"

namespace quennet {

class MapKeys : public Topic {
 public:
  using Topic::Topic;

  /// "save$" before a key keeps it in the profile, "event$" opens an event instead, and "$1" after it shows the reveal
  /// with the camera. Tells whether an event opened or tiles were revealed.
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
