// The effects that events play, of which the black mask and the card play also serve elsewhere.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

struct EventEffectTarget;

class EventEffects : public Topic {
 public:
  using Topic::Topic;

  /// Replaces the ambience; an empty path stops it.
  void Amb_Play(std::string_view path);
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
  /// Removes what "@vfx=" and "@objVfx=" have placed.
  void ClearWindow();

  /// The companion is playing its hiding sequence.
  bool butterIsHiding = false;

 private:
  Ref<Node> LayerOf(const EventEffectTarget& target) const;
  Ref<Node> PlaceBundle(const std::string& name, Ref<Node> parent);
  Ref<Skeleton> AddEffect(const std::string& path, Ref<Node> parent);
  void ShowItem(const std::string& skin);
  void HoldScriptFor(Ref<Skeleton> effect, const std::string& animation);
  void CloseEffects();
  void PlayCard(Ref<Node> card, int index);
  void HitPortrait();

  /// What `EventSpineEffect` has placed, oldest first. It outlives the event.
  List<Ref<Node>> eventEffectObj;
  List<Ref<Node>> placedObjects;
};

}  // namespace quennet
