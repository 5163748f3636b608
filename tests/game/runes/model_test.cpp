#include <regex>

#include "base/format.h"
#include "engine/text/markup.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/runes/card_rune.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_table.h"
#include "support/reading_order.h"

namespace quennet {
namespace {

using enum Accessory;
using RuneModel = RuneTable;

TEST_F(RuneModel, SaveRecordsReadBack) {
  const Rune rune(Split("0#64#0#1.5#2#3#-1#57#3/0.5/0/-1/-1/2/3/1", '#'));
  EXPECT_EQ(rune.ToSaveString(), "64#0#1.5#2#3#-1#57#3/0.5/0/-1/-1/2/3/1");
  EXPECT_EQ(rune.Price_sell(), 3 + 5);
  EXPECT_FALSE(RuneState("3/0.5/0/-1/-1/2/3").isLocked);
  EXPECT_THROW(Rune(Split("0#64#0#0", '#')), Error);
  EXPECT_EQ(GiftRune(Split("1#4#1.5#0#3", '#')).ToSaveString(), "4#1.5#0#3");
}

TEST_F(RuneModel, ArgumentsBecomeEffects) {
  const RunePtr rune = Give(HoningSteel);
  run.enemyHp = 33;
  for (const auto& [argument, onSeven] : {std::pair("x2", 14), {"2", 9}, {"-2", 5}, {"50%", 24}, {"@rs_comboMul", 7}}) {
    EXPECT_EQ(CulReturn(argument, *rune).CulInt(7), onSeven) << argument;
  }
  EXPECT_EQ(CulReturn::Mul(0.1f).CulInt(4), 0);
  EXPECT_EQ(CulReturn::Mul(0.1f).CulFloat(4), 1);

  Give(LuckyClover);
  for (const auto& [chance, percent] : {std::pair("%0.3", 45), {"%1.5", 100}, {"%-0.2", 0}}) {
    EXPECT_EQ(rune->GetPercentData(chance), percent);
  }
}

TEST_F(RuneModel, ArgumentsAreShownShortAndMistakesInRed) {
  RuneData& data = *game.data->id2RuneDataDic[static_cast<int>(PebbleSling)];
  data.desc = "rune_sell";
  data.otherJson = {{"cul", "#@rune_num#*6"}, {"culMul", "3/2"}};
  const RunePtr rune = Give(PebbleSling);
  const std::pair<const char*, const char*> rows[] = {
      {"2.25", "2.2"},
      {"-2", "2"},
      {"x1.5", "1.5"},
      // A small amount is not shown as none.
      {"0.02", "0.02"},
      {"0.001", "0.001"},
      {"#cul", "<color=#d10000>+6</color>"},
      {"#culMul", "<color=#d10000>x1.5</color>"},
      {"%0.3", "<color=#d10000>+30%</color>"},
      {"@rune_skill_6", "<style=rune>Double Shot</style>"},
  };
  for (const auto& [argument, shown] : rows) {
    data.args = {argument};
    EXPECT_EQ(rune->Desc(), std::string("Sell for ") + shown);
  }
  data.args = {"#absent"};
  EXPECT_EQ(rune->Desc(), "<color=#ff0000>ERROR-210</color>\r\nSell for {0}");
}

TEST_F(RuneModel, TheWordsPutIntoATextSpeakItsLanguage) {
  // Chinese has its own text of the Chameleon; here Finnish lacks it, as a language still being written may, and
  // shows the English one, though it has its colour names.
  using enum LocalizationType;
  Localization& localization = *game.localization;
  localization.Texts(fi)["rune_300_desc"] = *localization.FindIn(eng, "rune_300_desc");
  const RunePtr rune = Give(Chameleon);
  const auto shown = [&](LocalizationType language) {
    localization.localizationType = language;
    return rune->Desc();
  };
  const std::string english = shown(eng);
  std::string colour;
  for (const std::string& name : Words("red yel poi blu pur pin")) {
    if (Contains(english, *localization.FindIn(eng, "tagTitle_" + name))) colour = "tagTitle_" + name;
  }
  ASSERT_FALSE(colour.empty()) << english;

  EXPECT_EQ(shown(fi), english);
  EXPECT_EQ(localization.localizationType, fi);
  EXPECT_TRUE(Contains(shown(chs), *localization.FindIn(chs, colour)));
}

// Fletcher offers a card's mark by its name and its text, which read as two parts in every language.
TEST_F(RuneModel, AMarkNamedInATextStandsApartFromItsWords) {
  Localization& localization = *game.localization;
  const RunePtr fletcher = Give(Skill::Fletcher);
  localization.localizationType = LocalizationType::eng;
  EXPECT_TRUE(Contains(fletcher->Desc(), "Arrowhead: Its card counts as a triangle too")) << fletcher->Desc();
  for (int language = 0; language < kLanguageCount; ++language) {
    localization.localizationType = static_cast<LocalizationType>(language);
    const std::string title = Tr("cardRune_16_title");
    EXPECT_TRUE(Contains(fletcher->Desc(), title)) << kLanguageCodes.at(language) << ": " << fletcher->Desc();
    EXPECT_FALSE(Contains(fletcher->Desc(), title + "-")) << kLanguageCodes.at(language) << ": " << fletcher->Desc();
  }
}

TEST_F(RuneModel, AnElementThatATextNamesShowsItsEmblem) {
  const RunePtr chameleon = Give(Chameleon), map = Give(TreasureMap);
  EnemyRune bleach(static_cast<int>(EnemySkill::Bleach), EnemyRune::Use::Preview);
  for (int element = 0; element < 6; ++element) {
    const std::string emblem = Format("<sprite={0}>", 11 + element);
    chameleon->count_intVal = bleach.count_intVal = element;
    map->count_intVal = element * 10 + 2;
    EXPECT_TRUE(Contains(chameleon->Desc(), "[" + emblem)) << chameleon->Desc();
    EXPECT_TRUE(Contains(bleach.Desc(), "[" + emblem)) << bleach.Desc();
    EXPECT_TRUE(Contains(map->Desc(), "[" + emblem)) << map->Desc();
  }
}

// A rune that names a kind of card writes it as the card's own toast does: "Żółta Kostka", "Cube jaune".
TEST_F(RuneModel, ARuneNamesAKindOfCardAsItsLanguageAgreesIt) {
  const RunePtr map = Give(TreasureMap);
  map->count_intVal = 11;
  for (const auto& [language, kind] : {std::pair{LocalizationType::pl, "Żółta</color> <sprite=8>Kostka"},
                                       {LocalizationType::fr, "<sprite=8>Cube <sprite=12><color=#988C00>jaune"}}) {
    game.localization->localizationType = language;
    EXPECT_TRUE(Contains(map->Desc(), kind)) << map->Desc();
  }
}

TEST_F(RuneModel, ConditionsAreRolledFromTheSeedUnlessFixed) {
  const RunePtr map = Give(TreasureMap), mind = Give(Skill::RestlessMind);
  const int draws = run.seedOffset;
  Raise(RuneEvent::战斗结束, false);
  map->runeState.isLocked = true;
  Raise(RuneEvent::战斗结束, false);
  EXPECT_EQ(run.seedOffset, draws + 2);
  EXPECT_EQ(mind->runeState.ex_combo, 1);
}

// A rune's text names the factor that it would multiply the combo by now: a Melting Candle its first one until it is
// got and what is left of it after each play; a factor still to be gained leaves the combo as it is.
TEST_F(RuneModel, AKeptFactorReadsAsTheOneTheRuneWouldUseNow) {
  const auto shown = [](const Rune& rune) {
    const std::string text = rune.Desc();
    std::smatch found;
    return std::regex_search(text, found, std::regex("now x([0-9.]+)")) ? found[1].str() : "no factor in " + text;
  };
  const GameData& data = *game.data;
  int kept = 0;
  for (const auto* table : {&data.id2RuneDataDic, &data.id2CharaSkillDic}) {
    for (const auto& [id, definition] : *table) {
      if (!definition->args.Contains("@rs_comboMul")) continue;
      ++kept;
      const Rune rune(id, definition->runeType);
      const bool candle = rune.Is(MeltingCandle);
      EXPECT_EQ(shown(rune), candle ? "4" : "1") << id;
    }
  }
  // Melting Candle, Compost Bin, Honing Steel and Firm Resolve.
  EXPECT_EQ(kept, 4);

  const RunePtr candle = Give(MeltingCandle);
  EXPECT_EQ(shown(*candle), "4");
  for (const char* left : {"3.8", "3.6"}) {
    Lay("Rj Yj");
    candle->TriggerRune();
    EXPECT_EQ(shown(*candle), left);
  }
}

TEST_F(RuneModel, EveryDefinitionDescribesItself) {
  const auto check = [](const std::string& text) {
    EXPECT_FALSE(Contains(text, "ERROR") || Contains(text, "{") || Contains(text, "_") || Contains(text, "@")) << text;
  };
  const GameData& data = *game.data;
  for (const auto* table : {&data.id2RuneDataDic, &data.id2CharaSkillDic, &data.id2RuneTreeDic}) {
    for (const auto& [id, definition] : *table) {
      const Rune rune(id, definition->runeType);
      check(rune.Desc());
      if (rune.runeType == RuneType::通用饰品 && rune.maxLevel > 1) {
        EXPECT_NE(rune.Desc_NextLevel(rune.maxLevel - 1), rune.Desc_Ori()) << id;
      }
    }
  }
  for (const int id : data.id2EnemyRuneDataDic.Keys()) check(EnemyRune(id, EnemyRune::Use::Preview).Desc());
  for (const int id : data.id2CardRuneDic.Keys()) {
    if (id != 0) check(CardRune(id).Desc());
  }
  for (const int id : data.id2GiftRuneDic.Keys()) check(GiftRune(id, GiftRune::RuneType::祝福).Desc());
  for (const int id : data.id2PotionDic.Keys()) {
    const GiftRune potion(id, GiftRune::RuneType::药水);
    check(potion.Desc() + potion.Hint());
  }
}

// An enemy's rule reads as words on the screen in every language, whatever it rolled: no placeholder, tag or argument
// key shows through, and the one pair of square brackets that sets off a rolled colour, shape or pair stands alone,
// never inside other brackets or quotes that a language wrapped round its place.
TEST_F(RuneModel, EveryEnemyRuleReadsWithoutRawMarkupInEveryLanguage) {
  const GameData& data = *game.data;
  const auto rawIn = [](const std::string& plain) -> std::string {
    for (const std::string_view raw :
         {"<",  ">",       "{",   "}",   "@",       "ERROR",   "_",       "[[",      "]]", "\u00AB[", "]\u00BB", "([",
          "])", "\u201E[", "\"[", "]\"", "\u300C[", "]\u300D", "\uFF08[", "]\uFF09", "[ ", " ]",      "[]"}) {
      if (Contains(plain, raw)) return std::string(raw);
    }
    int depth = 0;
    for (const char c : plain) {
      depth += c == '[' ? 1 : c == ']' ? -1 : 0;
      if (depth < 0 || depth > 1) return "unmatched brackets";
    }
    return depth == 0 ? "" : "unmatched brackets";
  };
  int read = 0;
  for (int language = 0; language < kLanguageCount; ++language) {
    game.localization->localizationType = static_cast<LocalizationType>(language);
    for (const int id : data.id2EnemyRuneDataDic.Keys()) {
      EnemyRune rule(id, EnemyRune::Use::Preview);
      for (const int value : {rule.count_intVal, 0, 1, 2, 3}) {
        rule.count_intVal = value;
        const std::string plain = Markup::Parse(rule.Desc(), 1).plain;
        EXPECT_EQ(rawIn(plain), "") << kLanguageCodes.at(language) << ", enemy rule " << id << " at " << value << ": "
                                    << plain;
        ++read;
      }
    }
  }
  EXPECT_GT(read, 26 * 5);
  game.localization->localizationType = LocalizationType::eng;
}

// An Arabic text shows a rune's signed numbers as the rest of the game writes them, "+20" and not "20+", whether the
// text writes the sign or the rune's numbers bring it.
TEST_F(RuneModel, ArabicRuneTextsShowTheirSignsBeforeTheirNumbers) {
  game.localization->localizationType = LocalizationType::ar;
  const auto check = [](const std::string& what, const std::string& text) {
    EXPECT_EQ(testing_support::SignsShownAfterTheirDigits(text), "") << what << ": " << text;
  };
  const GameData& data = *game.data;
  for (const auto* table : {&data.id2RuneDataDic, &data.id2CharaSkillDic, &data.id2RuneTreeDic}) {
    for (const auto& [id, definition] : *table) {
      const Rune rune(id, definition->runeType);
      check(Format("rune {0}", id), rune.Desc());
      if (rune.maxLevel > 1) check(Format("rune {0}, next level", id), rune.Desc_NextLevel(rune.maxLevel - 1));
    }
  }
  for (const int id : data.id2EnemyRuneDataDic.Keys()) {
    check(Format("enemy rune {0}", id), EnemyRune(id, EnemyRune::Use::Preview).Desc());
  }
  for (const int id : data.id2CardRuneDic.Keys()) {
    if (id != 0) check(Format("mark {0}", id), CardRune(id).Desc());
  }
  for (const int id : data.id2GiftRuneDic.Keys()) {
    check(Format("blessing {0}", id), GiftRune(id, GiftRune::RuneType::祝福).Desc());
  }
  for (const int id : data.id2PotionDic.Keys()) {
    const GiftRune potion(id, GiftRune::RuneType::药水);
    check(Format("potion {0}", id), potion.Desc() + "\n" + potion.Hint());
  }
}

}  // namespace
}  // namespace quennet
