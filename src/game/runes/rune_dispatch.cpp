/*
 * Delivers events and number calculations to the runes of the run, then decides per rune which
 * effect code answers. RuneDispatch walks the holder lists in a fixed order and calls TriRuneEvent
 * or TriRuneCul on each holder. A Rune then branches by type, checks its lock, follows the rune it
 * imitates, and ends in AccessoryEffects or SkillEffects. Before an event goes out, the crown ban
 * and the Grimoire locks are worked out again from the held runes, because the runes' own lock
 * checks depend on them.
 */
#include "game/runes/rune_dispatch.h"

#include "game/battle/locks.h"
#include "game/battle/mid_bar.h"
#include "game/runes/effects/accessory_effects.h"
#include "game/runes/effects/skill_effects.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/gift_rune.h"

namespace quennet {
namespace {

/// By index, with the length read anew at each step.
template <class Holder, class Visit>
void Walk(const List<Holder>& holders, Visit visit) {
  // The holder is copied out of the list, so a handler that removes it does not destroy it in the
  // middle of its own call.
  for (int i = 0; i < holders.Count(); ++i) visit(Holder(holders[i]));
}

/// A blessing leaves the list the moment it breaks, so an index would skip the one behind it.
template <class Visit>
void Walk(const List<GiftRunePtr>& blessings, Visit visit) {
  // With A, B, C in the list and A breaking during its visit, index 1 would already be C, while
  // the search for the first unvisited one finds B. The list also keeps removed blessings alive
  // until the walk ends, so a new one cannot take the address of an old one and pass for visited.
  List<GiftRunePtr> visited;
  while (const GiftRunePtr next = blessings.Find([&](const GiftRunePtr& gift) { return !visited.Contains(gift); })) {
    visited.Add(next);
    visit(next);
  }
}

/// The event's argument, or an empty one when it came without.
template <class T>
T ArgumentOr(const RuneEventArgs& args) {
  // get_if also gives null when the arguments hold another type, so a mismatch yields the empty
  // value as well.
  const T* value = std::get_if<T>(&args);
  return value ? *value : T();
}

// Events raised for a shop refresh, the end of a fight or lost HP must carry their bool or int:
// std::get throws bad_variant_access without it. Events not listed do nothing here; the start of a
// fight reaches accessories through Rune::OnStartFight instead.
void RouteEvent(const AccessoryEffects& rune, RuneEvent event, const RuneEventArgs& args) {
  using enum RuneEvent;
  switch (event) {
    case 换掉的卡进入弃牌堆后: return rune.AfterChangeCardGoDeck(ArgumentOr<List<int>>(args));
    case 获得时: return rune.OnGet();
    case 进入商店时: return rune.OnEnterShop();
    case 刷新商店时: return rune.OnRefreshShop(std::get<bool>(args));
    case 出牌后: return rune.AfterPlayCard();
    case 进行卡牌强化: return rune.OnCardLvUp();
    case 跳过卡牌强化: return rune.OnCardLvUpSkip();
    case 丢弃时: return rune.OnDrop();
    case 被出售时: return rune.OnSell();
    case 添加卡牌: return rune.OnAddCard(ArgumentOr<std::shared_ptr<CardData>>(args));
    case 使用道具: return rune.OnUseItem();
    case 战斗结束: return rune.OnFinishFight(std::get<bool>(args));
    case 出售其他饰品时: return rune.OnSellOtherRune();
    case 摧毁卡牌: return rune.OnDestroyCard();
    case 打出的牌进入牌堆: return rune.AfterPlayedCardGoDeck();
    case 改变饰品位置时: return rune.OnChangeRunePosEnd();
    case 抽完牌后: return rune.OnAfterDrawCardEnd();
    case 失去生命值时: return rune.OnLostHp(std::get<int>(args));
    case 特殊技能触发时: return rune.OnAnswerAnnounce(ArgumentOr<std::string>(args));
    case 复活时: return rune.OnRebirth();
    case 获得生命值时: return rune.OnGetHp();
    case 进入武器店时: return rune.OnEnterWeaponShop();
    case 总伤害处理: return rune.RuneCulEnd();
    default: return;
  }
}

// A calculation that is not listed, such as the stage-clear gold, must return the value as it
// came, since the next rune in the chain continues from it.
int RouteCalculation(const AccessoryEffects& rune, RuneCul cul, int value) {
  using enum RuneCul;
  switch (cul) {
    case 额外天赋出现概率: return rune.CulExRuneRate(value);
    case 百分比: return rune.self->CulPercent(value);
    case 手牌数量: return rune.CulHandCardNum(value);
    case 生命值: return rune.CulHpMax(value);
    case 换牌次数: return rune.CulChangeCardMax(value);
    case 敌人攻击力: return rune.CulEnemyDmg(value);
    case 可出牌数量: return rune.CulPreUseCardMax(value);
    case 牌型连击: return rune.CulPairSkillCombo(value);
    default: return value;
  }
}

}  // namespace

// Both refreshes must come before the walks, because an accessory tests its lock when the event
// reaches it.
void RuneDispatch::TriRuneEvent(RuneEvent event, const RuneEventArgs& args) {
  RefreshCrownBans();
  RefreshGrimoireLocks();
  const auto tell = [&](const auto& holder) { holder->TriRuneEvent(event, args); };
  Walk(game.run->nowRuneList_Tali, tell);
  Walk(game.run->nowRuneList, tell);
  Walk(game.run->charaSkillList, tell);
  Walk(game.run->nowGiftRuneList, tell);
  Walk(game.locks->enemyRuneList, tell);
}

int RuneDispatch::TriRuneCul(RuneCul cul, int value) {
  // The captured value is overwritten at each step, so order matters: if one rune adds 2 to 5 and
  // the next doubles, the result is 14, and the other way round it is 12.
  const auto ask = [&](const auto& holder) { value = holder->TriRuneCul(cul, value); };
  Walk(game.run->nowRuneList_Tali, ask);
  Walk(game.run->nowRuneList, ask);
  Walk(game.run->charaSkillList, ask);
  Walk(game.run->nowRuneList_runeTree, ask);
  Walk(game.run->nowGiftRuneList, ask);
  Walk(game.locks->enemyRuneList, ask);
  return value;
}

// The recovery lock is written on every call, while the change-card label is redrawn only when the
// list of held crowns differs from the stored one.
void RuneDispatch::RefreshCrownBans() {
  Locks& locks = *game.locks;
  const auto crowns = game.run->nowRuneList.Where([](const RunePtr& rune) { return rune->Is(Accessory::CursedCrown); });
  SetFlag(locks.LockStatus, LockType::LockRecovery, !crowns.Empty());
  if (crowns == locks.changeCardBlockRune) return;
  locks.changeCardBlockRune = crowns;
  game.midBar->RefreshChangeCardTmp();
}

void RuneDispatch::RefreshGrimoireLocks() {
  Locks& locks = *game.locks;
  const PlayContext play;
  // Taking the old set leaves the member empty, so when no Grimoire is held the loop below
  // releases what the last one had locked.
  const List<RunePtr> wereForbidden = std::exchange(forbidden, {});
  if (play.Held(Accessory::ForbiddenGrimoire)) {
    forbidden = play.accessories.Where([](const RunePtr& rune) {
      return !rune->ContainFlag(PlayContext::Tag::Trick) && !rune->Is(Accessory::ForbiddenGrimoire) &&
             !rune->Is(Accessory::CatFamiliar);
    });
  }
  for (const RunePtr& rune : play.accessories) {
    // A rune leaving the forbidden set stays locked while an enemy's turn or stage lock still
    // names it. A rune that was in neither set is left alone.
    const bool lockedByEnemy = locks.lockRuneList_turn.Contains(rune) || locks.lockRuneList_stage.Contains(rune);
    if (forbidden.Contains(rune)) {
      if (!rune->Locked()) locks.AddRuneLock(rune);
    } else if (wereForbidden.Contains(rune) && !lockedByEnemy) {
      locks.RemoveRuneLock(rune);
    }
  }
}

// One rune's part. Each hook has its own rule for locks and copiers.

void Rune::TriRuneEvent(RuneEvent event, const RuneEventArgs& args) {
  // Talents and skills branch off before the lock check, so a lock does not stop their events
  // here.
  if (runeType == RuneType::天赋树) return TriRuneEvent_Tree(event, args);
  if (runeType == RuneType::角色技能) return TriRuneEvent_Skill(event, args);
  if (locked) return;
  const AccessoryEffects own(*this);
  // A copier passes the event to its target and then runs its own handler too. The target goes
  // through its full TriRuneEvent, so its own lock still counts. A change of order is not passed
  // on; it concerns the copier itself.
  if (event != RuneEvent::改变饰品位置时) {
    if (const RunePtr target = Imitated()) target->TriRuneEvent(event, args);
  }
  RouteEvent(own, event, args);
}

void Rune::TriRuneEvent_Skill(RuneEvent event, const RuneEventArgs& args) {
  using enum RuneEvent;
  const SkillEffects skill(*this);
  switch (event) {
    case 换掉的卡进入弃牌堆后: return skill.AfterChangeCardGoDeck(ArgumentOr<List<int>>(args));
    case 战斗开始: return skill.OnStartFight();
    case 获得时: return skill.OnGet();
    case 出牌后: return skill.AfterPlayCard();
    case 丢弃时: return skill.OnDrop();
    case 战斗结束: return skill.OnFinishFight();
    case 特殊技能触发时: return skill.OnAnswerAnnounce(ArgumentOr<std::string>(args));
    case 进入温泉时: return skill.OnEnterPool();
    case 复活时: return skill.OnRebirth();
    case 死亡时: return skill.OnDead();
    case 关卡地图构建完成时: return skill.OnAfterEnterMap();
    case 总伤害处理: return skill.RuneCulEnd();
    default: return;
  }
}

// Here a target replaces the copier's own rule instead of adding to it. A locked rune returns the
// value unchanged, which keeps the chain intact, and a copier of a locked target therefore changes
// nothing either.
int Rune::TriRuneCul(RuneCul cul, int value) {
  if (runeType == RuneType::角色技能) return SkillEffects(*this).TriRuneCul(cul, value);
  if (locked) return value;
  if (const RunePtr target = Imitated()) return target->TriRuneCul(cul, value);
  return RouteCalculation(AccessoryEffects(*this), cul, value);
}

/// No lock stops this one.
Action Rune::OnStartFight() {
  const RunePtr target = Imitated();
  return AccessoryEffects(target ? *target : *this).OnStartFight();
}

RuneTriggerResult Rune::TriggerRune() {
  // Damage is computed in its own statement because C++ leaves the order of argument evaluation
  // open, and it has to come before combo.
  const CulReturn damage = CulDamageBuff();
  return RuneTriggerResult::Join(damage, CulComboBuff());
}

/// A locked target lends no damage, although it lends its combo and its effect on cards.
CulReturn Rune::CulDamageBuff() {
  if (locked) return {};
  if (const RunePtr target = Imitated()) return target->CulDamageBuff();
  return AccessoryEffects(*this).CulDamageBuff();
}

// A copier passes true, which lifts the target's lock but not its own. With target T locked and
// copier C free, C still returns T's combo, while T asked directly returns nothing.
CulReturn Rune::CulComboBuff(bool fromReflect) {
  if (locked && !fromReflect) return {};
  if (const RunePtr target = Imitated()) return target->CulComboBuff(true);
  return AccessoryEffects(*this).CulComboBuff(fromReflect);
}

RuneTriggerResult Rune::RuneTriggerCard(int cardId, bool isCardActive, bool isRecul, bool fromReflect) {
  if (locked && !fromReflect) return {};
  const AccessoryEffects own(*this);
  const RunePtr target = Imitated();
  if (!target) return own.RuneTriggerCard(cardId, isCardActive, isRecul);
  RuneTriggerResult copied = target->RuneTriggerCard(cardId, isCardActive, isRecul, true);
  // The target's call has run the effect; the copier flashes as well, but only for an active card
  // and a valid result.
  if (isCardActive && copied.IsValid()) own.Flash();
  return copied;
}

// This hook and the three below go straight to SkillEffects, with no check of type, lock or
// copying, so the caller must pick runes that are character skills.
void Rune::BeforePairCul() { SkillEffects(*this).BeforePairCul(); }

CulReturn Rune::CulDamageBuff_Skill() { return SkillEffects(*this).CulDamageBuff(); }

CulReturn Rune::CulComboBuff_Skill() { return SkillEffects(*this).CulComboBuff(); }

CulReturn Rune::CulRecul_Skill() { return SkillEffects(*this).CulRecul(); }

}  // namespace quennet
