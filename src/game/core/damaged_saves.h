// What becomes of a stored text that cannot be read.
#pragma once

#include <string>

#include "engine/services/prefs.h"

namespace quennet {

/// Keeps the text in the preferences under `key`, or under "key_2" and so on when other texts were kept before it.
/// False when the same text was kept already.
inline bool KeepAside(const std::string& key, const std::string& text) {
  Prefs& prefs = Prefs::Get();
  std::string free = key;
  for (int number = 2; prefs.GetString(free, text) != text; ++number) free = key + "_" + std::to_string(number);
  const bool kept = prefs.HasKey(free);
  prefs.SetString(free, text);
  return !kept;
}

}  // namespace quennet
