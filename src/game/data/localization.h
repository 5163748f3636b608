// The texts of all languages, and the choice among them. `Tr` (local_string.h) looks a text up.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/core/topic.h"
#include "game/data/localization_type.h"

namespace quennet {

class Localization : public Topic {
 public:
  using Topic::Topic;

  /// Replaces all texts by those of a sheet with a column of keys and one for each language.
  void LoadTable(std::string_view sheet);
  /// The text in the current language, or null.
  const std::string* Find(std::string_view key) const { return FindIn(localizationType, key); }
  const std::string* FindIn(LocalizationType language, std::string_view key) const;

  /// Takes the language from the preference "Language", or else from the device.
  void _refresh_locale();
  /// Applies the current language to the texts and pictures under `father`; without one, to the whole scene.
  void RefreshLocalization(Ref<Node> father = {});

  LocalizationType localizationType = LocalizationType::chs;
  std::array<Dictionary<std::string, std::string>, kLanguageCount> key2LocalStrDatas;
};

inline constexpr const char* kLanguageKey = "Language";

}  // namespace quennet
