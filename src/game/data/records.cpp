/*
 * Turns rows of the sheets, given as JSON objects, into typed records. A constructor reads its
 * fields by column name; the integer readers turn an absent or null member into 0, whereas the
 * readers of strings and lists throw for it. Cells that pack several values into one text are
 * split here, some at once and the achievements' on request. Titles and descriptions are mostly
 * kept as keys built from the id, so they are looked up when shown.
 */
#include "game/data/records.h"

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/data/json_fields.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {

using StaticConfig::readInt;
using StaticConfig::readIntList;
using StaticConfig::readLong;
using StaticConfig::readString;
using StaticConfig::readStringArray;

namespace {

// Whole percents become a factor: 150 gives 1.5, and an absent member gives 0.
float ReadPercent(const Json& row, std::string_view field) { return static_cast<float>(readInt(row, field)) * 0.01f; }

/// Pairs of letters, element first; a letter left over is ignored.
std::optional<List<CardWeaponAndElement>> ReadDeck(std::string_view letters) {
  // No text means no override. A single letter, by contrast, gives a deck that is present but
  // empty.
  if (letters.empty()) return std::nullopt;
  List<CardWeaponAndElement> deck;
  for (size_t i = 0; i + 1 < letters.size(); i += 2)
    deck.Add(CardWeaponAndElement::FromChar(letters[i], letters[i + 1]));
  // "abcd" is read as the pairs ab, cd and kept as cd, ab.
  deck.Reverse();
  return deck;
}

}  // namespace

// The keys are built from the member `id`, which works because `id` is declared, and so
// initialised, before them. The other records that build keys in this way rely on the same order.
ItemData::ItemData(const Json& row)
    : id(readString(row, "id")),
      stageOnly(readInt(row, "stageOnly") > 0),
      bagItemType(static_cast<BagItemType>(readInt(row, "type"))),
      title("item_" + id + "_title"),
      desc("item_" + id + "_desc") {}

ShopData::ShopData(const Json& row)
    : id(readString(row, "id")),
      shopType(static_cast<ShopType>(readInt(row, "type"))),
      dropMul_SS(ReadPercent(row, "dropPct_SS")),
      dropMul_S(ReadPercent(row, "dropPct_S")),
      dropMul_A(ReadPercent(row, "dropPct_A")),
      dropMul_B(ReadPercent(row, "dropPct_B")),
      dropMul_C(ReadPercent(row, "dropPct_C")),
      pool(readIntList(row, "pool")) {}

// `hp` is read as a 64-bit number, unlike the other figures. The "deck" member must be there even
// when it is empty, as `readString` throws for an absent one.
FightStageData::FightStageData(const Json& row)
    : id(readString(row, "stage")),
      enemyId(readInt(row, "enemyId")),
      enemyAtk(readInt(row, "atk")),
      hp(readLong(row, "hp")),
      isBoss(readInt(row, "isBoss") > 0),
      exp(readInt(row, "accountExp")),
      runeList(readIntList(row, "skill")),
      deckOverride(ReadDeck(readString(row, "deck"))),
      openCut(readString(row, "openCut")),
      bgId(readString(row, "bgId")),
      dropList(readStringArray(row, "dropList")),
      dropList_simulate(readStringArray(row, "dropList_simulate")) {}

// The sheet gives a column to each level, named "lv" and the number, so "lv12" is stored under 12.
// A level with an empty cell gets no entry, and the keys of `lv2Info` thus tell which levels
// exist.
AchieveData::AchieveData(const Json& row)
    : achieveType(static_cast<AchieveType>(readInt(row, "key"))),
      title(fmt::format("ach_{}_title", Number(achieveType))) {
  constexpr std::string_view kLevelPrefix = "lv";
  for (const auto& member : row.items()) {
    if (!member.key().starts_with(kLevelPrefix)) continue;
    const int level = ParseInt(member.key().substr(kLevelPrefix.size()));
    if (std::string info = readString(row, member.key()); !info.empty()) lv2Info.Set(level, std::move(info));
  }
}

// "30#5_2" gives a requirement of 30 and, as reward, item 5 twice. The text is split anew at each
// call, so a malformed one is not noticed when the row is read.
AchieveData::ReqAndRwd AchieveData::GetReqAndRwd(int lv) const {
  const List<std::string> halves = Split(lv2Info[lv], '#');
  const List<std::string> reward = Split(halves[1], '_');
  return {ParseInt(halves[0]), ParseInt(reward[0]), ParseInt(reward[1])};
}

EnemyInfoData::EnemyInfoData(const Json& row)
    : id(readInt(row, "enemyId")), refInfo(readString(row, "ref")), skin(readString(row, "skin")) {
  // An empty cell stands for the rig's skin named "default".
  if (skin.empty()) skin = "default";
}

SkeletonData* EnemyInfoData::SkeletonAsset() const { return LoadEnemySpine(refInfo); }

std::string EnemyInfoData::Sfx(std::string_view action) const {
  // The id appears twice: for enemy 3, "walk" gives "event:/Enemy/3/enemy_3_walk".
  return fmt::format("event:/Enemy/{0}/enemy_{0}_{1}", id, action);
}

CharaData::CharaData(const Json& row)
    : id(readInt(row, "id")),
      name(fmt::format("charaData_{}_title", id)),
      desc(fmt::format("charaData_{}_desc", id)),
      storyList(readIntList(row, "charaStory")),
      baseHp(readInt(row, "hp")),
      sfx_atk(readString(row, "sfx_atk")),
      sfx_walk(readString(row, "sfx_walk")),
      sfx_run(readString(row, "sfx_run")),
      sfx_combat_backstep(readString(row, "sfx_combat_backstep")) {}

CharaStory::CharaStory(const Json& row)
    : id(readInt(row, "id")),
      title(fmt::format("charaStory_{}_title", id)),
      desc(fmt::format("charaStory_{}_desc", id)) {}

NpcData::NpcData(const Json& row) : id(readString(row, "id")), desc("npc_" + id + "_info") {}

MapBoxData::MapBoxData(const Json& row)
    : id(readString(row, "id")),
      box(readStringArray(row, "dropList")),
      box_simulate(readStringArray(row, "dropList_simulate")) {}

MapData::MapData(const Json& row) : id(readString(row, "id")), box(readStringArray(row, "box")) {}

// Looked up at each call, so the title follows a change of language.
std::string MapData::Title() const { return Tr("map_" + id + "_title"); }

// `baseHp` goes through text to a double, so it may exceed the range of an int. An empty "hpRate"
// leaves the rate at 0, but the member itself must be there.
AbyssData::AbyssData(const Json& row)
    : id(readInt(row, "lv")), baseHp(ParseDouble(readString(row, "hp"))), constHp(readInt(row, "constHp")) {
  if (const std::string rate = readString(row, "hpRate"); !rate.empty()) hpRate = ParseFloat(rate);
}

RankConfigData::RankConfigData(const Json& row)
    : ranking(readInt(row, "ranking")),
      seasonKey(readInt(row, "seasonKey")),
      rewardList(readStringArray(row, "rewardList")),
      rankName(readString(row, "rankName")) {
  // "1~10" gives levels 1 to 10. Both numbers are needed.
  const List<std::string> levels = Split(readString(row, "rankLevel"), '~');
  minLevel = ParseInt(levels[0]);
  maxLevel = ParseInt(levels[1]);
}

// All four numbers are needed, in this order. "20_2_10_1" means 20 damage and 2 combo, growing by
// 10 and 1 per level. The other constructor leaves the base values at 0 and the growth at its
// defaults.
PairData::PairData(PairsType pairsType, std::string_view info) : pairsType(pairsType) {
  const List<std::string> numbers = Split(info, '_');
  damage = ParseInt(numbers[0]);
  combo = ParseInt(numbers[1]);
  exDmg_Lv = ParseInt(numbers[2]);
  exCombo_Lv = ParseInt(numbers[3]);
}

// The base plus the growth: with "20_2_10_1", level 3 gives 20 + 3 * 10 = 50.
int PairData::RealDamage(int lv) const { return RoundToInt(static_cast<float>(damage + ExDmg_Lv(lv))); }

// The level's growth is added before the runes act, so they work on the sum. This needs the game's
// runes, which `Combo` and `ExCombo_Lv` do not.
int PairData::RealCombo(int lv) const { return Game().runes->TriRuneCul(RuneCul::牌型连击, combo + ExCombo_Lv(lv)); }

}  // namespace quennet
