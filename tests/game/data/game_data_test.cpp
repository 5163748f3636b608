// The tables, texts and cards of the running game.
#include "game/data/game_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <regex>

#include "base/files.h"
#include "base/format.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "engine/text/markup.h"
#include "engine/text/text.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "game/battle/battle_types.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/data/card_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/map/status_bars.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/shell/tasks/task_mgr.h"
#include "playtest/driver.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::StrEq;
using testing::ThrowsMessage;

class GameDataTest : public testing::Test {
 protected:
  static void Hold(Accessory id) { Game().run->nowRuneList = {std::make_shared<Rune>(Number(id), RuneType::通用饰品)}; }

  Driver driver;
  GameData& data = *Game().data;
  Localization& localization = *Game().localization;
};

TEST_F(GameDataTest, EveryHeroHasSkillsAndRunesInOrderAndEveryItemAndRuneAnIcon) {
  for (const auto& [id, hero] : data.id2CharaDic) {
    EXPECT_FALSE(data.chara2SkillList[id].Empty());
    const auto unlockLevel = [&](int rune) { return data.id2RuneDataDic[rune]->unlockLv; };
    EXPECT_TRUE(std::ranges::is_sorted(data.chara2RuneList[id].Items(), {}, unlockLevel));
    // The hero hall shows each rune's level on its slot: they climb by one even step, with no level left out.
    List<int> levels;
    for (const int rune : data.chara2RuneList[id]) {
      if (!levels.Contains(unlockLevel(rune))) levels.Add(unlockLevel(rune));
    }
    for (int i = 2; i < levels.Count(); ++i) {
      EXPECT_EQ(levels[i] - levels[i - 1], levels[1] - levels[0]) << "hero " << id << ", level " << levels[i];
    }
  }
  for (const auto& [id, item] : data.id2ItemDataDic) EXPECT_TRUE(item->img) << id;
  for (const auto& [id, rune] : data.id2RuneDataDic) {
    const bool carried = rune->equipType == Korund::RuneType::Artifact || rune->equipType == Korund::RuneType::Talisman;
    EXPECT_TRUE(!carried || rune->img) << "rune " << id;
  }
  for (const auto& [id, skill] : data.id2CharaSkillDic) EXPECT_TRUE(skill->img) << "skill " << id;
  for (const auto& [id, talent] : data.id2RuneTreeDic) EXPECT_TRUE(talent->img) << "talent " << id;
  for (const auto& [id, trait] : data.id2EnemyRuneDataDic) EXPECT_TRUE(trait->img) << "enemy trait " << id;
  for (const auto& [id, mark] : data.id2CardRuneDic) {
    EXPECT_TRUE(id == Number(Enchantment::None) || mark->img) << "card mark " << id;
  }
  for (const auto& [id, blessing] : data.id2GiftRuneDic) EXPECT_TRUE(blessing->img) << "blessing " << id;
  for (const auto& [id, potion] : data.id2PotionDic) EXPECT_TRUE(potion->img) << "potion " << id;
  EXPECT_EQ(data.gamedata_pairScoreDic[0]->pairsType, PairsType::无);
}

