// The keys of the sheet "GameSetting".
#include "base/numbers.h"
#include "base/text.h"
#include "game/battle/battle_types.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/records.h"

namespace quennet {
namespace {

// These two settings pack several numbers into one text. Their keys must stay out of the two
// tables below, which ReadSetting searches first.
constexpr int kStorageRatesKey = 9;
constexpr int kEventCountsKey = 18;

// Settings whose data is a single integer, with the member that each one fills. A new one needs
// only its member and an entry here.
const Dictionary<int, int GameSettings::*> kIntegerKeys = {
    {1, &GameSettings::gamedata_playerHp},
    {2, &GameSettings::gamedata_preUseCardMax},
    {3, &GameSettings::gamedata_changeCardNum},
    {4, &GameSettings::gamedata_shopRefreshPrice},
    {5, &GameSettings::gamedata_handCardsNum},
    {6, &GameSettings::gamedata_runeAmountMax},
    {7, &GameSettings::gamedata_shopRefreshPriceTex},
    {8, &GameSettings::gamedata_shopRareAmount},
    {17, &GameSettings::CardDamagePerLv},
    {20, &GameSettings::gamedata_cardRuneRateOnBuildCard},
    {21, &GameSettings::gamedata_cardBaseDmg_spike},
    {22, &GameSettings::gamedata_cardBaseDmg_cube},
    {23, &GameSettings::gamedata_cardBaseDmg_spin},
    {24, &GameSettings::gamedata_cardBaseDmg_round},
    {25, &GameSettings::gamedata_cardSelectRefreshPrice},
    {26, &GameSettings::gamedata_abyssTicketReq},
    {27, &GameSettings::gamedata_abyssTicketRefresh},
    {28, &GameSettings::gamedata_free5GachaRefresh},
    {29, &GameSettings::gamedata_stoneShopRefreshPrice},
};

// Settings that describe a pair; PairData is given their text as it stands.
const Dictionary<int, PairsType> kPairKeys = {
    {10, PairsType::单打},   {11, PairsType::幻影重击}, {12, PairsType::同属性牌},   {13, PairsType::同武器牌},
    {14, PairsType::四重揍}, {15, PairsType::大四重揍}, {16, PairsType::不同属性牌}, {19, PairsType::狼牙锤击},
};

/// "number#rate" entries joined by '_'. Each goes to the place of its number.
List<StorageRate> ReadStorageRates(std::string_view data) {
  const List<std::string> entries = Split(data, '_');
  // The entries may come in any order, but their numbers must run from 0 to one less than their
  // count, since each is used as an index: "0#50_2#20_1#30" gives the rates 50, 30, 20.
  auto rates = List<StorageRate>::Filled(entries.Count());
  for (const std::string& entry : entries) {
    const List<std::string> fields = Split(entry, '#');
    const StorageRate rate{ParseInt(fields[0]), ParseInt(fields[1])};
    rates[rate.storageNum] = rate;
  }
  return rates;
}

}  // namespace

// The data is read first and must be present even in a row that is then ignored. A key found
// nowhere below changes nothing, and a missing one reads as 0, which is such a key.
void GameSettings::ReadSetting(const Json& row) {
  const std::string data = StaticConfig::readString(row, "data");
  const int key = StaticConfig::readInt(row, "key");
  if (kIntegerKeys.Contains(key)) {
    this->*kIntegerKeys[key] = ParseInt(data);
  } else if (kPairKeys.Contains(key)) {
    // Appends, so the place of a pair in the list follows the rows and not the keys.
    gamedata_pairScoreDic.Add(std::make_shared<PairData>(kPairKeys[key], data));
  } else if (key == kStorageRatesKey) {
    gamedata_storageRateList = ReadStorageRates(data);
  } else if (key == kEventCountsKey) {
    // "2_4_3" sets the minimum to 2, the maximum to 4 and the gap to 3.
    const List<std::string> counts = Split(data, '_');
    EventTriMin = ParseInt(counts[0]);
    EventTriMax = ParseInt(counts[1]);
    EventTriGapFight = ParseInt(counts[2]);
  }
}

}  // namespace quennet
