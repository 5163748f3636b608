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
  /// A Forbidden Grimoire holds it locked, which the end of an enemy's lock or of a fight does not undo.
  bool IsForbidden(const RunePtr& rune) const { return forbidden.Contains(rune); }

  /// The card that a Chestnut Burr made last, which must not set off a burr in its turn.
  std::weak_ptr<CardData> madeByBurr;
  /// A Whirlwind is swapping the accessories. They wait for it, or one might trigger twice and another not at all.
  bool isShuffling = false;

 private:
  // These bans and locks last exactly as long as their rune is held, however it comes and goes, so they are derived
  // from the held runes before every event.
  void RefreshCrownBans();
  void RefreshGrimoireLocks();

  /// The accessories that a Forbidden Grimoire holds locked.
  List<RunePtr> forbidden;
};

}  // namespace quennet