TEST_F(GameDataTest, WithinAStageAFightPaysTheMoreCoinsTheMoreHpItHas) {
  // A stage's fights are numbered "<stage>_<fight>"; the abyss pays apart, and the opening (below 2) counts as one
  // stage, but for its last fight, which cannot be won and pays nothing.
  // The abyss's rift ("<100 + level>_5") is met on a chapter map, and pays at least what a chapter fight with no more
  // HP does.
  // Each HP of a stage keeps the least and the most that a fight of it pays, so that two fights of one HP are held
  // apart.
  struct Pay {
    int least = std::numeric_limits<int>::max();
    int most = 0;
  };
  std::map<int, std::map<int64_t, Pay>> stages;
  std::map<int64_t, int> rifts;
  for (const auto& [id, fight] : data.id2FightStageDataDic) {
    const List<std::string> parts = Split(id, '_');
    const std::optional<int> number = TryParseInt(parts[0]);
    if (!number) continue;
    int coins = 0;
    for (const std::string& drop : fight->DropList(false)) {
      if (drop.starts_with("1#")) coins += ParseInt(drop.substr(2));
    }
    if (*number >= 100) {
      if (parts.Count() > 1 && parts[1] == "5") rifts[fight->hp] = coins;
      continue;
    }
    int stage = *number;
    if (stage < 2) {
      if (fight->DropList(false).Empty()) continue;
      stage = 0;
    }
    Pay& pay = stages[stage][fight->hp];
    pay.least = std::min(pay.least, coins);
    pay.most = std::max(pay.most, coins);
  }
  ASSERT_FALSE(rifts.empty());
  for (const auto& [riftHp, riftCoins] : rifts) {
    for (const auto& [stage, byHp] : stages) {
      for (const auto& [hp, pay] : byHp) {
        if (stage < 2 || hp > riftHp) continue;
        EXPECT_GE(riftCoins, pay.most) << "the rift of " << riftHp << " HP, stage " << stage;
      }
    }
  }
  ASSERT_GE(stages.size(), 8u);
  // A second run begins in the first chapter, whose stages are 2 to 5: none of its fights pays less than a fight of the
  // opening with less HP did.
  for (const auto& [openingHp, opening] : stages[0]) {
    for (int stage = 2; stage <= 5; ++stage) {
      for (const auto& [hp, pay] : stages[stage]) {
        if (hp < openingHp) continue;
        EXPECT_GE(pay.least, opening.most) << fmt::format("stage {}: {} HP pays {} coins, the opening's {} HP {}",
                                                          stage, hp, pay.least, openingHp, opening.most);
      }
    }
  }
  for (const auto& [stage, byHp] : stages) {
    for (const auto& [hp, pay] : byHp) {
      EXPECT_GT(pay.least, 0) << "stage " << stage << ", " << hp << " HP";
      for (const auto& [lighterHp, lighter] : byHp) {
        if (lighterHp >= hp) break;
        const std::string fights =
            fmt::format("stage {}: {} HP pays {} coins, {} HP {}", stage, hp, pay.least, lighterHp, lighter.most);
        EXPECT_GE(pay.least, lighter.most) << fights;
        // A player feels a fight of twice the HP as one that costs more, and it pays a third more at least.
        if (hp >= 2 * lighterHp) {
          EXPECT_GE(3 * pay.least, 4 * lighter.most) << fights;
        }
      }
    }
  }
}

TEST_F(GameDataTest, ANewPlayersFirstRunsRaiseHisLevel) {
  // The least that runs of the first stage give: every way there passes two fights before the boss, so a won run gives
  // at least its boss and the two fights that give least, and a run given up after two fights at least those two. The
  // opening's won fights come before them.
  const auto experience = [](const FightStageData& fight) {
    int exp = fight.exp;
    for (const std::string& drop : fight.DropList(false)) {
      if (drop.starts_with("exp#")) exp += ParseInt(drop.substr(4));
    }
    return exp;
  };
  int opening = 0;
  for (const char* id : {"0_0", "1_2", "1_3"}) opening += experience(*data.id2FightStageDataDic[id]);
  List<int> fights;
  int boss = 0;
  for (const auto& [id, fight] : data.id2FightStageDataDic) {
    if (!id.starts_with("2_")) continue;
    if (fight->isBoss) {
      boss = experience(*fight);
    } else {
      fights.Add(experience(*fight));
    }
  }
  ASSERT_GE(fights.Count(), 2);
  fights.Sort();
  const int givenUp = fights[0] + fights[1];
  const int won = boss + givenUp;
  const int secondLevel = StatusBars::GetPlayerLvUpExp(1);
  EXPECT_GE(opening + givenUp, secondLevel) << "the opening and a run given up after two fights";
  EXPECT_GE(won, secondLevel) << "a won run";
  EXPECT_GE(2 * givenUp, secondLevel) << "two runs given up after two fights";
  EXPECT_GE(2 * won, secondLevel + StatusBars::GetPlayerLvUpExp(2)) << "two won runs, to the third level";
}

TEST_F(GameDataTest, DamagedDataEndsTheLoadingWithItsReason) {
  const Json sheets = LoadJsonFile("YorvuPokerData")["data"];
  Json damaged = sheets;
  damaged.erase("NPC");
  EXPECT_THAT([&] { data.InitGameData(damaged); }, ThrowsMessage<Error>(StrEq("NPC not found in dataJsonObject")));

  damaged = sheets;
  damaged["rankConfig"].push_back(sheets["rankConfig"][0]);
  EXPECT_THROW(data.InitGameData(damaged), Error);

  const int pairTypes = data.gamedata_pairScoreDic.Count();
  data.InitGameData(sheets);
  EXPECT_EQ(data.gamedata_pairScoreDic.Count(), pairTypes);
}

