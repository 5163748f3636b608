#include "engine/text/typesetter.h"

#include <pango/pangocairo.h>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "base/numbers.h"
#include "engine/render/sprite.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

/// The Latin face, then for Cyrillic a geometric face of the same build, for Arabic its Noto face, and Noto for the
/// rest. Without a face of their own named, Arabic letters would fall to whatever the system keeps for them.
constexpr const char* kFont = "League Spartan, Manrope, Noto Sans, Noto Sans Arabic Bold";
/// Text of every size is shaped at a font size of one unit, at this many pixels to a unit, without hinting, and then
/// scaled. Fonts of a size not seen before take longer to load than a text takes to shape.
constexpr float kShapingScale = 100;
constexpr float kPangoUnits = kShapingScale * PANGO_SCALE;
constexpr float kShrinkStep = 0.93f;
/// A katakana word wider than a line shrinks the text down to this share of its size before it parts: "アカウント"
/// reads as one word, and a button's label split inside it as two.
constexpr float kWholeWordShare = 0.8f;
constexpr size_t kMaxCachedBlocks = 2000;

// In font sizes. Lines are spaced by these and not by the fonts, which differ widely between scripts.
constexpr float kLineHeight = 1.15f;
constexpr float kCapitalHeight = 0.68f;
constexpr float kSpriteSize = 1.1f;
/// More room between lines, in font sizes, for the scripts that stack marks above and below their letters: Thai, Lao
/// and Khmer, whose lines would otherwise touch; and Myanmar, whose medials and vowels reach further still.
constexpr float kStackedMarksGap = 0.3f;
constexpr float kMyanmarMarksGap = 0.45f;
/// The empty room above the first line and below the last, which may reach out of the box.
constexpr float kLeading = 0.35f;

int ToPango(float units) { return RoundToInt(units * kPangoUnits); }
float FromPango(int length) { return static_cast<float>(length) / kPangoUnits; }

/// A virama that joins the next consonant to its own into one cluster. The Myanmar asat is one too, but it closes
/// its syllable.
bool JoinsNext(UChar32 c) { return c != 0x103A && u_getCombiningClass(c) == 9; }

bool IsThai(UChar32 c) { return c >= 0x0E00 && c <= 0x0E7F; }

/// Syllables and letters of Korean.
bool IsHangul(UChar32 c) {
  return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
         (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

/// Han, kana and their marks, which Chinese and Japanese set one by one with a break allowed between any two.
bool IsCjk(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  if (script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA || script == USCRIPT_BOPOMOFO)
    return true;
  const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
  return lineBreak == U_LB_IDEOGRAPHIC || lineBreak == U_LB_CONDITIONAL_JAPANESE_STARTER;
}

/// A letter of a word written in katakana: the letters, small ones included, the long vowel mark and the voicing marks.
/// The middle dot between two such words is not one.
bool IsKatakanaLetter(UChar32 c) {
  if (c == 0x30FC || c == 0xFF70 || (c >= 0x3099 && c <= 0x309C)) return true;
  if (c == 0x30FB || c == 0xFF65 || c == 0x30A0) return false;
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(c, &status) == USCRIPT_KATAKANA;
}

bool IsHiragana(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  return uscript_getScript(c, &status) == USCRIPT_HIRAGANA;
}

/// Writing with kana is Japanese, which Chinese never has.
bool IsKana(UChar32 c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  return script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
}

/// The phrases of a Japanese text of two characters or more, as byte ranges of `plain`; none for other writing.
std::vector<std::pair<int32_t, int32_t>> JapanesePhrases(const std::string& plain) {
  std::vector<std::pair<int32_t, int32_t>> phrases;
  const auto size = static_cast<int32_t>(plain.size());
  // The byte at which each UTF-16 unit begins, and one past the end.
  std::vector<int32_t> bytes;
  bool kana = false;
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c < 0) c = 0xFFFD;
    kana = kana || IsKana(c);
    for (int unit = 0; unit < U16_LENGTH(c); ++unit) bytes.push_back(begin);
  }
  bytes.push_back(size);
  if (!kana) return phrases;

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> lines(
      icu::BreakIterator::createLineInstance(icu::Locale("ja", nullptr, nullptr, "lw=phrase"), status));
  if (U_FAILURE(status)) return phrases;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(plain);
  if (static_cast<size_t>(text.length()) + 1 != bytes.size()) return phrases;
  lines->setText(text);
  for (int32_t from = lines->first(), to = lines->next(); to != icu::BreakIterator::DONE;
       from = to, to = lines->next()) {
    int32_t begin = bytes[static_cast<size_t>(from)], end = bytes[static_cast<size_t>(to)];
    // Without the spaces that end it, and only where a line could part it.
    while (end > begin && plain[static_cast<size_t>(end - 1)] == ' ') --end;
    int characters = 0;
    for (int32_t at = begin; at < end && characters < 2; ++characters) {
      UChar32 c;
      U8_NEXT(plain.data(), at, end, c);
    }
    if (characters >= 2) phrases.emplace_back(begin, end);
  }
  return phrases;
}

