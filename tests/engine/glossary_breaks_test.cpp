// The words of each glossary of the languages written without spaces, against the line breaker.
#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>

#include "base/files.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/text/markup.h"
#include "engine/text/typesetter.h"

namespace quennet {
namespace {

constexpr std::string_view kWordJoiner = "\u2060";
constexpr std::string_view kZeroWidthSpace = "\u200B";

/// The marks of repetition and abbreviation, which are letters to Unicode but words of their own.
bool IsMark(UChar32 c) { return c == 0x0E2F || c == 0x0E46 || c == 0x0EC6 || c == 0x0EAF || c == 0x17D7; }

/// A text without its joiners and zero-width spaces, and where a line may break in it, as byte offsets of it.
struct Bare {
  std::string text;
  std::set<size_t> breaks;
};

Bare BareOf(std::string_view text) {
  Bare bare;
  // The offset in `bare.text` of each byte of `text`, and of its end.
  std::vector<size_t> moved(text.size() + 1);
  for (size_t at = 0; at <= text.size();) {
    moved[at] = bare.text.size();
    if (at == text.size()) break;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kWordJoiner) || rest.starts_with(kZeroWidthSpace)) {
      // A zero-width space is itself a place to break.
      if (rest.starts_with(kZeroWidthSpace)) bare.breaks.insert(bare.text.size());
      for (size_t i = 1; i < kWordJoiner.size(); ++i) moved[at + i] = bare.text.size();
      at += kWordJoiner.size();
      continue;
    }
    bare.text += text[at++];
  }
  for (const size_t at : WordBreaks(text, false)) bare.breaks.insert(moved[at]);
  return bare;
}

/// Whether the letter that begins at this offset of a text leans on the one before it (a vowel sign, a tone mark).
bool LeansBack(std::string_view text, size_t at) {
  if (at >= text.size()) return false;
  auto offset = static_cast<int32_t>(at);
  UChar32 c;
  U8_NEXT(text.data(), offset, static_cast<int32_t>(text.size()), c);
  const auto category = static_cast<UCharCategory>(u_charType(c));
  return category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK;
}

/// A letter of Thai, Lao, Myanmar or Khmer.
bool UnspacedLetter(UChar32 c) {
  const bool unspaced = (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0x1780 && c <= 0x17FF);
  return unspaced && !u_ispunct(c) && !IsMark(c);
}

/// A word of a glossary, as its bare letters, with the breaks it has where it stands alone as the glossary writes it.
using Word = Bare;

bool OfScript(UChar32 c, UChar32 first, UChar32 last) { return c >= first && c <= last; }

/// The words of the glossary at the top of a terms file: each run of the language's letters in its comment lines,
/// between spaces and punctuation.
std::vector<Word> GlossaryOf(std::string_view terms, UChar32 first, UChar32 last) {
  std::vector<Word> words;
  std::set<std::string> seen;
  for (const std::string& line : Split(terms, '\n')) {
    if (!line.starts_with('#')) break;
    std::string word;
    const auto end = [&] {
      if (!word.empty() && seen.insert(Replace(Replace(word, kWordJoiner, ""), kZeroWidthSpace, "")).second)
        words.push_back(BareOf(word));
      word.clear();
    };
    for (int32_t at = 0, size = static_cast<int32_t>(line.size()); at < size;) {
      const int32_t begin = at;
      UChar32 c;
      U8_NEXT(line.data(), at, size, c);
      if ((OfScript(c, first, last) && !u_ispunct(c) && !IsMark(c)) || c == 0x2060 || c == 0x200B) {
        word.append(line, static_cast<size_t>(begin), static_cast<size_t>(at - begin));
      } else {
        end();
      }
    }
    end();
  }
  return words;
}

/// Each glossary word in the text that a break parts where the word alone has none, with a bar at each such break.
std::vector<std::string> SplitWords(const std::vector<Word>& glossary, std::string_view text) {
  std::vector<std::string> split;
  const Bare bare = BareOf(text);
  for (const Word& word : glossary) {
    const std::string& letters = word.text;
    for (size_t at = bare.text.find(letters); at != std::string::npos; at = bare.text.find(letters, at + 1)) {
      const size_t end = at + letters.size();
      // Only where the letters stand as whole syllables, and where a line may part them from what stands before or
      // after: a break may fall inside a word of the glossary, but it also begins or ends there.
      if (LeansBack(bare.text, at) || LeansBack(bare.text, end)) continue;
      const auto edge = [&](size_t offset) {
        if (offset == 0 || offset == bare.text.size() || bare.breaks.contains(offset)) return true;
        auto before = static_cast<int32_t>(offset);
        UChar32 c;
        U8_PREV(bare.text.data(), 0, before, c);
        auto after = static_cast<int32_t>(offset);
        UChar32 next;
        U8_NEXT(bare.text.data(), after, static_cast<int32_t>(bare.text.size()), next);
        return !UnspacedLetter(c) || !UnspacedLetter(next);
      };
      if (!edge(at) && !edge(end)) continue;
      std::string shown;
      size_t from = at;
      for (auto b = bare.breaks.upper_bound(at); b != bare.breaks.end() && *b < end; ++b) {
        if (word.breaks.contains(*b - at)) continue;
        shown.append(bare.text, from, *b - from).append("|");
        from = *b;
      }
      if (from != at) split.push_back(shown.append(bare.text, from, end - from));
    }
  }
  return split;
}