TEST_F(GameDataTest, ATextComesFromItsOwnLanguageAlone) {
  localization.LoadTable("`key`^`xx`^`en-US`^`ja-JP`\n`a`^`?`^`A`^``\n`b`^`?`^`B`^`乙`\n");
  EXPECT_EQ(Tr("a"), "A");
  EXPECT_EQ(Tr(""), "[unset]");
  localization.localizationType = LocalizationType::jpn;
  EXPECT_EQ(Tr("b"), "乙");
  driver.CollectErrors([] { EXPECT_EQ(Tr("a"), "a"); });

  // Each language is read from the table when first wanted: a new table replaces what was read of the old one.
  localization.LoadTable("`key`^`ja-JP`\n`b`^`丙`\n");
  EXPECT_EQ(Tr("b"), "丙");
}

TEST_F(GameDataTest, TheLanguageIsTheStoredOneOrElseTheDevices) {
  using enum LocalizationType;
  const std::tuple<int, const char*, LocalizationType> cases[] = {{-1, "ja-JP", jpn}, {-1, "pt-PT", ptb},
                                                                  {-1, "zh-CN", chs}, {-1, "zh-TW", eng},
                                                                  {5, "ja-JP", id},   {99, "ko-KR", eng}};
  for (const auto& [stored, device, expected] : cases) {
    Prefs::Get().SetInt(kLanguageKey, stored);
    driver.GetPlatform().language = device;
    localization._refresh_locale();
    EXPECT_EQ(localization.localizationType, expected) << stored << device;
  }

  localization.localizationType = jpn;
  localization.Texts(jpn).Set("game_title", "題");
  localization.RefreshLocalization();
  EXPECT_EQ(driver.TryFind("logo/name")->Get<Text>()->text, "題");
}

TEST_F(GameDataTest, EveryTaskThatIsWorkedAtSomewhereHasAGoThere) {
  using Target = TaskCondition::TargetItem;
  int withGo = 0;
  for (const auto& [id, condition] : TaskMgr::Instance()->id2TaskConditonDict) {
    // Days come by themselves, and a summary counts the tasks below it.
    if (condition.target.itemType == Target::SignInDays || condition.target.id == "none") continue;
    EXPECT_NE(condition.target.targetUI, 0) << "task condition " << id;
    withGo += condition.target.targetUI != 0;
  }
  EXPECT_GT(withGo, 40);
}

// The first fight's lessons name every strike of matching cards, for which the shops on the road sell runes from the
// first, in every language by the words that the strike bar and the runes use: the Phantom Strike among them.
TEST_F(GameDataTest, TheFirstFightsLessonsNameEveryStrikeOfMatchingCards) {
  const std::string lessonKeys = ReadFile(CutSceneMgr::ShippedScript("Cuts/Chapter_0/first_lesson"));
  ASSERT_TRUE(Contains(lessonKeys, "openTutorial")) << "the first fight's lessons";
  std::smatch found;
  List<std::string> keys;
  for (std::string rest = lessonKeys; std::regex_search(rest, found, std::regex("\\b(tut_[A-Za-z0-9]+)"));
       rest = found.suffix())
    keys.Add(found[1].str());
  for (int language = 0; language < kLanguageCount; ++language) {
    localization.localizationType = static_cast<LocalizationType>(language);
    std::string taught;
    // A word joiner or a no-break space that keeps a term on one line is no other word.
    const auto plain = [](const std::string& text) {
      return Replace(Replace(Markup::Parse(text, 1).plain, "\u2060", ""), "\u00A0", " ");
    };
    for (const std::string& key : keys) taught += plain(Tr(key)) + "\n";
    // Element, Weapon and Phantom Strikes: one colour, one shape, and both.
    for (const int strike : {2, 3, 4}) {
      const std::string title = plain(Tr(Format("skl_{0}_title", strike)));
      EXPECT_TRUE(Contains(taught, title)) << kLanguageCodes.at(language) << " never names " << title << " in:\n"
                                           << taught;
    }
  }
  localization.localizationType = LocalizationType::eng;
}

