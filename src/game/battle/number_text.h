// Large numbers as the player reads them.
#pragma once

#include <string>

#include "base/big_int.h"
#include "game/data/localization_type.h"

namespace quennet {

/// Rounded to a whole number, in the units of the language. Unless `oneLine`, a long one takes two lines.
std::string GetCuledNumStr(double number, bool oneLine, LocalizationType language);
std::string GetCuledNumStr(const BigInt& number, bool oneLine, LocalizationType language);
/// In the current language.
std::string GetCuledNumStr(double number, bool oneLine = false);
std::string GetCuledNumStr(const BigInt& number, bool oneLine = false);

}  // namespace quennet
