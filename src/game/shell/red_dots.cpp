/*
 * Lights marks on buttons and keeps currency counts current. A holder with a source asks the
 * game's state every frame, and a change of its dot travels up through its linked parents, which
 * stay lit while any child is. The mail marks work by event instead: they share one switch and
 * redraw when the mail key is sent. Holders and counts wait for a profile before they read one.
 */
#include "game/shell/red_dots.h"

#include "base/breadcrumb.h"
#include "base/numbers.h"
#include "engine/text/text.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/event_system.h"
#include "game/collection/heroes/chara_browser.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/online/account/user_mgr.h"
#include "game/online/mail/mail_data.h"
#include "game/online/net/server_manager.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

constexpr const char* kDiamond = "4";
constexpr int kDiamondsForADraw = 5;
constexpr int kMaxStars = 5;
constexpr int kFreeGift = 3001;

/// The town's nodes awaken behind the title, before there is a profile.
bool HasProfile() { return GameMain::instance && Game().playerData; }

// The shard is the item "3_" plus the hero's id, so hero 7 needs "3_7". A hero with four stars can
// still rise; one with five cannot, however many shards are left.
bool CanStarUp(PlayerData& profile, int charaId) {
  return profile.GetItemNum(fmt::format("3_{}", charaId)) > 0 && profile.GetTrainCharaInfo(charaId)->star < kMaxStars;
}

// A guest is asked at any time. Others are not asked while a login is under way, so that the mark
// does not flash during it.
bool NeedsSignIn() {
  const bool loggingIn = YorvuUserMgr::Instance()->_loginState == YorvuUserMgr::LoginState::LoggingIn;
  return YorvuUserMgr::IsGuest() || (!loggingIn && !YorvuUserMgr::HasLoggedIn());
}

// The tree may not pass the player's level or its own maximum: with the player at 5 and a maximum
// of 4, level 3 lights the mark and level 4 does not.
bool CanUnlockTalent(const PlayerData& profile) {
  return !CutSceneMgr::Instance()->Playing() &&
         profile.RuneTreeLv() < std::min(profile.PlayerLv(), Game().data->runeTree_maxLv);
}

bool RewardWaits(TaskType type) { return TaskMgr::Instance()->NotifiedCompleteTask(type); }

/// What all mail marks share.
class MailMarks : public ComponentSingleton<MailMarks> {
 public:
  bool _closeRD = false;
};

}  // namespace

void UI_NotificationHolder::Describe(Properties& properties) {
  properties.Add("dotTemplate", dotTemplate);
  properties.Add("dotAnchor", dotAnchor);
  // The words stand in the order of `DirectSrc`; a new source belongs at the same place in both.
  properties.Add("directSrc", directSrc,
                 "none 圣器抽卡 圣器升级 角色升星 账号绑定 免费礼包 神石天赋 角色升星_按钮 长期任务 七日任务 "
                 "长期任务_按钮激活 七日任务_按钮激活 商城_按钮激活 圣器背包 角色界面_升星Tab");
  properties.Add("configuredParent", configuredParent);
}

bool UI_NotificationHolder::GetDirectShouldActivate() const {
  if (!HasProfile()) return false;
  PlayerData& profile = *Game().playerData;
  // An open hero screen counts as the unlock, whatever key is asked for.
  const auto unlocked = [&](const char* key) { return profile.CharaOpen() || profile.HasGameKey(key); };
  using enum DirectSrc;
  switch (directSrc) {
    case none: return false;
    case 圣器抽卡: return profile.HasGameKey("0_2") && profile.GetItemNum(kDiamond) >= kDiamondsForADraw;
    case 圣器升级: return Game().runeInventory->HasLvupableRune();
    case 角色升星: return CanStarUp(profile, Game().run->nowCharaId);
    case 账号绑定: return NeedsSignIn();
    case 免费礼包: return ServerManager::GetFreeGiftDailyClaimed(kFreeGift) == 0;
    case 神石天赋: return CanUnlockTalent(profile);
    case 角色升星_按钮:
    case 角色界面_升星Tab: return CanStarUp(profile, Game().charaDetail->browser->charaDetail_nowCharaId);
    case 长期任务: return RewardWaits(TaskType::LongTerm) || RewardWaits(TaskType::Daily);
    case 七日任务: return RewardWaits(TaskType::StageByDate);
    case 长期任务_按钮激活: return unlocked("playerTask");
    case 七日任务_按钮激活: return unlocked("newPlayerTask");
    case 商城_按钮激活:
      return YorvuUserMgr::Instance()->reviewState == YorvuUserMgr::ReviewState::审查版本 || unlocked("unlockShop");
    // Lit only between two keys: from the moment "5_0" is set until "0_2" is.
    case 圣器背包: return profile.HasGameKey("5_0") && !profile.HasGameKey("0_2");
  }
  // Every named source has its case above; this is the game's own warning for a number that names none.
  Breadcrumb("TODO: 实现{}对应逻辑", Number(directSrc));
  return false;
}

