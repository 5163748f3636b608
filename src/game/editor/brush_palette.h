// The editor's right panel, where the brush is chosen: tabs, themes, sprites and presets.
#pragma once

#include <string>

#include "engine/fwd.h"
#include "game/editor/tile_presets.h"

namespace quennet {

class MapEdit;

class BrushPalette {
 public:
  /// The tabs before those of the tile types, which go by the type's number.
  static constexpr int kGroundTag = -2;
  static constexpr int kIconTag = -1;

  explicit BrushPalette(MapEdit& editor);

  /// `tag` is the button to light up, if any.
  void OnClickTag(int type, Ref<Node> tag = {});
  void OnClickTheme(const std::string& theme);
  void AddTilePreset(int ground, int icon, MapEventType type);
  /// Each frame that the pointer is on the interface: only the left button reaches the entries by itself.
  void RelayOtherButtons(Ref<Node> underPointer) const;

  TilePresets presets;

 private:
  /// Sprite ids by theme.
  using Themes = Dictionary<std::string, List<int>>;

  void MakeTags();
  const Themes& ThemesOfTab() const { return nowTag == kGroundTag ? theme2GroundSprList : theme2IconSprList; }
  void ShowThemes();
  void ShowSprites(const List<int>& ids);
  void ShowPresets(MapEventType type);
  void ChangePresets(const Action& change);

  MapEdit& editor;
  Ref<Node> rightCtn;
  Themes theme2GroundSprList;
  Themes theme2IconSprList;
  int nowTag = kGroundTag;
};

}  // namespace quennet
