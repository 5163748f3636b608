/*
 * Shows the mailbox window with its two tabs, mails and requests, and keeps one row for each mail
 * in step with the mailbox. Instance finds the panel in the scene and sets it up on first use;
 * Show then plays the opening and fills the list through InitPanel. UpdateMailState matches the
 * rows to mailDic, and CheckGetAllBtn decides which of the two collective buttons are offered.
 * After a collective claim or deletion RefreshInPlace updates the rows without sorting them, so
 * they do not jump about.
 */
#include "game/online/mail/mail_panel.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/properties.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/online/mail/mail_data.h"
#include "game/online/mail/mail_item.h"
#include "game/online/net/http_utils.h"
#include "game/online/panel_motion.h"

namespace quennet {
namespace {

std::shared_ptr<MailServerPlayerData> Mailbox() { return ServerData<MailServerPlayerData>(); }

/// Mails with something to claim come first, and unread ones before the rest.
bool ListedBefore(Ref<MailItem> a, Ref<MailItem> b) {
  // Pairs compare by their first part, and false sorts before true. A claimable mail gives (false,
  // ...), an unread one without rewards (true, false) and a read one (true, true), so they are
  // listed in that order.
  const auto place = [](const MailRef& mail) {
    return std::pair(!mail.CanGetReward(), mail.mailState != MailRef::State::Unread);
  };
  return place(*a->mailRef) < place(*b->mailRef);
}

// The mask doubles as the button's "disabled" flag; CheckGetAllBtn takes it off again.
bool IsGreyedOut(Ref<Node> button) { return button->Find("CloseMask")->IsActiveSelf(); }

/// The tab in view is lit, with a white label; the other stays grey, its label dulled.
constexpr Color kDulledLabel{0.86f, 0.85f, 0.9f};

// Each tab is paired with whether it is the chosen one: Btn_0 stands for the mails, Btn_1 for the
// requests.
void ShowTabLooks(Ref<Node> tabs, bool requests) {
  for (const auto& [tab, chosen] : {std::pair{"Btn_0", !requests}, std::pair{"Btn_1", requests}}) {
    quennet::Show(tabs->Find(tab), "show", chosen);
    tabs->Get<Text>(fmt::format("{}/Text", tab))->color = chosen ? kWhite : kDulledLabel;
  }
}

/// Between the pictures above the window and the top of the screen.
constexpr float kScreenMargin = 0.2f;

/// The screen's scale, unless the window and the pictures above it would then reach past the top of the screen.
float WindowScale(Ref<Node> content, std::initializer_list<Ref<Node>> above) {
  // Half the window's height, or the top edge of the highest picture, measured from the window's
  // centre. For a window 10 high and a picture 4 high at y 2, the reach is 5 + 2 + 2 = 9; with a
  // room of 7.2 the scale is at most 0.8.
  float reach = content->sizeDelta.y / 2;
  for (const Ref<Node>& picture : above) {
    reach = std::max(reach, content->sizeDelta.y / 2 + picture->anchoredPosition.y + picture->sizeDelta.y / 2);
  }
  const float room = Game().roots->uiRoot->Size().y / 2 - kScreenMargin;
  return std::min(Game().screenFit->ScreenScale(), room / reach);
}

}  // namespace

// Callers must expect an empty Ref when the scene has no MailPanel.
Ref<MailPanel> MailPanel::Instance() {
  const Ref<Node> found = Game().roots->uiRoot->TryFind("MailPanel");
  if (!found) {
    Log::Warning("MailPanel not found in uiRoot");
    return {};
  }
  const Ref<MailPanel> panel = found->Get<MailPanel>();
  // contentNode is the first thing InitData sets, so it tells whether the setup has run. A second
  // run is avoided this way.
  if (!panel->contentNode) panel->InitData();
  return panel;
}

void MailPanel::Describe(Properties& properties) { properties.Add("mailItemTemplate", mailItemTemplate); }

void MailPanel::InitData() {
  contentNode = node->Find("Content");
  closeBtn = contentNode->Find("CloseBtn");
  allRewardBtn = contentNode->Find("Btns/AllRewardBtn");
  removeAllMailBtn = contentNode->Find("Btns/RemoveAllMailBtn");
  Adorn0Node = contentNode->Find("Adorn/Adorn0");
  Adorn1Node = contentNode->Find("Adorn/Adorn1");
  scrollRect = contentNode->Get<ScrollView>("PageView/PageScrollView");
  mailItemParent = scrollRect->node->Find("Viewport/PageList");
  aningNode = node->Find("Aning");
  OnTap(closeBtn, "", [this] { Hide(); });
  OnTap(allRewardBtn, "", [this] { OnClickAllReward(); });
  OnTap(removeAllMailBtn, "", [this] { OnClickRemoveAllMailBtn(); });
  OnTap(contentNode, "BG/Btn_0", [this] { ShowTab(false); });
  OnTap(contentNode, "BG/Btn_1", [this] { ShowTab(true); });
}

void MailPanel::Show() {
  // The methods below use the mailbox without testing it, so the panel does not open without one.
  if (!Mailbox()) return Log::Warning("mailServerPlayerData is null");
  node->SetActive(true);
  PlayOpening();
  InitPanel();
}

void MailPanel::PlayOpening() {
  // The panel stays busy until the first ornament has popped in, which is also when the close
  // button appears. The second ornament pops in alongside and nothing waits for it.
  Aning(true);
  for (const Ref<Node>& late : {Adorn0Node, Adorn1Node, closeBtn}) late->SetActive(false);
  const float scale = WindowScale(contentNode, {Adorn0Node, Adorn1Node});
  PopIn(contentNode, scale, [this, scale] {
    scrollRect->ScrollToTop();
    Adorn0Node->SetActive(true);
    Adorn1Node->SetActive(true);
    PopIn(Adorn0Node, scale, [this] {
      closeBtn->SetActive(true);
      Aning(false);
    });
    PopIn(Adorn1Node, scale);
  });
}

// Also called by a row whose expired mail was removed. The open row is closed first, since
// UpdateMailState may destroy it.
void MailPanel::InitPanel() {
  OnToggleChange(nullptr);
  UpdateMailState(true);
  ShowTab(false);
}

void MailPanel::ShowTab(bool requests) {
  showingRequests = requests;
  // Leaving the mails folds the open row, so it is closed when the player comes back.
  if (requests) OnToggleChange(nullptr);
  contentNode->Find("PageView")->SetActive(!requests);
  contentNode->Find("Btns")->SetActive(!requests);
  // The requests tab has no list of its own and shows the "Empty" text whatever the mailbox holds.
  quennet::Show(contentNode, "Empty", requests || Mailbox()->mailDic.Empty());
  SetText(contentNode, "Empty/text", Tr(requests ? "ui_request_empty" : "ui_mail_empty"));
  ShowTabLooks(contentNode->Find("BG"), requests);
  if (!requests) CheckGetAllBtn();
}

void MailPanel::RefreshInPlace() {
  UpdateMailState(false);
  // Noted before CheckGetAllBtn changes them, to find the button that has only now appeared.
  const bool claimShown = allRewardBtn->IsActiveSelf(), deleteShown = removeAllMailBtn->IsActiveSelf();
  CheckGetAllBtn();
  // "Delete read" shows where "Claim all" stood a moment ago: a quick second tap was meant for "Claim all".
  for (const auto& [button, before] : {std::pair{allRewardBtn, claimShown}, std::pair{removeAllMailBtn, deleteShown}}) {
    if (!before && button->IsActiveSelf()) {
      if (const Ref<Button> control = button->TryGet<Button>()) control->TakePlaceOfAnother();
    }
  }
}

void MailPanel::UpdateMailState(bool SortMail) {
  const auto mails = Mailbox()->mailDic;
  // Rows without a mail go first, then each mail gets a row if it lacks one. Existing rows are
  // reused, and SetData redraws them with the current mail.
  for (const std::string& id : mailItemDict.Keys()) {
    if (mails.Contains(id)) continue;
    Destroy(mailItemDict[id]->node);
    mailItemDict.Remove(id);
  }
  for (const auto& [id, mail] : mails) {
    if (!mailItemDict.Contains(id)) mailItemDict.Set(id, CreateMailItem());
    mailItemDict[id]->SetData(mail);
  }
  quennet::Show(contentNode, "Empty", showingRequests || mails.Empty());
  if (!SortMail) return;
  HttpUtils::MySortDic(mailItemDict, ListedBefore);
  // Moving each row to the end in sorted order leaves the siblings, and so the list on screen, in
  // that order.
  for (const Ref<MailItem>& row : mailItemDict.Values()) row->node->SetAsLastSibling();
}

Ref<MailItem> MailPanel::CreateMailItem() {
  const Ref<MailItem> row = Instantiate(mailItemTemplate, mailItemParent)->Get<MailItem>();
  // InitData has to come before the SetData that UpdateMailState calls next, which draws into the
  // nodes found here.
  row->InitData(this);
  return row;
}

// Taking off the masks makes a greyed-out button answer again, so a tap that found nothing blocks
// it only until the next check.
void MailPanel::CheckGetAllBtn() {
  allRewardBtn->SetActive(Mailbox()->HaveRewardMail());
  removeAllMailBtn->SetActive(Mailbox()->CheckCanDeleteMail());
  for (const Ref<Node>& button : {allRewardBtn, removeAllMailBtn}) quennet::Show(button, "CloseMask", false);
}

// Keeps at most one row open. nullptr just closes the current one, and a row that reports itself
// twice is not closed.
void MailPanel::OnToggleChange(Ref<MailItem> mailItem) {
  if (curOpenMailItem && curOpenMailItem != mailItem) curOpenMailItem->Close();
  curOpenMailItem = mailItem;
}

void MailPanel::OnClickAllReward() {
  if (IsGreyedOut(allRewardBtn)) return;
  // The list is refreshed only on success; a failed claim leaves the rows and buttons as they
  // were.
  if (Mailbox()->HaveRewardMail()) return Mailbox()->GetAllMailReward([this](const Json&) { RefreshInPlace(); }, {});
  Log::Warning("没有奖励邮件!");  // No mail has rewards.
  quennet::Show(allRewardBtn, "CloseMask");
}

// Deletes the read and claimed mails. With none to delete, the button is greyed out instead of
// sending an empty request.
void MailPanel::OnClickRemoveAllMailBtn() {
  if (IsGreyedOut(removeAllMailBtn)) return;
  if (Mailbox()->CheckCanDeleteMail()) return Mailbox()->RemoveMailClient([this] { RefreshInPlace(); });
  quennet::Show(removeAllMailBtn, "CloseMask");
}

}  // namespace quennet
