// What becomes of a stored text that cannot be read.
#pragma once

#include <string>

#include "engine/services/prefs.h"

namespace quennet {

/// Keeps the text in the preferences under `key`, or under "key_2" and so on when other texts were kept before it.
inline void KeepAside(const std::string& key, const std::string& text) {
  Prefs& prefs = Prefs::Get();
  std::string free = key;
  for (int number = 2; prefs.GetString(free, text) != text; ++number) free = key + "_" + std::to_string(number);
  prefs.SetString(free, text);
}

}  // namespace quennet
