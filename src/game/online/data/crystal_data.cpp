/*
 * Keeps the client's copy of three server-side counts and sends the requests that spend or change
 * them. Blocks from the server enter through `TakeBlock`, which in this class alone writes the
 * counts and then announces them. The three ticket and crystal methods describe their request in a
 * `Use` and hand it to `Spend`, which checks the reply, acknowledges it, charges the profile and
 * only then reports success. `Spend` and `CommonCrystal` post through `PostChange`, whose two
 * counters let `SettledChanges` tell whether such a request is still open.
 */
#include "game/online/data/crystal_data.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "framework/event_system.h"
#include "game/collection/gacha/draws.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/data/json_fields.h"
#include "game/map/rewards.h"
#include "game/online/net/server_manager.h"
#include "server/protocol.h"

namespace quennet {
namespace {

using StaticConfig::readInt;

// Tickets charged for one paid rune draw. The number of results is `kRunesPerDraw`, so the two can
// change apart.
constexpr int kRuneDrawPrice = 5;

TextMap PoolParameters(const std::string& poolID, bool summonHero) {
  return {{"poolID", poolID}, {"summonType", summonHero ? "2" : "1"}};
}

}  // namespace

// One spending request, copied into the reply handler so that it outlives the caller's temporary.
// Only the pointers are copied, so the texts must live until the reply.
struct CrystalServerPlayerData::Use {
  /// For the log.
  const char* name;
  const char* itemID;
  int way;
  // Zero skips the check of the cards in `Spend`; any higher number needs `isKnown` to be set.
  int results = 0;
  /// What leaves the profile.
  int price = 0;
  /// Whether the game can grant such a result.
  bool (*isKnown)(int id) = nullptr;
};

// `Shared(this)` works only once a `shared_ptr` owns the module, so this cannot move into a
// constructor.
void CrystalServerPlayerData::InitData() {
  MyEventSystem::SendEvent(CommonEventKey::CrystalPlayerDataEventKey_OnModify, Shared(this));
}

void CrystalServerPlayerData::SetServerData(const Json& serverData) { TakeBlock("SetServerData", serverData); }

void CrystalServerPlayerData::CheckServerData(const Json& serverData) { TakeBlock("CheckServerData", serverData); }

void CrystalServerPlayerData::TakeBlock(const char* caller, const Json& block) {
  Log::Info("CrystalServerPlayerData::{} serverData:{}", caller, JsonText(block));
  crystalNum = readInt(block, "crystal");
  summonTicketNum = readInt(block, "summonTicket");
  summonHeroTicketNum = readInt(block, "summonHeroTicket");
  // Sent after all three counts are written, so that listeners never read a mix of old and new
  // ones.
  MyEventSystem::SendEvent(CommonEventKey::CrystalPlayerDataEventKey_OnModify, Shared(this));
}

// Leaves `results` and `price` at 0, so `Spend` neither looks for cards nor touches the profile.
void CrystalServerPlayerData::UseCrystal(CrystalUseWay way, SuccessCall successCall, FailCall failCall) {
  Spend({"UseCrystal", ServerConstSetting::CrystalItemID, Number(way)}, std::move(successCall), std::move(failCall));
}

void CrystalServerPlayerData::UseSummonTicket(SummonTicketUseWay way, SuccessCall successCall, FailCall failCall,
                                              bool fromAd) {
  // A price of 0 skips the charge in `Spend`. The request carries only the item and the way, so
  // `fromAd` itself is not sent.
  const int price = fromAd ? 0 : kRuneDrawPrice;
  Spend(
      {"UseSummonRuneTicket", ServerConstSetting::SummonTicketItemID, Number(way), kRunesPerDraw, price, IsRuneResult},
      std::move(successCall), std::move(failCall));
}

void CrystalServerPlayerData::UseSummonHeroTicket(SummonHeroTicketUseWay way, SuccessCall successCall,
                                                  FailCall failCall) {
  using enum SummonHeroTicketUseWay;
  // Serves as both the number of results and the price: `Summon_Five` expects 5 cards and costs 5
  // tickets. Every way but the two named here counts as five, so a new single draw must be added
  // to the test.
  const int draws = way == NewSummon_One || way == Summon_One ? 1 : 5;
  Spend({"UseSummonHeroTicket", ServerConstSetting::SummonHeroTicketItemID, Number(way), draws, draws, IsCharaResult},
        std::move(successCall), std::move(failCall));
}

// `failCall` is copied, not moved, because it is needed twice: in the handler for a reply that is
// turned down, and in `PostChange` for a request that fails.
void CrystalServerPlayerData::Spend(const Use& use, SuccessCall successCall, FailCall failCall) {
  const auto onReply = [self = Shared(this), use, successCall, failCall](const Json& res) {
    if (readInt(res, "state") != 1) {
      Log::Warning("{}: state != 1 ! 可能是因为道具数量不足导致的。", use.name);  // Perhaps too few items.
      return CallBack(failCall, 0, "");
    }
    // The cards are checked before the acknowledgement. A five-card draw whose reply holds four
    // ends in `failCall`, with no `doneKey` returned and no ticket charged.
    const auto acknowledge = [&] {
      if (use.results > 0) {
        const List<int> cards = SummonedCards(res);
        if (cards.Count() != use.results || !cards.All(use.isKnown)) Fail("a draw needs {} known results", use.results);
      }
      self->UseClientDone(StaticConfig::readString(res, "doneKey"));
    };
    if (!TryReadReply(acknowledge, failCall)) return;
    // Too few tickets are only logged here: the server has already made the draw, so `successCall`
    // still gets the results.
    if (use.price > 0 && Game().playerData->AddItem(use.itemID, -use.price) == PlayerData::UseItemRet::减少道具不足) {
      Log::Warning("{}: 因为道具数量不足导致的。", use.name);  // Too few items.
    }
    CallBack(successCall, res);
  };
  PostChange(CommonEventKey::UseCrystalKey, {{"useItemID", use.itemID}, {"useWay", std::to_string(use.way)}}, onReply,
             failCall);
}

void CrystalServerPlayerData::PostChange(int eventKey, TextMap parameters, SuccessCall successCall, FailCall failCall) {
  // Wraps either callback, whether it takes a reply or a code and a text. Holding `self` keeps the
  // counters alive until the answer.
  const auto ending = [self = Shared(this)](auto call) {
    // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks): the analyzer loses the heap copy of `call`.
    return [self, call](const auto&... outcome) {
      // Raised before the callback runs, so that a callback which asks `SettledChanges` does not
      // find its own request still open.
      ++self->changesEnded;
      CallBack(call, outcome...);
    };
  };
  // Raised before the post, so that even an immediate answer cannot bring `changesEnded` above
  // `changesStarted`.
  ++changesStarted;
  ServerManager::Instance()->CommonPost(eventKey, std::move(parameters), ending(successCall), ending(failCall));
}

// With two requests started and one ended this gives nothing; once both have ended it gives 2.
std::optional<int> CrystalServerPlayerData::SettledChanges() const {
  return changesEnded == changesStarted ? std::optional(changesEnded) : std::nullopt;
}

// "summonData" is a string that itself holds JSON, hence the second parse. An entry without "card"
// throws, which `Spend` catches by reading inside `TryReadReply`.
List<int> CrystalServerPlayerData::SummonedCards(const Json& reply) {
  List<int> cards;
  for (const Json& result : ParseJson(StaticConfig::readString(reply, "summonData"))) {
    cards.Add(StaticConfig::ToInt(result.at("card")));
  }
  return cards;
}

// The profile is checked first, so a sum it cannot pay sends no request. For a count of 30 the
// server is sent -30, and the profile gives up its 30 only after the server's success.
void CrystalServerPlayerData::SpendCrystals(int count, Action successCall, Action failCall) {
  const char* souls = ServerConstSetting::CrystalItemID;
  if (Game().playerData->GetItemNum(souls) < count) return Invoke(failCall);
  // Should the answer be lost, the server is merely short of the profile, which the next upload makes good.
  CommonCrystal(
      souls, -count, [=](const Json&) { Game().rewards->ConsumeStrictItem(souls, -count, successCall, failCall); },
      [failCall](int, const std::string&) { Invoke(failCall); });
}

// Posts directly rather than through `PostChange`, so an open acknowledgement does not hold up
// `SettledChanges`.
void CrystalServerPlayerData::UseClientDone(const std::string& doneKey, SuccessCall successCall, FailCall failCall) {
  ServerManager::Instance()->CommonPost(CommonEventKey::UseClientDoneKey, {{"doneKey", doneKey}},
                                        std::move(successCall), std::move(failCall));
}

void CrystalServerPlayerData::GetSummonDatas(const std::string& poolID, bool summonHero, SuccessCall successCall,
                                             FailCall failCall) {
  ServerManager::Instance()->CommonPost(CommonEventKey::GetSummonDataKey, PoolParameters(poolID, summonHero),
                                        std::move(successCall), std::move(failCall));
}

void CrystalServerPlayerData::GetSummonGachaDatas(const std::string& poolID, bool summonHero, SuccessCall successCall,
                                                  FailCall failCall) {
  // `at` throws when the field is missing, and a field of another type fails too, so both cases
  // are caught before `successCall`.
  const auto check = [](const Json& reply) {
    if (!reply.at("gachaData").is_object()) Fail("gachaData is no object");
  };
  ServerManager::Instance()->CommonPost(CommonEventKey::GetSummonGachaDataKey, PoolParameters(poolID, summonHero),
                                        ReadThen(check, std::move(successCall), failCall), failCall);
}

// `itemNum` is a signed change, negative to take. The profile is left to the caller.
void CrystalServerPlayerData::CommonCrystal(const std::string& itemID, int itemNum, SuccessCall successCall,
                                            FailCall failCall) {
  PostChange(CommonEventKey::CommonCrystalKey, {{"itemID", itemID}, {"itemNum", std::to_string(itemNum)}},
             std::move(successCall), std::move(failCall));
}

}  // namespace quennet
