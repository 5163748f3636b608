/*
 * Formats a library message with its flags and source position and passes it to the game's log.
 * FlagNames does the bit-to-text part and also serves other flag sets, since the caller supplies
 * the table and the word for zero.
 */
#include "framework/native/native_log.h"

#include "base/log.h"
#include "base/text.h"

namespace quennet::native {

int32_t LogToEngineConsole(const char* msgData, int32_t msgLen, const Log_Info* info) {
  constexpr std::string_view kFlagNames[] = {"LF_ERROR",        "LF_WARNING",      "LF_CONTENT",
                                             "LF_TO_FILE_ONLY", "LF_VERBOSE_ONLY", "LF_VERY_VERBOSE_ONLY",
                                             "LF_TOPIC_ONLY"};
  const Source_Code_Location& place = info->location;
  // The text is bounded by msgLen, so it needs no terminating zero.
  Log::Warning("[{}][{}:{}:{}]{}", FlagNames(static_cast<uint32_t>(info->common_flags), "LF_NONE", kFlagNames),
               place.fully_pathed_filename.View(), place.line_number, place.character_number,
               Utf8View{msgLen, msgData}.View());
  return 0;
}

std::string FlagNames(uint32_t flags, std::string_view none, std::span<const std::string_view> bitNames) {
  if (flags == 0) return std::string(none);
  List<std::string> names;
  for (size_t bit = 0; bit < 32; ++bit) {
    if ((flags >> bit & 1) == 0) continue;
    // One unnamed bit turns the whole result into a number: with names {"A", "", "C"}, 5 gives "A,
    // C" but 3 gives "3".
    if (bit >= bitNames.size() || bitNames[bit].empty()) return std::to_string(flags);
    names.Add(std::string(bitNames[bit]));
  }
  return Join(names, ", ");
}

}  // namespace quennet::native
