// The run's resets, random numbers, money and limits.
#include "game/core/run_state.h"

#include "base/numbers.h"
#include "engine/services/random.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/battle/pairs.h"
#include "game/battle/replay.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/run_statistics.h"
#include "game/map/status_bars.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

/// 2024-05-01 01:00:00, in seconds since 1970.
constexpr int64_t kSeedEpoch = 1'714'525'200;
/// Neither the rune tree nor potions raise this hero's hit points.
constexpr int kFixedHpCharaId = 9;
/// A rune that gives at least this many cards per play lifts the limit, and no lock brings it back.
constexpr int kUnlimitedCards = 999;
// A blackboard key, so the record is saved and cleared along with the run's other marks.
constexpr const char* kAbyssMaxDmgKey = "NowAbyssMaxDmg";

// Goes through unsigned numbers, as overflow of a signed int is undefined. The highest int plus 1
// becomes the lowest.
int WrappingSum(int a, int b) { return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }

}  // namespace

// Gives every counter an entry from the start. The rest waits for ResetTotal(true), as ResetRun
// reaches into the hero, the locks, the map keys and the game data.
RunState::RunState(GameMain& game) : Topic(game) { ResetTotals(); }

void RunState::ResetTotal(bool isAll) {
  if (isAll) ResetRun();
  total_played_stage = 0;
  total_dealDamage_stage = 0;
  total_maxDamage_stage = 0;
  // Only the count of the fight goes back to 0; the level and used_total last for the run.
  for (const auto& [type, build] : pairTypeBuildDic) build->used_level = 0;
}

void RunState::ResetRun() {
  game.mapHero->map_playerButterfly_spine->node->SetActive(false);
  game.locks->changeCardBlockRune.Clear();
  game.locks->changeCardBlockRuneEnemy.Clear();
  game.mapKeys->dungeonKeyList.Clear();
  charaSighDistance = kBaseSightDistance;
  eventTriGapStack = 0;
  // Range leaves out its upper end, so the 1 makes EventTriMax itself possible.
  eventActiveMax = Random::Get().Range(game.data->EventTriMin, game.data->EventTriMax + 1);

  ResetDeck();
  ResetRunes();
  tempBlackBoard.Clear();
  pairTypeBuildDic.Clear();
  // Every type of the score table gets a fresh record, which ReadPairs relies on for types that a
  // save lacks.
  for (const auto& pair : game.data->gamedata_pairScoreDic) {
    pairTypeBuildDic.Set(pair->pairsType, std::make_shared<PairsBuild>());
  }
  exPairFlags = ExPairType::None;
  ResetSkills();
  RebuildRuneTree();

  exPlayerHpMax_potion = ex_handCardsNum_potion = ex_preUseCardMax_potion = ex_changeCard_potion = 0;
  nowPotionList.Clear();
  // Must follow the rune tree's rebuilding and the clearing of the potion bonuses, as CharaHpMax
  // adds both. Any earlier, a bonus of 20 from the last run would still count.
  charaHp = CharaHpMax();
  seeAd2RebirthChance = 1;
  dungeonMoney = 0;
  ResetTotals();
  game.locks->LockStatus = LockType::None;
}

void RunState::ResetTotals() {
  total_stageDealAllDamage = 0;
  total_maxDamage = 0;
  for (int i = 0; i < Number(TotalVal::length); ++i) totalValDic.Set(static_cast<TotalVal>(i), 0);
  for (int i = 0; i < Number(ExVal::length); ++i) exValDic.Set(static_cast<ExVal>(i), 0);
}

// Each draw moves the offset on by one and seeds the generator afresh: with seed 1000 and offset 4
// it draws from 1005. The seed and the offset are thus all that a save needs to continue the
// sequence.
int RunState::GetRandomValue(int from, int to) {
  seedOffset = WrappingSum(seedOffset, 1);
  Random::Get().InitState(GetNowSeed());
  return Random::Get().Range(from, to);
}

int RunState::GetNowSeed() const { return WrappingSum(oriSeed, seedOffset); }

int RunState::GetNewSeed() {
  const Clock& clock = Clock::Get();
  // Whole seconds by the local clock since kSeedEpoch, small enough for an int. Two calls within
  // the same second give the same seed.
  return static_cast<int>(clock.UnixMilliseconds() / 1000 + clock.UtcOffsetSeconds() - kSeedEpoch);
}

CardWeaponType RunState::RandomWeapon() {
  return static_cast<CardWeaponType>(Random::Get().Range(0, Number(CardWeaponType::length)));
}

CardElementType RunState::RandomElement() {
  // Stops before 紫, so neither it nor anything after it in the enum can come up.
  return static_cast<CardElementType>(Random::Get().Range(0, Number(CardElementType::紫)));
}

