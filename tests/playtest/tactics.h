// How the playing bot judges cards and accessories. Judging leaves the run as it was.
#pragma once

#include "engine/services/random.h"
#include "game/runes/rune_types.h"

namespace quennet {

struct Move {
  List<int> cards;
  /// The cards are to be changed rather than played.
  bool change = false;
};

/// Plays the best pair of the hand, unless that is below what the deck usually deals and other cards can be changed.
Move BestMove();
/// Plays as a new player does: of the cards that lie face up, the strike whose damage (its type's and its cards') times
/// its combo is highest, with no thought of what the accessories add when it lands, or of later hands. It changes cards
/// only when those make no strike of two.
Move PlainMove();
/// Plays as a player does who has just met the game: of the cards that lie face up, as many as share one colour or one
/// shape (the most damage printed on them where two groups are as large), with no thought of which strike they make,
/// of its combo or of the accessories. It never changes cards; with nothing that matches it plays its strongest card.
Move NoviceMove();
/// Plays any cards at all.
Move RandomMove(RandomGenerator& dice);

/// The mean score of the best pair in some hands of the deck, with these accessories in the bar.
double UsualScore(const List<RunePtr>& accessories);

}  // namespace quennet
