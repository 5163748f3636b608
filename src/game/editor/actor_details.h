// The panels that make a cell's icon act, alone or with a partner, and that play the act.
#pragma once

#include "engine/fwd.h"
#include "game/map/map_records.h"

namespace quennet {

class MapConfig;
class MapEdit;
class NpcActPlayer;

/// "2-5" as indices of `actCount` acts: repeats are dropped, and one out of range becomes 0. Throws on a part that is
/// no integer.
List<int> ParseActIndices(std::string_view text, int actCount);

class ActorDetails {
 public:
  explicit ActorDetails(MapEdit& editor);

  void OpenDetail_Actors(bool open, const MapTilePtr& nowActor = {});
  void OpenDetail_Player(bool open, const MapTilePtr& nowActor = {});
  /// Shuts the panels without applying them.
  void Forget();

  /// The next cell that is clicked becomes the partner.
  bool isSetActor = false;

 private:
  void ShowMainActor(const MapTilePtr& actor);
  void SetPartner(const MapTilePtr& partner);
  void SetActor();
  void RemoveActs();
  /// Empty when the main actor has never acted.
  Ref<NpcActPlayer> Player() const;

  MapConfig& map;
  Ref<Node> detailActors_root;
  Ref<Node> detailPlayer_root;
  MapTilePtr mainActor;
  MapTilePtr secActor;
};

}  // namespace quennet
