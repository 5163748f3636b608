/*
 * Shows the goals of the achievement book's current level and pays out their rewards. The level is
 * the one stored for the kBook row, and the goals are the other rows that have an entry for it.
 * Claiming a goal stores the current level for its row; claiming the book's reward stores the next
 * level for the book, which brings up a new set of goals. Both claims end in Grant, which adds the
 * item, stores the level and saves.
 */
#include "game/shell/achieve_panel.h"

#include "base/numbers.h"
#include "engine/scene/scene.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/status_bars.h"
#include "game/map/treasure_panel.h"

namespace quennet {
namespace {

/// The row that holds the book's own level and its rewards.
constexpr AchieveType kBook = AchieveType::成就等级奖励;

}  // namespace

AchievePanel::AchievePanel(GameMain& game) : Topic(game) { Bind(root_achieve, "root_achieve"); }

void AchievePanel::InitAchieveUI() {
  OnTap(root_achieve, "btn_back", [this] { OpenAchieve(false); });
  OnClick(root_achieve, "pic/achiveLvItem", [this] { ClaimLevelReward(); });
}

// The back button works only once the fade-in has finished, and it stays off during the fade-out,
// so a tap cannot start a second fade on top of a running one.
void AchievePanel::OpenAchieve(bool open) {
  const Ref<Button> back = root_achieve->Get<Button>("btn_back");
  back->interactable = false;
  if (!open) return FadeOut(root_achieve);
  FadeIn(root_achieve, [back] { back->interactable = true; });
  RefreshAchievePanel();
}

int AchievePanel::Level() const { return game.achieve->GetAchieveLv(kBook); }

List<std::shared_ptr<AchieveData>> AchievePanel::Goals() const {
  return game.data->type2AchieveDataDic.Values().Where([level = Level()](const std::shared_ptr<AchieveData>& data) {
    return data->achieveType != kBook && data->lv2Info.Contains(level);
  });
}

// The level is looked up in the book's own row; when that has no entry for it, the null result
// makes the panel show "allDone" and hide the button.
std::shared_ptr<AchieveData> AchievePanel::LevelReward() const {
  const auto data = game.data->type2AchieveDataDic.GetOr(kBook);
  return data && data->lv2Info.Contains(Level()) ? data : nullptr;
}

/// Records of damage and combo have fractions, and outgrow any integer.
double AchievePanel::Counter(AchieveType type) const {
  // Text that does not parse counts as 0. Rounding down keeps the row consistent with the check:
  // 99.9 of 100 is shown as 99, not as 100 while still unreached.
  return std::floor(TryParseDouble(game.achieve->GetAchieveData(type)).value_or(0));
}

// The row must have an entry for the current level, which Goals and LevelReward make sure of.
bool AchievePanel::IsReached(const AchieveData& data) const {
  return Counter(data.achieveType) >= data.GetReqAndRwd(Level()).req;
}

const Sprite* AchievePanel::RewardIcon(const AchieveData& data) const {
  return game.data->id2ItemDataDic[std::to_string(data.GetReqAndRwd(Level()).itemId)]->img;
}

void AchievePanel::RefreshAchievePanel() {
  const auto goals = Goals();
  // Counted before ShowLevelReward, which reads it. ClaimLevelReward relies on the same number, so
  // it reflects the last refresh.
  achNowFinish = goals.CountIf([this](const std::shared_ptr<AchieveData>& data) { return IsReached(*data); });
  FillList(root_achieve->Find("contain/group"), goals.Count(),
           [&](Ref<Node> row, int index) { ShowRow(row, *goals[index]); });
  root_achieve->Get<ScrollView>("contain")->ScrollToTop();
  ShowLevelReward(goals.Count());
}

void AchievePanel::ShowRow(Ref<Node> row, const AchieveData& data) {
  const AchieveData::ReqAndRwd goal = data.GetReqAndRwd(Level());
  const double count = Counter(data.achieveType);
  // A row is claimed when its stored level has caught up with the book's. At book level 3 a row at
  // 2 is open and claiming it stores 3; once the book moves to 4, the row is open again.
  const bool claimed = game.achieve->GetAchieveLv(data.achieveType) >= Level();
  const bool waiting = !claimed && IsReached(data);

  const bool reached = count >= goal.req;
  SetText(row, "tmp_title", Tr(data.title));
  // A record keeps counting past the goal; the row shows only how far the goal is met.
  SetText(row, "tmp_progress", reached ? Tr("ach_reached", goal.req) : Format("{0:0} / {1}", count, goal.req));
  // 30 of 40 fills 0.75. A count of 0 against a requirement of 0 is already reached, so it does
  // not get to the division.
  row->Get<Image>("progressBar/val")->fillAmount = reached ? 1 : static_cast<float>(count / goal.req);
  SetSprite(row, "itemBar/item/val", RewardIcon(data));
  SetText(row, "itemBar/item/tmp", std::to_string(goal.itemNum));
  SetText(row, "itemBar/tmp_state", Tr(claimed ? "ui_finish" : waiting ? "ui_take" : "ach_notReached"));
  Show(row, "itemBar/glow", waiting);
  Show(row, "finishMark", claimed);
  // The word under the reward ("Claim") takes the tap as the reward's icon does.
  for (const char* claim : {"itemBar/item", "itemBar/tmp_state"})
    OnClick(row, claim, [this, row, type = data.achieveType] { Claim(row, type); });
}

void AchievePanel::ShowLevelReward(int goalCount) {
  const auto reward = LevelReward();
  SetText(root_achieve, "pic/icon_lv/tmp_lv", std::to_string(Level()));
  Show(root_achieve, "allDone", !reward);
  const Ref<Node> button = Show(root_achieve, "pic/achiveLvItem", reward != nullptr);
  if (!reward) return;
  SetSprite(button, "val", RewardIcon(*reward));
  SetText(button, "tmp_num", std::to_string(reward->GetReqAndRwd(Level()).itemNum));
  // It counts the goals reached, claimed or not, as the rows' progress says "reached": "Done" there means claimed.
  SetText(button, "tmp_state", Tr("ach_reachedCount", achNowFinish, goalCount));
  Show(button, "glow", achNowFinish >= goalCount);
}

void AchievePanel::Claim(Ref<Node> row, AchieveType type) {
  const AchieveData& data = *game.data->type2AchieveDataDic[type];
  // The row takes taps in every state, so this check turns away goals that are unreached and keeps
  // a second tap from paying again.
  if (!IsReached(data) || game.achieve->GetAchieveLv(type) >= Level()) return;
  Grant(data, Level());
  PressBounce(row->Find("itemBar/item"));
  // Only this row is redrawn, because a full refresh would scroll the list back to the top.
  ShowRow(row, data);
}

void AchievePanel::ClaimLevelReward() {
  const auto reward = LevelReward();
  if (!reward || achNowFinish < Goals().Count()) return;
  // This raises Level(), so the refresh below lists the goals of the next level.
  Grant(*reward, Level() + 1);
  PressBounce(root_achieve->Find("pic/icon_lv"));
  RefreshAchievePanel();
}

void AchievePanel::Grant(const AchieveData& data, int newLevel) {
  // Read before the new level is stored: for the book's row SetAchieveLv changes Level(), and the
  // lookup would then find the next level's reward.
  const AchieveData::ReqAndRwd reward = data.GetReqAndRwd(Level());
  game.playerData->AddItem(std::to_string(reward.itemId), reward.itemNum);
  game.achieve->SetAchieveLv(data.achieveType, newLevel);
  game.playerData->SaveAllToLocal();
  game.statusBars->CharaProfile_Refresh();
  PlaySfx(game.sound->sfx_ui_click_purchase);
  // What was got shows in the rewards panel, as a claimed task's does.
  game.treasure->ShowGranted({Format("{0}#{1}", reward.itemId, reward.itemNum)});
}

}  // namespace quennet
