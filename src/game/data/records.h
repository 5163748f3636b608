// The rows of the game data's sheets. Each constructor reads one row and throws when that is malformed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json_fwd.h"
#include "engine/fwd.h"
#include "game/data/fwd.h"
#include "game/data/local_string.h"

namespace quennet {

enum class BagItemType {
  货币,      // currency
  成长道具,  // growth item
  关卡物资,  // stage supply
};

class ItemData {
 public:
  explicit ItemData(const Json& row);

  std::string id;
  /// Not kept in the profile.
  bool stageOnly;
  const Sprite* img = nullptr;
  BagItemType bagItemType;
  LocalString title;
  LocalString desc;
};

class ShopData {
 public:
  enum class ShopType {
    商店,    // rune shop
    武器店,  // weapon shop
    药水店,  // potion shop
    奇石店,  // stone shop
  };

  explicit ShopData(const Json& row);

  std::string id;
  ShopType shopType;
  /// Factors on the chance of each rarity.
  float dropMul_SS, dropMul_S, dropMul_A, dropMul_B, dropMul_C;
  List<int> pool;
};

class FightStageData {
 public:
  explicit FightStageData(const Json& row);

  std::string BgId() const { return bgId.empty() ? "S1_1" : bgId; }
  const List<std::string>& DropList(bool simulate) const { return simulate ? dropList_simulate : dropList; }

  std::string id;
  int enemyId;
  int enemyAtk;
  int64_t hp;
  bool isBoss;
  int exp;
  /// The enemy's runes.
  List<int> runeList;
  /// In the reverse order of the sheet's text.
  std::optional<List<CardWeaponAndElement>> deckOverride;
  /// Played at the fight's first draw, unless empty.
  std::string openCut;

 private:
  std::string bgId;
  List<std::string> dropList;
  List<std::string> dropList_simulate;
};

class AchieveData {
 public:
  struct ReqAndRwd {
    int req;
    int itemId;
    int itemNum;
  };

  explicit AchieveData(const Json& row);

  ReqAndRwd GetReqAndRwd(int lv) const;

  AchieveType achieveType;
  /// "requirement#item_count" by level.
  Dictionary<int, std::string> lv2Info;
  LocalString title;
};

class EnemyInfoData {
 public:
  explicit EnemyInfoData(const Json& row);

  SkeletonData* SkeletonAsset() const;
  std::string Sfx_atk() const { return Sfx("attack"); }
  std::string Sfx_walk() const { return Sfx("walk"); }
  std::string Sfx_dead() const { return Sfx("dead"); }

  int id;
  /// The name of its rig.
  std::string refInfo;
  std::string skin;

 private:
  std::string Sfx(std::string_view action) const;
};

class CharaData {
 public:
  explicit CharaData(const Json& row);

  int id;
  LocalString name;
  LocalString desc;
  List<int> storyList;
  int baseHp;
  std::string sfx_atk, sfx_walk, sfx_run, sfx_combat_backstep;
};

class CharaStory {
 public:
  explicit CharaStory(const Json& row);

  int id;
  LocalString title;
  LocalString desc;
};

class NpcData {
 public:
  explicit NpcData(const Json& row);

  std::string id;
  LocalString desc;
};

/// What a treasure box holds.
class MapBoxData {
 public:
  explicit MapBoxData(const Json& row);

  std::string id;
  List<std::string> box;
  List<std::string> box_simulate;
};

class MapData {
 public:
  explicit MapData(const Json& row);

  std::string Title() const;

  std::string id;
  List<std::string> box;
};

/// One level of the abyss.
class AbyssData {
 public:
  explicit AbyssData(const Json& row);

  int id;
  double baseHp;
  int constHp;
  float hpRate = 0;
};

/// One band of the ranking.
class RankConfigData {
 public:
  explicit RankConfigData(const Json& row);

  int ranking;
  int seasonKey;
  int minLevel = 0;
  int maxLevel = 0;
  List<std::string> rewardList;
  std::string rankName;
};

/// How a pair type scores.
class PairData {
 public:
  explicit PairData(PairsType pairsType) : pairsType(pairsType) {}
  /// `info` is "damage_combo_damagePerLevel_comboPerLevel".
  PairData(PairsType pairsType, std::string_view info);

  int Damage() const { return damage; }
  int Combo() const { return combo; }
  int ExDmg_Lv(int lv) const { return lv * exDmg_Lv; }
  int ExCombo_Lv(int lv) const { return lv * exCombo_Lv; }
  int RealDamage(int lv) const;
  /// As the run's runes change it.
  int RealCombo(int lv) const;

  PairsType pairsType;
  int exDmg_Lv = 10;
  int exCombo_Lv = 1;

 private:
  int damage = 0;
  int combo = 0;
};

}  // namespace quennet
