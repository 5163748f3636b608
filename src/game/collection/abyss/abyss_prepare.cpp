/*
 * Runs the entry panel, where the player picks a level and sets off on a real run or a trial. Each
 * opening first settles which level is the highest, then draws the level and the tickets. The
 * chosen level lives in `game.abyss`, not in the panel, and the trial flag in `game.run`, so both
 * outlast the panel. Setting off leads on to the team selection.
 */
#include "game/collection/abyss/abyss_prepare.h"

#include "base/numbers.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/online/game_time_manager.h"
#include "game/shell/widgets/time_remain.h"

namespace quennet {
namespace {

constexpr const char* kTickets = "btnGroup/hint_itemReq";
constexpr const char* kCountDown = "btnGroup/hint_itemReq/tmp_countDown";
constexpr int kStartRoomId = 1;
/// The panel's width, with a margin beside the help button at the side of the tickets.
constexpr float kContentWidth = 11.8f;

}  // namespace

void AbyssPrepare::OpenAbyssPrepare(bool open) {
  // A panel that is already up is kept, so the countdown can call this again to refresh it in
  // place.
  if (!root_AbyssPrepare) InitAbyssPrepareUI();
  PlaySfx(open ? "event:/sfx/stage/abyss/enter" : "event:/sfx/stage/abyss/exit");
  if (!open) return FadeOutAndDestroy(root_AbyssPrepare);

  // The date check comes before the progress and tickets are read, so that the panel shows them as
  // they stand after it.
  game.profile->LoginNewDateCheck();
  UnlockNextLevel();
  // With `start` set the level is only drawn, not moved, and the direction is ignored.
  OnClickAbyssLevel(true, true);
  ShowTickets();
  FadeInLocked(root_AbyssPrepare);
}

void AbyssPrepare::InitAbyssPrepareUI() {
  const Ref<Node> root = root_AbyssPrepare = BuildPanel("AbyssPrepare");
  const Ref<Node> buttons = root->Find("btnGroup");
  FitPanel(root, kContentWidth);

  OnTap(buttons, "btn_close", [this] { OpenAbyssPrepare(false); });
  OnClick(buttons, "btn_simulate", [=, this] { StartRun(buttons->Find("btn_simulate"), true); });
  OnClick(buttons, "btn_go", [=, this] { StartRun(buttons->Find("btn_go"), false); });
  // `hint_go` stands in for the go button while there are too few tickets. A tap on it shakes the
  // ticket line and starts nothing.
  OnClick(buttons, "hint_go", [=, this] {
    ShakeRefusal(buttons->Find("hint_go"), root->Find(kTickets), 0.15f);
    PlaySfx(game.sound->sfx_ui_purchase_fail);
  });
  OnTap(buttons, "btn_refreshHint", [] { Inform(Tr("ui_popwin_help"), Tr("ui_absReady_refreshHint")); });
  OnTap(root, "bg/btn_left", [this] {
    PlaySfx("event:/sfx/stage/abyss/prev");
    OnClickAbyssLevel(false, false);
  });
  OnTap(root, "bg/btn_right", [this] {
    PlaySfx("event:/sfx/stage/abyss/next");
    OnClickAbyssLevel(true, false);
  });
  root->Get<TimeRemain>(kCountDown)->OnTimeOver = [this, root] {
    // Once the player has set off or left, midnight must not bring the panel back or change the level.
    if (root->Get<CanvasGroup>()->interactable) OpenAbyssPrepare(true);
  };
}

// Opens at most one level per call, when all 12 fights (4 platforms of 3) of the highest level are
// won. With level 3 as the highest and 12 wins there, 4 is saved as the new highest. The last
// level of the table opens nothing further.
void AbyssPrepare::UnlockNextLevel() {
  PlayerData& player = *game.playerData;
  nowAbyssLevelMax = ParseInt(player.GetPlayInfo(PlayerData_Game::深渊层数进度));
  if (nowAbyssLevelMax < game.abyss->AbyssLvMax() &&
      player.AbyssStageProgress(nowAbyssLevelMax) >= AbyssConfig::AllFightAmount) {
    player.SetPlayInfo(PlayerData_Game::深渊层数进度, std::to_string(++nowAbyssLevelMax));
  }
  // Every opening returns the choice to the highest level, including the refresh when the
  // countdown ends.
  game.abyss->nowAbyssLevel = nowAbyssLevelMax;
}

// Two numbers are at work: what a run requires decides which button and which text show, and the
// daily refill is the total in the fraction and decides about the countdown. Requiring 1 with a
// refill of 3, a player holding 2 sees 2 of 3, can go, and still sees the countdown.
void AbyssPrepare::ShowTickets() {
  const Ref<Node> root = root_AbyssPrepare;
  const int tickets = game.playerData->GetItemNum(Item::kAbyssTicket);
  const bool enough = tickets >= game.data->gamedata_abyssTicketReq;
  const Ref<Node> line = root->Find(kTickets);
  Show(line, enough ? "tmp_notEnough" : "tmp", false);
  SetText(Show(line, enough ? "tmp" : "tmp_notEnough"), "", Fraction(tickets, game.data->gamedata_abyssTicketRefresh));
  Show(root, "btnGroup/btn_go", enough);
  Show(root, "btnGroup/hint_go", !enough);
  // Midnight only tops the tickets up to the daily number: while that many are held, there is nothing to wait for.
  const bool full = tickets >= game.data->gamedata_abyssTicketRefresh;
  const Ref<Node> countDown = Show(root, kCountDown, !full);
  if (!full) {
    // Counts down to the next local midnight, which is the start of today plus one day.
    countDown->Get<TimeRemain>()->SetRemain(GameTimeManager::NowTimeDateTime_Local_Zero().AddDays(1),
                                            Tr("ui_absReady_tips"));
  }
}

void AbyssPrepare::OnClickAbyssLevel(bool next, bool start) {
  // A reference into the abyss state, so a change here is already the stored choice.
  int& level = game.abyss->nowAbyssLevel;
  // The outer bound comes last, so the level is never below 1. At the highest level 5, a step on
  // gives min(6, 5) = 5, and at level 1 a step back gives max(0, 1) = 1.
  if (!start) level = std::max(std::min(level + (next ? 1 : -1), nowAbyssLevelMax), 1);

  const Ref<Node> root = root_AbyssPrepare;
  Show(root, "bg/btn_left", level > 1);
  Show(root, "bg/btn_right", level < nowAbyssLevelMax);
  SetText(root, "bg/tmp_floorNum", std::to_string(level));
  SetText(root, "maxDmg/tmp", game.playerData->AbyssMaxDmg(level));

  const int won = game.playerData->AbyssStageProgress(level);
  Show(root, "progress/finishHint", won >= AbyssConfig::AllFightAmount);
  const Ref<Node> now = Show(root, "progress/now", won < AbyssConfig::AllFightAmount);
  // The cast comes before the division, since whole numbers would give 0 for every unfinished
  // level. Six wins give 6 / 12 = 0.5.
  now->Get<Slider>("slider")->SetValue(static_cast<float>(won) / AbyssConfig::AllFightAmount);
  SetText(now, "slider/tmp", Fraction(won, AbyssConfig::AllFightAmount));
}

void AbyssPrepare::StartRun(Ref<Node> button, bool trial) {
  const Ref<Node> root = root_AbyssPrepare;
  // The lock stops a second start, and it is also what the countdown checks before it reopens the
  // panel.
  SetInteractable(root, false);
  game.run->isAbyssSimulating = trial;
  PlaySfx(trial ? "event:/sfx/stage/abyss/enter_Click_Trial" : "event:/sfx/stage/abyss/enter_Click");
  const float tapSeconds = button->Get<Skeleton>("spine")->Play("Tap")->duration;
  // The transition begins halfway through the tap animation, so the two overlap.
  After(root, tapSeconds / 2, [this, root] {
    FadeGroup(root->Find("bg"), 1, 0);
    DoScale(root, root->localScale, Vec2(2.5f), 0.5f);
    game.navigation->OpenDungeonTeamSelectPanel(true, kStartRoomId, "");
  });
}

}  // namespace quennet
