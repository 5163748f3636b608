// A checked view of UTF-8 bytes, used by the native libraries' bindings and by the text scanners.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/native_abi.h"

namespace quennet {

/// Has `count`, `data`, `View()` and `ToString()` from its base. Range errors are `std::out_of_range`.
struct JUtf8String : native::Utf8View {
  static constexpr int64_t HASH_PRIME = 44362023305746373;
  static constexpr int64_t SMOL_PRIME = 2147483647;

  /// Compares and hashes by content; serves as both the hasher and the equality of an unordered map.
  struct EqCmp {
    static const EqCmp Default;

    bool Equals(JUtf8String l, JUtf8String r) const { return l.View() == r.View(); }
    int32_t GetHashCode(JUtf8String s) const { return s.Hash32(); }
    bool operator()(JUtf8String l, JUtf8String r) const { return Equals(l, r); }
    size_t operator()(JUtf8String s) const { return GetHashCode(s); }
  };

  JUtf8String() = default;
  JUtf8String(native::Utf8View view) : Utf8View(view) {}  // NOLINT(google-explicit-constructor)
  explicit JUtf8String(std::string_view text) : Utf8View(Of(text)) {}

  const uint8_t& At(int64_t index) const { return *GetPtr(index); }
  const uint8_t& AtNoCheck(int64_t index) const { return reinterpret_cast<const uint8_t*>(data)[index]; }
  const uint8_t* GetPtr(int64_t index) const;

  JUtf8String Slice(int64_t from, int64_t len) const;
  JUtf8String Slice(int64_t from) const { return Slice(from, count - from); }

  bool MatchAscii(std::string_view asciiStr) const { return View() == asciiStr; }
  /// On a match `suffix` is the rest of the view; otherwise it is empty.
  bool SuffixIfStartsWithAscii(std::string_view prefix, JUtf8String& suffix) const;

  int64_t Hash64() const;
  int32_t Hash32() const { return static_cast<int32_t>(Hash64() % SMOL_PRIME); }
};
static_assert(sizeof(JUtf8String) == sizeof(native::Utf8View));

}  // namespace quennet
