// The runes, skills, blessings and potions that the run holds.
#include "base/log.h"
#include "base/numbers.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/map/run_statistics.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

constexpr int kManyCopiers = 5;

RunePtr WithId(const List<RunePtr>& runes, int id) {
  return runes.Find([id](const RunePtr& rune) { return rune->id == id; });
}

}  // namespace

// Each refresh comes after its lists are emptied, so the bar is redrawn from the new state. The
// runes go without their drop event.
void RunState::ResetRunes() {
  nowRuneList.Clear();
  nowRuneList_Tali.Clear();
  game.runeBar->RefreshRuneItem();
  nowGiftRuneList.Clear();
  game.runeBar->RefreshGiftRuneItem();
}

// Needs `nowCharaId` to be set, as both the stars and the skill list are looked up by it. While
// heroes are not open the list simply stays empty.
void RunState::ResetSkills() {
  charaSkillList.Clear();
  if (!game.playerData->CharaOpen()) return;

  const int star = game.playerData->GetTrainCharaInfo(nowCharaId)->star;
  for (const int id : game.data->chara2SkillList.GetOr(nowCharaId)) {
    // A hero with two stars gets the skills with an unlock level of 1 or 2, and not those of 3.
    if (star < game.data->id2CharaSkillDic[id]->unlockLv) continue;
    const auto skill = std::make_shared<Rune>(id, RuneType::角色技能);
    charaSkillList.Add(skill);
    skill->TriRuneEvent_Skill(RuneEvent::获得时);
  }
}

void RunState::RebuildRuneTree() {
  // The health bonus and the list both start from nothing, so rebuilding does not pile up on what
  // an earlier call left.
  exPlayerHpMax_runeTree = 0;
  nowRuneList_runeTree.Clear();
  // A stored level above the tree's top is cut: 12 with a top of 10 gives 10. The loop includes
  // level 0 and skips levels that have no rune.
  const int topLevel = std::min(game.playerData->RuneTreeLv(), game.data->runeTree_maxLv);
  for (int level = 0; level <= topLevel; ++level) {
    const int* id = game.data->lv2RuneTreeIdDic.Find(level);
    if (!id) continue;
    const auto rune = std::make_shared<Rune>(*id, RuneType::天赋树);
    nowRuneList_runeTree.Add(rune);
    rune->OnGet_Tree();
  }
}

// Artifacts and all other runes have a list and a limit each, so one can be full while the other
// still takes runes. False means that the list was full: the rune was not added, no event fired
// and nothing was counted.
bool RunState::AddRune(RunePtr rune, bool addPlayBack) {
  rune->PID = seedOffset;
  if (rune->Data().equipType == Korund::RuneType::Artifact) {
    if (nowRuneList.Count() >= RuneAountMax()) return false;
    nowRuneList.Add(rune);
    game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
  } else {
    if (nowRuneList_Tali.Count() >= RuneAountMax_Tali()) return false;
    nowRuneList_Tali.Add(rune);
  }

  if (addPlayBack) game.runStatistics->AddBuyRune(rune->id, 1);
  // The rune is already in its list here, so a handler that looks through the held runes finds it.
  rune->TriRuneEvent(RuneEvent::获得时);
  game.runeBar->RefreshRuneItem();
  if (nowRuneList.CountIf([](const RunePtr& held) { return held->Data().IsReflect; }) >= kManyCopiers) {
    game.achieve->ActiveAchieve(AchieveType::在饰品栏内同时存在5件以上具有复制功能的饰品);
  }
  return true;
}

// The parameter is a pointer of its own, which keeps the rune alive after the lists let go of it;
// its drop event still needs it.
void RunState::DropRune(RunePtr rune) {
  Log::Info("drop rune: {}", rune->id);
  nowRuneList.Remove(rune);
  nowRuneList_Tali.Remove(rune);
  rune->TriRuneEvent(RuneEvent::丢弃时);
  // Goes over a copy of the list, so that changes to `nowRuneList` cannot upset the loop. Copiers
  // of the dropped rune lose their target before the position event below, whose handlers then no
  // longer meet it.
  for (const RunePtr& copier : List(nowRuneList)) {
    if (copier->ReflectRune() == rune) copier->SetReflectRune(nullptr);
  }
  game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
  game.runeBar->RefreshRuneItem();
  game.runeShopPanel->Shop_LocalizationRefresh();
}

bool RunState::AddGiftRune(GiftRunePtr giftRune) {
  if (giftRune->runeType == GiftRune::RuneType::药水) {
    nowPotionList.Add(giftRune);
    // The potion takes effect in the callback handed to the bar, not in this method. The callback
    // holds its own pointer to the potion, which keeps it alive until then.
    game.runeBar->MakePotionEffect(giftRune, [giftRune] { giftRune->OnGet_Potion(); });
  } else {
    nowGiftRuneList.Add(giftRune);
    giftRune->TriRuneEvent(RuneEvent::获得时);
    game.runeBar->RefreshGiftRuneItem();
  }
  return true;
}

// The list must hold at least one id.
int RunState::RandomOf(const List<int>& ids) { return ids[GetRandomValue(0, ids.Count())]; }

// With `forceAll` the exclusions are ignored. Otherwise, if they use up a rarity, the search moves
// one step down: rarity 3 with all its ids excluded draws from rarity 2. Some id must be left at
// this rarity or below.
int RunState::GetRandomRune(RuneRare rare, bool forceAll, const List<int>& except) {
  // A copy, so that taking ids out does not change the game data.
  List<int> ids = game.data->rare2RuneDic[rare];
  if (forceAll) return RandomOf(ids);

  for (const int id : except) ids.Remove(id);
  if (ids.Empty()) return GetRandomRune(static_cast<RuneRare>(Number(rare) - 1), false, except);
  Log::Info("rare={}={}", Number(rare), ids.Count());
  return RandomOf(ids);
}

// Stays within the rarity, with no step down, so it must hold an id besides `except`.
int RunState::GetRandomRuneExcept(RuneRare rare, int except) {
  List<int> ids = game.data->rare2RuneDic[rare];
  ids.Remove(except);
  return RandomOf(ids);
}

RunePtr RunState::GetPlayerRuneWithId(int id) const { return WithId(nowRuneList, id); }

// Searches both rune lists, while `GetPlayerRuneWithId` looks only at `nowRuneList`.
RunePtr RunState::TryGetRuneWithId(int id) const { return WithId(NowAllRuneList(), id); }

RunePtr RunState::TryGetSkillWithId(int id) const { return WithId(charaSkillList, id); }

// Returns a new list, with the runes of `nowRuneList` first. Adding to it or removing from it does
// not change what the run holds.
List<RunePtr> RunState::NowAllRuneList() const {
  List<RunePtr> runes = nowRuneList;
  runes.AddRange(nowRuneList_Tali);
  return runes;
}

int RunState::AllRuneSellPriceSum() const {
  int sum = 0;
  for (const RunePtr& rune : nowRuneList) sum += rune->Price_sell();
  return sum;
}

// Names the two rarities that are not rare, so one added to the enum later counts as rare unless
// it is listed here.
bool RunState::isRareClass(RuneRare rare) { return rare != RuneRare::高级 && rare != RuneRare::普通; }

}  // namespace quennet
