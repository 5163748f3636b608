/*
 * Brings a server's reply to one of two callbacks, either of which may be empty. OpenEnvelope
 * checks the state and picks the payload, and ReadThen puts a reading step before the success
 * call; both rely on TryReadReply to turn an exception into a failure.
 */
#include "game/online/net/calls.h"

#include "base/error.h"
#include "base/json.h"
#include "base/log.h"
#include "game/data/json_fields.h"

namespace quennet {

void CallBack(const SuccessCall& successCall, const Json& result) {
  if (successCall) successCall(result);
}

void CallBack(const FailCall& failCall, int code, const std::string& text) {
  if (failCall) failCall(code, text);
}

bool TryReadReply(const Action& read, const FailCall& failCall) {
  std::string reason;
  try {
    read();
    return true;
  } catch (const std::exception& error) {
    reason = error.what();
  }
  Log::Warning("unreadable reply: {}", reason);
  CallBack(failCall, kClientFailure, reason);
  return false;
}

SuccessCall ReadThen(SuccessCall read, SuccessCall successCall, FailCall failCall) {
  return [=](const Json& reply) {
    // The guard covers read alone; an exception from successCall is not caught here.
    if (TryReadReply([&] { read(reply); }, failCall)) CallBack(successCall, reply);
  };
}

void OpenEnvelope(const std::string& reply, const char* payloadName, const SuccessCall& successCall,
                  const FailCall& failCall) {
  Json envelope;
  bool accepted = false;
  const auto read = [&] {
    envelope = ParseJson(reply);
    accepted = StaticConfig::readInt(envelope, "state") == 1;
    // A missing payload makes at throw, so that too ends in failCall as an unreadable reply.
    if (accepted && !envelope.at(payloadName).is_object()) Fail("{} is no object", payloadName);
  };
  if (!TryReadReply(read, failCall)) return;
  if (accepted) {
    CallBack(successCall, envelope.at(payloadName));
  } else {
    CallBack(failCall, StaticConfig::readInt(envelope, "errCode"), "");
  }
}

}  // namespace quennet