/// The logical width of the layout's widest line, in Pango's units.
int WidestLine(PangoLayout* layout) {
  int widest = 0;
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    PangoRectangle logical;
    pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(item->data), nullptr, &logical);
    widest = std::max(widest, logical.width);
  }
  return widest;
}

/// What closes a sentence or a clause, and so never counts as company for a last line.
bool IsClosing(UChar32 c) {
  const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
  return lineBreak == U_LB_CLOSE_PUNCTUATION || lineBreak == U_LB_CLOSE_PARENTHESIS || lineBreak == U_LB_EXCLAMATION ||
         lineBreak == U_LB_INFIX_NUMERIC || lineBreak == U_LB_QUOTATION;
}

/// The most characters of a last line, besides its closing marks, that stand too much alone.
constexpr int kWidowCharacters = 2;
/// A line before that keeps fewer than this would only pass its loneliness on.
constexpr int kLeastLeftBehind = 3;

bool WrittenUnspaced(UChar32 c);

/// Polish, Russian, Ukrainian and Belarusian keep a word of one letter, a preposition or a conjunction ("z", "w", "в",
/// "і", "з"), on the line of the word after it: one at a line's end reads as dropped there.
bool KeepsOneLetterWords(std::string_view language) {
  return std::ranges::any_of(std::array<std::string_view, 4>{"pl", "ru", "uk", "be"}, [&](std::string_view code) {
    return language.starts_with(code) && (language.size() == code.size() || language[code.size()] == '-');
  });
}

/// At a font size of one unit.
PangoAttrList* Attributes(const Markup& markup, bool oneLetterWordsKept) {
  PangoAttrList* list = pango_attr_list_new();
  for (const Markup::Run& run : markup.runs) {
    const auto add = [&](PangoAttribute* attribute) {
      attribute->start_index = static_cast<guint>(run.begin);
      attribute->end_index = static_cast<guint>(run.end);
      pango_attr_list_change(list, attribute);
    };
    const auto channel = [](float value) { return static_cast<guint16>(Clamp01(value) * 65535); };
    const float size = run.style.scale;
    add(pango_attr_size_new_absolute(ToPango(size)));
    if (const auto& c = run.style.color) add(pango_attr_foreground_new(channel(c->r), channel(c->g), channel(c->b)));
    if (run.style.heavy) add(pango_attr_weight_new(PANGO_WEIGHT_HEAVY));
    if (run.style.italic) add(pango_attr_style_new(PANGO_STYLE_ITALIC));
    if (!run.sprite.empty()) {
      const PangoRectangle room{0, -ToPango(size), ToPango(size * kSpriteSize), ToPango(size)};
      add(pango_attr_shape_new(&room, &room));
    }
  }
  const std::string& plain = markup.plain;
  const auto size = static_cast<int32_t>(plain.size());
  // An inline picture stays on the line of what it touches: the number before a coin, the name after an emblem.
  for (const Markup::Run& run : markup.runs) {
    if (run.sprite.empty()) continue;
    auto begin = static_cast<int32_t>(run.begin);
    auto end = static_cast<int32_t>(run.end);
    UChar32 c;
    if (begin > 0) {
      int32_t before = begin;
      U8_PREV(plain.data(), 0, before, c);
      if (c > 0 && !u_isUWhiteSpace(c)) begin = before;
    }
    if (end < size) {
      int32_t after = end;
      U8_NEXT(plain.data(), after, size, c);
      if (c > 0 && !u_isUWhiteSpace(c)) end = after;
    }
    if (end - begin <= static_cast<int32_t>(run.end - run.begin)) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, whole);
  }
  // Where a line has to break between characters, it must not split a conjunct or a stack after its virama.
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c <= 0 || !JoinsNext(c) || at == size) continue;
    // Through any joiners, to the end of the consonant that follows.
    int32_t end = at;
    UChar32 next;
    do U8_NEXT(plain.data(), end, size, next);
    while (end < size && (next == 0x200C || next == 0x200D));
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, whole);
  }
  // Korean is spaced between words, and a line breaks only there, never between the syllables of a word.
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c > 0 && u_isUWhiteSpace(c)) continue;
    bool hangul = IsHangul(c);
    for (int32_t next = at; next < size; at = next) {
      U8_NEXT(plain.data(), next, size, c);
      if (c > 0 && u_isUWhiteSpace(c)) break;
      hangul = hangul || IsHangul(c);
    }
    if (!hangul) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(at);
    pango_attr_list_insert(list, whole);
  }
  // Thai breaks only where the word breaks put in by `WithWordBreaks` say, and never inside one of its words.
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (!IsThai(c)) continue;
    for (int32_t next = at; next < size; at = next) {
      U8_NEXT(plain.data(), next, size, c);
      if (!IsThai(c)) break;
    }
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(at);
    pango_attr_list_insert(list, whole);
  }
  // A mark that closes what stands before it never begins a line, not even where a word too wide for the line must
  // part between its letters: the break goes before the letter that the mark follows, also where a colour ends there.
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c <= 0 || begin == 0) continue;
    const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(c, UCHAR_LINE_BREAK));
    if (lineBreak != U_LB_CLOSE_PUNCTUATION && lineBreak != U_LB_CLOSE_PARENTHESIS && lineBreak != U_LB_EXCLAMATION &&
        lineBreak != U_LB_INFIX_NUMERIC)
      continue;
    int32_t previous = begin;
    UChar32 last = 0;
    U8_PREV(plain.data(), 0, previous, last);
    if (last <= 0 || u_isUWhiteSpace(last)) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(previous);
    whole->end_index = static_cast<guint>(at);
    pango_attr_list_insert(list, whole);
  }
  // A word of one letter goes down with the word after it: no break from it to that word's first character. In every
  // language it does so after an opening quotation mark or bracket, which a line's end would leave with it alone
  // ("...his lute. "I" over "am writing a ballad").
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c <= 0 || !u_isalpha(c)) continue;
    // Alone between a space, a bracket or a quotation mark, or the text's start, and a space.
    UChar32 before = ' ', farther = ' ';
    int32_t previous = begin;
    if (previous > 0) U8_PREV(plain.data(), 0, previous, before);
    if (previous > 0) U8_PREV(plain.data(), 0, previous, farther);
    const auto lineBreak = static_cast<ULineBreak>(u_getIntPropertyValue(before, UCHAR_LINE_BREAK));
    const bool quoted = lineBreak == U_LB_OPEN_PUNCTUATION || lineBreak == U_LB_QUOTATION;
    // A mark that opens stands after a space or at the text's start: an apostrophe inside a word, as in "Gibt's", does
    // not.
    const bool quoteOpens = quoted && (u_isUWhiteSpace(farther) || previous == 0 ||
                                       u_getIntPropertyValue(farther, UCHAR_LINE_BREAK) == U_LB_OPEN_PUNCTUATION);
    const bool opens = oneLetterWordsKept ? u_isUWhiteSpace(before) || quoted : quoteOpens;
    int32_t end = at;
    UChar32 after = 0;
    if (end < size) U8_NEXT(plain.data(), end, size, after);
    if (!opens || after != ' ') continue;
    // Past the spaces, through the first character of the next word.
    UChar32 next = ' ';
    while (end < size && next == ' ') U8_NEXT(plain.data(), end, size, next);
    if (next <= 0 || u_isUWhiteSpace(next)) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, whole);
  }
  // A no-break space and a word joiner beside Thai or one of its neighbours hold what stands on their two sides
  // together, where Pango's breaks for those scripts would part them.
  for (int32_t at = 0; at < size;) {
    int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (c != 0x00A0 && c != 0x2060) continue;
    int32_t end = at;
    UChar32 before = 0, after = 0;
    if (begin > 0) U8_PREV(plain.data(), 0, begin, before);
    if (end < size) U8_NEXT(plain.data(), end, size, after);
    if (!WrittenUnspaced(before) && !WrittenUnspaced(after)) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(begin);
    whole->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, whole);
  }
  return list;
}

