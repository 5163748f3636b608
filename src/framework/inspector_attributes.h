// Hints on how a tool should present a field for editing. The running game reads none of them.
#pragma once

#include "engine/maths.h"

namespace quennet {

struct SceneBuildIndexAttribute {
  bool HideLabel = false;
};

struct GoLayerAttribute {};
struct SortingLayerIdAttribute {};
struct AngleVec2DAttribute {};

/// A slider that is finer at one end.
struct PowerRangeAttribute {
  float min = 0;
  float max = 0;
  float power = 0;
};

struct AnimCurveAttribute {
  AnimCurveAttribute(float keyStart, float valueStart, float keyRange, float valueRange, Color color = kWhite)
      : range{{keyStart, valueStart}, {keyRange, valueRange}}, color(color) {}

  Rect range;
  Color color;
};

}  // namespace quennet
