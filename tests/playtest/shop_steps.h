// Steps of play in the shops.
#pragma once

#include "playtest/driver.h"

namespace quennet {

// Rows of the sheet "ShopConfig".
inline constexpr const char* kFixedRuneShop = "0";
inline constexpr const char* kRuneShop = "2";
inline constexpr const char* kWeaponShop = "11";
inline constexpr const char* kPotionShop = "12";
inline constexpr const char* kStoneShop = "13";

/// Starts a run beside a shop whose tile has that text, with that much money.
void StartBesideShop(Driver& driver, const std::string& tileText, int money);
/// Taps that shop's tile, and waits until the shop can be left again.
void EnterShop(Driver& driver);

bool InShop();
/// Leaves whichever shop is open by its button, and waits until it has gone.
void LeaveShop(Driver& driver);
/// Taps an option of the card select and confirms it, and waits until that panel has gone.
void ChooseCard(Driver& driver, int option);

}  // namespace quennet
