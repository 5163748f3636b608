// Hands events and calculations to every rune of the run, in a fixed order.
#pragma once

#include "game/core/topic.h"
#include "game/runes/rune_types.h"

namespace quennet {

/// Handlers may change the lists that are being walked: a rune added behind the current one is still visited.
class RuneDispatch : public Topic {
 public:
  using Topic::Topic;

  /// To the talismans, accessories, skills, blessings and enemy runes.
  void TriRuneEvent(RuneEvent event, const RuneEventArgs& args = {});
  /// Through the talismans, accessories, skills, talents, blessings and enemy runes; each gets the last one's result.
  int TriRuneCul(RuneCul cul, int value);

  /// Makes the bans of the Cursed Crown and the locks of the Forbidden Grimoire match the runes that are held.
  void RefreshStandingRules();

 private:
  void RefreshCrownBans();
  void RefreshGrimoireLocks();

  List<std::weak_ptr<Rune>> lockedByGrimoire;
};

}  // namespace quennet
