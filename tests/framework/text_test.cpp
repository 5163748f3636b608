/*
 * Checks the text helpers against tables of small inputs and against random ones. The StrConv
 * tests pin down how much of a text is taken, what the output holds after a failure and where
 * reading stops. The Csv tests compare plain columns, and set partial reading against whole
 * reading.
 */
#include <gmock/gmock.h>

#include <random>
#include <sstream>

#include "framework/text/crc32.h"
#include "framework/text/csv.h"
#include "framework/text/str_conv.h"

namespace quennet {
namespace {

using StrConv::NumSeq;

// Each value starts at 99, which no case expects, so a reader that leaves its output untouched on
// failure is caught too.
template <class Value>
void ExpectReads(bool (*read)(JUtf8String, Value&), std::vector<std::tuple<std::string_view, Value, bool>> cases) {
  for (const auto& [text, expected, whole] : cases) {
    Value value = 99;
    EXPECT_EQ(read(JUtf8String(text), value), whole) << text;
    EXPECT_EQ(value, expected) << text;
  }
}

TEST(StrConv, IntegersKeepWhatStoodBeforeTheBadByte) {
  ExpectReads(StrConv::TryParseI64,
              {{"", 0, false}, {"-0x10", -16, true}, {"-", 0, true}, {"-12a", -12, false}, {"0xG", 0, false}});
  ExpectReads(StrConv::TryParseU64, {{"+5", 0, false}, {"0X1F", 31, true}});
  ExpectReads(StrConv::TryParseHexU64, {{"1f", 31, true}, {"0x1f", 0, false}, {"+", 0, true}, {"-1", 0, false}});
}

TEST(StrConv, FloatsAreRightOrFail) {
  // Comparison is exact, so long digit strings must round correctly. A failed exponent is not
  // applied: 1.5e1x gives 1.5, not 15. The last two exponents have the size 2^64 + 1, which would
  // wrap to 1 in 64 bits; too large must fail, while too small is a whole zero.
  ExpectReads(StrConv::TryParseF64, {{"12.5", 12.5, true},
                                     {".5", 0.5, true},
                                     {"-2e3", -2000, true},
                                     {"1e-2", 0.01, true},
                                     {"1e", 1, false},
                                     {"1.2.3", 1.2, false},
                                     {"1.5e1x", 1.5, false},
                                     {"NaN", 0, false},
                                     {"1e19", 1e19, true},
                                     {"0.1000000000000000000000000", 0.1, true},
                                     {"36893488147419103232", 0x1p65, true},
                                     {"1e999", 0, false},
                                     {"1e18446744073709551617", 0, false},
                                     {"1e-18446744073709551617", 0, true}});
}

TEST(StrConv, CutsNumericSequences) {
  // An e at the very end is left behind, yet 2ex gives 2e with no exponent digits. An invalid
  // sequence is still cut off, as the lone minus shows.
  const std::tuple<std::string_view, NumSeq, std::string_view> cases[] = {
      {"+7,", NumSeq::Integer, "+7"}, {"2e-3", NumSeq::Float, "2e-3"}, {"1.2.3", NumSeq::Float, "1.2"},
      {"1e", NumSeq::Integer, "1"},   {"2ex", NumSeq::Float, "2e"},    {"1e+", NumSeq::Float, "1e+"},
      {"-", NumSeq::Invalid, "-"},    {"", NumSeq::Invalid, ""},       {"0x1f.5", NumSeq::Integer, "0x1f"}};
  for (const auto& [text, kind, piece] : cases) {
    JUtf8String rest(text);
    JUtf8String eaten;
    EXPECT_EQ(StrConv::EatNumSeq(rest, eaten), kind) << text;
    EXPECT_EQ(eaten.View(), piece);
    EXPECT_EQ(rest.View(), text.substr(piece.size()));
  }
}

TEST(StrConv, CutsWordsLinesAndNames) {
  // Each call goes on from where the last one stopped, so their order matters: -12 ends at the
  // first f, and the ff left over reads as 255.
  JUtf8String rest(std::string_view("a_1é-12ff text # note"));
  int64_t number = 0;
  uint64_t hex = 0;
  EXPECT_EQ(StrConv::EatIdent(rest).View(), "a_1");
  EXPECT_EQ(StrConv::EatIdentAllowNonAscii(rest).View(), "é");
  EXPECT_TRUE(StrConv::EatI64(rest, number) && number == -12);
  EXPECT_TRUE(StrConv::EatHexU64(rest, hex) && hex == 255);
  EXPECT_EQ(StrConv::EatLine(rest).View(), " text ");

  // The last number is where reading stopped: past a closing quote, but on the newline that breaks
  // a quoted name. A quote still open at the end of the text is accepted.
  const std::tuple<std::string_view, std::string_view, bool, int> names[] = {{"\"a b\"c", "a b", true, 5},
                                                                             {"'a\n'", "a", false, 2},
                                                                             {"name#x", "name", true, 4},
                                                                             {"'ab", "ab", true, 3},
                                                                             {"", "", false, 0}};
  for (const auto& [text, expected, found, end] : names) {
    int64_t at = 0;
    JUtf8String name;
    EXPECT_EQ(StrConv::EatName(JUtf8String(text), at, name), found) << text;
    EXPECT_EQ(name.View(), expected);
    EXPECT_EQ(at, end);
  }
}

using Columns = std::vector<std::vector<std::string>>;

Columns ReadCsv(const std::string& text) {
  std::istringstream stream(text);
  Columns columns;
  for (const auto& column : CsvParser::ParseFromStream(stream, ';', '\'').columns) {
    columns.push_back(column.values.Items());
  }
  return columns;
}

TEST(Csv, KeepsOnlyEnclosedValues) {
  // The last row has one value, so the second column is simply shorter; nothing pads it.
  EXPECT_EQ(ReadCsv("'a';'b'\r\n'c';''\n'e'"), (Columns{{"a", "c", "e"}, {"b", ""}}));
  EXPECT_EQ(ReadCsv("a;'b'"), (Columns{{}, {"b"}}));
  // Quotes inside a value stay as written, even doubled. A line end inside becomes one newline,
  // and the unclosed last value adds no column.
  EXPECT_EQ(ReadCsv("'it's';'a''b';'x;\r\ny';'open"), (Columns{{"it's"}, {"a''b"}, {"x;\ny"}}));
}

TEST(Csv, WritesRowsAndStopsAtAShortColumn) {
  CsvSheet sheet{{CsvSheet::Column("head"), CsvSheet::Column("a\r\u2028b")}};
  std::ostringstream stream;
  CsvParser::WriteToStream(sheet, stream, ';', '\'');
  // The separator follows the last value too, and the carriage return with U+2028 comes out as one
  // newline.
  EXPECT_EQ(stream.str(), "'head';'a\nb';\n");
  sheet.columns[0].values.Add("x");
  EXPECT_ANY_THROW(CsvParser::WriteToStream(sheet, stream, ';', '\''));
}

TEST(Csv, AnyTextCanBeRead) {
  constexpr std::string_view kBytes = "'';;\n\ra\xff";
  std::mt19937 random(1);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    // The quote and the separator stand twice in kBytes and so come up more often; the fixed seed
    // repeats the same texts on every run.
    for (int i = round % 24; i > 0; --i) text += kBytes[random() % kBytes.size()];
    EXPECT_NO_THROW(ReadCsv(text)) << text;
  }
}

TEST(Csv, ReadsTheColumnsAskedForAsAWholeReadingDoes) {
  constexpr std::string_view kBytes = "'';;\n\ra";
  std::mt19937 random(2);
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    for (int i = round % 40; i > 0; --i) text += kBytes[random() % kBytes.size()];
    const CsvSheet whole = CsvParser::Parse(text, ';', '\'');
    const CsvSheet odd = CsvParser::ParseColumns(text, ';', '\'', [](int column) { return column % 2 == 1; });
    ASSERT_EQ(odd.columns.Count(), whole.columns.Count()) << text;
    // Skipped columns must still be there, only empty, or the indexes of the two sheets would not
    // match.
    for (int column = 0; column < whole.columns.Count(); ++column) {
      EXPECT_EQ(odd.columns[column].values.Items(),
                column % 2 == 1 ? whole.columns[column].values.Items() : std::vector<std::string>())
          << text;
    }
  }
}

TEST(Crc32, GivesTheCheckValueAndChains) {
  using Crc32Helper::UpdateCrc32;
  EXPECT_EQ(UpdateCrc32(0, "123456789"), 0xCBF43926);
  // Offset 4 and count 5 pick 56789, which completes the 1234 of the inner call.
  EXPECT_EQ(UpdateCrc32(UpdateCrc32(0, "1234"), "123456789", 4, 5), 0xCBF43926);
  // A count of zero gives back the running value, even from an offset past the end.
  EXPECT_EQ(UpdateCrc32(7, "1", 5, 0), 7);
  EXPECT_ANY_THROW(UpdateCrc32(0, "123", 2, 2));
}

}  // namespace
}  // namespace quennet