void UI_NotificationHolder::OnUpdate() {
  if (directSrc != DirectSrc::none) RefreshNotificationStatus(GetDirectShouldActivate());
}

// `shouldActivate` is one reason among several: a child that goes dark passes false, yet the
// parent stays lit while another child is lit.
void UI_NotificationHolder::RefreshNotificationStatus(bool shouldActivate) {
  _PrepareDotInstance();
  const bool lit =
      shouldActivate || childs.Any([](const Ref<UI_NotificationHolder>& child) { return child && child->IsLit(); });
  // Without a change the parents have nothing to learn, so the climb ends here.
  if (lit == IsLit()) return;
  // The dot changes before the parents are told, because they ask this holder's `IsLit`; told
  // first, they would still count a dot that is going out.
  _dotInstance->SetActive(lit);
  for (const Ref<UI_NotificationHolder>& parent : parents) {
    if (parent) parent->RefreshNotificationStatus(lit);
  }
}

void UI_NotificationHolder::RefreshNotificationStatusDirect() {
  const bool lit = GetDirectShouldActivate();
  Breadcrumb("RefreshNotificationStatusDirect({})", lit ? "True" : "False");
  RefreshNotificationStatus(lit);
}

// Refreshing and linking call this too, so a holder has its dot even if they come before its own
// awakening. The early return keeps the template from being copied twice.
void UI_NotificationHolder::_PrepareDotInstance() {
  if (!dotTemplate) _dotInstance = node->Child(0);
  if (_dotInstance) return;
  _dotInstance = Instantiate(dotTemplate, node);
  _dotInstance->anchoredPosition = dotAnchor;
  _dotInstance->SetActive(false);
  if (configuredParent) AddParent(configuredParent);
}

// Records the link on both sides, once however often it is made. Linking refreshes nothing by
// itself: the parent takes notice at its next refresh.
void UI_NotificationHolder::AddParent(Ref<UI_NotificationHolder> parent) {
  parents.AddUnique(parent);
  parent->_AddChildImpl(this);
}

void UI_NotificationHolder::_AddChildImpl(Ref<UI_NotificationHolder> child) {
  _PrepareDotInstance();
  childs.AddUnique(child);
}

void SyncServerMailRedDotData::CloseRedDot(bool close) {
  // Stored before the event goes out, since the listeners read it while they handle the event.
  MailMarks::Instance()->_closeRD = close;
  MyEventSystem::SendEvent(MailServerPlayerData::HaveMailRedDotKey);
}

void SyncServerMailRedDotData::OnEnable() {
  // Draws the current state first, because events sent while the node was disabled were not heard.
  SyncServerData(MailServerPlayerData::HaveMailRedDotKey, {});
  MyEventSystem::RegisterEvent(MailServerPlayerData::HaveMailRedDotKey,
                               {this, &SyncServerMailRedDotData::SyncServerData});
}

void SyncServerMailRedDotData::OnDisable() {
  MyEventSystem::UnRegisterEvent(MailServerPlayerData::HaveMailRedDotKey,
                                 {this, &SyncServerMailRedDotData::SyncServerData});
}

void SyncServerMailRedDotData::SyncServerData(const std::string&, const std::any& baseMessage) {
  const auto mail = ServerData<MailServerPlayerData>();
  // The cast gives null when the event carries no bool; the mark then follows the stored mail
  // state.
  const bool* told = std::any_cast<bool>(&baseMessage);
  node->Child(0)->SetActive(mail && !MailMarks::Instance()->_closeRD && (told ? *told : mail->haveRedDot));
}

void SyncServerCrystalData::Describe(Properties& properties) {
  properties.Add("serverCrystalType", serverCrystalType, "summonTicket summonHeroTicket crystal runeDust");
}

void SyncServerCrystalData::OnUpdate() {
  // In the order of `ServerCrystalType`: RuneDust is number 3 and so reads item "2".
  constexpr std::array kItems = {kDiamond, "5", "11", "2"};
  if (!HasProfile()) return;
  node->Get<Text>()->text = std::to_string(Game().playerData->GetItemNum(kItems.at(Number(serverCrystalType))));
}

}  // namespace quennet
