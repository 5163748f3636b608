/*
 * Shows the rune tree one level at a time and lets the player unlock levels up to the player
 * level. OpenRuneTreeV2 builds the panel if there is none, picks the level to show and starts the
 * opening, while a closing ends by destroying the root. RuneTreeRefreshInfo writes the texts and
 * buttons for a level and leaves the picture to ShowNode, and both compare that level with the
 * tree level in playerData. An unlock therefore stores the new level first and then plays as
 * delayed calls on the root, with the controls locked until they have faded back in.
 */
#include "game/collection/runes/rune_tree_panel.h"

#include "game/collection/panel_kit.h"
#include "game/core/player_data.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/map/status_bars.h"
#include "game/runes/rune.h"

namespace quennet {
namespace {

/// How far above the player level the tree can be browsed.
constexpr int kLevelsInSight = 3;
constexpr float kGrowSeconds = 1.5f;
constexpr float kSecondsPerNode = 1;
constexpr float kLastNodeSeconds = 1.5f;
constexpr Color kLockedTint{0.45f, 0.45f, 0.5f};
/// The parts that shrink with a narrow window, from the scale that the template gives them.
constexpr std::array kFittedToWidth = {"ani", "ctn/ctn_lv", "ctn/ctn_ability", "ctn/ctn_down"};

}  // namespace

void RuneTreePanel::OpenRuneTreeV2(bool open) {
  if (!root_runeTreeV2) InitRuneTreeV2();
  // Locked on both ways: PlayOpening unlocks the two as its last fade ends, and a closing panel
  // stays locked.
  SetInteractable(root_runeTreeV2, false);
  SetInteractable(root_runeTreeV2->Find("ctn"), false);
  if (!open) return PlayClosing();

  const PlayerData& player = *game.playerData;
  // The next goal comes up first: the player's own level while it is still to unlock, else the one
  // after it. With player level 7, a tree level of 5 gives 7 and a tree level of 7 gives 8, capped
  // at the highest level in the data.
  const int next = player.PlayerLv() + (player.RuneTreeLv() >= player.PlayerLv() ? 1 : 0);
  runeTree_nowLv = std::min(next, game.data->runeTree_maxLv);
  RuneTreeRefreshInfo(runeTree_nowLv);
  PlayOpening();
}

void RuneTreePanel::InitRuneTreeV2() {
  const Ref<Node> root = root_runeTreeV2 = BuildPanel("RuneTreeV2");
  OnTap(root, "ctn/ctn_down/btn_close", [this] { OpenRuneTreeV2(false); });
  OnClick(root, "ctn/ctn_down/btn_unlock", [this] { OnClickUnlock(); });
  OnTap(root, "ctn/ctn_ability/btn_last", [this] { Browse(-1); });
  OnTap(root, "ctn/ctn_ability/btn_next", [this] { Browse(1); });
  OnTap(root, "ctn/ctn_lv/btn_hint", [] { Inform(Tr("ui_popwin_help"), Tr("rt_hintInfo")); });

  const int level = game.playerData->PlayerLv();
  SetText(root, "ctn/ctn_lv/tmp", LevelText(level, {.word = 0.7f}));
  const int exp = game.playerData->PlayerExp();
  const int needed = StatusBars::GetPlayerLvUpExp(level);
  root->Get<Slider>("ctn/ctn_lv/progress")->SetValue(static_cast<float>(exp) / static_cast<float>(needed));
  // The bar says in figures how far the level has come.
  SetText(root, "ctn/ctn_lv/progress/tmp", Format("{0}/{1}", exp, needed));
  // Must run before the first FollowWindow, which multiplies these scales; reading them again
  // later would shrink the parts further at each resize. The array in the header has one place for
  // each path in kFittedToWidth, so the two grow together.
  for (size_t i = 0; i < kFittedToWidth.size(); ++i) designedScales[i] = root->Find(kFittedToWidth[i])->localScale.x;
  FollowWindow();
}

void RuneTreePanel::FollowWindow() {
  if (!root_runeTreeV2) return;
  for (size_t i = 0; i < kFittedToWidth.size(); ++i)
    root_runeTreeV2->Find(kFittedToWidth[i])->SetScale(designedScales[i] * game.screenFit->CappedScale());
}

void RuneTreePanel::PlayOpening() {
  const Ref<Node> root = root_runeTreeV2;
  const Ref<Node> ctn = root->Find("ctn");
  const Ref<Node> item = root->Find("ani/runeTreeItem");
  // Both wait unseen while the root fades in and the tree grows, until showControls brings them
  // up.
  ctn->Get<CanvasGroup>()->alpha = item->Get<CanvasGroup>()->alpha = 0;
  Show(root, "ani", false);
  Show(root, "ani_welcome", false);

  const auto showControls = [=] {
    FadeGroup(item, 0, 1, 1);
    FadeGroup(ctn, 0, 1, 1, [=] {
      SetInteractable(ctn, true);
      SetInteractable(root, true);
    });
  };
  FadeGroup(root, 0, 1, kTime, [=] {
    PlaySfx("event:/sfx/stage/talent_enter");
    Show(root, "ani")->Get<Skeleton>()->PlayThenLoop("Start", "Idle");
    Show(root, "ani_welcome")->Get<Skeleton>()->Play("Start");
    After(root, kGrowSeconds, showControls);
  });
}

void RuneTreePanel::PlayClosing() {
  const Ref<Node> root = root_runeTreeV2;
  const Ref<Skeleton> tree = root->Get<Skeleton>("ani");
  const Ref<Skeleton> welcome = root->Get<Skeleton>("ani_welcome");
  PlaySfx("event:/sfx/stage/talent_exit");
  tree->Play("End");
  welcome->Play("End");
  FadeGroup(root->Find("ctn"), 1, 0, 0.5f);
  FadeGroup(root->Find("ani/runeTreeItem"), 1, 0, 0.5f);
  DoGraphicAlpha(tree, 1, 0, 0.5f);
  After(root, 0.75f,
        [=] { DoGraphicAlpha(welcome, 1, 0, kTime, kEaseOut, WhileAlive(root, [root] { FadeOutAndDestroy(root); })); });
}

void RuneTreePanel::Browse(int step) {
  const int level = runeTree_nowLv + step;
  // A step below level 1, or to a level without data, keeps the level and shows it again. The
  // limit of kLevelsInSight is not checked here but by hiding btn_next.
  if (level >= 1 && game.data->lv2RuneTreeIdDic.Contains(level)) runeTree_nowLv = level;
  RuneTreeRefreshInfo(runeTree_nowLv);
}

void RuneTreePanel::RuneTreeRefreshInfo(int Lv) {
  const int playerLv = game.playerData->PlayerLv();
  const bool unlocked = game.playerData->RuneTreeLv() >= Lv;
  const Ref<Node> down = root_runeTreeV2->Find("ctn/ctn_down");
  // With player level 7 and tree level 5, level 5 shows hint_unlocked, level 6 the button and
  // level 8 hint_lvReq.
  Show(down, "btn_unlock", playerLv >= Lv && !unlocked);
  Show(down, "hint_lvReq", playerLv < Lv);
  Show(down, "hint_unlocked", unlocked);

  const Ref<Node> ability = root_runeTreeV2->Find("ctn/ctn_ability");
  Show(ability, "btn_last", Lv > 1);
  // At player level 7 the button last shows on level 9, so level 10 is the furthest to browse to.
  Show(ability, "btn_next", Lv < playerLv + kLevelsInSight && game.data->lv2RuneTreeIdDic.Contains(Lv + 1));
  Show(ability, unlocked ? "info" : "info_unlocked", false);
  const Ref<Node> info = Show(ability, unlocked ? "info_unlocked" : "info");
  SetText(info, "title", Tr("rt_ability") + " " + LevelText(Lv));
  SetText(info, "desc", Rune(game.data->lv2RuneTreeIdDic[Lv], RuneType::天赋树).Desc());
  DoJump(info);
  ShowNode(Lv);
}

// A level still to unlock stands dim in the tree, with a lock on its medal, so that the unlock lights it.
void RuneTreePanel::ShowNode(int level) {
  const Ref<Node> item = root_runeTreeV2->Find("ani/runeTreeItem");
  const bool unlocked = game.playerData->RuneTreeLv() >= level;
  const Color tint = unlocked ? kWhite : kLockedTint;
  item->Get<Image>()->color = tint;
  SetSprite(item, "icon", game.data->id2RuneTreeDic[game.data->lv2RuneTreeIdDic[level]]->img)->color = tint;
  Show(item, "lock", !unlocked);
  DoJump(item);
}

void RuneTreePanel::OnClickUnlock() {
  // Repeats the condition that shows the button, so a press after the level is stored does not
  // play the unlock again.
  if (game.playerData->RuneTreeLv() >= runeTree_nowLv || game.playerData->PlayerLv() < runeTree_nowLv) return;
  PressBounce(root_runeTreeV2->Find("ctn/ctn_down/btn_unlock"));
  game.sound->PlayClick();
  PlaySfx("event:/sfx/stage/talent_active");
  RuneTreeUnlockToLv(runeTree_nowLv);
}

void RuneTreePanel::RuneTreeUnlockToLv(int targetLv) {
  const int fromLv = game.playerData->RuneTreeLv();
  // Has to follow the reading of fromLv, which would else equal targetLv and leave the loop empty,
  // and to come before the ShowNode calls, which draw a node as locked until the stored level
  // reaches it.
  game.playerData->SetRuneTreeLv(targetLv);
  game.playerData->SaveAllToLocal();

  const Ref<Node> root = root_runeTreeV2;
  const Ref<Node> ctn = root->Find("ctn");
  SetInteractable(ctn, false);
  FadeGroup(ctn, 1, 0);
  // From level 3 to 6, nodes 4, 5 and 6 light after 0, 1 and 2 seconds, and the controls return
  // after 3.5.
  const auto timeOf = [fromLv](int level) { return static_cast<float>(level - fromLv - 1) * kSecondsPerNode; };
  for (int level = fromLv + 1; level <= targetLv; ++level) {
    After(root, timeOf(level), [=, this] {
      ShowNode(level);
      root->Get<Skeleton>("ani")->PlayThenLoop("Tap", "Idle");
    });
  }
  After(root, timeOf(targetLv) + kLastNodeSeconds, [=, this] {
    RuneTreeRefreshInfo(targetLv);
    FadeGroup(ctn, 0, 1, kTime, [ctn] {
      SetInteractable(ctn, true);
      DoJump(ctn->Find("ctn_ability/info_unlocked"));
    });
  });
}

}  // namespace quennet
