/*
 * Keeps the text table as raw text and turns a language's columns into a dictionary when that
 * language is first asked for. `LoadTable` only notes which column belongs to which language;
 * lookups pass through `FindIn` to `Read`, which parses once and remembers it in `read`. The
 * current language, `localizationType`, decides what `GetStr` finds, and `RefreshLocalization`
 * carries a change of it to the scene.
 */
#include "game/data/localization.h"

#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "framework/text/csv.h"
#include "game/core/game_main.h"
#include "game/data/local_string.h"
#include "game/data/local_tmp.h"
#include "game/online/account/user_mgr.h"

namespace quennet {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Of the Chinese codes only these three give simplified Chinese; "zh-TW", like any code not
// matched here, gives English.
LocalizationType LanguageOfDevice(std::string_view code) {
  if (code.starts_with("ja")) return LocalizationType::jpn;
  if (code.starts_with("pt")) return LocalizationType::ptb;
  if (code == "zh" || code == "zh-CN" || code == "zh-SG") return LocalizationType::chs;
  return LocalizationType::eng;
}

template <class T>
List<Ref<T>> AllUnder(Ref<Node> father) {
  return father ? father->AllInTree<T>() : Scene::Get().FindAll<T>();
}

}  // namespace

void Localization::LoadTable(std::string_view table) {
  if (table.starts_with(kByteOrderMark)) table.remove_prefix(kByteOrderMark.size());
  // A copy is kept, since `Read` parses it later. Clearing the dictionaries ends the life of the
  // texts that earlier lookups point to.
  sheet = table;
  columns = {};
  key2LocalStrDatas = {};
  read.reset();
  const List<CsvSheet::Column> headings =
      CsvParser::Parse(sheet.substr(0, sheet.find('\n')), kTextTableSeparator, kTextTableEncloser).columns;
  // Column 0 holds the keys.
  for (int column = 1; column < headings.Count(); ++column) {
    const std::string& code = headings[column].values[0];
    if (const std::optional<LocalizationType> language = LanguageOfCode(code)) {
      columns.at(Number(*language)).Add(column);
    } else {
      Log::Warning("Skip Unrec language code: [{}]", code);
    }
  }
}

const Dictionary<std::string, std::string>& Localization::Read(LocalizationType language) const {
  Dictionary<std::string, std::string>& table = key2LocalStrDatas.at(Number(language));
  if (read.test(Number(language))) return table;
  read.set(Number(language));
  const List<int>& wanted = columns.at(Number(language));
  List<CsvSheet::Column> cells =
      CsvParser::ParseColumns(sheet, kTextTableSeparator, kTextTableEncloser, [&](int column) {
        // The key column is parsed along with the language's own, as each text is stored under the
        // key in its row.
        return column == 0 || wanted.Contains(column);
      }).columns;
  for (const int column : wanted) {
    List<std::string>& values = cells[column].values;
    for (int row = 1; row < values.Count(); ++row) {
      // An empty cell adds no entry, so the key counts as missing in this language. If two columns
      // share a language, the later one wins where it has text.
      if (!values[row].empty()) table.Set(cells[0].values[row], std::move(values[row]));
    }
  }
  return table;
}

Dictionary<std::string, std::string>& Localization::Texts(LocalizationType language) {
  // Fills the dictionary before it is handed out for changes.
  Read(language);
  return key2LocalStrDatas.at(Number(language));
}

const std::string* Localization::FindIn(LocalizationType language, std::string_view key) const {
  return Read(language).Find(std::string(key));
}

LocalizationType Localization::LanguageOfText(std::string_view key) const {
  const std::string* text = Find(key);
  const std::string* english = FindIn(LocalizationType::eng, key);
  // Equal texts are taken as a filled-in English one, so a word that is spelled alike in both
  // languages also gives English.
  return text && english && *text == *english ? LocalizationType::eng : localizationType;
}

SpeakingAsText::SpeakingAsText(std::string_view key) : outer(Game().localization->localizationType) {
  // `outer` is set before this line, so it holds the language to go back to, and nested objects
  // unwind in turn.
  Game().localization->localizationType = Game().localization->LanguageOfText(key);
}

SpeakingAsText::~SpeakingAsText() { Game().localization->localizationType = outer; }

void Localization::_refresh_locale() {
  const int stored = Prefs::Get().GetInt(kLanguageKey, Number(LocalizationType::none));
  // The default of -1 fails this test, as does a number past the last language, and the device
  // then decides. A stored 1 gives Japanese.
  const bool known = stored >= 0 && stored < kLanguageCount;
  localizationType =
      known ? static_cast<LocalizationType>(stored) : LanguageOfDevice(Application::Get().SystemLanguage());
}

void Localization::RefreshLocalization(Ref<Node> father) {
  // The text system learns the language before the components put in their new words.
  Text::SetLanguage(std::string(kLanguageCodes.at(Number(localizationType))));
  for (const Ref<LocalTmp>& text : AllUnder<LocalTmp>(father)) text->RefreshStr();
  for (const Ref<LocalSprite>& picture : AllUnder<LocalSprite>(father)) picture->RefreshSpr();
  ++YorvuUserMgr::Instance()->_loginGeneration;
}

std::string StaticConfig::GetStr(std::string_view key) {
  if (key.empty()) return "[unset]";
  if (const std::string* text = Game().localization->Find(key)) return *text;
  // The key is returned in place of the text, so a gap in the table shows on screen and in the
  // warning.
  WarnMissing(fmt::format("text {}", key));
  return std::string(key);
}

}  // namespace quennet
