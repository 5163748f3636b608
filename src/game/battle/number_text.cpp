/*
 * Writes whole numbers in the groups a language reads: ten thousands and hundred millions for
 * `chs` and `zhTW`, commas and millions for the others. Fractions are rounded first and then take
 * the same path as big integers. The forms without a language ask the running game for it.
 */
#include "game/battle/number_text.h"

#include "base/format.h"
#include "base/numbers.h"
#include "game/core/game_main.h"
#include "game/data/localization.h"

namespace quennet {
namespace {

constexpr int kWan = 10'000;
constexpr int kYi = 100'000'000;
constexpr int kMillion = 1'000'000;

/// With a comma between each three digits, and at least `width` of them.
std::string Grouped(const BigInt& number, size_t width = 1) {
  // The sign is set aside so that padding and commas touch digits only; 5000 with a width of 6
  // becomes 005,000.
  std::string digits = ToText(BigInt(abs(number)));
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  for (size_t end = digits.size(); end > 3; end -= 3) digits.insert(end - 3, ",");
  return number < 0 ? "-" + digits : digits;
}

std::string InMillions(const BigInt& number, bool oneLine) {
  const BigInt millions = number / kMillion;
  // The rest is cut off, not rounded: 1,234,567,890 reads 1,234M.
  if (millions > 1000) return Grouped(millions) + "M";
  if (millions < 1 || oneLine) return Grouped(number);
  // The second line is padded to six digits, or 1,005,000 would read as 1,5,000.
  return Grouped(millions) + ",\r\n" + Grouped(number % kMillion, 6);
}

/// `wan` is the sign for ten thousand and `yi` for a hundred million.
std::string InMyriads(const BigInt& number, bool oneLine, const std::string& wan, const std::string& yi) {
  const std::string gap = oneLine ? "" : "\r\n";
  if (number < kWan) return ToText(number);
  if (number < kYi) {
    const BigInt rest = number % kWan;
    return ToText(BigInt(number / kWan)) + wan + (oneLine && rest == 0 ? "" : gap + ToText(rest));
  }
  // From a trillion up, only whole hundred millions are written.
  if (number / kYi >= kWan) return ToText(BigInt(number / kYi)) + yi;

  // Rounding comes first, so that it carries into the larger unit.
  const BigInt wans = (number + kWan / 2) / kWan;
  // 199,999,999 rounds to 20000 ten thousands, hence 2 and 0, not 1 and 10000.
  const BigInt yis = wans / kWan;
  return ToText(yis) + yi + (yis >= kWan ? "" : gap + ToText(BigInt(wans % kWan)) + wan);
}

}  // namespace

std::string GetCuledNumStr(const BigInt& number, bool oneLine, LocalizationType language) {
  if (language == LocalizationType::chs) return InMyriads(number, oneLine, "万", "亿");
  if (language == LocalizationType::zhTW) return InMyriads(number, oneLine, "萬", "億");
  return InMillions(number, oneLine);
}

std::string GetCuledNumStr(double number, bool oneLine, LocalizationType language) {
  // Infinity has no whole number to convert to, so it is caught first.
  return std::isinf(number) ? "∞" : GetCuledNumStr(ToBigInt(Round(number)), oneLine, language);
}

std::string GetCuledNumStr(double number, bool oneLine) {
  return GetCuledNumStr(number, oneLine, Game().localization->localizationType);
}

std::string GetCuledNumStr(const BigInt& number, bool oneLine) {
  return GetCuledNumStr(number, oneLine, Game().localization->localizationType);
}

}  // namespace quennet