/// Thai, Lao, Myanmar and Khmer, which are written without spaces between words. Pango cannot divide the last three
/// into words, and its own Thai dictionary divides the loanwords of the game (รู|น, คอม|โบ).
bool WrittenUnspaced(UChar32 c) {
  return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) || (c >= 0xAA60 && c <= 0xAA7F) ||
         (c >= 0xA9E0 && c <= 0xA9FF) || (c >= 0x1780 && c <= 0x17FF) || (c >= 0x19E0 && c <= 0x19FF);
}

bool IsMyanmar(UChar32 c) {
  return (c >= 0x1000 && c <= 0x109F) || (c >= 0xAA60 && c <= 0xAA7F) || (c >= 0xA9E0 && c <= 0xA9FF);
}

/// Myanmar writers space a sentence between its phrases, and a line should break only there: the dictionary's words
/// part a verb from its ending.
bool IsSpacedMyanmar(const std::vector<UChar32>& chars) {
  for (size_t i = 1; i + 1 < chars.size(); ++i) {
    if (chars[i] == ' ' && IsMyanmar(chars[i - 1]) && IsMyanmar(chars[i + 1])) return true;
  }
  return false;
}

}  // namespace

std::vector<size_t> WordBreaks(std::string_view plain, bool phrasesWhole) {
  std::vector<size_t> breaks;
  std::vector<UChar32> chars;
  std::vector<size_t> offsets;
  for (int32_t at = 0; at < static_cast<int32_t>(plain.size());) {
    offsets.push_back(static_cast<size_t>(at));
    UChar32 c;
    U8_NEXT(plain.data(), at, static_cast<int32_t>(plain.size()), c);
    chars.push_back(c < 0 ? 0xFFFD : c);
  }
  if (std::none_of(chars.begin(), chars.end(), WrittenUnspaced)) return breaks;
  const bool myanmarWhole = phrasesWhole && IsSpacedMyanmar(chars);

  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> words(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status)) return breaks;
  const icu::UnicodeString text = icu::UnicodeString::fromUTF32(chars.data(), static_cast<int32_t>(chars.size()));
  words->setText(text);

  size_t i = 0;
  for (int32_t unit = words->next(), units = 0; unit != icu::BreakIterator::DONE; unit = words->next()) {
    for (; units < unit; ++i) units += U16_LENGTH(chars[i]);
    // The Khmer sign of repetition belongs to the word before it.
    if (i < chars.size() && WrittenUnspaced(chars[i - 1]) && WrittenUnspaced(chars[i]) && !JoinsNext(chars[i - 1]) &&
        chars[i] != 0x17D7 && !(myanmarWhole && IsMyanmar(chars[i - 1]) && IsMyanmar(chars[i])))
      breaks.push_back(offsets[i]);
  }
  return breaks;
}

