/*
 * Runs the leaderboard window: the header with the player's tier, the rows, the daily reward
 * button and the celebration of a new tier. `Instance` sets the panel up on first use, then
 * `DoShow` takes the module's current snapshot and fills either the full page or the empty one.
 * The methods behind the full page read that snapshot and need it non-null; the empty page clears
 * it. `aning` and `isRankUpAni` hold off further taps while a claim or an animation is under way.
 */
#include "game/online/rank/rank_panel.h"

#include "base/breadcrumb.h"
#include "base/log.h"
#include "engine/services/prefs.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/number_text.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/online/game_time_manager.h"
#include "game/online/mail/mail_ref.h"
#include "game/online/rank/rank_data.h"
#include "game/online/rank/rank_views.h"
#include "game/shell/right_tab.h"

namespace quennet {
namespace {

using DoTweenConfig::DoDelay;

constexpr int kTiersPerLeague = 3;
/// Dark enough that the words of the panel behind keep out of the way of the new tier's.
constexpr float kOverlayAlpha = 0.95f;
constexpr float kOverlayFadeSeconds = 0.3f;

std::shared_ptr<RankServerPlayerData> Ranks() { return ServerData<RankServerPlayerData>(); }

const RankConfigData& Tier(int ranking) { return *Game().data->id2RankCfg[ranking]; }

// Tiers count from 1 in groups of three: 3 gives level 3, 4 gives level 1 of the next league.
std::string SubLevelText(int ranking) { return Tr("ui_rank_levelTip", (ranking - 1) % kTiersPerLeague + 1); }

/// Rises ever more slowly from nothing to 99.9%.
std::string RatingText(const BigInt& damage) {
  constexpr int kLowest = 10000;
  constexpr int kHighest = 12000000;
  constexpr double kRate = 0.0000005;
  if (damage < kLowest) return "0%";
  // Divided by its own value at the top, the curve ends at 99.9. Damage 2,010,000 gives 1 - 1/e,
  // about 0.632, hence 63.3%. Larger damage is capped before it becomes a double.
  const auto rise = [](double at) { return 1 - std::exp(-(at - kLowest) * kRate); };
  return ToText(rise(damage < kHighest ? damage.get_d() : kHighest) * 99.9 / rise(kHighest), "F1") + "%";
}

}  // namespace

Ref<RankPanel> RankPanel::Instance() {
  const Ref<Node> found = Game().roots->uiRoot->TryFind("RankPanel");
  if (!found) {
    Log::Warning("RankPanel not found in uiRoot");
    return {};
  }
  const Ref<RankPanel> panel = found->Get<RankPanel>();
  // An unset content node marks the first use. `InitData` ends by hiding the window, so running it
  // again would close an open one.
  if (!panel->contentNode) panel->InitData();
  return panel;
}

void RankPanel::Describe(Properties& properties) { properties.Add("rankItemTemplate", rankItemTemplate); }

void RankPanel::InitData() {
  titleNode = node->Find("Title");
  contentNode = node->Find("Content");
  nonePanelNode = contentNode->Find("NonePanel");
  rewardBtn = node->Find("Down/RewardBtn");
  rewardBtnSpine = rewardBtn->Get<Skeleton>("Spine");
  rankUpPanel = Show(node, "RankUpPanel", false);
  rankUpSpine = rankUpPanel->Get<Skeleton>("RankUpEffect");
  rankUpbgImg = rankUpPanel->Get<Image>("BlackImg");
  rankInfoPanel = node->Get<RankInfoPanel>("InfoPanel");
  rankIconDic = GetSpriteDic("CU_RankIcon", 2);
  userIconDic = GetSpriteDic("CU_Selfie", 2);

  OnTap(node, "Down/CloseBtn", [this] {
    node->SetActive(false);
    Game().rightTab->WindowClosing(node);
  });
  OnClick(rewardBtn, "", [this] { OnClickReward(); });
  OnClick(rankUpbgImg->node, "", [this] { OnClickRankBGBtn(); });
  rankInfoPanel->InitData(this);
  node->SetActive(false);
}

void RankPanel::DoShow() {
  if (!Ranks()) return Log::Warning("RankServerPlayerData is null");
  node->SetActive(true);
  rewardBtn->SetScale(Game().screenFit->ScreenScale());
  userRankInfoServerData = Ranks()->userRankInfoServerData;
  if (!userRankInfoServerData) {
    Breadcrumb("为空界面");  // The empty page.
    return DoShowNonePanel();
  }
  const int ranking = userRankInfoServerData->userInfoData->ranking;
  // `Tier` dereferences what it finds, so an unknown tier must be turned away before `ShowTier`.
  if (!Game().data->id2RankCfg.Contains(ranking)) {
    Log::Warning("找不到该排名的配置");  // No such tier.
    return DoShowNonePanel();
  }

  nonePanelNode->SetActive(false);
  Show(contentNode, "TipBG");
  ShowTier(ranking, DealDamageDescript());
  RefreshRankItem();
  RefreshRewardRD();
  // Reached on the full page alone, so a new tier stays noted while the empty page is shown.
  if (Prefs::Get().GetInt(RankServerPlayerData::IsNewRankKey) == 1) {
    DoRankUpAni();
    Prefs::Get().SetInt(RankServerPlayerData::IsNewRankKey, 0);
  }
}

void RankPanel::OnUpdate() {
  // `GetTip_1` is a countdown once today's reward is claimed, but fixed text on the empty page,
  // which must not be overwritten. The button is unset until `InitData` has run.
  if (!rewardBtn || nonePanelNode->IsActiveSelf() || !rewardBtn->Find("GetTip_1")->IsActiveSelf()) return;
  SetText(rewardBtn, "GetTip_1", GetTimeStr());
}

// The header and the list.

void RankPanel::ShowTier(int ranking, const std::string& damageLine) {
  const RankConfigData& tier = Tier(ranking);
  SetSprite(titleNode, "Icon", GetRankIcon(ranking));
  SetText(titleNode, "Damage", damageLine);
  SetText(titleNode, "Name", Tr(tier.rankName));
  SetText(titleNode, "Level", SubLevelText(ranking));

  // The button shows the first reward of the list, which must not be empty; the claim hands over
  // the whole list.
  const CommonRewardItem reward(tier.rewardList[0]);
  SetText(rewardBtn, "ItemNum", std::to_string(reward.itemNum));
  SetSprite(rewardBtn, "ItemIcon", Game().data->id2ItemDataDic[reward.itemID]->img);
}

std::string RankPanel::DealDamageDescript() const {
  const BigInt& damage = userRankInfoServerData->userInfoData->damage;
  return Tr("ui_rank_DamageTip", GetCuledNumStr(damage, true), RatingText(damage));
}

void RankPanel::DoShowNonePanel() {
  // Cleared before the rows are refreshed, so that they find no board even when one came with an
  // unknown tier.
  userRankInfoServerData.reset();
  RefreshRankItem();
  nonePanelNode->SetActive(true);
  Show(contentNode, "TipBG", false);
  ShowTier(1, Tr("ui_rank_unLoginTip_4"));

  const bool unlocked = Game().playerData->HasGameKey("RankListUnlock");
  Show(nonePanelNode, "Tip_1", !unlocked);
  Show(nonePanelNode, "Tip_2", !unlocked);
  Show(nonePanelNode, "Tip_3", unlocked);
  SetText(rewardBtn, "GetTip_1", Tr(unlocked ? "ui_rank_unLoginTip_6" : "ui_rank_unLoginTip_3"));
  ShowRewardState(false);
}

Ref<RankItem> RankPanel::CreateRankItem(int index) {
  const Ref<RankItem> row = Instantiate(rankItemTemplate, contentNode->Find("View/Viewport/Content"))->Get<RankItem>();
  row->InitData(this, index);
  return row;
}

void RankPanel::RefreshRankItem() {
  const int rows = userRankInfoServerData ? userRankInfoServerData->rankInfoData.Count() : 0;
  while (rankItems.Count() < rows) rankItems.Add(CreateRankItem(rankItems.Count()));
  // Rows are kept for reuse: after a board of 20, one of 5 leaves 15 spare rows, and these are
  // refreshed too.
  for (const Ref<RankItem>& row : rankItems) row->RefreshData();
}

// The daily reward.

void RankPanel::RefreshRewardRD() { ShowRewardState(Ranks()->CheckCanGetDailyReward()); }

void RankPanel::ShowRewardState(bool claimable) {
  rewardBtnSpine->Play(claimable ? "Idle-1" : "Idle-2", true);
  rewardBtn->Get<Button>()->interactable = claimable;
  for (const char* tip : {"RankTip_0", "GetTip_0"}) Show(rewardBtn, tip, claimable);
  for (const char* tip : {"RankTip_1", "GetTip_1"}) Show(rewardBtn, tip, !claimable);
}

void RankPanel::OnClickReward() {
  // Sets the flag and reads its old value in one step; it stays set until the claim succeeds or
  // fails.
  if (std::exchange(aning, true)) return;
  // Takes any arguments because it serves as both success and fail callback. The empty page may
  // have come up meanwhile, hence the check for a board.
  const auto end = [this](const auto&...) {
    aning = false;
    if (userRankInfoServerData) RefreshRewardRD();
  };
  // The tier is copied at the tap, since the board may be gone when the animation ends.
  DoDelay(node, rewardBtnSpine->Play("Tap")->duration, [end, ranking = userRankInfoServerData->userInfoData->ranking] {
    Ranks()->GetRankDailyReward(ranking, end, end);
  });
}

std::string RankPanel::GetTimeStr() {
  const DateTime now = GameTimeManager::NowTimeDateTime_UTC();
  const TimeSpan left = now.Date().AddDays(1) - now;
  // At midnight sharp a whole day is left, so days count as 24 hours. At 21:30:00 UTC the text
  // says 2 hours 30 minutes, at 23:15:20 it says 44 minutes 40 seconds.
  const int64_t hours = left.Days() * 24 + left.Hours();
  return hours > 0 ? Tr("ui_rank_timeTip_0", hours, left.Minutes())
                   : Tr("ui_rank_timeTip_1", left.Minutes(), left.Seconds());
}

// The celebration of a new tier.

void RankPanel::DoRankUpAni() {
  rankUpPanel->SetActive(true);
  PlaySfx("event:/sfx/rankingListIntf/RankUp");
  const int ranking = userRankInfoServerData->userInfoData->ranking;
  const Ref<Node> effect = rankUpSpine->node;
  // The first icon is the tier one below, whatever the player held before; tier 1 has none below
  // and shows itself.
  SetSprite(effect, "Icon_1", GetRankIcon(std::max(ranking - 1, 1)));
  SetSprite(effect, "Icon_2", GetRankIcon(ranking));
  SetText(effect, "Word_1", Tr(Tier(ranking).rankName));
  SetText(effect, "Word_2", SubLevelText(ranking));

  isRankUpAni = true;
  DoTweenConfig::DoGraphicAlpha(Ref<Graphic>(rankUpbgImg), 0, kOverlayAlpha, kOverlayFadeSeconds);
  DoDelay(node, rankUpSpine->PlayThenLoop("Start", "Idle")->duration, [this] { isRankUpAni = false; });
}

void RankPanel::OnClickRankBGBtn() {
  // A tap during the opening or the closing is dropped. The panel is hidden after the closing
  // animation, which would otherwise be cut off.
  if (std::exchange(isRankUpAni, true)) return;
  DoTweenConfig::DoGraphicAlpha(Ref<Graphic>(rankUpbgImg), kOverlayAlpha, 0, kOverlayFadeSeconds);
  DoDelay(node, rankUpSpine->Play("End")->duration, [this] {
    isRankUpAni = false;
    rankUpPanel->SetActive(false);
  });
}

}  // namespace quennet
