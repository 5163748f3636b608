// The kinds of achievement. The numbers are part of the profile's keys; an X is the threshold of a level.
#pragma once

namespace quennet {

enum class AchieveType {
  成就等级奖励 = 0,                                  // achievement-level reward
  累计使用轻攻击X次 = 1,                             // light attacks used, total
  累计使用属性重击X次 = 2,                           // element heavy strikes used, total
  累计使用武器重击X次 = 3,                           // weapon heavy strikes used, total
  累计使用幻影重击X次 = 4,                           // phantom heavy strikes used, total
  累计使用四重揍X次 = 5,                             // quadruple strikes used, total
  累计使用大四重揍X次 = 6,                           // great quadruple strikes used, total
  一次出牌中造成的最大总伤害值 = 7,                  // highest total damage of one play
  一次出牌中伤害达到的X = 8,                         // damage of one play reaching X
  一次出牌中连击达到的X = 9,                         // combo of one play reaching X
  累计获得金币数达到X = 10,                          // gold earned, total
  一局游戏中累计获得金币数达到X = 11,                // gold earned in one run
  累计进行武器精炼的次数达到X次 = 12,                // weapon refinements, total
  累计进行武器附魔的次数达到X次 = 13,                // weapon enchantments, total
  累计进行摧毁武器的次数达到X次 = 14,                // weapons destroyed, total
  累计进行制作武器的次数达到X次 = 15,                // weapons crafted, total
  累计购买神秘宝箱的次数达到X次 = 16,                // mystery chests bought, total
  一局游戏中牌库的卡牌数量仅为1张 = 17,              // a deck of a single card in a run
  一局游戏中牌库的卡牌数量达到64张或以上 = 18,       // a deck of 64 cards or more in a run
  一局游戏中手持卡牌数量达到10张 = 19,               // 10 cards in hand in a run
  一局游戏中手持卡牌数量仅为1张 = 20,                // a single card in hand in a run
  一局游戏中概率触发的饰品失效了X次 = 21,            // chance runes that failed, in one run
  一局游戏中概率触发的饰品生效了X次 = 22,            // chance runes that fired, in one run
  累计出牌次数达到X次 = 23,                          // plays, total
  累计换牌次数达到X次 = 24,                          // card changes, total
  累计购买的普通稀有度饰品数达到X件 = 25,            // common runes bought, total
  累计购买的高级稀有度饰品数达到X件 = 26,            // advanced runes bought, total
  累计购买的传说稀有度饰品数达到X件 = 27,            // legendary runes bought, total
  累计购买的稀有稀有度饰品数达到X件 = 28,            // rare runes bought, total
  累计卖出饰品总数达到X件 = 29,                      // runes sold, total
  累计在饰品店中刷新商品X次 = 30,                    // rune-shop refreshes, total
  累计打败敌人的次数达到X次 = 31,                    // enemies defeated, total
  累计打败Boss的次数达到X次 = 32,                    // bosses defeated, total
  本赛季中累计获得排行分达到X分 = 33,                // ranking points this season
  首次在排行模式下战胜敌人 = 34,                     // first win in ranking mode
  获得一次赛季的前X名次 = 35,                        // a season finish in the top X
  获得一次赛季冠军 = 36,                             // a season won
  获得一次赛季亚军 = 37,                             // a season finished second
  获得一次赛季季军 = 38,                             // a season finished third
  累计游玩X天 = 39,                                  // days played, total
  在一次出牌中同一件饰品被重新触发超过X次以上 = 40,  // one rune retriggered more than X times in one play
  在饰品栏内同时存在5件以上具有复制功能的饰品 = 41,  // more than 5 copying runes in the rune bar at once
  累计打出X张粉色牌 = 42,                            // pink cards played, total
  累计打出X张紫色牌 = 43,                            // purple cards played, total
  累计打出X张红色牌 = 44,                            // red cards played, total
  累计打出X张黄色牌 = 45,                            // yellow cards played, total
  累计打出X张绿色牌 = 46,                            // green cards played, total
  累计打出X张蓝色牌 = 47,                            // blue cards played, total
  累计打出X张长剑牌 = 48,                            // longsword cards played, total
  累计打出X张弓箭牌 = 49,                            // bow cards played, total
  累计打出X张魔杖牌 = 50,                            // wand cards played, total
  累计打出X张魔刃牌 = 51,                            // magic-blade cards played, total
  累计解锁饰品X件 = 52,                              // runes unlocked, total
  累计解锁角色装饰物X套 = 53,                        // character decoration sets unlocked, total
  累计解锁职业X种 = 54,                              // classes unlocked, total
  通过剧情模式下的第X夜晚 = 55,                      // story-mode night X passed
  累计购买的神话稀有度饰品数达到X件 = 56,            // mythic runes bought, total
  length
};

}  // namespace quennet
