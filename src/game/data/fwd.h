// The game's records and enums by name, for headers.
#pragma once

#include <memory>

#include "game/data/card_types.h"

namespace quennet {

// A scoped enum can be declared without its values because its underlying type is int unless
// stated. Its definition must then name no other type, or the two conflict.
enum class AchieveType;
enum class ExPairType;
enum class LockType;
enum class PairsType;
enum class PowerUpType;
enum class RuneRare;

class CardData;
class CardRune;
struct CardRuneData;
class GiftRune;
struct GiftRuneData;
class Rune;
struct RuneData;
struct SpEventData;

class AbyssData;
class AchieveData;
class CharaData;
class CharaStory;
class EnemyInfoData;
class FightStageData;
class ItemData;
class MapBoxData;
class MapData;
class NpcData;
class PairData;
class RankConfigData;
class ShopData;

}  // namespace quennet
