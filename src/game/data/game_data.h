// The configuration tables and settings, built once when the scene loads and only read afterwards.
#pragma once

#include <string>
#include <string_view>

#include "base/json_fwd.h"
#include "game/core/topic.h"
#include "game/data/fwd.h"
#include "game/events/common_event_data.h"

namespace quennet {

template <class Key, class Record>
using Table = Dictionary<Key, std::shared_ptr<Record>>;

struct StorageRate {
  int storageNum = 0;
  int rate = 0;
};

/// What the sheet "GameSetting" sets.
struct GameSettings {
  /// Takes in one row. Throws when it is malformed.
  void ReadSetting(const Json& row);

  int gamedata_playerHp = 0;
  int gamedata_preUseCardMax = 0;
  int gamedata_changeCardNum = 0;
  int gamedata_handCardsNum = 0;
  int gamedata_runeAmountMax = 0;

  int gamedata_cardBaseDmg_spike = 0;
  int gamedata_cardBaseDmg_cube = 0;
  int gamedata_cardBaseDmg_spin = 0;
  int gamedata_cardBaseDmg_round = 0;
  int CardDamagePerLv = 0;
  /// In the order of the rows, after one for no pair.
  List<std::shared_ptr<PairData>> gamedata_pairScoreDic;

  int gamedata_shopRefreshPrice = 0;
  int gamedata_shopRefreshPriceTex = 0;
  int gamedata_shopRareAmount = 0;
  int gamedata_stoneShopRefreshPrice = 0;
  int gamedata_cardSelectRefreshPrice = 0;
  int gamedata_cardRuneRateOnBuildCard = 0;
  List<StorageRate> gamedata_storageRateList;

  int EventTriMin = 0;
  int EventTriMax = 0;
  int EventTriGapFight = 0;

  int gamedata_abyssTicketReq = 0;
  int gamedata_abyssTicketRefresh = 0;
  int gamedata_free5GachaRefresh = 0;
};

class GameData : public Topic, public GameSettings {
 public:
  using Topic::Topic;

  /// Builds every table anew, the texts last. Throws on malformed data.
  void InitGameData();
  /// The same from the object that holds the sheets.
  void InitGameData(const Json& sheets);

  // Runes.
  Table<int, RuneData> id2RuneDataDic;
  Dictionary<RuneRare, List<int>> rare2RuneDic;
  Table<int, RuneData> id2CharaSkillDic;
  Table<int, RuneData> id2RuneTreeDic;
  Dictionary<int, int> lv2RuneTreeIdDic;
  int runeTree_maxLv = 0;
  Table<int, RuneData> id2EnemyRuneDataDic;
  Table<int, CardRuneData> id2CardRuneDic;
  Table<int, GiftRuneData> id2GiftRuneDic;
  Table<int, GiftRuneData> id2PotionDic;

  // Characters.
  Table<int, CharaData> id2CharaDic;
  Table<int, CharaStory> id2CharaStoryDic;
  /// By unlock level.
  Dictionary<int, List<int>> chara2RuneList;
  Dictionary<int, List<int>> chara2SkillList;

  // Fights and maps.
  Table<int, EnemyInfoData> id2EnemyDic;
  Table<std::string, FightStageData> id2FightStageDataDic;
  Table<int, AbyssData> id2AbyssData;
  Table<std::string, MapData> id2MapDataDic;
  Table<std::string, MapBoxData> id2MapBoxList;
  Table<std::string, NpcData> id2NpcDic;
  Table<std::string, SpEventData> id2SpEventData;
  CommonEventDataLoader commonEvents;
  Table<std::string, ShopData> id2ShopDataDic;
  Dictionary<int, const Sprite*> id2BgDic;

  // Between runs.
  Table<std::string, ItemData> id2ItemDataDic;
  List<std::shared_ptr<ItemData>> allCollectionList;
  Table<AchieveType, AchieveData> type2AchieveDataDic;
  Dictionary<std::string, List<std::string>> id2giftCode;
  Table<int, RankConfigData> id2RankCfg;
  int curSeasonKey = 0;

 private:
  void LoadRuneCatalogue();
  void LoadRuneSheets(const Json& sheets);
  void LoadWorldSheets(const Json& sheets);
  void LoadItems(const Json& sheets);
  void LoadMetaSheets(const Json& sheets);
};

/// A built-in JSON text; JSON null unless it holds an object. Throws when there is no such resource.
Json LoadJsonFile(std::string_view path);
/// The sprites of a folder, by the number at that position of their names split at '_'. Others are left out.
Dictionary<int, const Sprite*> GetSpriteDic(std::string_view path, int numIndex);

}  // namespace quennet
