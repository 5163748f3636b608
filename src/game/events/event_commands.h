// The interpreter of an event's '@' commands.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class EventCommands : public Topic {
 public:
  using Topic::Topic;

  /// A text that is no command does nothing.
  void EventDoAtFunc(const std::string& info);
  void EventOperate(const std::string& id);

 private:
  void Delay(float seconds);
  void SetSavePoint(const std::string& argument);
  void ShakeCamera(float amplitude);
};

}  // namespace quennet
