// The mailbox: a cached copy that is kept in step with the game server's.
#pragma once

#include <memory>
#include <string>

#include "game/online/data/server_player_data.h"
#include "game/online/mail/mail_ref.h"

namespace quennet {

class MailServerPlayerData : public BaseServerPlayerData {
 public:
  static constexpr auto serverPlayerDataEnum = ServerPlayerDataEnum::Mail;
  static constexpr const char* SaveLocalMailDataKey = "SaveLocalMailDataKey";
  /// The event that carries `haveRedDot`.
  static constexpr const char* HaveMailRedDotKey = "HaveMailRedDotKey";

  void InitData() override;
  void SetServerData(const Json& serverData) override;
  void CheckServerData(const Json& serverData) override;

  /// Drops the mails that the server no longer lists and fetches the new ones.
  void GetAllMailID(SuccessCall successCall = {}, FailCall failCall = {});
  /// `index` is the number of a language.
  void GetAllMailMsg(const List<std::string>& mailIDs, int index, SuccessCall successCall = {}, FailCall failCall = {});
  /// These two open the reward box.
  void GetMailReward(const std::string& mailID, SuccessCall successCall, FailCall failCall);
  void GetAllMailReward(SuccessCall successCall, FailCall failCall);
  void RemoveMailServer(const List<std::string>& mailIDList, SuccessCall successCall, FailCall failCall);
  /// Deletes every mail that is read or claimed.
  void RemoveMailClient(Action successCall);
  /// The server is not told.
  void OnReadMail(const std::string& mailID, const Action& successCall);
  void RemoveMail(const std::string& mailID);

  bool HaveRewardMail() const;
  bool CheckCanDeleteMail() const { return !DeletableMailIDs().Empty(); }
  void CheckRedDot();

  void LoadLocalMailData();
  void SaveLocalMailData();
  void ClearLocalMailData();

  Dictionary<std::string, std::shared_ptr<MailRef>> mailDic;
  /// Some mail still needs the player.
  bool haveRedDot = false;

 private:
  /// Gives the rewards of a reply; `repeated` are the mails that were claimed before without an answer.
  using RewardReader = std::function<List<std::string>(const Json& reply, const List<std::string>& repeated)>;

  void Claim(int eventKey, Dictionary<std::string, std::string> parameters, const List<std::string>& mailIDs,
             const RewardReader& read, SuccessCall successCall, const FailCall& failCall);
  void OnGetAllMailIDs(const Json& reply);
  void OnGetServerMailMsg(const Json& reply);
  void OnGetMailReward(const std::string& mailID);
  bool CanClaim(const std::string& mailID) const;
  /// Marks as claimed those of the mails that are not yet, and returns their cached rewards.
  List<std::string> TakeLostRewards(const List<std::string>& mailIDs);
  /// Marks the mail claimed, and returns its rewards unless the profile has taken them before.
  List<std::string> RewardsOnce(const std::string& mailID, std::string mailName, const List<std::string>& rewards);
  /// Agrees with the profile on which mails have given their rewards.
  void MatchClaimedMails();
  bool ChangeState(const std::string& mailID, MailRef::State state, const char* unchangedWarning);
  List<std::string> DeletableMailIDs() const;

  bool claiming = false;
};

}  // namespace quennet
