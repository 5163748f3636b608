// What happens when the hero reaches a tile.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/map/map_records.h"

namespace quennet {

class TileEvents : public Topic {
 public:
  using Topic::Topic;

  /// Runs the tile's event, and tells whether the hero must stop.
  bool TriMapEvent(MapTilePtr data);
  /// Adds the tile's trigger key and clears its choose-one group, for a plain tile only with `force`. Tells whether
  /// that did anything. Treasures and shops run it as they close.
  bool TriMapPointKeyEvent(MapTilePtr data, bool force = false);

 private:
  bool RunAction(const MapTilePtr& data);
  void OpenAfterPause(Action open);
  void TakeReward(const MapTilePtr& data);
  void OpenTreasureBox(const MapTilePtr& data);
  void StartFight(const MapTilePtr& data);
  std::string StageOf(const MapTileData& data) const;
  void Teleport(const std::string& target);
  void LeaveAbyssPlatform();
  void EndRun();
  void EnterChapter(const std::string& code, bool fromNpc);
  void OpenTownPanel(int code, bool fromNpc);
  void EnterShop(const MapTilePtr& data);
  void OpenShopPanel(bool freshStock);
  void EnterHotSpring(const MapTilePtr& data);
  void TalkToNpc(const MapTilePtr& data);
  void ShakeIcon(const MapTileData& data);
  /// Says that the choice by a signpost took the other offers there away: at once, or once the map is the player's
  /// again.
  void TellOfTheChoiceNow();
  Routine TellOfTheChoice();
};

}  // namespace quennet
