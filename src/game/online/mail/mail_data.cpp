/*
 * Keeps the player's mails in mailDic, with a copy in the preferences, and brings them in step
 * with the server. GetAllMailID drops cached mails that are no longer listed and has GetAllMailMsg
 * fetch the ones not held yet. Both kinds of claim go through Claim, which lets one request run at
 * a time and hands the rewards to GrantRewards. Two records keep rewards from being lost or given
 * twice: the ids of unanswered claims in the preferences, and the names of claimed mails in the
 * player's profile. Changes of state end in SaveLocalMailData, which also refreshes the red dot.
 */
#include "game/online/mail/mail_data.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/prefs.h"
#include "framework/event_system.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/profile.h"
#include "game/data/json_fields.h"
#include "game/data/localization.h"
#include "game/map/treasure_panel.h"
#include "game/online/account/user_mgr.h"
#include "game/online/net/server_manager.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using StaticConfig::readStringArray;
using State = MailRef::State;

// `read` updates the mailbox before successCall runs, so a caller's success code sees the new
// state. failCall is handed both to ReadThen and to CommonPost.
void Post(int eventKey, TextMap parameters, SuccessCall read, SuccessCall successCall, const FailCall& failCall) {
  ServerManager::Instance()->CommonPost(eventKey, std::move(parameters),
                                        ReadThen(std::move(read), std::move(successCall), failCall), failCall);
}

// The server gives a mail's rewards once. A claim is noted until its answer has come, so that rewards whose answer was
// lost can be taken from the cached mail when the player claims again.
constexpr const char* kUnansweredClaimsKey = "UnansweredMailClaims";

// The ids are stored as one comma-joined text. Empty pieces are dropped, so an empty text means no
// ids rather than one blank id.
List<std::string> UnansweredClaims() {
  return Split(Prefs::Get().GetString(kUnansweredClaimsKey), ',').Where([](const std::string& id) {
    return !id.empty();
  });
}

/// Returns those that were claimed before without an answer.
List<std::string> BeginClaims(const List<std::string>& mailIDs) {
  // With "7" already noted, claiming 7 and 9 returns {7} and stores "7,9": only 7 may have an
  // answer that went missing.
  List<std::string> unanswered = UnansweredClaims();
  List<std::string> repeated;
  for (const std::string& id : mailIDs) {
    if (!unanswered.AddUnique(id)) repeated.Add(id);
  }
  Prefs::Get().SetString(kUnansweredClaimsKey, Join(unanswered, ","));
  return repeated;
}

// Takes out only the ids just answered. Those of other claims stay noted until their own answers
// come.
void EndClaims(const List<std::string>& mailIDs) {
  const List<std::string> left = UnansweredClaims().Where([&](const std::string& id) { return !mailIDs.Contains(id); });
  Prefs::Get().SetString(kUnansweredClaimsKey, Join(left, ","));
}

// The profile keeps the names of the mails whose rewards it has taken. A server whose store was started afresh offers
// them again under new numbers, and they give nothing twice.
constexpr const char* kClaimedMailsKey = "ClaimedMails";

// Without player data the list is empty, so "not claimed" can also mean "not known yet".
// MatchClaimedMails is therefore run only after the player data has loaded.
List<std::string> ClaimedMails() {
  if (!Game().playerData) return {};
  return Split(Game().playerData->GetVal(kClaimedMailsKey, ""), ',').Where([](const std::string& name) {
    return !name.empty();
  });
}

// A mail without a name can't be recognised again, so it never counts as claimed before.
bool ClaimedBefore(const std::string& name) { return !name.empty() && ClaimedMails().Contains(name); }

// Writes to the profile only when the name is new to it.
void NoteClaimed(const std::string& name) {
  if (name.empty() || !Game().playerData) return;
  List<std::string> claimed = ClaimedMails();
  if (claimed.AddUnique(name)) Game().playerData->SetVal(kClaimedMailsKey, Join(claimed, ","));
}

// OpenTreasure comes first and the save follows at once, without waiting for the callback that
// syncs the save data.
void GrantRewards(const List<std::string>& rewards) {
  if (rewards.Empty()) return Log::Info("邮箱里面没有奖励");  // The mailbox holds no rewards.
  Game().treasure->OpenTreasure(true, rewards,
                                [] { YorvuUserMgr::TrySyncPlayerSaveData(YorvuUserMgr::ForceSyncType::None, true); });
  // The server will not give them again, so they must outlast a quit before the box is closed.
  Game().playerData->SaveAllToLocal();
}

}  // namespace

// The cache is loaded before the event goes out, so its listeners find the mails of the last run.
void MailServerPlayerData::InitData() {
  LoadLocalMailData();
  MyEventSystem::SendEvent(CommonEventKey::MailPlayerDataEventKey_OnModify, Shared(this));
}

