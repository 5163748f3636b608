// Keys: short texts that reveal tiles, open events, mark progress in the profile or call the companion.
#pragma once

#include <functional>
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
  /// The stage whose boss the key marks as beaten, as "1_1_1"; empty for any other key.
  std::string WonStage() const;
};

class MapKeys : public Topic {
 public:
  using Topic::Topic;

  /// Tells whether an event opened or tiles were revealed.
  bool MapAddKey(std::string key, bool immediately = false, bool addKeyRecord = true, bool fromMapTri = false);

  /// The keys added in this run, in order.
  List<std::string> dungeonKeyList;
  /// The stages whose boss this run has beaten, in order: they count as passed however the run ends.
  List<std::string> StagesWonThisRun() const;

  /// Whether the camera is showing what a key reveals, away from the hero and back.
  bool ShowingReveal() const { return showingReveal; }
  /// Does `then` once the camera has shown what is being revealed and come back to the hero; at once where it is not
  /// showing a reveal.
  void AfterReveal(std::function<void()> then);
  /// What the cell of this map will be once a key that is being revealed has come to it; none where no reveal waits.
  MapTilePtr StillRevealing(const MapTilePtr& live) const;

 private:
  void SaveKey(const std::string& key);
  void MoveCompanion(const std::string& key);
  Routine TriAnnounceList(List<MapTilePtr> list, bool withAni);

  /// A save of the profile is on its way.
  bool mapKeySaving = false;
  bool showingReveal = false;
  List<std::function<void()>> afterReveal;
  /// The cells that a reveal has yet to draw, and what each will be: a run saved meanwhile holds them as they will be.
  List<std::pair<MapTilePtr, MapTilePtr>> revealing;
};

}  // namespace quennet
