#include "game/shell/right_tab.h"

#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/anchor_button.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_config.h"
#include "game/online/account/user_data_panel.h"
#include "game/online/mail/mail_panel.h"
#include "game/online/net/server_manager.h"
#include "game/online/rank/rank_panel.h"

namespace quennet {
namespace {

constexpr float kBackdropAlpha = 0.7f;
constexpr float kButtonHeight = 2;
/// How long the column, back from behind a window, stays still before its buttons take a tap: a quick second tap
/// meant for what lay under the window must not open one of them.
constexpr float kSettleTime = 0.3f;

}  // namespace

RightTab::RightTab(GameMain& game) : Topic(game) { Bind(root_rightTab, "root_rightTab"); }

void RightTab::InitRightTab() {
  const auto onPress = [group = root_rightTab->Find("ctn/btnGroup")](const char* name, Action action) {
    OnClick(group, name, [button = group->Find(name), action] {
      PressBounce(button);
      PlaySfx("event:/sfx/sfx_option_open");
      action();
    });
  };
  // The menu stays open under the window a button opens. The column steps aside until that window closes, and comes
  // back in plain sight, so the player sees the menu again before tapping on.
  onPress("btn_setting", [this] {
    game.navigation->OpenConfig(true, ConfigType::setting, !InTown());
    StepAside();
  });
  // The mailbox is smaller than the column on a narrow screen, whose buttons would stand out above it.
  onPress("btn_mail", [this] {
    const Ref<MailPanel> mail = MailPanel::Instance();
    mail->Show();
    if (!mail->node->IsActiveSelf()) return;
    StepAside();
    mail->onceHidden = [this] { ComeBack(); };
  });
  onPress("btn_deck", [this] {
    game.navigation->OpenConfig(true, ConfigType::deck, true);
    StepAside();
  });
  onPress("btn_rank", [] { RankPanel::Instance()->DoShow(); });
  onPress("btn_quest", [this] { game.navigation->OpenTargetUI(UIType::DailyTask); });
  onPress("btn_exit", [this] { OpenRightTab(false); });
  OnClick(root_rightTab, "bg", [this] { OpenRightTab(false); });
  OnClick(root_rightTab, "ctn/btn_user",
          [this] { game.roots->uiRoot->Get<YorvuUserDataPanel>("userDataPanel")->Open(true); });

  rightTab_heigh = root_rightTab->Find("ctn/bg")->sizeDelta.y;
  SetAnchorBtnShow(root_rightTab->Find("ctn"), false);
}

bool RightTab::InTown() const { return game.mapConfig->nowMapId == 0; }

void RightTab::OpenRightTab(bool open) {
  const Ref<CanvasGroup> group = root_rightTab->Get<CanvasGroup>();
  // Already closing, or closed.
  if (!open && (!root_rightTab->IsActiveSelf() || !group->blocksRaycasts)) return;
  group->interactable = false;
  // A closing menu is out of the way at once: its backdrop, still fading, lies over the gear and the town, and would
  // take the taps meant for them.
  group->blocksRaycasts = open;
  if (open) {
    root_rightTab->SetActive(true);
    ChooseButtons();
  }
  // The gear reopens a menu that is still closing: the closing must not put it away afterwards.
  DoTweenConfig::Stop(std::exchange(backdropFade, nullptr));
  DoTweenConfig::Stop(std::exchange(columnSlide, nullptr));
  DoTweenConfig::Stop(std::exchange(settle, nullptr));
  steppedAside = false;
  HoldColumn(false);
  const Ref<Image> backdrop = root_rightTab->Get<Image>("bg");
  backdropFade = DoTweenConfig::DoGraphicAlpha(backdrop, backdrop->color.a, open ? kBackdropAlpha : 0);
  columnSlide = DoAnchorBtnShowAni(root_rightTab->Find("ctn"), open, true, [group, open] {
    group->interactable = open;
    group->node->SetActive(open);
  });
}

void RightTab::StepAside() {
  if (!root_rightTab->IsActiveSelf()) return;
  steppedAside = true;
  HoldColumn(true);
  DoTweenConfig::Stop(std::exchange(columnSlide, nullptr));
  DoTweenConfig::Stop(std::exchange(settle, nullptr));
  columnSlide = DoAnchorBtnShowAni(root_rightTab->Find("ctn"), false, true);
}

void RightTab::ComeBack() {
  if (!std::exchange(steppedAside, false)) return;
  const Ref<CanvasGroup> group = root_rightTab->Get<CanvasGroup>();
  // Closed meanwhile, or closing.
  if (!root_rightTab->IsActiveInHierarchy() || !group->blocksRaycasts) return;
  const Ref<Node> column = root_rightTab->Find("ctn");
  columnSlide = DoAnchorBtnShowAni(column, true, true, [this, column] {
    settle = DoTweenConfig::DoDelay(column, kSettleTime, [this] { HoldColumn(false); });
  });
}

// Only the column's buttons wait: a tap on the backdrop still closes the menu, as the player who means the town wants.
void RightTab::HoldColumn(bool hold) {
  for (const Ref<Button>& button : held) {
    if (button) button->interactable = true;
  }
  held.Clear();
  if (!hold) return;
  for (const Ref<Button>& button : root_rightTab->Find("ctn")->AllInTree<Button>()) {
    if (!button->interactable) continue;
    button->interactable = false;
    held.Add(button);
  }
}

void RightTab::ChooseButtons() {
  const Ref<Node> buttons = root_rightTab->Find("ctn/btnGroup");
  const bool deck = !InTown();
  const bool rank = InTown() && game.playerData->HasGameKey("RankListUnlock");
  RefreshMailLock();
  Show(buttons, "btn_deck", deck);
  Show(buttons, "btn_rank", rank);
  root_rightTab->Find("ctn/bg")->sizeDelta.y = rightTab_heigh + (deck || rank ? kButtonHeight : 0);
}

void RightTab::RefreshMailLock() const {
  Show(root_rightTab, "ctn/btnGroup/btn_mail/mask", ServerManager::Instance()->accountID.empty());
}

}  // namespace quennet
