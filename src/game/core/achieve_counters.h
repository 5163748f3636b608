// The achievements' counters and claimed levels, which live in the profile. During a replay nothing is written.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/data/achieve_type.h"

namespace quennet {

class AchieveCounters : public Topic {
 public:
  using Topic::Topic;

  /// "0" when nothing has been counted.
  std::string GetAchieveData(AchieveType ach) const;
  void AddAchieveData(AchieveType ach, int add);
  void SetAchieveData(AchieveType ach, std::string value);
  /// Marks a one-off achievement as reached.
  void ActiveAchieve(AchieveType ach) { SetAchieveData(ach, "1"); }

  int GetAchieveLv(AchieveType ach) const;
  void SetAchieveLv(AchieveType ach, int lv);

 private:
  void Store(const std::string& key, std::string value);
};

}  // namespace quennet
