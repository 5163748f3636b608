/*
 * Pays out items and experience by changing the profile or the current run; experience also
 * refreshes the bars and reports levels to the tasks. Both experience methods add the points to
 * those kept and spend them level by level, but they treat the top level differently.
 */
#include "game/map/rewards.h"

#include "base/log.h"
#include "game/collection/heroes/chara_growth.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/map/status_bars.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

constexpr const char* kMoneyItem = "1";
constexpr int kPlayerLvMax = 50;

void ReportLevel(TaskMgr::TargetItem whose, const std::string& idAndLevel) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::ReachLevel, whose, idAndLevel);
}

}  // namespace

void Rewards::GetItem(const std::string& id, int num) {
  if (num == 0) return;
  if (!game.data->id2ItemDataDic[id]->stageOnly) {
    game.playerData->AddItem(id, num);
  } else if (id == kMoneyItem) {
    game.run->AddMoney(num);
  }
}

void Rewards::AddPlayerExp(int exp) {
  PlayerData& profile = *game.playerData;
  const int levelBefore = profile.PlayerLv();
  int level = levelBefore;
  int rest = profile.PlayerExp() + exp;
  // If level 3 asks 100 points and level 4 asks 150, then 280 points at level 3 leave 180 at level
  // 4, and then 30 at level 5.
  while (rest >= StatusBars::GetPlayerLvUpExp(level)) {
    rest -= StatusBars::GetPlayerLvUpExp(level);
    // The cap is tested after the raise: a large gain stops at level 50 with its remaining points
    // kept, while a gain at level 50 can still give one level more.
    if (++level >= kPlayerLvMax) break;
  }
  profile.SetPlayerExp(rest);
  profile.SetPlayerLv(level);
  game.statusBars->RefreshMainTownUpBarContent();
  if (level > levelBefore) ReportLevel(TaskMgr::TargetItem::Account, fmt::format("5:{}", level));
}

void Rewards::SettlePlayerLevel() {
  const PlayerData& profile = *game.playerData;
  const int level = profile.PlayerLv();
  // At the last level points won still add one level each time that they fill it; points kept win nothing.
  if (level < kPlayerLvMax && profile.PlayerExp() >= StatusBars::GetPlayerLvUpExp(level)) {
    // Adding nothing runs the kept points through the level loop, which also refreshes the bar.
    AddPlayerExp(0);
  } else {
    game.statusBars->RefreshMainTownUpBarContent();
  }
}

void Rewards::AddCharaExp(int exp) {
  CharaTrainData& training = *game.playerData->GetTrainCharaInfo(game.run->nowCharaId);
  training.nowExp += exp;
  // Here the cap is tested before the raise, so at CharaLvMax the points pile up without adding a
  // level.
  while (training.lv < CharaLvMax && training.nowExp >= GetCharaLvUpExp(training.lv)) {
    training.nowExp -= GetCharaLvUpExp(training.lv);
    ++training.lv;
  }
  if (!game.map->InTown()) game.statusBars->CharaProfile_Refresh();
  const std::string idAndLevel = fmt::format("{}:{}", game.run->nowCharaId, training.lv);
  Log::Info("Task: {}", idAndLevel);
  // Reported after each gain, even when the level stayed the same, unlike the account's level.
  ReportLevel(TaskMgr::TargetItem::Character, idAndLevel);
}

void Rewards::ConsumeStrictItem(const std::string& itemId, int num, Action successCall, Action failCall) {
  Invoke(game.playerData->AddItem(itemId, num) == PlayerData::UseItemRet::处理成功 ? successCall : failCall);
}

}  // namespace quennet
