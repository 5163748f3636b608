// The book of achievements: the goals of its current level, and the claiming of their rewards and of the level's.
#pragma once

#include "game/core/topic.h"
#include "game/data/fwd.h"

namespace quennet {

class AchievePanel : public Topic {
 public:
  explicit AchievePanel(GameMain& game);

  void InitAchieveUI();
  void OpenAchieve(bool open);

  Ref<Node> root_achieve;

 private:
  void RefreshAchievePanel();
  void ShowRow(Ref<Node> row, const AchieveData& data);
  void ShowLevelReward(int goalCount);
  void Claim(Ref<Node> row, AchieveType type);
  void ClaimLevelReward();

  int Level() const;
  /// The achievements that the current level asks for.
  List<std::shared_ptr<AchieveData>> Goals() const;
  /// Null once the book's last level has been claimed.
  std::shared_ptr<AchieveData> LevelReward() const;
  double Counter(AchieveType type) const;
  bool IsReached(const AchieveData& data) const;
  /// Gives the reward of the current level, and stores the level that the row has reached by that.
  void Grant(const AchieveData& data, int newLevel);
  const Sprite* RewardIcon(const AchieveData& data) const;

  /// How many of the goals have been reached.
  int achNowFinish = 0;
};

}  // namespace quennet