namespace {

/// Puts a zero-width space at each of the `WordBreaks`, for Pango to break lines at.
Markup WithWordBreaks(Markup markup, bool phrasesWhole) {
  const std::string& plain = markup.plain;
  const std::vector<size_t> breaks = WordBreaks(plain, phrasesWhole);
  if (breaks.empty()) return markup;

  constexpr std::string_view kBreak = "\u200B";
  std::string spaced;
  size_t from = 0;
  for (const size_t at : breaks) {
    spaced.append(plain, from, at - from).append(kBreak);
    from = at;
  }
  spaced.append(plain, from);
  const auto moved = [&](size_t offset) {
    return offset +
           kBreak.size() * static_cast<size_t>(std::lower_bound(breaks.begin(), breaks.end(), offset) - breaks.begin());
  };
  for (Markup::Run& run : markup.runs) {
    run.begin = moved(run.begin);
    run.end = moved(run.end);
  }
  markup.plain = std::move(spaced);
  return markup;
}

PangoContext* MakeContext(const std::string& language) {
  PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_round_glyph_positions(context, false);
  pango_context_set_language(context, pango_language_from_string(language.c_str()));

  PangoFontDescription* font = pango_font_description_from_string(kFont);
  pango_context_set_font_description(context, font);
  pango_font_description_free(font);
  return context;
}

}  // namespace

TextBlock::TextBlock(PangoContext* context, TextRequest wanted, uint64_t serial)
    : request(std::move(wanted)),
      serial(serial),
      fontSize(std::clamp(request.fontSize, 0.01f, 20.f)),
      layout(pango_layout_new(context)),
      oneLetterWordsKept(KeepsOneLetterWords(pango_language_to_string(pango_context_get_language(context)))) {
  const Markup parsed = Markup::Parse(request.text, fontSize, request.richText);
  for (int32_t at = 0, end = static_cast<int32_t>(parsed.plain.size()); at < end && marksGap < kMyanmarMarksGap;) {
    UChar32 c;
    U8_NEXT(parsed.plain.data(), at, end, c);
    if (WrittenUnspaced(c)) marksGap = std::max(marksGap, IsMyanmar(c) ? kMyanmarMarksGap : kStackedMarksGap);
  }
  Lay(WithWordBreaks(parsed, true));
  // A phrase longer than a line parts at the dictionary's words rather than shrink the whole text.
  Shape(false);
  if (request.box.x > 0 && size.x > request.box.x + 0.01f) {
    Markup everyWord = WithWordBreaks(parsed, false);
    if (everyWord.plain != markup.plain) Lay(std::move(everyWord));
  }

  const float smallest = std::max(request.minSize, 0.05f);
  for (Shape(false); (overflows || PartsAWordThatFitsSmaller()) && fontSize > smallest; Shape(false))
    fontSize = std::max(fontSize * kShrinkStep, smallest);
  if (overflows) Shape(true);
}

TextBlock::~TextBlock() { g_object_unref(layout); }

void TextBlock::Lay(Markup laid) {
  markup = std::move(laid);
  pango_layout_set_text(layout, markup.plain.data(), static_cast<int>(markup.plain.size()));
  PangoAttrList* attributes = Attributes(markup, oneLetterWordsKept);
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
  FindKatakanaWords();
}