// mailDic is left as it is. The mails come through GetAllMailID, and the data given here is only
// logged before the listeners are told.
void MailServerPlayerData::SetServerData(const Json& serverData) {
  Log::Info("MailServerPlayerData::SetServerData serverData:{}", JsonText(serverData));
  MyEventSystem::SendEvent(CommonEventKey::MailPlayerDataEventKey_OnModify, Shared(this));
}

void MailServerPlayerData::CheckServerData(const Json& serverData) {
  Log::Info("MailServerPlayerData::CheckServerData serverData:{}", JsonText(serverData));
  MyEventSystem::SendEvent(CommonEventKey::MailPlayerDataEventKey_OnModify, Shared(this));
}

// Fetching.

void MailServerPlayerData::GetAllMailID(SuccessCall successCall, FailCall failCall) {
  // The callback holds a shared pointer to the mailbox, which keeps it alive until the answer has
  // come.
  const auto read = [self = Shared(this)](const Json& reply) { self->OnGetAllMailIDs(reply); };
  Post(CommonEventKey::GetAllMailID, {}, read, std::move(successCall), failCall);
}

void MailServerPlayerData::OnGetAllMailIDs(const Json& reply) {
  List<std::string> listed;
  for (const std::string& entry : readStringArray(reply, "mailIDs")) {
    // An entry is an id, with the mail's name after a '#' if there is one: "12#welcome" gives id
    // 12 and name welcome, while "12" gives an empty name and leaves a cached mail 12 alone.
    const List<std::string> pieces = Split(entry, '#');
    const std::string& id = pieces[0];
    listed.Add(id);
    // A number that the server gave again, from a store started afresh, may now be another mail's.
    const std::string name = pieces.Count() > 1 ? pieces[1] : "";
    const std::shared_ptr<MailRef> cached = mailDic.GetOr(id);
    // A cached mail without a name takes the listed one. This must come before the comparison
    // below, which would otherwise throw the mail out as a different one.
    if (cached && cached->mailName.empty()) cached->mailName = name;
    if (cached && !name.empty() && cached->mailName != name) RemoveMail(id);
  }
  // Mails that the server has dropped leave the cache too.
  for (const std::string& id : mailDic.Keys()) {
    if (!listed.Contains(id)) RemoveMail(id);
  }
  // Cached mails have their names by now, and the profile is matched by name.
  Game().profile->OnAfterPlayerDataLoad([self = Shared(this)] { self->MatchClaimedMails(); });
  // Mails removed above because their number now belongs to another name are missing from mailDic,
  // so they count as fresh and are fetched again.
  const List<std::string> fresh = listed.Where([this](const std::string& id) { return !mailDic.Contains(id); });
  // With nothing to fetch, the dot is refreshed here. Otherwise it follows when the fetched mails
  // are saved.
  if (fresh.Empty()) return CheckRedDot();
  GetAllMailMsg(fresh, Number(Game().localization->localizationType));
}

// Works in both directions: a mail claimed in the cache has its name noted in the profile, and a
// mail whose name the profile already holds is marked claimed. The cache is written once at the
// end, and only if a mail changed.
void MailServerPlayerData::MatchClaimedMails() {
  bool changed = false;
  for (const auto& [id, mail] : mailDic) {
    if (mail->mailState == State::Claimed) {
      NoteClaimed(mail->mailName);
    } else if (ClaimedBefore(mail->mailName)) {
      mail->mailState = State::Claimed;
      changed = true;
    }
  }
  if (changed) SaveLocalMailData();
}

void MailServerPlayerData::GetAllMailMsg(const List<std::string>& mailIDs, int index, SuccessCall successCall,
                                         FailCall failCall) {
  const auto read = [self = Shared(this)](const Json& reply) { self->OnGetServerMailMsg(reply); };
  Post(CommonEventKey::GetAllMailMsg, {{"mailIDs", Join(mailIDs, ",")}, {"index", std::to_string(index)}}, read,
       std::move(successCall), failCall);
}

void MailServerPlayerData::OnGetServerMailMsg(const Json& reply) {
  for (const Json& record : StaticConfig::readObjectList(reply, "mailInfos")) {
    // Each record has its own TryReadReply, and its mail enters mailDic only after the MailRef has
    // been built.
    TryReadReply([&] {
      const auto mail = std::make_shared<MailRef>(record);
      // The server counts this mail as claimed, but its answer never arrived here. Unread lets the
      // player claim again; the server then sends no rewards, the id comes back as repeated, and
      // TakeLostRewards pays from the cached mail.
      if (mail->mailState == State::Claimed && UnansweredClaims().Contains(mail->mailID))
        mail->mailState = State::Unread;
      mailDic.Set(mail->mailID, mail);
    });
  }
  SaveLocalMailData();
  Game().profile->OnAfterPlayerDataLoad([self = Shared(this)] { self->MatchClaimedMails(); });
}

