// Currencies and draws. A client's counts may lead the server's for many syncs, and a draw paid by an ad looks like any
// other, so nothing is refused for lack of items: a count just stops at 0.
#include "base/crypto.h"
#include "base/json.h"
#include "server/commands.h"

namespace quennet::server {
namespace {

enum SummonType : int64_t { kNoSummon = 0, kRunes = 1, kHeroes = 2 };

struct Use {
  const char* item;
  int way;
  int cost;
  SummonType type;
  int draws;
};

constexpr Use kUses[] = {
    {ServerConstSetting::CrystalItemID, 0, 1, kNoSummon, 0},
    {ServerConstSetting::SummonTicketItemID, 0, 5, kRunes, 5},
    {ServerConstSetting::SummonTicketItemID, 10, 5, kRunes, 5},
    {ServerConstSetting::SummonHeroTicketItemID, 0, 1, kHeroes, 1},
    {ServerConstSetting::SummonHeroTicketItemID, 1, 5, kHeroes, 5},
    {ServerConstSetting::SummonHeroTicketItemID, 10, 1, kHeroes, 1},
    {ServerConstSetting::SummonHeroTicketItemID, 11, 5, kHeroes, 5},
};

constexpr size_t kDoneKeyLength = 24;

struct PityCount {
  int64_t totalDraw = 0;
  int64_t lastTopDraw = 0;
};

int64_t CountOf(const Call& call, const char* item) {
  const List<SqlRow> rows = call.db.Run("SELECT count FROM items WHERE player = ? AND item = ?", {call.player, item});
  return rows.Empty() ? 0 : rows[0].Integer(0);
}

void AddItem(const Call& call, const char* item, int64_t amount) {
  const int64_t count = std::clamp<int64_t>(CountOf(call, item) + amount, 0, INT32_MAX);
  call.db.Run("REPLACE INTO items VALUES (?, ?, ?)", {call.player, item, count});
}

const SummonPool& PoolOf(const Call& call, int64_t type) {
  const SummonPool& pool = type == kRunes ? call.rules.runePool : call.rules.heroPool;
  if (pool.bands.Empty()) throw Refusal{type == kRunes ? ServerError::NoRunePool : ServerError::NoHeroPool};
  return pool;
}

PityCount PityOf(const Call& call, int64_t type) {
  const List<SqlRow> rows =
      call.db.Run("SELECT totalDraw, lastTopDraw FROM pity WHERE player = ? AND type = ?", {call.player, type});
  return rows.Empty() ? PityCount() : PityCount{rows[0].Integer(0), rows[0].Integer(1)};
}

const PoolBand& PickBand(const SummonPool& pool, bool guaranteed, std::mt19937_64& random) {
  const bool onlyTop = guaranteed && pool.bands.Any([](const PoolBand& band) { return band.top; });
  std::vector<int> weights;
  for (const PoolBand& band : pool.bands) weights.push_back(onlyTop && !band.top ? 0 : band.weight);
  return pool.bands[std::discrete_distribution(weights.begin(), weights.end())(random)];
}

Json Draw(const Call& call, SummonType type, int draws) {
  const SummonPool& pool = PoolOf(call, type);
  PityCount count = PityOf(call, type);
  Json results = Json::array();
  for (int i = 0; i < draws; ++i) {
    ++count.totalDraw;
    const PoolBand& band = PickBand(pool, count.totalDraw - count.lastTopDraw >= pool.pity, call.random);
    if (band.top) count.lastTopDraw = count.totalDraw;
    const int card = band.cards[std::uniform_int_distribution(0, band.cards.Count() - 1)(call.random)];
    results.push_back({{"card", card}, {"rank", band.rank}});
  }
  call.db.Run("REPLACE INTO pity VALUES (?, ?, ?, ?)", {call.player, type, count.totalDraw, count.lastTopDraw});
  return results;
}

int64_t AskedType(const Call& call) { return call.parameters.Integer("summonType", kRunes, kHeroes); }

}  // namespace

Json CrystalBlock(const Call& call) {
  return {{"crystal", CountOf(call, ServerConstSetting::CrystalItemID)},
          {"summonTicket", CountOf(call, ServerConstSetting::SummonTicketItemID)},
          {"summonHeroTicket", CountOf(call, ServerConstSetting::SummonHeroTicketItemID)}};
}

Json PendingSummons(const Call& call) {
  Json pending = Json::array();
  for (const SqlRow& row : call.db.Run("SELECT type, data, doneKey FROM summons WHERE player = ?", {call.player})) {
    pending.push_back(
        {{"summonType", std::to_string(row.Integer(0))}, {"summonData", row.Text(1)}, {"doneKey", row.Text(2)}});
  }
  return pending;
}

Json UseItem(const Call& call) {
  const std::string item = call.parameters.Text("useItemID");
  const int64_t way = call.parameters.Integer("useWay");
  const Use* use = std::ranges::find_if(kUses, [&](const Use& use) { return use.item == item && use.way == way; });
  if (use == std::end(kUses)) throw Refusal{ServerError::UnknownUseWay};

  AddItem(call, use->item, -use->cost);
  const std::string results = JsonText(use->type == kNoSummon ? Json::array() : Draw(call, use->type, use->draws));
  const std::string doneKey = crypto::RandomHex(kDoneKeyLength);
  call.db.Run("INSERT INTO summons VALUES (?, ?, ?, ?)", {call.player, doneKey, use->type, results});
  return {{"state", 1}, {"doneKey", doneKey}, {"summonData", results}, {"Crystal", CrystalBlock(call)}};
}

Json AcknowledgeSummon(const Call& call) {
  const List<SqlRow> removed = call.db.Run("DELETE FROM summons WHERE player = ? AND doneKey = ? RETURNING 1",
                                           {call.player, call.parameters.Text("doneKey")});
  if (removed.Empty()) throw Refusal{ServerError::NoSummonResult};
  return Json::object();
}

Json GetSummonOdds(const Call& call) {
  const SummonPool& pool = PoolOf(call, AskedType(call));
  Json bands = Json::array();
  for (const PoolBand& band : pool.bands) {
    bands.push_back({{"rank", band.rank}, {"weight", band.weight}, {"cards", band.cards.Items()}});
  }
  return {{"pity", pool.pity}, {"bands", bands}};
}

Json GetPityCount(const Call& call) {
  const PityCount count = PityOf(call, AskedType(call));
  return {{"gachaData", {{"totalDraw", count.totalDraw}, {"lastAHitDraw", count.lastTopDraw}}}};
}

Json ChangeItemCount(const Call& call) {
  const std::string item = call.parameters.Text("itemID");
  if (std::ranges::none_of(kUses, [&](const Use& use) { return use.item == item; })) {
    throw Refusal{ServerError::BadRequest};
  }
  AddItem(call, item.c_str(), call.parameters.Integer("itemNum", INT32_MIN, kMaxItemTopUp));
  return {{"Crystal", CrystalBlock(call)}};
}

}  // namespace quennet::server