void TextBlock::FindKatakanaWords() {
  katakanaWords.clear();
  if (!request.wrap || request.box.x <= 0) return;
  const std::string& plain = markup.plain;
  const auto size = static_cast<int32_t>(plain.size());
  PangoLayout* unbroken = nullptr;
  for (int32_t at = 0; at < size;) {
    const int32_t begin = at;
    UChar32 c;
    U8_NEXT(plain.data(), at, size, c);
    if (!IsKatakanaLetter(c)) continue;
    int32_t last = begin, letters = 1;
    for (int32_t next = at; next < size; at = next, ++letters) {
      const int32_t here = next;
      U8_NEXT(plain.data(), next, size, c);
      if (!IsKatakanaLetter(c)) break;
      last = here;
    }
    if (letters < 2) continue;
    // Measured on one unbroken line.
    if (!unbroken) {
      unbroken = pango_layout_copy(layout);
      pango_layout_set_width(unbroken, -1);
    }
    PangoRectangle first, end;
    pango_layout_index_to_pos(unbroken, begin, &first);
    pango_layout_index_to_pos(unbroken, last, &end);
    const int width = first.y == end.y ? std::max(first.x + first.width, end.x + end.width) - std::min(first.x, end.x)
                                       : std::numeric_limits<int>::max();
    katakanaWords.push_back({.begin = begin, .end = at, .width = width, .katakana = true});
  }
  // Japanese reads in phrases, a word with the particles and endings that follow it ("反対の", "加わった。"), and a
  // line that parts one splits a word: each is kept whole, as a katakana word is, where the line can hold it. A phrase
  // that no line may begin with ("っ子に" after "ジャム") joins the one before, or the two would stand as one word
  // wider than the line can hold.
  std::vector<std::pair<int32_t, int32_t>> phrases = JapanesePhrases(plain);
  if (!phrases.empty() && !unbroken) {
    unbroken = pango_layout_copy(layout);
    pango_layout_set_width(unbroken, -1);
  }
  int breaks = 0;
  const PangoLogAttr* attributes = unbroken ? pango_layout_get_log_attrs_readonly(unbroken, &breaks) : nullptr;
  std::vector<std::pair<int32_t, int32_t>> joined;
  for (const auto& [begin, end] : phrases) {
    const glong character = g_utf8_pointer_to_offset(plain.data(), plain.data() + begin);
    const bool opensALine = character >= breaks || attributes[character].is_line_break;
    if (!joined.empty() && joined.back().second == begin && !opensALine) {
      joined.back().second = end;
    } else {
      joined.emplace_back(begin, end);
    }
  }
  // The phrases may still part a verb from its ending ("聞い|ていた", "だっ|た"): the two are kept whole together where
  // the line can hold them, and each whole where it cannot.
  for (size_t i = 1, phrasesFound = joined.size(); i < phrasesFound; ++i) {
    const auto [begin, middle] = joined[i - 1];
    if (middle != joined[i].first) continue;
    int32_t before = middle, after = middle;
    UChar32 last = 0, next = 0;
    U8_PREV(plain.data(), begin, before, last);
    U8_NEXT(plain.data(), after, size, next);
    if (last == U'っ' || ((next == U'て' || next == U'で') && IsHiragana(last)))
      joined.emplace_back(begin, joined[i].second);
  }
  for (const auto& [begin, end] : joined) {
    PangoRectangle first, last;
    int32_t lastBegin = end;
    UChar32 c;
    U8_PREV(plain.data(), begin, lastBegin, c);
    pango_layout_index_to_pos(unbroken, begin, &first);
    pango_layout_index_to_pos(unbroken, lastBegin, &last);
    const int width = first.y == last.y
                          ? std::max(first.x + first.width, last.x + last.width) - std::min(first.x, last.x)
                          : std::numeric_limits<int>::max();
    katakanaWords.push_back({begin, end, width});
  }
  if (unbroken) g_object_unref(unbroken);
}

bool TextBlock::KeptWhole(const Word& word) const {
  const int lineWidth = pango_layout_get_width(layout);
  return !word.lent && (lineWidth < 0 || word.width <= lineWidth);
}

bool TextBlock::PartsAWordThatFitsSmaller() const {
  if (!request.wrap || request.box.x <= 0) return false;
  const int line = ToPango((request.box.x + 0.001f) / fontSize);
  // The smallest of the sizes that the shrinking steps through, down to that share of the first.
  const float floor = std::max(request.fontSize * kWholeWordShare, request.minSize);
  float least = std::clamp(request.fontSize, 0.01f, 20.f);
  while (least * kShrinkStep >= floor) least *= kShrinkStep;
  const int widest = ToPango((request.box.x + 0.001f) / least);
  return std::ranges::any_of(
      katakanaWords, [&](const Word& word) { return word.katakana && word.width > line && word.width <= widest; });
}

PangoAttrList* TextBlock::WordAttributes() const {
  PangoAttrList* attributes = Attributes(markup, oneLetterWordsKept);
  // Japanese sets its words without spaces, and most may break between any two characters; a word in katakana reads
  // as one, and parts only where the line cannot hold it whole.
  for (const Word& word : katakanaWords) {
    if (!KeptWhole(word)) continue;
    PangoAttribute* whole = pango_attr_allow_breaks_new(false);
    whole->start_index = static_cast<guint>(word.begin);
    whole->end_index = static_cast<guint>(word.end);
    pango_attr_list_insert(attributes, whole);
  }
  return attributes;
}

