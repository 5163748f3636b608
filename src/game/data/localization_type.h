// The languages of the game, and the form of the table that holds their texts.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace quennet {

/// The numbers are stored in the preference "Language".
enum class LocalizationType {
  none = -1,
  // clang-format off
  chs, jpn, eng, ptb, zhTW, id, es, ko, ms, vi, my, lo, uk, pl, fr, de, it, fi, nl, ru, be, th, hi, km, tl, ar,
  // clang-format on
  _count
};

inline constexpr int kLanguageCount = static_cast<int>(LocalizationType::_count);

/// By `LocalizationType`.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes = {
    "zh-CN", "ja-JP", "en-US", "pt-BR", "zh-TW", "id-ID", "es-MX", "ko-KR", "ms-MY",
    "vi-VN", "my-MM", "lo-LA", "uk-UA", "pl-PL", "fr-FR", "de-DE", "it-IT", "fi-FI",
    "nl-NL", "ru-RU", "be-BY", "th-TH", "hi-IN", "km-KH", "tl-PH", "ar-SA"};

constexpr std::optional<LocalizationType> LanguageOfCode(std::string_view code) {
  for (int i = 0; i < kLanguageCount; ++i) {
    if (kLanguageCodes.at(i) == code) return static_cast<LocalizationType>(i);
  }
  return std::nullopt;
}

inline constexpr const char* kTextTableResource = "YorvuLocalData";
inline constexpr char kTextTableSeparator = '^';
inline constexpr char kTextTableEncloser = '`';

}  // namespace quennet