// A story task waits for a key that the game saves somewhere: a fight's drops, a map, an event or a cut.
TEST_F(GameDataTest, EveryStoryTaskWaitsForAKeyThatTheGameSaves) {
  using Type = TaskCondition::ConditionType;
  using Target = TaskCondition::TargetItem;
  std::string saved;
  for (const std::string& path : Resources::Get().Paths(ResourceKind::Text, "")) {
    saved += Resources::Get().LoadText(path);
    saved += '\n';
  }
  int keys = 0;
  for (const auto& [id, condition] : TaskMgr::Instance()->id2TaskConditonDict) {
    if (condition.condType != Type::Stage || condition.target.itemType != Target::Key) continue;
    ++keys;
    const std::string key = "save$" + condition.target.id;
    bool found = false;
    for (size_t at = saved.find(key); at != std::string::npos && !found; at = saved.find(key, at + 1)) {
      const char next = saved[at + key.size()];
      found = !std::isalnum(static_cast<unsigned char>(next)) && next != '_';
    }
    EXPECT_TRUE(found) << "task condition " << id << " waits for " << key << ", which nothing saves";
  }
  EXPECT_GT(keys, 0);
}

TEST_F(GameDataTest, TheGrandBlowDoesNotCountAsThePlainOne) {
  const std::string grand = StaticConfig::GetNameStr(PairsType::大四重揍);
  const std::string plain = StaticConfig::GetNameStr(PairsType::四重揍);
  List<std::string> titles, texts;
  StaticConfig::GetTagStr(grand, titles, texts);
  EXPECT_THAT(titles.Items(), ElementsAre("<sprite=2>" + grand));
  StaticConfig::GetTagStr(plain + " or " + grand, titles, texts);
  EXPECT_THAT(titles.Items(), ElementsAre("<sprite=2>" + grand, "<sprite=3>" + plain));
}

TEST_F(GameDataTest, TheTipsOfATextSpeakTheLanguageThatItIsShownIn) {
  using enum LocalizationType;
  const std::string shown = "rune_228_desc";
  const std::tuple<LocalizationType, std::string, std::vector<std::string>, std::vector<std::string>> cases[] = {
      {eng, shown, {"<sprite=5>Single Strike"}, {"One card on its own."}},
      {chs, shown, {"<sprite=5>单牌击"}, {"单独一张牌。"}},
      {de, shown, {"<sprite=5>Einzelschlag"}, {"Eine Karte allein."}},
      {de, "Ein Einzelschlag.", {"<sprite=5>Einzelschlag"}, {"Eine Karte allein."}},
      // A word joiner that keeps a word whole at a line's end does not hide it.
      {th, "การขัด\u2060เก\u2060ลาเพิ่มเลเวล", {"ขัดเกลา"}, {"บริการของร้านอาวุธ: ขัดการ์ดชนิดหนึ่งให้ดีขึ้นตลอดการเดินทาง"}},
      // An English text shown in German, as where a language lacks one, is explained in English.
      {de,
       "A Grand Quadruple Blow.",
       {"<sprite=2>Grand Quadruple Blow"},
       {"Four cards of one colour, one of each shape."}},
  };
  for (const auto& [language, text, wantedTitles, wantedTexts] : cases) {
    localization.localizationType = language;
    const std::string description = localization.Find(text) ? Tr(text, 3) : text;
    List<std::string> titles, texts;
    StaticConfig::GetTagStr(description, titles, texts);
    EXPECT_EQ(titles.Items(), wantedTitles) << description;
    EXPECT_EQ(texts.Items(), wantedTexts) << description;
  }
}

// A Chinese line may break between any two characters, but not inside a word: the table joins each word's characters.
TEST_F(GameDataTest, ChineseTextsHoldTheirWordsTogether) {
  const std::string joiner = "\u2060";
  localization.localizationType = LocalizationType::chs;
  const std::string bag = Tr("tut_bag");
  EXPECT_NE(bag.find("永久强" + joiner + "化"), std::string::npos) << bag;
  EXPECT_NE(bag.find("符" + joiner + "文" + joiner + "之" + joiner + "尘"), std::string::npos) << bag;
  // A strike's name is kept whole where another text names it, and its own entry stays as written.
  EXPECT_NE(Tr("rune_228_desc", 3).find("单" + joiner + "牌" + joiner + "击"), std::string::npos);
  EXPECT_EQ(Tr("skl_1_title"), "单牌击");
  localization.localizationType = LocalizationType::zhTW;
  EXPECT_NE(Tr("tut_bag").find("符" + joiner + "文"), std::string::npos) << Tr("tut_bag");
}

