// The rune engine's enums and the names of its records: all that most headers need.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "base/list.h"

namespace quennet {

class CardData;
class CardRune;
class EnemyRune;
class GiftRune;
class Rune;
struct CardRuneData;
struct CulReturn;
struct GiftRuneData;
struct RuneData;
struct RuneTriggerResult;

using RunePtr = std::shared_ptr<Rune>;
using GiftRunePtr = std::shared_ptr<GiftRune>;
using EnemyRunePtr = std::shared_ptr<EnemyRune>;

enum class RuneType {
  通用饰品 = 0,  // accessory or talisman
  角色技能 = 1,  // character skill
  敌人技能 = 2,  // enemy skill
  天赋树 = 3,    // talent-tree rune
};

/// The numbers are those of the rune library's rarities: the lower, the rarer.
enum class RuneRare {
  None = 0,
  神话 = 8,   // mythic
  传说 = 9,   // legendary
  稀有 = 10,  // rare
  高级 = 11,  // advanced
  普通 = 12,  // common
};

enum class RuneEvent {
  换掉的卡进入弃牌堆后 = 0,  // changed cards discarded; with their ids
  战斗开始 = 1,              // fight start
  获得时 = 2,                // the rune was obtained
  进入商店时 = 3,            // a shop opens
  刷新商店时 = 4,            // the shop is refreshed; with whether the button did it
  出牌后 = 5,                // cards were played; with their ids
  进行卡牌强化 = 6,          // a card upgrade is chosen
  跳过卡牌强化 = 7,          // the card upgrade is skipped
  丢弃时 = 8,                // the rune is dropped
  被出售时 = 9,              // the rune is sold
  添加卡牌 = 10,             // a card was added; with the card
  使用道具 = 11,             // an item was used
  道具卡使用时 = 12,         // item cards take effect
  战斗结束 = 13,             // the fight is over; with whether it was a boss
  出售其他饰品时 = 14,       // a rune is being sold
  摧毁卡牌 = 15,             // a card is destroyed; with the card
  打出的牌进入牌堆 = 16,     // played cards put away
  改变饰品位置时 = 17,       // the accessory order changed
  抽完牌后 = 18,             // drawing finished; with the drawn ids
  每抽一张牌后 = 19,         // one card was drawn; with its id
  敌人攻击后 = 20,           // the enemy attacked
  失去生命值时 = 21,         // the hero lost HP; with the amount
  特殊技能触发时 = 22,       // a skill announces itself; with its key
  进入温泉时 = 23,           // the hero enters a hot spring
  复活时 = 24,               // the hero revives
  死亡时 = 25,               // the hero dies
  关卡地图构建完成时 = 26,   // the stage map is built
  获得生命值时 = 27,         // the hero gained HP; with the amount
  进入武器店时 = 28,         // a weapon shop opens
  刷新武器店时 = 29,         // the weapon shop is refreshed
  总伤害处理 = 30,           // total damage is processed
};

using RuneEventArgs = std::variant<std::monostate, bool, int, std::string, List<int>, std::shared_ptr<CardData>>;

/// The numbers that pass through every rune.
enum class RuneCul {
  额外天赋出现概率 = 0,  // extra-rune chance
  百分比 = 1,            // percentage
  手牌数量 = 2,          // hand size
  生命值 = 3,            // HP maximum
  换牌次数 = 4,          // changes per fight
  敌人攻击力 = 5,        // enemy attack damage
  可出牌数量 = 6,        // cards per play
  通关金币 = 7,          // stage-clear gold
  牌型连击 = 8,          // pair combo
  商店刷新金币 = 9,      // shop refresh price
};

}  // namespace quennet