struct Language {
  const char* code;
  UChar32 first, last;
};
constexpr Language kThai{"th-TH", 0x0E00, 0x0E7F};
constexpr Language kLanguages[] = {
    kThai, {"lo-LA", 0x0E80, 0x0EFF}, {"km-KH", 0x1780, 0x17FF}, {"my-MM", 0x1000, 0x109F}};

TEST(GlossaryBreaksTest, AWordOfTheGlossaryIsSplitOnlyWhereItIsSplitAlone) {
  // Rune, a rune tree, damage (a loanword, kept whole by its joiner) and a chapter.
  const std::vector<Word> glossary = GlossaryOf(
      "# rune = รูน, rune tree = ต้นไม้รูน, damage = ดา\u2060เมจ, chapter = บท\nkey = text", kThai.first, kThai.last);
  ASSERT_EQ(glossary.size(), 4u);
  const struct {
    const char* text;
    std::vector<std::string> split;
  } cases[] = {
      // The dictionary parts the loanword for rune before its last letter.
      {"จากนั้นรูนที่อยู่ทางขวา", {"รู|น"}},
      // A joiner keeps it whole.
      {"จากนั้นรู\u2060นที่อยู่ทางขวา", {}},
      // The glossary's joiner forbids the break that the word alone would have.
      {"ได้ดาเมจ", {"ดา|เมจ"}},
      {"ได้ดา\u2060เมจ", {}},
      // A rune tree parts between its words as the glossary's own does.
      {"ได้ต้นไม้รูนใหม่", {}},
      // "บท" stands across two words (ลบ|ทิ้ง) and is no chapter.
      {"ลบทิ้ง", {}},
  };
  for (const auto& [text, split] : cases) EXPECT_EQ(SplitWords(glossary, text), split) << text;
}

/// Every string of a JSON value, and where it stands.
void EachString(const Json& value, const std::string& where,
                const std::function<void(const std::string&, const std::string&)>& visit) {
  if (value.is_string()) visit(value.get<std::string>(), where);
  if (value.is_object()) {
    for (const auto& [key, item] : value.items()) EachString(item, where + "/" + key, visit);
  }
  if (value.is_array()) {
    for (size_t i = 0; i < value.size(); ++i) EachString(value[i], where + "/" + std::to_string(i), visit);
  }
}

TEST(GlossaryBreaksTest, NoTextOfALanguageWrittenWithoutSpacesSplitsAWordOfItsGlossary) {
  // The server's mail, in every language: "$" parts its paragraphs and "[cb]" tags mark its words.
  const Json rules = ParseJson(ReadFile(Path(QUENNET_SOURCE_FOLDER) / "assets/server/rules.json"));
  static const std::regex mailTag(R"(\[/?[a-z]+\])");
  for (const Language& language : kLanguages) {
    const Path folder = Path(QUENNET_SOURCE_FOLDER) / "assets/locale" / language.code;
    const std::vector<Word> glossary = GlossaryOf(ReadFile(folder / "terms.txt"), language.first, language.last);
    EXPECT_GT(glossary.size(), 20u) << language.code;
    std::vector<std::string> found;
    const auto check = [&](const std::string& text, const std::string& where) {
      for (const std::string& split : SplitWords(glossary, Markup::Parse(text, 1).plain))
        found.push_back(where + " " + split);
    };
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      int number = 0;
      for (const std::string& line : Split(ReadFile(file.path()), '\n')) {
        ++number;
        const size_t equals = line.find('=');
        if (line.starts_with('#') || equals == std::string::npos) continue;
        check(Replace(Trim(line.substr(equals + 1)), "\\n", "\n"),
              file.path().filename().string() + ":" + std::to_string(number));
      }
    }
    EachString(rules, "rules.json", [&](const std::string& text, const std::string& where) {
      check(Replace(std::regex_replace(text, mailTag, ""), "$", "\n"), where);
    });
    std::ranges::sort(found);
    std::string list;
    for (const std::string& each : found) list += "\n  " + each;
    EXPECT_TRUE(found.empty()) << language.code
                               << ": a line may break where the bar stands, inside a word of the glossary; "
                               << "put a word joiner (U+2060) there" << list;
  }
}

}  // namespace
}  // namespace quennet
