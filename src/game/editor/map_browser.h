// The editor's left panel: the kinds of map, the maps of one kind, and the two modes.
#pragma once

#include <optional>
#include <string>

#include "engine/fwd.h"
#include "game/map/map_library.h"

namespace quennet {

class MapEdit;

class MapBrowser {
 public:
  explicit MapBrowser(MapEdit& editor);

  /// For chapter maps, an empty `chapterId` lists the chapters.
  void LoadMapDataList(MapIsland mapIsland, const std::string& chapterId = "");
  /// Each frame: the background of the loaded map, once the bundles have been copied.
  void ShowPendingBackground();

 private:
  void MakeKindButtons();
  void WireToggle(const char* button, bool& mode, const char* offFace, const char* onFace);
  void Fold();
  void ListChapters();
  void ListMaps(const MapTable& maps);
  void Load(int id, const MapDataObj& asset);

  MapEdit& editor;
  Ref<Node> leftCtn;
  Ref<SpriteRenderer> bg;
  const Sprite* spr_bg;
  /// The background that the loaded map names, until it is shown; empty for the default.
  std::optional<std::string> pendingBackground;

  /// What is listed.
  MapIsland nowIslandType = MapIsland::主地图;
  std::string nowChapter;
  /// What is loaded; the id is -1 before any map is.
  MapIsland nowEditingIslandType = MapIsland::主地图;
  std::string nowEditingChapter;
  int nowIslandId = -1;
  /// The next map is loaded with islands in its slots, as in a run.
  bool isIslandMode = false;
};

}  // namespace quennet
