// The texts of all languages, and the choice among them. `Tr` (local_string.h) looks a text up.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <string_view>

#include "game/core/topic.h"
#include "game/data/localization_type.h"

namespace quennet {

class Localization : public Topic {
 public:
  using Topic::Topic;

  /// Replaces all texts by those of a sheet with a column of keys and one for each language. A language's column is
  /// read when one of its texts is first asked for: a game needs one language, and English.
  void LoadTable(std::string_view sheet);
  /// The text in the current language, or null.
  const std::string* Find(std::string_view key) const { return FindIn(localizationType, key); }
  const std::string* FindIn(LocalizationType language, std::string_view key) const;
  /// All texts of a language, by key.
  Dictionary<std::string, std::string>& Texts(LocalizationType language);
  /// The language that the text of a key is shown in: English where the current language lacks the text, which the
  /// table then fills with the English one.
  LocalizationType LanguageOfText(std::string_view key) const;

  /// Takes the language from the preference "Language", or else from the device.
  void _refresh_locale();
  /// Applies the current language to the texts and pictures under `father`; without one, to the whole scene.
  void RefreshLocalization(Ref<Node> father = {});

  LocalizationType localizationType = LocalizationType::chs;

 private:
  const Dictionary<std::string, std::string>& Read(LocalizationType language) const;

  std::string sheet;
  /// By language, the sheet's columns that hold its texts.
  std::array<List<int>, kLanguageCount> columns;
  /// By language, its texts by key, once they have been read.
  mutable std::array<Dictionary<std::string, std::string>, kLanguageCount> key2LocalStrDatas;
  mutable std::bitset<kLanguageCount> read;
};

/// While it lives, texts are looked up in the language that the text of a key is shown in, so that the words put into
/// that text speak its language.
class SpeakingAsText {
 public:
  explicit SpeakingAsText(std::string_view key);
  ~SpeakingAsText();
  SpeakingAsText(const SpeakingAsText&) = delete;
  SpeakingAsText& operator=(const SpeakingAsText&) = delete;

 private:
  LocalizationType outer;
};

inline constexpr const char* kLanguageKey = "Language";

}  // namespace quennet
