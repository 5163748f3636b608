// What happens when the hero reaches a tile.
#pragma once

#include <memory>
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

  /// What a portal of a stage says: where it leads, the next stage by its name or home to the town, and over that the
  /// stage that the hero leaves, where the map board ticks it. Empty for a portal that says nothing, as the opening's,
  /// the abyss's and the town's.
  std::string PortalWord(const MapTileData& portal) const;
  /// Says where the portal leads, once a map for each portal: as the player taps it, or as the hero comes up beside
  /// it.
  void TellWhereItLeads(const MapTilePtr& portal);
  /// Tells of the portal beside the cell that the hero has come to, once the map is the player's again: where he
  /// stands beside two, the word would not say which, and he hears of each as he taps it.
  void TellOfThePortalBeside(HexPoint point);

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
  /// What the choice by a signpost took away, of the kinds of the offers that went.
  static std::string ChoiceWord(const List<MapEventType>& gone);
  /// Says that the choice by a signpost took the other offers there away: at once, or once the map is the player's
  /// again.
  void TellOfTheChoiceNow();
  Routine TellOfTheChoice();
  Routine TellOfThePortalOnceFree(std::weak_ptr<MapTileData> cell);
  bool MapIsThePlayers() const;

  /// The portals of this map that have said where they lead; a map's cells go with it.
  List<std::weak_ptr<MapTileData>> toldPortals;
  /// The last of their words, while it shows.
  Ref<Node> portalToast;
  std::string portalToastWord;
  /// What the last choice by a signpost took away.
  std::string choiceWord;
};

}  // namespace quennet
