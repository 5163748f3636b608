// The effects that events play, of which the black mask and the card play also serve elsewhere.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

struct EventEffectTarget;

class EventEffects : public Topic {
 public:
  using Topic::Topic;

  /// Darkens the screen for a second.
  void MakeBlackMask1s();
  /// Four cards are played at the portrait; without a parent, in the effect layer.
  Ref<Node> MakeCardPlayVfx(Ref<Node> parent = {});

  /// "@vfx=": a template and the animation that it plays once.
  void PlaceAnimation(const EventEffectTarget& target);
  /// "@objVfx=".
  void PlaceObject(const EventEffectTarget& target);
  void EventSpineEffect(const std::string& id);
  void EventMapEffect(const std::string& id);
  /// Removes what events placed in the window.
  void ClearWindow();

  /// The companion is playing its hiding sequence.
  bool butterIsHiding = false;

 private:
  Ref<Node> LayerOf(const EventEffectTarget& target) const;
  Ref<Node> AddEffect(const std::string& path, Ref<Node> parent);
  void ShowItem(const std::string& skin);
  void HoldScriptFor(Ref<Node> effect, const std::string& animation, Action then = {});
  void CloseEffects();
  void PlayCard(Ref<Node> card, int index);
  void HitPortrait();

  /// What `EventSpineEffect` has placed, oldest first. It outlives the event.
  List<Ref<Node>> eventEffectObj;
};

}  // namespace quennet
