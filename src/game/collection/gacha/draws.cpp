/*
 * Turns the ids that a draw returned into runes, heroes and items in the player's profile. Both
 * kinds of draw follow the same path: withdrawn or unfitting ids are replaced by a spare of their
 * rarity, the list is checked as a whole and put in order, and then each result is granted and the
 * draws are reported to the tasks. A failed check returns nothing and leaves the profile as it
 * was. Saving is left to the caller.
 */
#include "game/collection/gacha/draws.h"

#include "base/format.h"
#include "framework/native/korund.h"
#include "game/collection/gacha/soul_exchange.h"
#include "game/collection/heroes/chara_growth.h"
#include "game/collection/items.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/data/game_data.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

using Rarity = Korund::RuneRare;

/// What stands in for a withdrawn rune, and for an id of the hero pool that is neither a hero nor an item.
const Dictionary<Rarity, int> kSpareRunes{
    {Rarity::SS, 1}, {Rarity::S, 2}, {Rarity::A, 10}, {Rarity::B, 18}, {Rarity::C, 134}};
const Dictionary<Rarity, int> kSpareCards{{Rarity::S, 324}, {Rarity::A, 280}, {Rarity::B, 281}, {Rarity::C, 282}};

// What each card of the hero pool gives: a hero's id, or 0 there and an item's id.
const Dictionary<int, GachaInfo> kCards{
    {278, {1, "", RuneRare::传说}},  {276, {2, "", RuneRare::传说}},  {277, {3, "", RuneRare::传说}},
    {323, {4, "", RuneRare::传说}},  {324, {7, "", RuneRare::传说}},  {280, {0, "8", RuneRare::稀有}},
    {281, {0, "7", RuneRare::高级}}, {282, {0, "6", RuneRare::普通}},
};

/// The numbers by which tasks know the two pools.
constexpr int kRunePool = 1, kHeroPool = 2;

void ReportDraws(int pool, int count) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Accumulative, TaskMgr::TargetItem::Gacha,
                                               Format("{0}:{1}", pool, count));
}

int RuneFor(int id) {
  const Korund::RuneInfo info = Korund::GetInfo(id);
  // A rarity without a spare keeps the withdrawn id, which IsRuneResult can then turn down.
  return info.type == Korund::RuneType::Removed ? kSpareRunes.GetOr(info.rare, id) : id;
}

const GachaInfo* FindCard(int id) {
  const Korund::RuneInfo info = Korund::GetInfo(id);
  const bool isCard = info.type == Korund::RuneType::CharaGachaCard || info.type == Korund::RuneType::Material;
  // The pointer leads into the constant table, so it stays valid; it is null if the id has no
  // entry. An id of another type with rarity A is looked up as 280.
  return kCards.Find(isCard ? id : kSpareCards.GetOr(info.rare, id));
}

void GrantHero(PlayerData& player, GachaInfo& result, int& souls) {
  const auto training = player.GetTrainCharaInfo(result.charaId);
  const std::string shard = ShardItemId(result.charaId);
  result.isNew = training->lv < 1;
  // A level below 1 means not yet owned. Otherwise a shard is given while stars and held shards
  // together are below the maximum: 2 stars and 3 shards count as 5. Beyond that the hero is paid
  // out in souls.
  if (result.isNew) {
    training->lv = 1;
  } else if (training->star + player.GetItemNum(shard) < kCharaMaxStars) {
    player.AddItem(shard, 1);
  } else {
    souls += kSoulsPerTicket;
  }
}

}  // namespace

bool IsRuneResult(int id) {
  const int rune = RuneFor(id);
  return Game().data->id2RuneDataDic.Contains(rune) && Korund::GetInfo(rune).IsRune();
}

List<int> RollOneSetRune(List<int> ids) {
  // Replacement comes first, so the order is that of the runes which are really given.
  for (int& id : ids) id = RuneFor(id);
  const auto rarityAt = [&](int index) { return Korund::GetInfo(ids[index]).rare; };
  for (int i = 0; i < ids.Count(); ++i) {
    for (int j = i + 1; j < ids.Count(); ++j) {
      if (rarityAt(j) < rarityAt(i)) std::swap(ids[i], ids[j]);
    }
  }
  return ids;
}

std::optional<List<DrawnRune>> GrantRuneDraw(GameMain& game, const List<int>& serverruneIds) {
  const List<int> ids = RollOneSetRune(serverruneIds);
  // The count and every id are checked before the first rune is added, so a draw is granted whole
  // or not at all.
  if (ids.Count() != kRunesPerDraw || !ids.All(IsRuneResult)) return std::nullopt;

  List<DrawnRune> runes;
  for (const int id : ids) runes.Add({id, game.runeInventory->AddDrawn(id)});
  ReportDraws(kRunePool, ids.Count());
  return runes;
}

bool IsCharaResult(int id) { return FindCard(id) != nullptr; }

List<int> GetIds(List<int> ids) {
  int heroes = 0;
  for (int& id : ids) {
    const Korund::RuneInfo info = Korund::GetInfo(id);
    // Heroes are swapped to the front, and the items may change their order: item a, hero b, item
    // c, hero d becomes b, d, c, a. The target never lies after the present place, so no id is
    // passed over.
    if (info.type == Korund::RuneType::CharaGachaCard || info.rare == Rarity::S) std::swap(id, ids[heroes++]);
  }
  return ids;
}

std::optional<CharaDraw> GrantCharaDraw(GameMain& game, const List<int>& ids) {
  if (ids.Empty() || !ids.All(IsCharaResult)) return std::nullopt;

  CharaDraw draw;
  for (const int id : GetIds(ids)) {
    // A copy, because GrantHero writes isNew into it and the table is shared by all draws.
    GachaInfo result = *FindCard(id);
    if (result.isChara()) {
      // Results are granted one by one, so a new hero drawn twice at once is new the first time
      // and a duplicate the second.
      GrantHero(*game.playerData, result, draw.matDrop);
    } else {
      game.playerData->AddItem(result.itemId, 1);
    }
    draw.results.Add(result);
  }
  // The souls of all duplicates are summed up in matDrop and paid once; the reveal shows the same
  // sum.
  game.playerData->AddItem(Item::kSoul, draw.matDrop);
  ReportDraws(kHeroPool, ids.Count());
  return draw;
}

}  // namespace quennet
