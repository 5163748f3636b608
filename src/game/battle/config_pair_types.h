// The pair types in the order in which they are listed. A rune that rolls a pair type keeps an index into it.
#pragma once

#include "base/list.h"
#include "game/battle/battle_types.h"

namespace quennet {

inline const List<PairsType> configPairTypeList{PairsType::单打,     PairsType::同属性牌, PairsType::同武器牌,
                                                PairsType::幻影重击, PairsType::四重揍,   PairsType::大四重揍,
                                                PairsType::狼牙锤击};

}  // namespace quennet
