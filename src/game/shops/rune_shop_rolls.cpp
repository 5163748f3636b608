// Which runes a shop may offer, and how likely each is.
#include "base/log.h"
#include "engine/services/random.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/runes/rune.h"
#include "game/shops/rune_shop.h"

namespace quennet {
namespace {

/// A row that gives no factors leaves the odds alone.
float RarityFactor(const ShopData* row, RuneRare rare) {
  if (!row || row->dropMul_SS + row->dropMul_S + row->dropMul_A + row->dropMul_B + row->dropMul_C <= 0) return 1;
  switch (rare) {
    case RuneRare::神话: return row->dropMul_SS;
    case RuneRare::传说: return row->dropMul_S;
    case RuneRare::稀有: return row->dropMul_A;
    case RuneRare::高级: return row->dropMul_B;
    default: return row->dropMul_C;
  }
}

}  // namespace

List<int> RuneShop::DrawOffers() {
  if (!nowShopData || nowShopData->pool.Empty()) return RollShop(nowShopData ? nowShopData->id : "");

  List<int> pool = nowShopData->pool.Where([this](int id) { return game.data->id2RuneDataDic.Contains(id); });
  List<int> offers = List<int>::Filled(kSlots);
  for (int& offer : offers) {
    if (!pool.Empty()) offer = pool.RemoveAt(Random::Get().Range(0, pool.Count()));
  }
  return offers;
}

float RuneShop::GetRuneRollMult(int runeId, const List<int>& nowEquip, int charaLv) const {
  const std::shared_ptr<RuneData> rune = game.data->id2RuneDataDic.GetOr(runeId);
  if (!rune || nowEquip.Contains(runeId)) return 0;
  if (rune->belongCharaId != 0) {
    if (!game.playerData->CharaOpen() || rune->belongCharaId != game.run->nowCharaId) return 0;
    if (charaLv >= rune->unlockLv) return 1;
  }
  const bool mustBeOwned = rune->rare == RuneRare::传说 || rune->rare == RuneRare::稀有;
  return game.runeInventory->playerUseRuneDict.GetOr(runeId, !mustBeOwned) ? 1 : 0;
}

void RuneShop::WeighCandidates(const std::function<float(const RuneData&)>& factor) {
  List<int> nowEquip;
  for (const RunePtr& rune : game.run->NowAllRuneList()) nowEquip.Add(rune->id);
  const std::shared_ptr<CharaTrainData> hero = game.playerData->id2charaTrain.GetOr(game.run->nowCharaId);

  for (korund::RuneState& state : game.playerData->runeStateList) {
    state.banned = 0;
    state.rollMult = GetRuneRollMult(state.id, nowEquip, hero ? hero->lv : 0);
    if (state.rollMult > 0) state.rollMult *= factor(*game.data->id2RuneDataDic[state.id]);
  }
}

List<int> RuneShop::RollShop(std::string shopId) {
  nowShopData = game.data->id2ShopDataDic.GetOr(shopId).get();
  const float bonus = game.run->exValDic.GetOr(ExVal::小菠萝商店额外高级饰品出现概率);
  WeighCandidates([&](const RuneData& rune) {
    return RarityFactor(nowShopData, rune.rare) * (rune.rare == RuneRare::普通 ? 1 : 1 + bonus);
  });

  std::vector<korund::RuneState>& candidates = game.playerData->runeStateList;
  List<int> offers = List<int>::Filled(kSlots);
  for (int& offer : offers) {
    if (std::ranges::none_of(candidates, [](const korund::RuneState& state) { return state.rollMult > 0; })) break;
    const std::optional<int> drawn = Korund::RollOne(candidates);
    if (!drawn) break;
    offer = candidates.at(*drawn).id;
    candidates.at(*drawn).rollMult = 0;
  }
  return offers;
}

int RuneShop::RollRandomRuneWithRare(RuneRare runeRare) {
  WeighCandidates([runeRare](const RuneData& rune) { return rune.rare == runeRare ? 1.f : 0.f; });
  List<int> ids;
  for (const korund::RuneState& state : game.playerData->runeStateList) {
    if (state.rollMult > 0) ids.Add(state.id);
  }
  return ids.Empty() ? 0 : ids[game.run->GetRandomValue(0, ids.Count())];
}

void RuneShop::RollShopByTime(int times) {
  Dictionary<int, int> counts;
  for (int i = 0; i < times; ++i) {
    for (const int id : RollShop("2")) ++counts.GetOrAdd(id);
  }
  List<int> ids = counts.Keys();
  ids.Sort([&](int a, int b) { return counts[a] > counts[b]; });

  Log::Info("排序结果：");
  for (const int id : ids) {
    const std::shared_ptr<RuneData> rune = game.data->id2RuneDataDic.GetOr(id);
    if (!rune || rune->belongCharaId != 1) continue;
    Log::Info("id: {}, 名称: {}, 稀有度: {}, 次数: {}", id, Tr(rune->title), StaticConfig::GetNameStr(rune->rare),
              counts[id]);
  }
}

}  // namespace quennet
