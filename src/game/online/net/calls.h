// How a request to a server reports back.
#pragma once

#include <functional>
#include <string>

#include "base/event.h"
#include "base/json_fwd.h"

namespace quennet {

/// Either may be empty. A failure carries the server's error code and no text, or `kClientFailure` and a reason.
using SuccessCall = std::function<void(const Json&)>;
using FailCall = std::function<void(int code, const std::string& text)>;

/// The request was not sent, got no answer, or got one that cannot be read.
inline constexpr int kClientFailure = -1;

void CallBack(const SuccessCall& successCall, const Json& result);
void CallBack(const FailCall& failCall, int code, const std::string& text);

/// Runs `read` over what a server sent. A bad reply must not stop the game, so an exception is only a warning, goes to
/// `failCall`, and makes the result false.
bool TryReadReply(const Action& read, const FailCall& failCall = {});

/// A success call that lets `read` take what it needs of the reply before `successCall` hears of it.
SuccessCall ReadThen(SuccessCall read, SuccessCall successCall, FailCall failCall);

/// Hands the payload of a decrypted reply to `successCall`, or its error code to `failCall`.
void OpenEnvelope(const std::string& reply, const char* payloadName, const SuccessCall& successCall,
                  const FailCall& failCall);

}  // namespace quennet