// Claiming, reading and deleting.

void MailServerPlayerData::GetMailReward(const std::string& mailID, SuccessCall successCall, FailCall failCall) {
  const auto read = [self = Shared(this), mailID](const Json& reply, const List<std::string>& repeated) {
    const List<std::string> rewards = readStringArray(reply, "rewards");
    // An empty answer to a repeated claim means that the first one had gone through, so the cached
    // rewards are given. On a first claim, empty simply means no rewards.
    if (rewards.Empty() && !repeated.Empty()) return self->TakeLostRewards(repeated);
    return self->RewardsOnce(mailID, "", rewards);
  };
  Claim(CommonEventKey::GetMailReward, {{"mailID", mailID}}, {mailID}, read, std::move(successCall), failCall);
}

void MailServerPlayerData::GetAllMailReward(SuccessCall successCall, FailCall failCall) {
  const auto read = [self = Shared(this)](const Json& reply, const List<std::string>& repeated) {
    List<std::string> rewards;
    for (const Json& claim : StaticConfig::readObjectList(reply, "mailInfos")) {
      // The name from the reply is preferred; RewardsOnce falls back on the cached one when it is
      // empty.
      rewards.AddRange(self->RewardsOnce(StaticConfig::readString(claim, "mailID"),
                                         StaticConfig::tryReadStringOrEmpty(claim, "mailName"),
                                         readStringArray(claim, "rewards")));
    }
    // Must follow the loop. The loop has marked the answered mails claimed, and TakeLostRewards
    // skips those; the other way round, a repeated mail could be paid from the cache and then be
    // found in the reply as well.
    rewards.AddRange(self->TakeLostRewards(repeated));
    return rewards;
  };
  // The request itself names no mails. This list only tells Claim which ids to note as unanswered.
  const List<std::string> asked = mailDic.Keys().Where([this](const std::string& id) { return CanClaim(id); });
  Claim(CommonEventKey::GetAllMailReward, {}, asked, read, std::move(successCall), failCall);
}

void MailServerPlayerData::Claim(int eventKey, Dictionary<std::string, std::string> parameters,
                                 const List<std::string>& mailIDs, const RewardReader& read, SuccessCall successCall,
                                 const FailCall& failCall) {
  // One at a time, or an answer that is merely late would be taken for a lost one.
  if (std::exchange(claiming, true)) return CallBack(failCall, kClientFailure, "a claim is under way");
  // BeginClaims runs while this callback is being built, so the ids are stored before the request
  // is sent and survive a quit in between.
  const auto grant = [self = Shared(this), read, mailIDs, repeated = BeginClaims(mailIDs)](const Json& reply) {
    // Released before the reply is read. Should reading throw, the next claim is not blocked and
    // the ids stay noted, because EndClaims has not been reached.
    self->claiming = false;
    const List<std::string> rewards = read(reply, repeated);
    EndClaims(mailIDs);
    GrantRewards(rewards);
  };
  // The ids stay noted after a failure, since the server may have given the rewards even though no
  // usable answer came.
  const auto fail = [self = Shared(this), failCall](int code, const std::string& text) {
    self->claiming = false;
    CallBack(failCall, code, text);
  };
  Post(eventKey, std::move(parameters), grant, std::move(successCall), fail);
}

bool MailServerPlayerData::CanClaim(const std::string& mailID) const {
  return mailDic.Contains(mailID) && mailDic[mailID]->CanGetReward();
}

List<std::string> MailServerPlayerData::TakeLostRewards(const List<std::string>& mailIDs) {
  List<std::string> rewards;
  for (const std::string& id : mailIDs) {
    // Mails that are gone or already claimed give nothing, which makes it harmless to pass ids
    // that the reply has settled.
    if (!CanClaim(id)) continue;
    for (const CommonRewardItem& reward : mailDic[id]->rewardList) rewards.Add(reward.GetRewardStr());
    NoteClaimed(mailDic[id]->mailName);
    OnGetMailReward(id);
  }
  return rewards;
}

// The mail is marked claimed even if the profile refuses the rewards, so it is not offered again.
// ClaimedBefore has to be asked before NoteClaimed, or it would find the name just written and no
// mail would ever pay.
List<std::string> MailServerPlayerData::RewardsOnce(const std::string& mailID, std::string mailName,
                                                    const List<std::string>& rewards) {
  const std::shared_ptr<MailRef> mail = mailDic.GetOr(mailID);
  if (mailName.empty() && mail) mailName = mail->mailName;
  OnGetMailReward(mailID);
  if (ClaimedBefore(mailName)) {
    Log::Warning("the profile has taken the rewards of the mail {} before, and takes none again", mailName);
    return {};
  }
  NoteClaimed(mailName);
  return rewards;
}

