// Joins the text files of all languages into the one table that the game loads.
#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <regex>
#include <set>

#include "base/dictionary.h"
#include "base/text.h"
#include "game/data/localization_type.h"
#include "game/events/event_script.h"
#include "pack/event_source.h"
#include "pack/steps.h"

namespace quennet {
namespace {

constexpr std::string_view kEnglish = "en-US";

struct SourceText {
  std::string text;
  Place place;
};
using Language = Dictionary<std::string, SourceText>;

void ReadTexts(Packer& packer, const Path& file, Language& language) {
  Place place{file, 0};
  for (const std::string& rawLine : Split(ReadFile(file), '\n')) {
    ++place.line;
    const std::string line = Trim(rawLine);
    if (line.empty() || line.starts_with('#')) continue;

    const size_t equals = line.find('=');
    const std::string key = Trim(line.substr(0, equals));
    const std::string text = equals == line.npos ? "" : Trim(line.substr(equals + 1));
    if (key.empty() || text.empty()) {
      packer.Mistake(place, "expected key = text");
    } else if (line.find(kTextTableEncloser) != line.npos) {
      packer.Mistake(place, "a text cannot hold a grave accent");
    } else if (const SourceText* first = language.Find(key)) {
      packer.Mistake(place, fmt::format("{} is already defined at {}", key, first->place.Text()));
    } else {
      language.Set(key, {Replace(text, "\\n", "\n"), place});
    }
  }
}

Language ReadLanguage(Packer& packer, std::string_view code) {
  Language language;
  for (const Path& file : packer.Files(fmt::format("locale/{}", code), ".txt")) ReadTexts(packer, file, language);
  return language;
}

/// The placeholders and tags of a text. A translation may reorder them, and repeat a placeholder.
std::multiset<std::string> Markup(const std::string& text) {
  static const std::regex pattern(R"(\{\d+(:[^}]*)?\}|</?[a-z]+(=[^>]*)?>)");
  std::multiset<std::string> found;
  if (text.find_first_of("{<") == text.npos) return found;
  for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
    if (match->str().starts_with('<') || !found.contains(match->str())) found.insert(match->str());
  }
  return found;
}

/// The English rows of events are written in their scripts. Returns them by key.
Dictionary<std::string, EventRowText> AddEventRows(Packer& packer, Language& english) {
  Dictionary<std::string, EventRowText> rows;
  for (const EventSource& event : ReadEventSources(packer)) {
    for (const auto& [number, row] : event.rows) {
      if (row.line.text.empty()) continue;
      const std::string key = EventData::TextKey(EventData::SheetName(event.id), number);
      if (english.Contains(key))
        packer.Mistake(english[key].place, "the English rows of an event belong in its script");
      english.Set(key, {row.line.text, row.line.place});
      rows.Set(key, EventRowText(row.line.text));
    }
  }
  return rows;
}

/// Puts the commands of event rows back around their translated words.
void CompleteEventRows(Packer& packer, Language& language, const Dictionary<std::string, EventRowText>& rows) {
  for (const auto& [key, row] : rows) {
    SourceText* translation = language.Find(key);
    if (!translation) continue;
    const std::string fault = row.FaultOf(translation->text);
    if (fault.empty()) {
      translation->text = row.With(translation->text);
    } else {
      packer.Mistake(translation->place, fault);
      language.Remove(key);
    }
  }
}

/// Reports and drops what does not fit the English texts.
void CheckTranslation(Packer& packer, Language& language, const Language& english) {
  for (const std::string& key : language.Keys()) {
    const SourceText& translation = language[key];
    const SourceText* original = english.Find(key);
    if (original && Markup(original->text) == Markup(translation.text)) continue;
    packer.Mistake(translation.place, original
                                          ? "the placeholders and tags differ from those at " + original->place.Text()
                                          : "there is no English text with the key " + key);
    language.Remove(key);
  }
}

/// Names each English text that the language lacks; for a language still being written, only how many. An event's
/// row of commands alone has no words to translate.
void CheckWhole(Packer& packer, std::string_view code, const Language& language, const Language& english,
                const Dictionary<std::string, EventRowText>& eventRows, bool beingWritten) {
  int lacking = 0;
  for (const auto& [key, original] : english) {
    const EventRowText* row = eventRows.Find(key);
    if (language.Contains(key) || (row && row->words.empty())) continue;
    if (!beingWritten) packer.Mistake(original.place, fmt::format("{} has no text for {}", code, key));
    ++lacking;
  }
  if (beingWritten && lacking > 0)
    packer.warnings.Add(fmt::format("{} lacks {} texts, which are shown in English", code, lacking));
}

/// The words of the game: each shape, colour and strike has one name, kept in the English terms file.
struct Terms {
  List<std::string> shapes, elements, strikes;
};

Terms ReadTerms(const Language& english) {
  Terms terms;
  const auto add = [&](List<std::string>& into, const std::string& key) {
    if (const SourceText* found = english.Find(key)) into.Add(found->text);
  };
  for (int shape = 0; shape < 4; ++shape) add(terms.shapes, fmt::format("CardWeaponType_{}", shape));
  for (const char* element : {"red", "yel", "poi", "blu", "pur", "pin"}) {
    add(terms.elements, fmt::format("tagTitle_{}", element));
  }
  for (int strike = 1; strike <= 7; ++strike) add(terms.strikes, fmt::format("skl_{}_title", strike));
  return terms;
}

/// Other names that a player would take for a shape, a colour or a kind of rune. The proper name of a thing (the
/// title of a rune, an item or a hero) may hold one, as the currency Diamonds and the rune Set Square do.
struct StrayWord {
  std::string_view word;
  std::string_view names;
};
constexpr std::string_view kShape = "a shape", kColour = "a colour", kRuneKind = "a kind of rune";
const List<StrayWord> kStrayWords = {
    {"square", kShape},  {"circle", kShape},       {"sphere", kShape},         {"ball", kShape},
    {"spike", kShape},   {"diamond", kShape},      {"hexagon", kShape},        {"pyramid", kShape},
    {"cone", kShape},    {"arrowhead", kShape},    {"crimson", kColour},       {"scarlet", kColour},
    {"amber", kColour},  {"emerald", kColour},     {"lime", kColour},          {"azure", kColour},
    {"cyan", kColour},   {"violet", kColour},      {"lilac", kColour},         {"magenta", kColour},
    {"poison", kColour}, {"accessory", kRuneKind}, {"accessories", kRuneKind},
};

std::string Listed(const List<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

/// Blanks out the proper names, and their plurals, that hold a word which would otherwise be taken for a term.
std::string WithoutNames(std::string text, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    for (size_t at = text.find(name); at != text.npos; at = text.find(name, at)) {
      const size_t end = at + name.size() + (text.compare(at + name.size(), 1, "s") == 0 ? 1 : 0);
      text.replace(at, end - at, std::string(end - at, ' '));
    }
  }
  return text;
}

/// Every English text names a shape, a colour, a strike and a kind of rune only as the terms file does.
void CheckTerms(Packer& packer, const Language& english) {
  const Terms terms = ReadTerms(english);
  if (terms.shapes.Empty() || terms.elements.Empty() || terms.strikes.Empty()) return;

  std::vector<std::regex> strays;
  for (const StrayWord& stray : kStrayWords) {
    // A word that the terms file gives a shape is its name, not a stray: the list also holds the names set aside.
    const bool named = terms.shapes.Any([&](const std::string& shape) { return ToLower(shape) == stray.word; });
    strays.emplace_back(named ? std::string("(?!)") : fmt::format(R"(\b{}s?\b)", stray.word));
  }
  const auto strayIn = [&](const std::string& lower) {
    for (size_t i = 0; i < strays.size(); ++i) {
      if (std::regex_search(lower, strays[i])) return static_cast<int>(i);
    }
    return -1;
  };

  std::vector<std::string> names;
  for (const auto& [key, text] : english) {
    if (key.ends_with("_title") && strayIn(ToLower(text.text)) >= 0) names.push_back(text.text);
  }
  // Longer names first, so that a name within another goes with it.
  std::ranges::sort(names, [](const std::string& a, const std::string& b) { return a.size() > b.size(); });

  static const std::regex strikePhrase(R"(\b(?:[A-Z][a-z]+ )+(?:Strike|Blow)s?\b)");
  for (const auto& [key, source] : english) {
    const auto mistake = [&](const std::string& reason) { packer.Mistake(source.place, key + ": " + reason); };
    const std::string text = WithoutNames(source.text, names);
    const std::string lower = ToLower(text);
    for (size_t i = 0; i < strays.size(); ++i) {
      if (!std::regex_search(lower, strays[i])) continue;
      const StrayWord& stray = kStrayWords[static_cast<int>(i)];
      const List<std::string>& listed = stray.names == kShape ? terms.shapes : terms.elements;
      mistake(stray.names == kRuneKind ? fmt::format("\"{}\" is not what the game calls a rune", stray.word)
                                       : fmt::format("\"{}\" names {} that the game does not have; its words are {}",
                                                     stray.word, stray.names, Listed(listed)));
    }
    for (std::sregex_iterator match(text.begin(), text.end(), strikePhrase), end; match != end; ++match) {
      std::string phrase = match->str();
      if (phrase.ends_with('s')) phrase.pop_back();
      const bool named = terms.strikes.CountIf([&](const std::string& strike) {
        return phrase == strike || phrase.ends_with(" " + strike);
      }) > 0;
      if (named) continue;
      mistake(fmt::format("\"{}\" is not a strike; the strikes are {}", match->str(), Listed(terms.strikes)));
    }
    for (const std::string& strike : terms.strikes) {
      const std::string lowerStrike = ToLower(strike);
      for (size_t at = lower.find(lowerStrike); at != lower.npos; at = lower.find(lowerStrike, at + 1)) {
        if (text.compare(at, strike.size(), strike) != 0) {
          const std::string written = text.substr(at, strike.size());
          mistake(fmt::format("\"{}\" is written as the strike's name, \"{}\"", written, strike));
        }
      }
    }
  }
}

void CheckFolders(Packer& packer) {
  for (const Path& file : packer.Files("locale", ".txt")) {
    const std::string folder = file.lexically_relative(packer.sources / "locale").begin()->string();
    if (!LanguageOfCode(folder)) packer.Mistake({file}, folder + " is not the code of one of the game's languages");
  }
}

/// The words of our Chinese texts that a line should never part, besides the names in each terms file.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kChineseWords = {{
    {"zh-CN",
     "强化 符文 等级 升级 连击 伤害 金币 生命 招式 卡牌 牌组 冒险 战斗 宝箱 商店 武器 英雄 天赋 奖励 任务 深渊 "
     "铁匠 温泉 地图 城镇 关卡 敌人 首领 药水 石头 魔法 领取 解锁 召唤 攻击 按钮 旅程 符文之尘"},
    {"zh-TW",
     "強化 符文 等級 升級 連擊 傷害 金幣 生命 招式 卡牌 牌組 冒險 戰鬥 寶箱 商店 武器 英雄 天賦 獎勵 任務 深淵 "
     "鐵匠 溫泉 地圖 城鎮 關卡 敵人 首領 藥水 石頭 魔法 領取 解鎖 召喚 攻擊 按鈕 旅程 符文之塵"},
}};
constexpr std::string_view kWordJoiner = "\u2060";

