// The leaderboard window.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

namespace quennet {

class RankInfoPanel;
class RankItem;
struct UserRankInfoServerData;

class RankPanel : public Component {
 public:
  /// The one on "RankPanel" under the UI root, set up on first use.
  static Ref<RankPanel> Instance();

  void Describe(Properties& properties) override;
  void DoShow();

  /// Null for a number without a picture.
  const Sprite* GetRankIcon(int rank) const { return rankIconDic.GetOr(rank); }
  const Sprite* GetUserIcon(int user) const { return userIconDic.GetOr(user); }

  /// The time left until the next daily reward.
  static std::string GetTimeStr();

  Ref<RankInfoPanel> rankInfoPanel;
  /// What the window shows.
  std::shared_ptr<UserRankInfoServerData> userRankInfoServerData;

 private:
  void InitData();
  void OnUpdate() override;

  void ShowTier(int ranking, const std::string& damageLine);
  void DoShowNonePanel();
  std::string DealDamageDescript() const;
  Ref<RankItem> CreateRankItem(int index);
  void RefreshRankItem();

  void RefreshRewardRD();
  void ShowRewardState(bool claimable);
  void OnClickReward();
  void DoRankUpAni();
  void OnClickRankBGBtn();

  Ref<Node> rankItemTemplate;

  Ref<Node> titleNode;
  Ref<Node> contentNode;
  Ref<Node> nonePanelNode;
  Ref<Node> rewardBtn;
  Ref<Skeleton> rewardBtnSpine;
  Ref<Node> rankUpPanel;
  Ref<Skeleton> rankUpSpine;
  Ref<Image> rankUpbgImg;
  Dictionary<int, const Sprite*> rankIconDic;
  Dictionary<int, const Sprite*> userIconDic;
  List<Ref<RankItem>> rankItems;
  /// A claim of the daily reward is under way.
  bool aning = false;
  bool isRankUpAni = false;
};

}  // namespace quennet
