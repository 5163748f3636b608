// The rules by which heroes gain levels and stars.
#pragma once

#include <array>
#include <string>

namespace quennet {

inline constexpr int kCharaMaxStars = 5;

struct ExpItem {
  const char* id;
  int exp;
};

/// From the smallest to the largest.
inline constexpr std::array<ExpItem, 3> kExpItems{{{"6", 5}, {"7", 10}, {"8", 20}}};
/// A count for each of `kExpItems`.
using ExpItemCounts = std::array<int, kExpItems.size()>;

/// A level, the experience within it, and the experience that completes it.
struct CharaProgress {
  float Rate() const { return expMax > 0 ? static_cast<float>(exp) / static_cast<float>(expMax) : 1; }
  bool operator==(const CharaProgress&) const = default;

  int lv = 0;
  int exp = 0;
  int expMax = 0;
};

/// The experience that leads from that level to the next.
int GetCharaLvUpExp(int lv);
/// The experience that leads from level 1 to that level.
int GetExpAll(int lv);
/// Where a hero of that level gets with that much experience within it. The highest level is always complete.
CharaProgress ProgressWith(int lv, int exp);

int ExpOf(const ExpItemCounts& counts);
/// The items to spend for that much experience, large ones first. They may give more, or less when they run out.
ExpItemCounts SetItemNumWithDeltaExp(int deltaExp, const ExpItemCounts& owned);

std::string ShardItemId(int charaId);

}  // namespace quennet
