/*
 * Turns a recorded step into text and back, and says how long its replay takes. The numeric value
 * of the type is saved, so the order of the enum is part of the format.
 */
#include "game/battle/play_back_data.h"

#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/card_item_ui.h"
#include "game/core/tuning.h"

namespace quennet {

PlayBackData::PlayBackData(PlayBackType type, int seed, List<int> integers) : pType(type), recordSeed(seed) {
  if (HasIntegers()) intList = std::move(integers);
}

PlayBackData::PlayBackData(std::string_view text) {
  // For example, 1#42#7#9 is 出牌 with seed 42 and the cards 7 and 9.
  const List<std::string> fields = Split(text, '#');
  pType = static_cast<PlayBackType>(ParseInt(fields[0]));
  recordSeed = ParseInt(fields[1]);
  if (!HasIntegers()) return;
  for (int i = 2; i < fields.Count(); ++i) intList.Add(ParseInt(fields[i]));
}

std::string PlayBackData::TypeName() const {
  // In the order of the enum; a value beyond the list is given as its number.
  const List<std::string> names = Words(
      "开始战斗 出牌 换牌 离开结算 获得道具 失去道具 刷新饰品 进入商店 进入饰品店 进入武器店 触发强化选择 "
      "选择对应强化 购买神秘宝箱 改变饰品顺序 触发事件 事件继续 事件选项");
  return names.HasIndex(Number(pType)) ? names[Number(pType)] : std::to_string(Number(pType));
}

bool PlayBackData::HasIntegers() const {
  using enum PlayBackType;
  // Both constructors ask this list, so a new type that is missing here loses its integers.
  return List{出牌,         换牌,         获得道具,     失去道具, 触发强化选择,
              选择对应强化, 购买神秘宝箱, 改变饰品顺序, 触发事件, 事件选项}
      .Contains(pType);
}

std::string PlayBackData::SaveStr() const {
  List<int> fields{Number(pType), recordSeed};
  fields.AddRange(intList);
  return Join(fields, "#");
}

float PlayBackData::WaitTime(int handCardsNum) const {
  constexpr float kCardSeconds = CardItemUI::AniTime + drawTimeGap;
  const auto count = static_cast<float>(intList.Count());
  using enum PlayBackType;
  switch (pType) {
    case 开始战斗: return kCardSeconds * static_cast<float>(handCardsNum);
    case 换牌: return kCardSeconds * 2 * count + 0.5f;
    case 离开结算:
    case 获得道具:
    case 失去道具:
    case 刷新饰品:
    case 进入商店:
    case 进入饰品店:
    case 购买神秘宝箱:
    case 事件继续: return 1;
    case 进入武器店: return 1.5f;
    case 触发强化选择:
    case 选择对应强化: return 2;
    // Replay makes a move each half second and then closes the edit mode: three moves end at 2
    // seconds, and this gives 2.5.
    case 改变饰品顺序: return count * 0.5f + 1;
    default: return 3;
  }
}

}  // namespace quennet