// A card's kind names its colour as it agrees with the shape, before or after it as the language puts it. English
// joins the coloured name, the shape's icon and its name.
TEST_F(GameDataTest, ACardsKindReadsWithItsColourAgreeingWithTheShape) {
  using enum LocalizationType;
  using CardElementType::红, CardElementType::黄, CardElementType::绿;
  using enum CardWeaponType;
  const auto words = [](const std::string& rich) {
    std::string plain = Replace(Markup::Parse(rich, 1).plain, "\uFFFC", " ");
    return Join(Words(plain), " ");
  };
  for (int language = 0; language < kLanguageCount; ++language) {
    localization.localizationType = static_cast<LocalizationType>(language);
    for (int element = 0; element < 6; ++element) {
      for (int weapon = 0; weapon < 4; ++weapon) {
        const auto e = static_cast<CardElementType>(element);
        const auto w = static_cast<CardWeaponType>(weapon);
        const std::string kind = StaticConfig::GetNameStr(e, w);
        const std::string shape = StaticConfig::GetNameStr(w);
        const std::string read = words(kind);
        const std::string where = Format("{0} {1} {2}: {3}", kLanguageCodes.at(language), element, weapon, kind);
        EXPECT_TRUE(Contains(kind, StaticConfig::GetElementIcon(e)) &&
                    Contains(kind, StaticConfig::GetWeaponIcon(w) + shape))
            << where;
        EXPECT_GT(read.size(), words(shape).size() + 1) << where;
        for (const char* raw : {"cardColour_", "cardKind", "tagTitle_", "CardWeaponType_", "{"}) {
          EXPECT_FALSE(Contains(kind, raw)) << where;
        }
        if (language == static_cast<int>(eng)) {
          EXPECT_EQ(kind, StaticConfig::GetElementNameWithIcon(e) + " " + StaticConfig::GetWeaponIcon(w) + shape);
        }
      }
    }
  }
  const std::tuple<LocalizationType, CardElementType, CardWeaponType, std::string> cases[] = {
      {eng, 黄, 方方, "Yellow Cube"},  {pl, 黄, 方方, "Żółta Kostka"}, {pl, 黄, 尖尖, "Żółty Kryształ"},
      {pl, 绿, 圆圆, "Zielona Kula"},  {fr, 红, 圆圆, "Orbe rouge"},   {fr, 绿, 尖尖, "Cristal vert"},
      {de, 红, 三角, "Rotes Dreieck"}, {de, 绿, 圆圆, "Grüne Kugel"},  {ar, 红, 尖尖, "بلورة حمراء"},
      {ar, 绿, 方方, "مكعب أخضر"},
  };
  for (const auto& [language, element, weapon, wanted] : cases) {
    localization.localizationType = language;
    EXPECT_EQ(words(StaticConfig::GetNameStr(element, weapon)), wanted)
        << kLanguageCodes.at(static_cast<int>(language));
  }
}

TEST_F(GameDataTest, RunesChangeWhatACardCountsAs) {
  using CardElementType::红, CardElementType::黄, CardElementType::绿, CardElementType::蓝, CardElementType::粉;
  using enum CardWeaponType;
  const CardData red(1, 尖尖, 红), blue(2, 圆圆, 蓝), pink(3, 方方, 粉);
  EXPECT_FALSE(red.IsSameElement(blue) || red.IsSameWeapon(blue));

  Hold(Accessory::FunhouseMirror);
  EXPECT_TRUE(red.IsSameWeapon(blue));
  Hold(Accessory::SteamKettle);
  EXPECT_TRUE(red.IsSameElement(blue));
  Hold(Accessory::RoseGlasses);
  EXPECT_TRUE(red.IsSameElement(pink));
  EXPECT_FALSE(pink.IsSameElement(red));

  CardData wild(4, 尖尖, 绿);
  wild.AddCardRune(std::make_shared<CardRune>(Number(Enchantment::Arrowhead)));
  EXPECT_EQ(wild.ExWeaponType(), 三角);
  wild.AddCardRune(std::make_shared<CardRune>(Number(Enchantment::Rainbow)));
  EXPECT_EQ(wild.ExWeaponType(), 尖尖);
  EXPECT_TRUE(wild.IsSameElement(黄));

  const CardData copy(5, wild);
  wild.CardRune_main()->stack_float = 3;
  EXPECT_EQ(copy.CardRune_main()->stack_float, 0);
}

}  // namespace
}  // namespace quennet
