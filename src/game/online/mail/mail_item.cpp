/*
 * Draws one mail as a closed summary and an unfolded view, and passes the player's taps on to the
 * mailbox. InitData finds the nodes and connects the buttons, so it has to run before SetData,
 * which redraws everything through UpdateState. Claims, removals and the unfolding motion switch
 * on the panel's Aning state while they run and switch it off at their end. Once a second OnUpdate
 * refreshes the time left, and a mail whose time is up is removed on the server.
 */
#include "game/online/mail/mail_item.h"

#include "base/log.h"
#include "base/numbers.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/online/game_time_manager.h"
#include "game/online/mail/mail_data.h"
#include "game/online/mail/mail_panel.h"
#include "game/shell/widgets/layout_widgets.h"

namespace quennet {
namespace {

constexpr float updateTime = 1;
constexpr float kUnfoldSeconds = 0.2f;

// Where the time left stands in a closed row.
constexpr float kTimeAlone = 0;
// Used when the claim button is shown, which happens only in rows with rewards.
constexpr float kTimeAboveButton = 0.339f;
constexpr float kTimeAboveDoneMark = 0.5f;

// Five rewards stand still in a strip of kStillStripWidth; six or more make it scroll.
constexpr int kRewardsThatScroll = 6;
constexpr float kStillStripWidth = 6;

std::shared_ptr<MailServerPlayerData> Mailbox() { return ServerData<MailServerPlayerData>(); }

void SetHeight(Ref<Node> node, float height) {
  const Vec3 position = node->LocalPosition();
  node->SetLocalPosition({position.x, height, position.z});
}

void OpenLink(const std::string& link) {
  Log::Info("MailContentType_2 :: OnClickBtn link:{}", link);
  if (!link.empty()) Application::Get().OpenUrl(link);  // Which takes only web addresses.
}

}  // namespace

void MailItem::InitData(Ref<MailPanel> panel) {
  mailPanel = panel;
  closeStateNode = Show(node, "CloseState");
  openStateNode = Show(node, "OpenState", false);
  node->Get<Toggle>()->onValueChanged.Set([this](bool isOn) { OnToggle(isOn); });
  OnTap(closeStateNode, "RewardState/GetRewardBtn", [this] { Claim(); });
  OnTap(openStateNode, "OpenBG/Reward/GetRewardBtn", [this] { Claim(); });
}

void MailItem::SetData(std::shared_ptr<MailRef> mail) {
  mailRef = std::move(mail);
  UpdateState();
}

void MailItem::Close() { node->Get<Toggle>()->SetOn(false); }

void MailItem::OnUpdate() {
  // Waiting while the panel is busy also keeps an expired mail from being sent for removal again
  // while the first request is under way.
  if (!mailRef || mailPanel->aning()) return;
  curTime += Time::Get().unscaledDeltaTime;
  if (curTime < updateTime) return;
  curTime = 0;
  UpdateTimeInfo();
}

// What the player does.

void MailItem::OnToggle(bool isOn) {
  Log::Info("MailItem {} isOn:{}", mailRef->mailID, isOn);
  openStateNode->SetActive(isOn);
  closeStateNode->SetActive(!isOn);
  // Closing ends here, so a row that the panel closes to make room for another does not report
  // back to it.
  if (!isOn) return;
  PlayUnfolding();
  mailPanel->OnToggleChange(this);
}

void MailItem::PlayUnfolding() {
  mailPanel->Aning(true);
  // The row may be destroyed while the motion runs. The panel is therefore held on its own and
  // released first, whatever has become of the row.
  const auto onEnd = [self = Ref(this), panel = mailPanel] {
    panel->Aning(false);
    // Unfolding is enough to read a mail without rewards. One with rewards keeps its state until
    // it is claimed, and a mail that is already read or claimed is left alone.
    if (!self || !self->mailRef->rewardList.Empty() || self->mailRef->mailState != MailRef::State::Unread) return;
    Mailbox()->OnReadMail(self->mailRef->mailID, [self] { self->OnChanged(); });
  };
  DoTweenConfig::DoScale(openStateNode, {1, 0.2f}, {1, 1}, kUnfoldSeconds, EaseType::AcDecelerateStrongly, onEnd);
}

// On success the mailbox has already marked the mail claimed, so OnChanged draws the new state.
// Both callbacks release the panel, or it would stay busy.
void MailItem::Claim() {
  mailPanel->Aning(true);
  Mailbox()->GetMailReward(
      mailRef->mailID,
      [self = Ref(this), panel = mailPanel](const Json&) {
        panel->Aning(false);
        if (self) self->OnChanged();
      },
      [panel = mailPanel](int, const std::string&) { panel->Aning(false); });
}

// The change may have been to the last mail with rewards or to the first deletable one, so the
// panel's two buttons are checked too.
void MailItem::OnChanged() {
  UpdateState();
  mailPanel->CheckGetAllBtn();
}

// What it shows.

void MailItem::UpdateState() {
  UpdateCloseState();
  UpdateOpenState();
  UpdateTimeInfo();
}

void MailItem::UpdateCloseState() {
  const bool hasRewards = !mailRef->rewardList.Empty();
  // A mail with rewards is done when they can no longer be claimed, one without as soon as it is
  // not unread.
  const bool done = hasRewards ? !mailRef->CanGetReward() : mailRef->mailState != MailRef::State::Unread;
  const Ref<Node> withRewards = Show(closeStateNode, "RewardState", hasRewards);
  const Ref<Node> plain = Show(closeStateNode, "NormalState", !hasRewards);
  ShowIcon(closeStateNode->Find("Icon"));
  SetText(hasRewards ? withRewards : plain, "Title", mailRef->title);
  Show(closeStateNode, "DoneIcon", done);
  // A plain row has no button, so until it is done its time stands alone.
  SetHeight(plain->Find("TimeTip"), done ? kTimeAboveDoneMark : kTimeAlone);
  SetHeight(withRewards->Find("TimeTip"), done ? kTimeAboveDoneMark : kTimeAboveButton);
  Show(withRewards, "GetRewardBtn", !done);
  ShowRewards(withRewards->Find("RewardList"));
}

void MailItem::UpdateOpenState() {
  ShowIcon(openStateNode->Find("OpenBG/Top/Icon"));
  SetText(openStateNode, "OpenBG/Top/Title", mailRef->title);
  ShowContent();

  const Ref<Node> rewards = Show(openStateNode, "OpenBG/Reward", !mailRef->rewardList.Empty());
  Show(rewards, "GetRewardBtn", mailRef->CanGetReward());
  Show(rewards, "DoneIcon", !mailRef->CanGetReward());
  const Ref<ScrollView> strip = rewards->Get<ScrollView>("RewardList");
  ShowRewards(strip->content);

  const bool scrolls = mailRef->rewardList.Count() >= kRewardsThatScroll;
  strip->SetEnabled(scrolls);
  strip->content->Get<AuthFitSize>()->SetEnabled(scrolls);
  if (scrolls) {
    // The row may be gone when the delay is over, hence the test of `strip`.
    DoTweenConfig::DoDelay(node, 0.1f, [strip] {
      if (strip) strip->SetNormalizedPosition({0, 0});
    });
  } else {
    strip->content->sizeDelta.x = kStillStripWidth;
  }
}

void MailItem::ShowIcon(Ref<Node> icons) const {
  // Icons are chosen by position: a mailType of "2" shows the child with sibling index 2 and hides
  // the others.
  for (const Ref<Node>& icon : icons->Children())
    icon->SetActive(icon->SiblingIndex() == TryParseInt(mailRef->mailType));
}

void MailItem::ShowRewards(Ref<Node> list) const {
  FillList(list, mailRef->rewardList.Count(), [this](Ref<Node> view, int index) {
    const CommonRewardItem& reward = mailRef->rewardList[index];
    // An item id without data leaves the icon as it is, but the count is still shown.
    if (const auto item = Game().data->id2ItemDataDic.GetOr(reward.itemID)) SetSprite(view, "Icon", item->img);
    SetText(view, "ItemNum", std::to_string(reward.itemNum));
    Show(view, "Close", !mailRef->CanGetReward());
  });
}

void MailItem::ShowContent() {
  // Only the copies made for the last mail are destroyed. The two templates lie under the same
  // parent but are not in this list, so they remain to be copied again.
  for (const Ref<Node>& view : std::exchange(open_contentList, {})) DestroyNow(view);
  const Ref<Node> parent = openStateNode->Find("OpenBG/Content/Content");
  for (const MailContentTypeData& segment : mailRef->allContentDic) {
    const bool isLink = segment.mailContentType == MailContentType::LinkText;
    const Ref<Node> view = Instantiate(parent->Find(isLink ? "ContentType_2" : "ContentType_1"), parent);
    SetText(view, "", segment.contentText);
    // The link is copied into the callback, which outlives this loop.
    if (isLink) OnClick(view, "", [link = segment.link] { OpenLink(link); });
    view->SetActive(true);
    open_contentList.Add(view);
  }
}

void MailItem::UpdateTimeInfo() {
  const int64_t now = GameTimeManager::NowTimeUnix();
  // An endTime of 0 means that the mail does not expire: its time texts are emptied and the open
  // view's time is hidden.
  const bool expires = mailRef->endTime != 0;
  if (expires && mailRef->endTime < now) return RemoveExpired();

  // With 93,780 seconds left the text is "1D:2H:3M". In the very second of endTime the mail still
  // shows "0D:0H:0M"; it expires one second later.
  const TimeSpan left = TimeSpan::FromSeconds(mailRef->endTime - now);
  const std::string text = expires ? fmt::format("{}D:{}H:{}M", left.Days(), left.Hours(), left.Minutes()) : "";
  SetText(closeStateNode, "RewardState/TimeTip", text);
  SetText(closeStateNode, "NormalState/TimeTip", text);
  SetText(Show(openStateNode, "OpenBG/Top/Time", expires), "text", text);
}

// The callbacks hold only the panel, because InitPanel destroys this row once its mail is gone.
// After a failure the row stays, and OnUpdate tries again about a second later.
void MailItem::RemoveExpired() {
  mailPanel->Aning(true);
  Mailbox()->RemoveMailServer(
      {mailRef->mailID},
      [panel = mailPanel](const Json&) {
        panel->Aning(false);
        panel->InitPanel();
      },
      [panel = mailPanel](int, const std::string&) { panel->Aning(false); });
}

}  // namespace quennet
