// One act of an `NpcActPlayer`. assets/README.md tells what each type does.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/node.h"
#include "framework/tween/ease.h"

namespace quennet {

/// A component of a template in "Acts", where all its players share it, or of any node.
class NPCActConfig : public Component {
 public:
  enum class ActType {
    None,
    SLerp,
    DoMove,
    Spine,
    DoJump,
    DoScaleX,
    DoScaleY,
    DoScaleXY,
    DoFloating,
    MoveXOnce,
    MoveYOnce,
    MoveXYOnce,
    DoAlhpa,
    ScaleYCurve,
    ScaleXCurve,
    AlphaCurve,
    Director,
    DoRotate,
    RotWithScaleByPivot,
  };

  /// In a scene: "name", or "name loop".
  struct SpineAnimeConfig {
    std::string name;
    bool loop = false;
  };

  void Describe(Properties& properties) override;

  /// The N of a node named "npc_…_N": the number by which maps know this act.
  std::optional<int> MapIndex() const;
  Vec2 Pivot() const { return {pivotX, pivotY}; }

  ActType Type = ActType::None;
  quennet::Curve Curve;
  /// Of the way out and the way back.
  EaseType InEase = EaseType::Linear;
  EaseType OutEase = EaseType::Linear;
  bool Loop = true;
  /// No way back; but for a `DoRotate` without a pivot, a second swing.
  bool single = false;
  /// Seconds between passes, before the first, and of one.
  float space = 0;
  float delay = 0;
  float duration = 0;
  bool useCustomizedPivot = false;
  /// Fractions of the picture.
  float pivotX = 0.5f;
  float pivotY = 0.5f;
  /// The amplitude.
  float ScaleRange = 1;
  List<SpineAnimeConfig> animes;
  /// Only the first is used.
  List<std::string> skins;
};

void ParseProperty(NPCActConfig::SpineAnimeConfig& field, std::string_view text, Node& owner);
void ParseProperty(EaseType& field, std::string_view text, Node& owner);

}  // namespace quennet