void MailServerPlayerData::OnGetMailReward(const std::string& mailID) {
  ChangeState(mailID, State::Claimed, "该邮件状态已经领取过");  // Already claimed.
}

void MailServerPlayerData::OnReadMail(const std::string& mailID, const Action& successCall) {
  if (ChangeState(mailID, State::Read, "该邮件状态已经阅读过")) Invoke(successCall);  // Already read.
}

// Returns true only for a real change. It does not rank the states: marking a claimed mail as read
// would turn it back to Read, so callers of OnReadMail check for Unread first.
bool MailServerPlayerData::ChangeState(const std::string& mailID, State state, const char* unchangedWarning) {
  const std::shared_ptr<MailRef> mail = mailDic.GetOr(mailID);
  if (!mail) {
    Log::Warning("正在尝试修改一个不存在的邮件！mailID:{}", mailID);  // No such mail.
    return false;
  }
  if (mail->mailState == state) {
    Log::Warning("{} mailID:{}", unchangedWarning, mailID);
    return false;
  }
  mail->mailState = state;
  SaveLocalMailData();
  return true;
}

void MailServerPlayerData::RemoveMailServer(const List<std::string>& mailIDList, SuccessCall successCall,
                                            FailCall failCall) {
  // The cached copies go only when the server has answered; after a failure they stay.
  const auto read = [self = Shared(this), mailIDList](const Json&) {
    for (const std::string& id : mailIDList) self->RemoveMail(id);
  };
  Post(CommonEventKey::RemoveMail, {{"mailIDs", Join(mailIDList, ",")}}, read, std::move(successCall), failCall);
}

void MailServerPlayerData::RemoveMailClient(Action successCall) {
  RemoveMailServer(DeletableMailIDs(), [successCall](const Json&) { Invoke(successCall); }, {});
}

void MailServerPlayerData::RemoveMail(const std::string& mailID) {
  mailDic.Remove(mailID);
  SaveLocalMailData();
}

// Read mails count as done with. MailItem marks as read only mails without rewards, so a tap on a
// row does not make a mail with unclaimed rewards deletable.
List<std::string> MailServerPlayerData::DeletableMailIDs() const {
  return mailDic.Keys().Where([this](const std::string& id) {
    return mailDic[id]->mailState == State::Read || mailDic[id]->mailState == State::Claimed;
  });
}

bool MailServerPlayerData::HaveRewardMail() const {
  return mailDic.Values().Any([](const auto& mail) { return mail->CanGetReward(); });
}

// The event is sent on every call, even when the value is the same as before.
void MailServerPlayerData::CheckRedDot() {
  haveRedDot =
      mailDic.Values().Any([](const auto& mail) { return mail->mailState == State::Unread || mail->CanGetReward(); });
  MyEventSystem::SendEvent(HaveMailRedDotKey, haveRedDot);
}

// The cache.

void MailServerPlayerData::LoadLocalMailData() {
  const std::string text = Prefs::Get().GetString(SaveLocalMailDataKey);
  Log::Info("MailServerPlayerData::LoadLocalMailData localSaveStr:{}", text);
  mailDic.Clear();
  if (text.empty()) return;
  try {
    // Each entry of valList is itself a JSON text, and the id comes from the record, so keyList is
    // not needed here.
    for (const std::string& record : readStringArray(ParseJson(text), "valList")) {
      const auto mail = std::make_shared<MailRef>(ParseJson(record));
      mailDic.Set(mail->mailID, mail);
      Log::Info("MailServerPlayerData::LoadLocalMailData mailID:{} mailRef:{}", mail->mailID, record);
    }
  } catch (const std::exception& error) {
    // One unreadable record drops the whole cache, including mails already loaded. The next
    // GetAllMailID then sees every listed mail as fresh and fetches it.
    Log::Warning("dropping the mail cache, which cannot be read: {}", error.what());
    ClearLocalMailData();
  }
}

// Rewrites the whole cache on each call, then refreshes the dot, so code that changes mailDic and
// saves need not call CheckRedDot itself.
void MailServerPlayerData::SaveLocalMailData() {
  List<std::string> records;
  for (const auto& [id, mail] : mailDic) {
    records.Add(mail->GetSaveData());
    Log::Info("MailServerPlayerData::SaveLocalMailData mailID:{} mailRef:{}", id, records.Last());
  }
  Prefs::Get().SetString(SaveLocalMailDataKey,
                         JsonText({{"keyList", mailDic.Keys().Items()}, {"valList", records.Items()}}));
  CheckRedDot();
}

void MailServerPlayerData::ClearLocalMailData() {
  Prefs::Get().DeleteKey(SaveLocalMailDataKey);
  mailDic.Clear();
}

}  // namespace quennet