bool IsHan(std::string_view character) {
  const auto* at = reinterpret_cast<const unsigned char*>(character.data());
  if (character.size() != 3 || (at[0] & 0xF0) != 0xE0) return false;
  const int code = ((at[0] & 0x0F) << 12) | ((at[1] & 0x3F) << 6) | (at[2] & 0x3F);
  return code >= 0x4E00 && code <= 0x9FFF;
}

/// The characters of a text, each as its bytes.
List<std::string> Characters(std::string_view text) {
  List<std::string> characters;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    characters.Add(std::string(text.substr(at, length)));
    at += length;
  }
  return characters;
}

/// Chinese may break a line between any two characters: a word joiner holds the characters of each word together.
/// The words are the names of the terms file written in Chinese characters alone, and the common words above. The
/// game's own search for a name in a text passes over the joiners.
void JoinChineseWords(std::string_view code, Language& language) {
  const auto listed = std::ranges::find(kChineseWords, code, &std::pair<std::string_view, std::string_view>::first);
  if (listed == kChineseWords.end()) return;
  List<std::string> words = Words(std::string(listed->second));
  const auto isTerm = [](const SourceText& text) { return text.place.file.filename().string().starts_with("terms"); };
  for (const auto& [key, text] : language) {
    if (!isTerm(text)) continue;
    const List<std::string> characters = Characters(text.text);
    if (characters.Count() >= 2 && characters.Count() <= 6 && characters.All(IsHan)) words.Add(text.text);
  }
  // The terms stay as written: the game finds them in the other texts by their names.
  for (auto& [key, text] : language) {
    if (isTerm(text)) continue;
    std::string& written = text.text;
    // Where a joiner goes: after the character that begins at each of these bytes.
    std::set<size_t> joins;
    for (const std::string& word : words) {
      const List<std::string> characters = Characters(word);
      for (size_t found = written.find(word); found != std::string::npos; found = written.find(word, found + 1)) {
        size_t at = found;
        for (int i = 0; i + 1 < characters.Count(); ++i) joins.insert(at += characters[i].size());
      }
    }
    for (auto join = joins.rbegin(); join != joins.rend(); ++join) written.insert(*join, kWordJoiner);
  }
}

