// One step of a recorded run, and its text form.
#pragma once

#include <string>
#include <string_view>

#include "base/list.h"

namespace quennet {

enum class PlayBackType {
  开始战斗,      // fight started
  出牌,          // cards played: their ids
  换牌,          // cards changed: their ids
  离开结算,      // summary left
  获得道具,      // item gained: kind, value, and for a card its element, weapon and card rune
  失去道具,      // item lost: kind, value, and for an accessory its PID
  刷新饰品,      // accessory shop refreshed
  进入商店,      // shop entered
  进入饰品店,    // accessory shop entered
  进入武器店,    // weapon shop entered
  触发强化选择,  // power-up choice offered: its type
  选择对应强化,  // power-up chosen: its index, negative to skip
  购买神秘宝箱,  // mystery box bought: its power-up type
  改变饰品顺序,  // accessories reordered: from * 1000 + to, for each move
  触发事件,      // event started: its id
  事件继续,      // event continued
  事件选项,      // event option chosen: 0 left, 1 right, else the middle
};

struct PlayBackData {
  /// A type that carries no integers drops them.
  PlayBackData(PlayBackType type, int seed, List<int> integers = {});
  /// From "type#seed#integer#…". Throws on anything else.
  explicit PlayBackData(std::string_view text);

  std::string TypeName() const;
  bool HasIntegers() const;
  std::string SaveStr() const;
  /// The seconds to wait after the step.
  float WaitTime(int handCardsNum) const;

  PlayBackType pType;
  /// The run's seed offset when the step was recorded.
  int recordSeed = 0;
  List<int> intList;
};

}  // namespace quennet
