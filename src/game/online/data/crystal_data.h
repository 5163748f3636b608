// The currencies that the game server counts, and the draws that they pay for.
#pragma once

#include <optional>
#include <string>

#include "game/online/data/server_player_data.h"
#include "server/wire.h"

namespace quennet {

class CrystalServerPlayerData : public BaseServerPlayerData {
 public:
  static constexpr auto serverPlayerDataEnum = ServerPlayerDataEnum::Crystal;

  enum class CrystalUseWay : uint8_t { Normal = 0 };
  enum class SummonTicketUseWay : uint8_t { Summon = 0, NewSummon = 10 };
  enum class SummonHeroTicketUseWay : uint8_t { Summon_One, Summon_Five, NewSummon_One = 10, NewSummon_Five = 11 };

  void InitData() override;
  void SetServerData(const Json& serverData) override;
  void CheckServerData(const Json& serverData) override;

  int GetCrystalNum() const { return crystalNum; }
  int GetSummonTicketNum() const { return summonTicketNum; }
  int GetSummonHeroTicketNum() const { return summonHeroTicketNum; }

  void UseCrystal(CrystalUseWay way, SuccessCall successCall, FailCall failCall);
  /// These two take the tickets from the profile before `successCall`. A reply without the right number of readable
  /// results is a failure, so `SummonedCards` can be trusted there.
  void UseSummonTicket(SummonTicketUseWay way, SuccessCall successCall, FailCall failCall, bool fromAd);
  void UseSummonHeroTicket(SummonHeroTicketUseWay way, SuccessCall successCall, FailCall failCall);
  /// The ids that a draw's reply holds, in its order.
  static List<int> SummonedCards(const Json& reply);

  /// Takes souls from the server's count and then from the profile, or from neither. Souls that are taken from the
  /// profile alone come back with the next sync.
  void SpendCrystals(int count, Action successCall, Action failCall);

  void UseClientDone(const std::string& doneKey, SuccessCall successCall = {}, FailCall failCall = {});
  void GetSummonDatas(const std::string& poolID, bool summonHero, SuccessCall successCall, FailCall failCall);
  /// On success the reply's "gachaData" is an object.
  void GetSummonGachaDatas(const std::string& poolID, bool summonHero, SuccessCall successCall, FailCall failCall);
  /// Changes the server's count of the item.
  void CommonCrystal(const std::string& itemID, int itemNum, SuccessCall successCall, FailCall failCall);

  /// Nothing while a request that changes a count is under way. Two equal readings mean that none ran between them.
  std::optional<int> SettledChanges() const;

  int crystalNum = 0;
  int summonTicketNum = 0;
  int summonHeroTicketNum = 0;

 private:
  struct Use;

  void TakeBlock(const char* caller, const Json& block);
  void Spend(const Use& use, SuccessCall successCall, FailCall failCall);
  void PostChange(int eventKey, TextMap parameters, SuccessCall successCall, FailCall failCall);

  int changesStarted = 0;
  int changesEnded = 0;
};

}  // namespace quennet
