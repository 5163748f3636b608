// The ids of the items that the collection's screens spend and grant.
#pragma once

namespace quennet::Item {

inline constexpr const char* kRuneMaterial = "2";
inline constexpr const char* kDiamond = "4";
inline constexpr const char* kHeroTicket = "5";
inline constexpr const char* kSoul = "11";
inline constexpr const char* kAbyssTicket = "12";
inline constexpr const char* kAdDraw = "13";

}  // namespace quennet::Item
