// Buying the diamonds or tickets that a draw lacks with souls.
#pragma once

#include <string>

#include "base/event.h"

namespace quennet {

inline constexpr int kSoulsPerTicket = 160;

/// Whether the souls held buy `lackCount` of a diamond or ticket.
bool SoulsCover(int lackCount);
/// Says that the souls held are too few, with the one button that closes the box.
void RefuseSoulExchange();

/// Asks with the text of `offerKey`, and on a yes trades souls for `lackCount` of the item. `onTaken` runs when the
/// player has taken them. The draw is not started.
void OfferSoulExchange(const std::string& itemId, int lackCount, const char* offerKey, Action onTaken = {});

}  // namespace quennet
