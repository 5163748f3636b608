// Granting items and experience.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class Rewards : public Topic {
 public:
  using Topic::Topic;

  /// Into the profile's bag; of the items that exist only in a run, just money is kept.
  void GetItem(const std::string& id, int num);
  /// Neither saves the profile. Points that fill a level carry over into the next, the points kept too.
  void AddPlayerExp(int exp);
  void AddCharaExp(int exp);
  /// Changes an item's count (`num` is negative to spend) and calls `successCall` if that went exactly as asked.
  void ConsumeStrictItem(const std::string& itemId, int num, Action successCall, Action failCall);
};

}  // namespace quennet