void AppendCell(std::string& table, std::string_view text) {
  table += kTextTableEncloser;
  table += text;
  table += kTextTableEncloser;
  table += kTextTableSeparator;
}

constexpr std::array<std::string_view, 0> kBeingWritten{};

}  // namespace

const std::span<const std::string_view> kLanguagesBeingWritten = kBeingWritten;

void PackTexts(Packer& packer, std::span<const std::string_view> beingWritten) {
  CheckFolders(packer);
  Language english = ReadLanguage(packer, kEnglish);
  const auto eventRows = AddEventRows(packer, english);
  CheckTerms(packer, english);

  std::string table;
  List<Language> translations;
  AppendCell(table, "key");
  for (const std::string_view code : kLanguageCodes) {
    AppendCell(table, code);
    translations.Add(code == kEnglish ? Language() : ReadLanguage(packer, code));
    JoinChineseWords(code, translations.Last());
    CompleteEventRows(packer, translations.Last(), eventRows);
    CheckTranslation(packer, translations.Last(), english);
    if (code != kEnglish)
      CheckWhole(packer, code, translations.Last(), english, eventRows,
                 std::ranges::find(beingWritten, code) != beingWritten.end());
  }
  table += '\n';

  for (const auto& [key, original] : english) {
    packer.englishTexts[key] = original.text;
    AppendCell(table, key);
    for (const Language& language : translations) {
      const SourceText* translation = language.Find(key);
      AppendCell(table, translation ? translation->text : original.text);
    }
    table += '\n';
  }
  packer.Add(ResourceKind::Text, kTextTableResource, std::move(table), {packer.sources / "locale"});
}

}  // namespace quennet
