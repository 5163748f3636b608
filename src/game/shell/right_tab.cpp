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
#include "game/shell/config_window.h"
#include "game/shell/tasks/task_panel.h"

namespace quennet {
namespace {

constexpr float kBackdropAlpha = 0.7f;
constexpr float kButtonHeight = 2;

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
  // The column steps aside while the window a button opened is open, and the menu closes with that window: the
  // player, done with it, is back in the town or on the map, whose next tap acts.
  onPress("btn_setting", [this] {
    game.navigation->OpenConfig(true, ConfigType::setting, !InTown());
    StandAsideFor(game.config->root_config);
  });
  // The mailbox is smaller than the column on a narrow screen, whose buttons would stand out above it.
  onPress("btn_mail", [this] {
    const Ref<MailPanel> mail = MailPanel::Instance();
    mail->Show();
    if (!mail->node->IsActiveSelf()) return;
    StandAsideFor(mail->node);
    mail->onceHidden = [this, window = mail->node] { WindowClosing(window); };
  });
  onPress("btn_deck", [this] {
    game.navigation->OpenConfig(true, ConfigType::deck, true);
    StandAsideFor(game.config->root_config);
  });
  onPress("btn_rank", [this] {
    RankPanel::Instance()->DoShow();
    StandAsideFor(RankPanel::Instance()->node);
  });
  onPress("btn_quest", [this] {
    game.navigation->OpenTargetUI(UIType::DailyTask);
    StandAsideFor(game.universalTaskCtn->root);
  });
  onPress("btn_exit", [this] { OpenRightTab(false); });
  OnClick(root_rightTab, "bg", [this] { OpenRightTab(false); });
  OnClick(root_rightTab, "ctn/btn_user", [this] {
    const Ref<YorvuUserDataPanel> account = game.roots->uiRoot->Get<YorvuUserDataPanel>("userDataPanel");
    account->Open(true);
    StandAsideFor(account->node);
  });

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
  // A column that stood aside for a window is out of sight already, or on its way: it goes on, and does not come
  // back in to slide out again.
  const bool aside = !open && steppedAside;
  steppedAside = false;
  openedWindow = nullptr;
  // The gear reopens a menu that is still closing: the closing must not put it away afterwards.
  DoTweenConfig::Stop(std::exchange(backdropFade, nullptr));
  if (!aside) DoTweenConfig::Stop(std::exchange(columnSlide, nullptr));
  DoTweenConfig::Stop(std::exchange(settle, nullptr));
  HoldColumn(false);
  const Action done = [group, open] {
    group->interactable = open;
    group->node->SetActive(open);
  };
  const Ref<Image> backdrop = root_rightTab->Get<Image>("bg");
  backdropFade = DoTweenConfig::DoGraphicAlpha(backdrop, backdrop->color.a, open ? kBackdropAlpha : 0);
  if (aside) {
    settle = DoTweenConfig::DoDelay(root_rightTab, DoTweenConfig::kTime, done);
    return;
  }
  columnSlide = DoAnchorBtnShowAni(root_rightTab->Find("ctn"), open, true, done);
}

void RightTab::StandAsideFor(const Ref<Node>& window) {
  // A window that could not open (the mailbox without an account) leaves the menu as it was.
  if (!root_rightTab->IsActiveSelf() || !window || !window->IsActiveSelf()) return;
  openedWindow = window;
  steppedAside = true;
  HoldColumn(true);
  DoTweenConfig::Stop(std::exchange(columnSlide, nullptr));
  DoTweenConfig::Stop(std::exchange(settle, nullptr));
  columnSlide = DoAnchorBtnShowAni(root_rightTab->Find("ctn"), false, true);
}

void RightTab::WindowClosing(const Ref<Node>& window) {
  if (!openedWindow || openedWindow != window) return;
  OpenRightTab(false);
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
