// The map editor: a developer's tool in a scene of its own. It tries changes out on a map in memory and stores only
// its presets.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"
#include "game/map/map_records.h"

namespace quennet {

class ActorDetails;
class Brush;
class BrushPalette;
class KeyLayers;
class MapBrowser;
class MapConfig;
class TypeDetails;

class MapEdit : public Component {
 public:
  static constexpr const char* kScene = "Editor/MapEditor";
  /// Its window's width over its height: the panels lie side by side.
  static constexpr float kMinAspect = 1.75f;
  static constexpr float kMaxAspect = 2.4f;

  MapEdit();
  ~MapEdit() override;

  void WarningInfo(const std::string& info) { ShowNotice("警告", info); }
  void NoticeInfo(const std::string& info) { ShowNotice("提示", info); }
  /// After cells have come or gone.
  void OnGridChanged();
  /// Moves the camera to the middle of the map.
  void LookAtMap();

  std::unique_ptr<MapConfig> mapConfig;
  std::unique_ptr<Brush> brush;
  std::unique_ptr<BrushPalette> palette;
  std::unique_ptr<MapBrowser> browser;
  std::unique_ptr<KeyLayers> keys;
  std::unique_ptr<TypeDetails> details;
  std::unique_ptr<ActorDetails> actors;

  Ref<Camera> stage_cam;
  Ref<Node> uiRoot;
  /// Painting changes only the look of a cell, and its details stay shut.
  bool isDecoMode = false;

 private:
  void OnStart() override;
  void OnUpdate() override;
  void WireGridSize();
  void ShowNotice(const std::string& title, const std::string& info);

  void DragCamera();
  void Zoom();
  Ref<Node> RayGetTarget() const;
  void ActOn(const MapTilePtr& own);
  void Paint(MapTilePtr record);

  Ref<Node> stage_hover;
  Vec2 dragFromPos{0, 0};
  /// This press has erased a key's record, and must not go on to erase the cell beneath.
  bool pressIsSpent = false;
};

}  // namespace quennet
