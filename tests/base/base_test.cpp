#include <gmock/gmock.h>
#include <pwd.h>
#include <unistd.h>

#include "base/archive.h"
#include "base/big_int.h"
#include "base/codec.h"
#include "base/dictionary.h"
#include "base/event.h"
#include "base/files.h"
#include "base/format.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/sqlite.h"
#include "base/text.h"

namespace quennet {
namespace {

using testing::ElementsAre;

TEST(List, MayChangeWhileWalked) {
  List<int> numbers{1, 2, 3, 4}, seen;
  for (const int number : numbers) {
    seen.Add(number);
    numbers.RemoveLast();
  }
  EXPECT_THAT(seen, ElementsAre(1, 2));
  for (const int number : numbers) numbers.Add(number);
  EXPECT_THAT(numbers, ElementsAre(1, 2, 1, 2));
  EXPECT_THROW(numbers[4], Error);
  EXPECT_THROW(numbers[-1], Error);
}

TEST(Dictionary, KeepsTheOrderOfAdding) {
  Dictionary<std::string, int> original{{"b", 1}, {"a", 2}, {"c", 3}};
  original.Set("b", 4);
  original.Remove("a");
  original.Set("a", 5);
  const Dictionary<std::string, int> copy = original;
  original.Clear();
  EXPECT_THAT(copy.Keys(), ElementsAre("b", "c", "a"));
  EXPECT_THAT(copy.Values(), ElementsAre(4, 3, 5));
  EXPECT_THROW(copy["z"], Error);
}

TEST(Event, SurvivesAListenerThatDestroysIt) {
  auto event = std::make_unique<Event<int>>();
  int sum = 0;
  event->Add([&](int) { event.reset(); });
  event->Add([&](int value) { sum += value; });
  event->Invoke(7);
  EXPECT_EQ(sum, 7);
}

TEST(Event, CountsTheListenersThatItHolds) {
  const int before = LiveEventListeners();
  {
    Event<int> event;
    int owner = 0;
    event.Add([](int) {}, &owner);
    event.Add([&](int) { EXPECT_EQ(LiveEventListeners(), before + 4) << "the copy that a call works on"; });
    EXPECT_EQ(LiveEventListeners(), before + 2);
    event.Invoke(1);
    event.Remove(&owner);
    EXPECT_EQ(LiveEventListeners(), before + 1);
  }
  EXPECT_EQ(LiveEventListeners(), before);
}

TEST(Text, SplitsOrdersAndDecodes) {
  EXPECT_THAT(Split("#a##", '#'), ElementsAre("", "a", "", ""));
  EXPECT_EQ(WordIndex(" x \tyz\ny ", "y"), 2);
  EXPECT_EQ(WordIndex("x yz", "z"), -1);
  EXPECT_EQ(WordIndex("x", ""), -1);
  List<std::string> names{"a_10", "b", "a_2", "a"};
  names.Sort(NaturalLess);
  EXPECT_THAT(names, ElementsAre("a", "a_2", "a_10", "b"));
  EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé单😀")), "aé单😀");
  EXPECT_EQ(DecodeUtf8("\xC0\x80x\xE5\x8D"), U"\uFFFDx\uFFFD");
}

TEST(Numbers, ParseStrictlyAndConvertSafely) {
  EXPECT_EQ(TryParseInt(" +12 "), 12);
  for (const char* text : {"", "1.5", "12x", "2147483648", "+-1"}) EXPECT_EQ(TryParseInt(text), std::nullopt) << text;
  EXPECT_EQ(RoundToInt(2.5), 2);
  EXPECT_EQ(RoundToInt(3.5), 4);
  EXPECT_EQ(TruncateToInt(1e30), INT32_MAX);
  EXPECT_EQ(TruncateToInt(NAN), 0);
  EXPECT_EQ(Divide(INT32_MIN, -1), INT32_MAX);
  EXPECT_THROW(Divide(1, 0), Error);
  EXPECT_GT(ToBigInt(INFINITY), ToBigInt(1e300));
  EXPECT_EQ(ToText(ParseBigInt("-012345678901234567890123")), "-12345678901234567890123");
}

TEST(Format, FillsPlaceholders) {
  const std::pair<std::string, const char*> cases[] = {{Format("{1}/{0} {{x}}", 3, "a"), "a/3 {x}"},
                                                       {Format("{0} {1}", 0.1f, 1e21), "0.1 1E+21"},
                                                       {Format("{0:0.0}", 0.35f), "0.4"},
                                                       {Format("{0:0.0}", 9.96), "10.0"},
                                                       {Format("{0:0.##}", -0.001), "0"},
                                                       {Format("{0:.00}", 0.5), ".50"},
                                                       {Format("{0:N0}", -1234567), "-1,234,567"},
                                                       {Format("{0:00}:{1:D3}", 5, 42), "05:042"},
                                                       {Format("{0:X}", 255), "FF"},
                                                       {Format("{0:N0}", INT64_MAX), "9,223,372,036,854,775,807"}};
  for (const auto& [made, expected] : cases) EXPECT_EQ(made, expected);
  for (const char* text : {"{1}", "{0", "{x}", "{0:Q}"}) EXPECT_THROW(Format(text, 1), Error) << text;
}

TEST(Codec, RoundTripsAndRefusesDamage) {
  EXPECT_EQ(ToBase64("fooba"), "Zm9vYmE=");
  EXPECT_EQ(FromBase64("Zm9v\nYg=="), "foob");
  EXPECT_THROW(FromBase64("Zm9v!g=="), Error);
  EXPECT_EQ(Inflate(FromBase64("y0jNyckHAA==")), "hello");
  const std::string large(100'000, 'x'), packed = Deflate(large);
  EXPECT_EQ(Inflate(packed), large);
  EXPECT_THROW(Inflate(packed.substr(0, packed.size() / 2)), Error);
  EXPECT_THROW(Inflate(packed, 1000), Error);
  EXPECT_EQ(TryParseJson(std::string(100'000, '[')), std::nullopt);
}

TEST(Archive, RefusesEveryTruncation) {
  const std::string bytes = Archive::Serialize({{"art/b_10", "x"}, {"art/b_9", "yz"}, {"other", ""}});
  EXPECT_THAT(Archive::FromBytes(bytes).NamesAfter("art/"), ElementsAre("b_9", "b_10"));
  EXPECT_EQ(Archive::FromBytes(bytes).Find("art/b_9"), "yz");
  for (size_t size = 0; size < bytes.size(); ++size) EXPECT_THROW(Archive::FromBytes(bytes.substr(0, size)), Error);
}

TEST(Database, AFailedTransactionLeavesNothing) {
  const TemporaryFolder folder;
  Database database(folder.path / "test.db");
  database.Run("CREATE TABLE t (name TEXT UNIQUE)");
  const auto insertTwice = [&] {
    for (int i = 0; i < 2; ++i) database.Run("INSERT INTO t VALUES (?)", {"it's"});
  };
  EXPECT_THROW(database.Transaction(insertTwice), SqlError);
  EXPECT_EQ(database.Run("SELECT count(*) FROM t")[0].Integer(0), 0);
}

/// Sets a variable of the environment, or with null unsets it, for as long as it lives.
class Setting {
 public:
  Setting(const char* name, const char* value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~Setting() { before ? setenv(name, before->c_str(), 1) : unsetenv(name); }

 private:
  const char* name;
  std::optional<std::string> before;
};

TEST(Files, TheDataFolderIsFoundWithoutHome) {
  const passwd* account = getpwuid(getuid());
  ASSERT_NE(account, nullptr);
  const Path ofAccount = Path(account->pw_dir) / ".local/share/quennet";
  const struct {
    const char* xdg;
    const char* home;
    Path expected;
  } cases[] = {{"/data", "/home/a", "/data/quennet"},
               {"relative", "/home/a", "/home/a/.local/share/quennet"},
               {nullptr, nullptr, ofAccount},
               {"", "", ofAccount}};
  for (const auto& [xdg, home, expected] : cases) {
    const Setting data("XDG_DATA_HOME", xdg), folder("HOME", home);
    EXPECT_EQ(DefaultDataFolder(), expected) << (xdg ? xdg : "unset") << ", " << (home ? home : "unset");
  }
}

}  // namespace
}  // namespace quennet