void TextBlock::SetAttributes() {
  PangoAttrList* attributes = WordAttributes();
  pango_layout_set_attributes(layout, attributes);
  pango_attr_list_unref(attributes);
}

void TextBlock::Shape(bool breakWords) {
  if (request.wrap && request.box.x > 0) pango_layout_set_width(layout, ToPango((request.box.x + 0.001f) / fontSize));
  pango_layout_set_wrap(layout, breakWords ? PANGO_WRAP_WORD_CHAR : PANGO_WRAP_WORD);
  for (Word& word : katakanaWords) word.lent = false;
  if (std::exchange(widowsKept, false) || !katakanaWords.empty()) SetAttributes();
  if (request.wrap && request.box.x > 0 && !breakWords && (request.balanced || EndsOnALoneKoreanWord())) Balance();
  if (request.wrap && request.box.x > 0) KeepWidowsCompany();
  PlaceLines();
  // One line may reach out of the box by its leading. Of several lines, only the leading under the last one may: the
  // lines themselves must fit, or they spill over what lies above and below.
  const float room = origins.size() > 1 ? (kLineHeight - 1) * fontSize : kLeading * fontSize;
  overflows = (request.box.x > 0 && size.x > request.box.x + 0.01f) ||
              (request.box.y > 0 && size.y > request.box.y + room + 0.01f);
}

void TextBlock::PlaceLines() {
  std::vector<float> widths;
  origins.clear();
  size = {0, 0};
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    auto* line = static_cast<PangoLayoutLine*>(item->data);
    const size_t begin = line->start_index, end = begin + line->length;
    float scale = 0;
    for (const Markup::Run& run : markup.runs) {
      if (run.begin < end && run.end > begin) scale = std::max(scale, run.style.scale);
    }
    const float lineSize = fontSize * (scale > 0 ? scale : 1);
    if (origins.empty()) {
      rightToLeft = line->resolved_dir == PANGO_DIRECTION_RTL;
    } else {
      size.y += lineSize * (kLineHeight * (request.lineSpacing - 1) + marksGap);
    }
    origins.emplace_back(0, size.y + lineSize * (kLineHeight + kCapitalHeight) / 2);

    PangoRectangle extent;
    pango_layout_line_get_extents(line, nullptr, &extent);
    widths.push_back(FromPango(extent.width) * fontSize);
    size = {std::max(size.x, widths.back()), size.y + lineSize * kLineHeight};
  }
  side = rightToLeft ? std::max(request.align, 1 - request.align) : request.align;
  place = request.box.x > 0 ? side : request.align;
  for (size_t i = 0; i < origins.size(); ++i) origins[i].x = (size.x - widths[i]) * side;
}

namespace {

// The last line of each paragraph of several lines, with the line before it.
std::vector<std::pair<const PangoLayoutLine*, const PangoLayoutLine*>> ParagraphEnds(PangoLayout* layout) {
  std::vector<std::pair<const PangoLayoutLine*, const PangoLayoutLine*>> ends;
  const PangoLayoutLine* before = nullptr;
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(item->data);
    const auto* next = item->next ? static_cast<const PangoLayoutLine*>(item->next->data) : nullptr;
    const PangoLayoutLine* previous = std::exchange(before, line);
    if (line->is_paragraph_start || !previous || (next && !next->is_paragraph_start)) continue;
    ends.emplace_back(line, previous);
  }
  return ends;
}

// Calls `each` with every character of `line`, in order.
template <typename Each>
void ForEachCharacter(const std::string& plain, const PangoLayoutLine& line, Each each) {
  const auto size = static_cast<int32_t>(plain.size());
  for (int32_t at = line.start_index, end = std::min(line.start_index + line.length, size); at < end;) {
    UChar32 c;
    U8_NEXT(plain.data(), at, end, c);
    each(c);
  }
}

}  // namespace

void TextBlock::Balance() {
  const int lines = pango_layout_get_line_count(layout);
  if (lines < 2) return;
  // Near enough, in font sizes: a hundredth of a letter.
  const int enough = ToPango(0.01f);
  const int full = pango_layout_get_width(layout);
  const auto narrowDownTo = [&](int narrow) {
    int wide = full;
    while (wide - narrow > enough) {
      const int middle = narrow + (wide - narrow) / 2;
      pango_layout_set_width(layout, middle);
      (pango_layout_get_line_count(layout) > lines ? narrow : wide) = middle;
    }
    pango_layout_set_width(layout, wide);
  };
  narrowDownTo(std::max(full / lines, static_cast<int>(static_cast<float>(full) * request.balancedDownTo)));
  if (request.balancedDownTo <= 0) return;
  // Lines held long may leave the last one short, where the words of a script that does not space them cannot go
  // down to it: those lines are shared out evenly after all.
  const PangoLayoutLine* last = pango_layout_get_line_readonly(layout, pango_layout_get_line_count(layout) - 1);
  PangoRectangle extent;
  pango_layout_line_get_extents(const_cast<PangoLayoutLine*>(last), nullptr, &extent);
  if (3 * extent.width < WidestLine(layout)) narrowDownTo(full / lines);
}

