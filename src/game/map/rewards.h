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
  /// Neither saves the profile.
  void AddPlayerExp(int exp);
  /// Points kept from when a level asked more may already fill the level that they stand in: they carry over, as
  /// points won do, below the last level. Shows them on the town's bar.
  void SettlePlayerLevel();
  void AddCharaExp(int exp);
  /// Changes an item's count (`num` is negative to spend) and calls `successCall` if that went exactly as asked.
  void ConsumeStrictItem(const std::string& itemId, int num, Action successCall, Action failCall);
};

}  // namespace quennet