// With `isPlayBack` only the money changes, with no achievement, statistics or display. Without it
// the call does nothing during a replay, so the game's own gains are not added on top of the
// replayed ones.
void RunState::AddMoney(int add, bool isPlayBack) {
  if (isPlayBack) {
    dungeonMoney += add;
    return;
  }
  if (game.replay->playingBack) return;

  game.achieve->AddAchieveData(AchieveType::累计获得金币数达到X, add);
  dungeonMoney += add;
  // Spending lowers the money but not this total: gaining 50 and paying 30 adds 20 to the money
  // and 50 here.
  if (add > 0) totalValDic[TotalVal::当前章节总获得金币] += add;
  game.runStatistics->AddDungeonStatisticsGold(add);

  game.statusBars->ShowMoney();
  if (game.runeShopPanel->shop_tmp_money) game.runeShopPanel->shop_tmp_money->text = std::to_string(dungeonMoney);
}

void RunState::RefreshPlayerHpTmp() const {
  // Under a reward panel the hero's bars keep what he had, until the player takes what it grants.
  if (game.statusBars->CountersHeld()) return;
  game.heroHp->tmp_playerHp->text = std::to_string(charaHp);
  // Cast first, as whole numbers would divide to 0 for any hero below full health.
  game.heroHp->slider_playerHp->SetValue(static_cast<float>(charaHp) / static_cast<float>(CharaHpMax()));
  game.statusBars->CharaProfile_Refresh();
}

int RunState::CharaHpMax() const {
  const int baseHp = game.data->id2CharaDic[nowCharaId]->baseHp;
  return nowCharaId == kFixedHpCharaId ? baseHp : baseHp + exPlayerHpMax_runeTree + exPlayerHpMax_potion;
}

int RunState::HandCardsNum() const {
  // A lock above 0 replaces settings, potions and runes alike; 0 means no lock.
  if (game.locks->handCardNum_lock > 0) return game.locks->handCardNum_lock;
  const int base = game.data->gamedata_handCardsNum + ex_handCardsNum_potion;
  return std::max(1, game.runes->TriRuneCul(RuneCul::手牌数量, base));
}

int RunState::PreUseCardMax() const {
  const int byRunes = game.runes->TriRuneCul(RuneCul::可出牌数量, game.data->gamedata_preUseCardMax);
  // Potions are added after the runes and the floor of 1, whereas HandCardsNum gives them to the
  // runes as part of the base. If the runes bring the limit to -2, a potion of 2 makes it 3.
  const int cards = std::max(1, byRunes) + ex_preUseCardMax_potion;
  const int lock = game.locks->preUseCardMax_lock;
  // With a lock of 2, a limit of 5 becomes 2, while 999 or more stays as it is.
  return cards < kUnlimitedCards && lock > 0 ? lock : cards;
}

int RunState::ChangeCardNumMax() const {
  const int base = game.data->gamedata_changeCardNum + ex_changeCard_potion;
  // Unlike cards in hand or per play, changes may go down to none.
  return std::max(0, game.runes->TriRuneCul(RuneCul::换牌次数, base));
}

int RunState::RuneAountMax() const {
  int slots = game.data->gamedata_runeAmountMax;
  // Each blessing starts from the result of the one before, so their order can matter.
  for (const GiftRunePtr& blessing : nowGiftRuneList) slots = blessing->OnCulRuneAmount(slots);
  return slots;
}

std::shared_ptr<FightStageData> RunState::NowStageData() const {
  return game.data->id2FightStageDataDic[nowFightStageId];
}

bool RunState::UnlockExPair(ExPairType exPairType) const { return HasFlag(exPairFlags, exPairType); }

PairsType RunState::UseMostPairType() const {
  PairsType most = PairsType::单打;
  int mostUses = 0;
  for (const auto& [type, build] : pairTypeBuildDic) {
    // On a tie the type met first stays, and when nothing has been used the answer is 单打.
    if (build->used_total <= mostUses) continue;
    most = type;
    mostUses = build->used_total;
  }
  return most;
}

BigInt RunState::NowAbyssMaxDmg() const {
  const std::string damage = GetBlackBoard(kAbyssMaxDmgKey);
  // An absent mark reads as "", which is no number and so must not reach ParseBigInt.
  return damage.empty() ? BigInt(0) : ParseBigInt(damage);
}

// Overwrites whatever is there, even a higher value; comparing is up to the caller.
void RunState::SetNowAbyssMaxDmg(const BigInt& damage) { SetBlackBoard(kAbyssMaxDmgKey, ToText(damage)); }

}  // namespace quennet