bool TextBlock::EndsOnALoneKoreanWord() const {
  const std::string& plain = markup.plain;
  for (const auto& [line, previous] : ParagraphEnds(layout)) {
    // One word, of a character or two past its closing marks.
    int characters = 0;
    bool spaced = false;
    ForEachCharacter(plain, *line, [&](UChar32 c) {
      if (c == '\n' || IsClosing(c)) return;
      if (c > 0 && u_isUWhiteSpace(c)) {
        spaced = spaced || characters > 0;
        return;
      }
      ++characters;
    });
    if (characters == 0 || characters > kWidowCharacters || spaced) continue;
    // Of a line of Korean before it.
    bool korean = false;
    ForEachCharacter(plain, *previous, [&](UChar32 c) { korean = korean || IsHangul(c); });
    if (korean) return true;
  }
  return false;
}

void TextBlock::KeepWidowsCompany() {
  const std::string& plain = markup.plain;
  // Each pass may find a line before that, once it lends a character, leaves the last line as short as before; a
  // few passes settle any paragraph.
  std::vector<std::pair<int32_t, int32_t>> keptBefore;
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<std::pair<int32_t, int32_t>> kept;
    for (const auto& [line, previous] : ParagraphEnds(layout)) {
      // Its characters, past any closing marks.
      int characters = 0;
      bool cjk = true;
      ForEachCharacter(plain, *line, [&](UChar32 c) {
        if (c < 0 || u_isUWhiteSpace(c) || c == '\n' || IsClosing(c)) return;
        ++characters;
        cjk = cjk && IsCjk(c);
      });
      // In a balanced text, any last line under a third of the widest: the line widths that balance the paragraph
      // may still leave its last word alone where the first line is long ("Перша перетворилася на / тритона.").
      PangoRectangle extent;
      pango_layout_line_get_extents(const_cast<PangoLayoutLine*>(line), nullptr, &extent);
      const bool alone = request.balanced && characters > 0 && 3 * extent.width < WidestLine(layout);
      if (!alone && (!cjk || characters == 0 || characters > kWidowCharacters)) continue;

      // The line before lends its last character, if it keeps enough of its own and that character is of the same
      // writing; past the space that ends it, in a writing that spaces its words, so that its last word goes down.
      int32_t lent = previous->start_index + previous->length;
      UChar32 last = 0;
      U8_PREV(plain.data(), previous->start_index, lent, last);
      const auto start = static_cast<int32_t>(previous->start_index);
      while (alone && last > 0 && u_isUWhiteSpace(last) && lent > start) U8_PREV(plain.data(), start, lent, last);
      // The whole of that word, where a space begins it: Burmese parts its words between syllables.
      for (int32_t at = lent; alone && at > start;) {
        UChar32 c;
        const int32_t after = at;
        U8_PREV(plain.data(), start, at, c);
        if (c > 0 && u_isUWhiteSpace(c)) {
          lent = after;
          break;
        }
      }
      const auto keepsBefore = [&](int32_t until) {
        int keeps = 0;
        for (int32_t at = previous->start_index; at < until;) {
          UChar32 c;
          U8_NEXT(plain.data(), at, until, c);
          keeps += c > 0 && !u_isUWhiteSpace(c) ? 1 : 0;
        }
        return keeps;
      };
      if (last <= 0 || u_isUWhiteSpace(last) || keepsBefore(lent) < kLeastLeftBehind) continue;
      // A phrase goes down whole, where the line before keeps enough without it; else it parts, and lends the one.
      for (Word& word : katakanaWords) {
        if (word.begin >= lent || word.end <= lent || !KeptWhole(word)) continue;
        if (word.begin > static_cast<int32_t>(previous->start_index) && keepsBefore(word.begin) >= kLeastLeftBehind)
          lent = word.begin;
        else
          word.lent = true;
      }
      kept.emplace_back(lent, line->start_index + line->length);
    }
    if (kept.empty()) return;

    // No break from that character to the paragraph's end: the line then breaks before it, or earlier where the
    // writing forbids a line to begin with it.
    keptBefore.insert(keptBefore.end(), kept.begin(), kept.end());
    PangoAttrList* attributes = WordAttributes();
    for (const auto& [begin, end] : keptBefore) {
      PangoAttribute* whole = pango_attr_allow_breaks_new(false);
      whole->start_index = static_cast<guint>(begin);
      whole->end_index = static_cast<guint>(end);
      pango_attr_list_insert(attributes, whole);
    }
    // What goes down together may be wider than a line ("カード：無料" when only "カード" fits beside it): then the
    // paragraph keeps the lines it had, as a short last line is better than one that leaves the box.
    PangoAttrList* current = pango_layout_get_attributes(layout);
    PangoAttrList* unkept = current ? pango_attr_list_ref(current) : nullptr;
    const int widest = WidestLine(layout);
    pango_layout_set_attributes(layout, attributes);
    pango_attr_list_unref(attributes);
    // Balanced lines stand narrower than the box, which still holds what goes down.
    const int room = request.box.x > 0 ? ToPango((request.box.x + 0.001f) / fontSize) : 0;
    const bool spills = WidestLine(layout) > std::max({widest, pango_layout_get_width(layout), room});
    if (spills) pango_layout_set_attributes(layout, unkept);
    if (unkept) pango_attr_list_unref(unkept);
    if (spills) return;
    widowsKept = true;
  }
}

