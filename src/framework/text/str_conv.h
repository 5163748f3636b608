// A lexing kit that works on UTF-8 bytes in place. Nothing here logs or throws on bad text.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/native/jutf8_string.h"

namespace quennet::StrConv {

enum class NumSeq { Invalid, Integer, Float };

inline constexpr uint8_t ascii_0 = '0', ascii_9 = '9';
inline constexpr uint8_t ascii_A = 'A', ascii_F = 'F', ascii_Z = 'Z';
inline constexpr uint8_t ascii_a = 'a', ascii_f = 'f', ascii_z = 'z';
inline constexpr uint8_t ascii_doubleQuote = '"', ascii_backslash = '\\', ascii_n = 'n', ascii_newline = '\n';
inline constexpr uint8_t ascii_case_offset = ascii_a - ascii_A;
inline constexpr int ascii_upper_case_mask_i32 = ~ascii_case_offset;

constexpr uint8_t ToUpper(uint8_t c) { return c >= ascii_a && c <= ascii_z ? c - ascii_case_offset : c; }
constexpr uint8_t ToLower(uint8_t c) { return c >= ascii_A && c <= ascii_Z ? c + ascii_case_offset : c; }
constexpr bool Is09(uint8_t c) { return c >= ascii_0 && c <= ascii_9; }
constexpr bool IsAZaz(uint8_t c) { return ToUpper(c) >= ascii_A && ToUpper(c) <= ascii_Z; }
constexpr bool IsHexChar(uint8_t c) { return Is09(c) || (ToUpper(c) >= ascii_A && ToUpper(c) <= ascii_F); }
bool TryNumberFromDecChar(uint8_t c, int& num);
bool TryNumberFromHexChar(uint8_t c, int& num);

// The cutters take a piece off the front of `str`, possibly an empty one, and leave the rest there.

JUtf8String EatWord(JUtf8String& str, std::string_view separators = "\n\r #");
/// Stops at a line break or a comment.
JUtf8String EatLine(JUtf8String& str);
/// ASCII letters, digits and '_'.
JUtf8String EatIdent(JUtf8String& str);
JUtf8String EatIdentAllowNonAscii(JUtf8String& str);
/// A "0x" prefix sets `acceptHex`.
NumSeq EatNumSeq(JUtf8String& str, JUtf8String& numSeq, bool& acceptHex);
NumSeq EatNumSeq(JUtf8String& str, JUtf8String& numSeq);
/// These two cut a numeric sequence even when it is not their kind; `value` is then 0.
bool EatI64(JUtf8String& str, int64_t& value);
bool EatHexU64(JUtf8String& str, uint64_t& value);

// These read at the position `at` and move it.

JUtf8String EatLine(JUtf8String str, int64_t& at);
/// A plain or quoted name. False at the end of the text, or when a line ends inside the quotes.
bool EatName(JUtf8String str, int64_t& at, JUtf8String& nameEaten);

// The readers tell whether the whole text was a number. On failure `value` is what stood before the bad byte.
// Integers wrap at 64 bits.

/// An optional sign, then decimal digits or "0x" and hexadecimal ones.
bool TryParseI64(JUtf8String text, int64_t& value);
bool TryParseU64(JUtf8String text, uint64_t& value);
/// An optional '+', then hexadecimal digits without a prefix.
bool TryParseHexU64(JUtf8String text, uint64_t& value);
/// A number too large for a double fails, with 0.
bool TryParseF64(JUtf8String text, double& value);

}  // namespace quennet::StrConv
