// The battle's enums, and by name the records of other folders that its headers mention.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quennet {

class CardData;
class CardItemUI;
class CardRune;
class DoTweenTask;
class EnemyRune;
class GiftRune;
class PairData;
class Rune;
struct CulReturn;
struct RuneTriggerResult;
enum class CardElementType : uint8_t;
enum class CardWeaponType : uint8_t;
enum class EaseType;
enum class RuneEvent;

/// The stage of the fight with which a new profile begins.
inline constexpr const char* kFirstFightStage = "0_0";

enum class PairsType {
  无 = -1,         // none
  单打 = 0,        // single strike
  同属性牌 = 1,    // same element
  不同属性牌 = 2,  // mixed elements; no cards form it
  四重揍 = 3,      // quadruple blow: four different weapons
  幻影重击 = 4,    // phantom strike: same element and weapon
  同武器牌 = 5,    // same weapon
  大四重揍 = 6,    // grand quadruple blow: four different weapons of one element
  狼牙锤击 = 7,    // mace strike: spikes and rounds
};

/// Flags: the pair types that a run has unlocked.
enum class ExPairType {
  None = 0,
  狼牙锤击 = 1,  // mace strike
};

/// Flags.
enum class LockType { None = 0, LockSwitchCard = 1, LockRecovery = 2 };

template <class Flags>
constexpr bool HasFlag(Flags flags, Flags flag) {
  return (static_cast<int>(flags) & static_cast<int>(flag)) != 0;
}

template <class Flags>
constexpr void SetFlag(Flags& flags, Flags flag, bool on) {
  const int bit = static_cast<int>(flag);
  flags = static_cast<Flags>(on ? static_cast<int>(flags) | bit : static_cast<int>(flags) & ~bit);
}

/// How long a lock lasts: until the enemy is next hit, or until the fight ends. `rune293` has no list.
enum class RuneLockType { turn, stage, rune293 };

/// The steps of the damage performance.
enum class DpState {
  等待 = 0,               // idle
  布置ui = 1,             // dim the stage
  手牌飞出 = 2,           // the played cards leave the hand
  道具卡生效 = 3,         // item cards take effect
  弹出计分 = 4,           // the score boards pop up
  触发卡牌 = 5,           // trigger the cards
  计算牌型 = 6,           // score the pair type
  触发饰品 = 7,           // trigger the accessories
  计分板下移 = 8,         // the boards move down
  计分滚动 = 9,           // the score rolls
  敌人受击 = 10,          // the enemy is hit
  敌人受到终结攻击 = 11,  // the enemy takes the final blow
  敌人攻击 = 12,          // the enemy attacks
  在排队了 = 13,          // waiting for a scheduled step
  总伤害处理 = 14,        // total damage
  触发祝福 = 15,          // trigger the blessings
  总伤害预处理 = 16,      // before total damage
};

enum class SummaryType {
  战斗胜利,  // victory
  战斗失败,  // defeat
};

}  // namespace quennet
