/*
 * Holds a fight's restrictions, which come in two ways. The lists of pair types, weapons and
 * elements and the face-down rate are worked out anew from the enemy's runes, while locks on
 * single runes and cards are added and taken off one at a time. A rune's lock is a flag on the
 * rune itself; the list for its lifetime only remembers which ones to lift together. The slots and
 * card views merely show these locks, so a rune or card without a view can still be locked.
 */
#include "game/battle/locks.h"

#include <utility>

#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"

namespace quennet {

void Locks::RefreshLockInfo() {
  lockPairTypeList.Clear();
  lockElement.Clear();
  lockWeapon.Clear();
  lockCardBackRate = 0;
  for (const EnemyRunePtr& enemyRune : enemyRuneList) {
    enemyRune->OnCulPairTypeLockList(lockPairTypeList);
    enemyRune->OnCulWeaponLock(lockWeapon);
    enemyRune->OnCulElementLock(lockElement);
    // The rate goes through the runes in turn, each getting what the one before returned, so the
    // order of the list can matter.
    lockCardBackRate = enemyRune->OnCulCardBack(lockCardBackRate);
  }
}

void Locks::ResetLockInfo() {
  handCardNum_lock = preUseCardMax_lock = -1;
  enemyRuneList.Clear();
  // Comes after the enemy's runes are dropped: with none left to ask, it leaves the lists empty
  // and the rate at 0.
  RefreshLockInfo();
  lockRuneList_turn.Clear();
  lockRuneList_stage.Clear();
  lockCard.Clear();
  card_showBack.Clear();
  UnlockAllAccessories();
}

void Locks::AddRuneLock(const RunePtr& rune, RuneLockType type) {
  AddRuneLock(rune);
  if (auto* locked = GetLockRuneList(type)) locked->Add(rune);
}

void Locks::RemoveRuneLock(const RunePtr& rune, RuneLockType type) {
  if (auto* locked = GetLockRuneList(type)) locked->Remove(rune);
  // A forbidden rune leaves the list but keeps its flag and the look of its slot.
  if (game.runes->IsForbidden(rune)) return;
  if (rune->Locked()) ShowRuneLock(rune, false);
  rune->SetLocked(false);
}

void Locks::AddRuneLock(const RunePtr& rune) {
  rune->SetLocked(true);
  ShowRuneLock(rune, true);
}

void Locks::RemoveRuneLock(const RunePtr& rune) {
  rune->SetLocked(false);
  ShowRuneLock(rune, false);
}

List<RunePtr>* Locks::GetLockRuneList(RuneLockType type) {
  if (type == RuneLockType::turn) return &lockRuneList_turn;
  return type == RuneLockType::stage ? &lockRuneList_stage : nullptr;
}

void Locks::ClearRuneLock(RuneLockType type) {
  if (type == RuneLockType::stage) {
    UnlockAllAccessories();
    lockRuneList_stage.Clear();
  } else if (type == RuneLockType::turn) {
    // RemoveRuneLock takes the rune out of this same list, so the loop runs over a copy moved out
    // beforehand; otherwise the list would change under it.
    for (const RunePtr& rune : std::exchange(lockRuneList_turn, {})) RemoveRuneLock(rune, type);
  }
}

bool Locks::IsCardLock(int cardId) const {
  // The data is looked up only when the id itself is not locked, and then the run must know that
  // id.
  return lockCard.Contains(cardId) || IsCardLock(*game.run->GetCardData(cardId));
}

bool Locks::IsCardLock(const CardData& card) const {
  return lockCard.Contains(card.id) || lockWeapon.Contains(card.weaponType) || lockElement.Contains(card.elementType);
}

void Locks::AddCardLock(int cardId) {
  if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId)) {
    view->SetLock(true);
    game.effects->MakeNormalVfx(view->transform->Position(), game.effects->vfx_cardDisable)
        ->SetParentKeepingWorld(view->transform);
  }
  lockCard.Add(cardId);
}

void Locks::ClearCardLock() {
  for (const int cardId : lockCard) {
    CardItemUI* view = game.cardViews->GetHandCardItemWithId(cardId);
    if (!view) continue;
    view->SetLock(false);
    game.effects->MakeNormalVfx(view->transform->Position(), game.effects->vfx_cardDisable);
  }
  lockCard.Clear();
}

void Locks::ShowRuneLock(const RunePtr& rune, bool locked) {
  const auto slot = game.runeBar->GetRuneUiItem(rune);
  if (!slot) return;
  game.effects->MakeNormalVfx(slot->transform->Position(), game.effects->vfx_cardDisable);
  slot->SetLock(locked);
}

// Sets each flag anew from whether the rune is forbidden, so locks of either lifetime are lifted,
// and then brings the slots in line. A slot beyond the last rune shows no lock.
void Locks::UnlockAllAccessories() {
  const List<RunePtr>& accessories = game.run->nowRuneList;
  for (RunePtr rune : accessories) rune->SetLocked(game.runes->IsForbidden(rune));
  for (const auto& slot : game.runeBar->runeItemList) {
    slot->SetLock(accessories.HasIndex(slot->index) && accessories[slot->index]->Locked());
  }
}

}  // namespace quennet
