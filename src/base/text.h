// Operations on UTF-8 text.
#pragma once

#include <string>
#include <string_view>

#include "base/list.h"

namespace quennet {

/// Keeps empty pieces: "" gives one piece and "a," two.
List<std::string> Split(std::string_view text, char separator);
List<std::string> Split(std::string_view text, std::string_view separator);
/// The pieces between runs of white space.
List<std::string> Words(std::string_view text);
/// Where `word` comes among the `Words` of a text, from 0; -1 when it is not one of them.
int WordIndex(std::string_view text, std::string_view word);
std::string Join(const List<std::string>& pieces, std::string_view separator);
std::string Join(const List<int>& numbers, std::string_view separator);

/// Without ASCII white space at either end.
std::string Trim(std::string_view text);
/// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
/// Without word joiners (U+2060), which keep a word whole at a line's end and so may stand within a word in one text
/// and not in another.
inline std::string Unjoined(std::string_view text) { return Replace(text, "\u2060", ""); }
/// These two change ASCII letters only.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);

/// Orders runs of digits by their value, so that "a_2" comes before "a_10".
bool NaturalLess(std::string_view a, std::string_view b);

/// Bytes that are not UTF-8 become U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view characters);

}  // namespace quennet