std::vector<std::string> TextBlock::LineTexts() const {
  std::vector<std::string> lines;
  for (GSList* item = pango_layout_get_lines_readonly(layout); item; item = item->next) {
    const auto* line = static_cast<const PangoLayoutLine*>(item->data);
    lines.push_back(markup.plain.substr(static_cast<size_t>(line->start_index), static_cast<size_t>(line->length)));
  }
  return lines;
}

int TextBlock::MissingGlyphs() const { return pango_layout_get_unknown_glyphs_count(layout); }

std::vector<std::string> TextBlock::Faces() const {
  std::vector<std::string> faces;
  for (GSList* line = pango_layout_get_lines_readonly(layout); line; line = line->next) {
    for (GSList* item = static_cast<PangoLayoutLine*>(line->data)->runs; item; item = item->next) {
      const auto* run = static_cast<const PangoGlyphItem*>(item->data);
      if (!run->item->analysis.font) continue;
      PangoFontDescription* font = pango_font_describe(run->item->analysis.font);
      const std::string family = pango_font_description_get_family(font);
      pango_font_description_free(font);
      if (std::ranges::find(faces, family) == faces.end()) faces.push_back(family);
    }
  }
  return faces;
}

void TextBlock::Paint(cairo_t* canvas, Color color, float outline, Color outlineColor) const {
  // In the pixels that the text was shaped in.
  const float scale = kShapingScale / fontSize;
  const auto eachLine = [&](void (*paint)(cairo_t*, PangoLayoutLine*)) {
    for (size_t i = 0; i < origins.size(); ++i) {
      cairo_move_to(canvas, origins[i].x * scale, origins[i].y * scale);
      paint(canvas, pango_layout_get_line_readonly(layout, static_cast<int>(i)));
    }
  };
  cairo_save(canvas);
  cairo_scale(canvas, 1 / scale, 1 / scale);
  if (outline > 0) {
    eachLine(&pango_cairo_layout_line_path);
    cairo_set_source_rgba(canvas, outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a);
    cairo_set_line_width(canvas, 2 * outline * scale);
    cairo_set_line_join(canvas, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(canvas);
  }
  cairo_set_source_rgb(canvas, color.r, color.g, color.b);
  eachLine(&pango_cairo_show_layout_line);
  cairo_restore(canvas);
  PaintSprites(canvas);
}

void TextBlock::PaintSprites(cairo_t* canvas) const {
  for (const Markup::Run& run : markup.runs) {
    if (run.sprite.empty()) continue;
    const Sprite* sprite = Resources::Get().FindSprite(run.sprite);
    if (!sprite) {
      WarnMissing("sprite " + run.sprite);
      continue;
    }
    int line = 0, leading = 0, trailing = 0;
    pango_layout_index_to_line_x(layout, static_cast<int>(run.begin), true, nullptr, &trailing);
    pango_layout_index_to_line_x(layout, static_cast<int>(run.begin), false, &line, &leading);
    const float runSize = fontSize * run.style.scale, side = runSize * kSpriteSize;
    const Vec2 corner =
        origins[line] + Vec2(FromPango(std::min(leading, trailing)) * fontSize, -(runSize * kCapitalHeight + side) / 2);
    cairo_save(canvas);
    cairo_translate(canvas, corner.x, corner.y);
    cairo_scale(canvas, side / sprite->bounds.size.x, side / sprite->bounds.size.y);
    SpritePicture(*sprite).Paint(canvas);
    cairo_restore(canvas);
  }
}

Typesetter::~Typesetter() {
  blocks.clear();
  if (context) g_object_unref(context);
}

std::shared_ptr<const TextBlock> Typesetter::Set(const TextRequest& request) {
  for (auto [same, end] = blocks.equal_range(request.text); same != end; ++same) {
    if (same->second->request == request) return same->second;
  }
  if (!context) context = MakeContext(language);
  if (blocks.size() >= kMaxCachedBlocks) blocks.clear();
  return blocks.emplace(request.text, std::make_shared<TextBlock>(context, request, nextSerial++))->second;
}

void Typesetter::SetLanguage(std::string code) {
  if (std::exchange(language, code) == code) return;
  blocks.clear();
  firstValidSerial = nextSerial;
  if (context) pango_context_set_language(context, pango_language_from_string(language.c_str()));
}

}  // namespace quennet
