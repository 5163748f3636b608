// The commands by which cut-scene scripts reach into the game. Game code calls the public ones too.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class CutCommandTable;

class CutCommands : public Topic {
 public:
  using Topic::Topic;

  /// Names every command in the table that scripts are bound to.
  static void Register(CutCommandTable& table);

  void camShake(float intensity);
  void camZoomRel(float dZoom, float halflife);
  /// The map camera follows that cell, if the map has it; the result tells.
  bool camSetMapFollowCell(float px, float py);
  void camSetMapFollowCellHL(float px, float py, float halflife);
  void camResetMapFollow();

  /// A trail flies along a curve (see `UCurve::ReadPLCFromBase64`) that ends on the hero.
  void _showTrailTowardsHero(Color color, float duration, const std::string& trailPlcBase64, float trailDuration = 0.3f,
                             Action newEndInvoke = {});
  /// The same along a curve given by its points.
  void ShowTrailTowardsHero(Color color, float duration, const List<Vec2>& points, float trailDuration = 0.3f,
                            Action newEndInvoke = {});

  void featherVFX();
  void featherVFXLight();

 private:
  static void AddEffectCommands(CutCommandTable& table);

  Ref<Node> featherVFXObj;
};

}  // namespace quennet
