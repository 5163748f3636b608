/*
 * Bounds-checked reads, slices and a polynomial hash over a run of UTF-8 bytes. A slice points
 * into the same bytes as its source, so it is valid only as long as they are.
 */
#include "framework/native/jutf8_string.h"

#include <fmt/format.h>

#include <stdexcept>

namespace quennet {

const JUtf8String::EqCmp JUtf8String::EqCmp::Default;

const uint8_t* JUtf8String::GetPtr(int64_t index) const {
  if (index < 0 || index >= count) throw std::out_of_range(fmt::format("Index[{}] count[{}]", index, count));
  return &AtNoCheck(index);
}

JUtf8String JUtf8String::Slice(int64_t from, int64_t len) const {
  // Subtracting from count, where from + len could overflow, keeps the test exact for huge
  // lengths.
  if (from < 0 || len < 0 || len > count - from) {
    throw std::out_of_range(fmt::format("from: {}, len: {}, originLen: {}", from, len, count));
  }
  return Utf8View{len, data + from};
}

bool JUtf8String::SuffixIfStartsWithAscii(std::string_view prefix, JUtf8String& suffix) const {
  const bool matches = View().starts_with(prefix);
  suffix = matches ? Slice(std::ssize(prefix)) : JUtf8String();
  return matches;
}

int64_t JUtf8String::Hash64() const {
  constexpr int64_t kBase = 127;
  int64_t hash = 0;
  // For "ab" this gives 97, then 97 * 127 + 98 = 12417. The remainder stays below HASH_PRIME, so
  // the next product fits in int64_t.
  for (const unsigned char byte : View()) hash = (hash * kBase + byte) % HASH_PRIME;
  return hash;
}

}  // namespace quennet
