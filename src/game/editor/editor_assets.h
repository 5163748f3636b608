// Asset types for dressing a fight's stage, which are kept with the editor. Nothing reads them yet.
#pragma once

#include <string>

#include "engine/scene/node.h"

namespace quennet::TarrowbyEditor {

struct CombatSceneBrushData {
  enum class OrientMode {
    正对视角,  // facing the camera
    平地,      // flat
    斜30度,    // slanted by 30 degrees
  };

  struct Group {
    std::string name;
    int sortingLayer = 0;
    int orderInLayer = 0;
    OrientMode orient = OrientMode::正对视角;
    Ref<Node> prefabOverride;
    List<const Sprite*> sprites;
  };

  List<Group> groups;
  Ref<Node> spritePrefab;
};

class CombatSceneBrush : public Component {};

class MapEditorTools {};

}  // namespace quennet::TarrowbyEditor
