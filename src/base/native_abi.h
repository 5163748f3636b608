// The records that both native libraries pass across their C interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <string_view>

namespace quennet::native {

/// Bytes that someone else owns. `data` may be null when `count` is 0.
struct Utf8View {
  static Utf8View Of(std::string_view text) { return {static_cast<int64_t>(text.size()), text.data()}; }

  bool IsValid() const { return count == 0 || (count > 0 && data); }
  /// The bytes, or none if the view is not valid.
  std::string_view View() const { return count > 0 && data ? std::string_view(data, count) : std::string_view(); }
  std::string ToString() const { return std::string(View()); }

  int64_t count = 0;
  const char* data = nullptr;
};
static_assert(sizeof(Utf8View) == 16 && offsetof(Utf8View, data) == 8);

/// A mark in a library's temporary storage.
struct Temporary_Storage_State {
  const void* top_overflow_page = nullptr;
  int64_t current_page_bytes_occupied = 0;
  int64_t total_bytes_occupied = 0;
};
static_assert(sizeof(Temporary_Storage_State) == 24);
static_assert(offsetof(Temporary_Storage_State, current_page_bytes_occupied) == 8);
static_assert(offsetof(Temporary_Storage_State, total_bytes_occupied) == 16);

struct Source_Code_Location {
  Utf8View fully_pathed_filename;
  int64_t line_number = 0;
  int64_t character_number = 0;
};
static_assert(sizeof(Source_Code_Location) == 32);
static_assert(offsetof(Source_Code_Location, line_number) == 16);
static_assert(offsetof(Source_Code_Location, character_number) == 24);

enum class Log_Flags : uint32_t {
  LF_NONE = 0,
  LF_ERROR = 1,
  LF_WARNING = 2,
  LF_CONTENT = 4,
  LF_TO_FILE_ONLY = 8,
  LF_VERBOSE_ONLY = 16,
  LF_VERY_VERBOSE_ONLY = 32,
  LF_TOPIC_ONLY = 64,
};

struct Log_Info {
  uint64_t source_identifier = 0;
  Source_Code_Location location;
  Log_Flags common_flags = Log_Flags::LF_NONE;
  uint32_t user_flags = 0;
  const void* section = nullptr;
};
static_assert(sizeof(Log_Info) == 56);
static_assert(offsetof(Log_Info, location) == 8 && offsetof(Log_Info, common_flags) == 40);
static_assert(offsetof(Log_Info, user_flags) == 44 && offsetof(Log_Info, section) == 48);

using LoggerDelegate = int32_t (*)(const char* msgData, int32_t msgLen, const Log_Info* info);

/// Hands a message to the logger of a library's user, if there is one.
inline void SendLog(LoggerDelegate logger, Log_Flags flags, std::string_view message,
                    std::source_location where = std::source_location::current()) {
  if (!logger) return;
  const Log_Info info{.location = {Utf8View::Of(where.file_name()), where.line(), where.column()},
                      .common_flags = flags};
  logger(message.data(), static_cast<int32_t>(message.size()), &info);
}

}  // namespace quennet::native
