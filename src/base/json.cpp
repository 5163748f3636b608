#include "base/json.h"

#include "base/error.h"

namespace quennet {

Json ParseJson(std::string_view text) {
  // Copying and printing a value recurse, so a peer must not be able to choose the depth.
  constexpr int kMaxDepth = 64;
  const auto limitDepth = [](int depth, Json::parse_event_t, Json&) {
    if (depth > kMaxDepth) Fail("JSON is nested too deeply");
    return true;
  };
  try {
    return Json::parse(text, limitDepth, /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& exception) {
    Fail("malformed JSON: {}", exception.what());
  }
}

std::optional<Json> TryParseJson(std::string_view text) {
  try {
    return ParseJson(text);
  } catch (const Error&) {
    return std::nullopt;
  }
}

std::string JsonText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace quennet
