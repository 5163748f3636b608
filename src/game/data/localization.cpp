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

void Localization::LoadTable(std::string_view sheet) {
  if (sheet.starts_with(kByteOrderMark)) sheet.remove_prefix(kByteOrderMark.size());
  List<CsvSheet::Column> columns = CsvParser::Parse(sheet, kTextTableSeparator, kTextTableEncloser).columns;

  key2LocalStrDatas = {};
  for (int column = 1; column < columns.Count(); ++column) {
    List<std::string>& texts = columns[column].values;
    const std::optional<LocalizationType> language = LanguageOfCode(texts[0]);
    if (!language) {
      Log::Warning("Skip Unrec language code: [{}]", texts[0]);
      continue;
    }
    auto& table = key2LocalStrDatas.at(Number(*language));
    for (int row = 1; row < texts.Count(); ++row) {
      const std::string& key = columns[0].values[row];
      if (!texts[row].empty()) table.Set(key, std::move(texts[row]));
    }
  }
}

const std::string* Localization::FindIn(LocalizationType language, std::string_view key) const {
  return key2LocalStrDatas.at(Number(language)).Find(std::string(key));
}

void Localization::_refresh_locale() {
  const int stored = Prefs::Get().GetInt(kLanguageKey, Number(LocalizationType::none));
  const bool known = stored >= 0 && stored < kLanguageCount;
  localizationType =
      known ? static_cast<LocalizationType>(stored) : LanguageOfDevice(Application::Get().SystemLanguage());
}

void Localization::RefreshLocalization(Ref<Node> father) {
  Text::SetLanguage(std::string(kLanguageCodes.at(Number(localizationType))));
  for (const Ref<LocalTmp>& text : AllUnder<LocalTmp>(father)) text->RefreshStr();
  for (const Ref<LocalSprite>& picture : AllUnder<LocalSprite>(father)) picture->RefreshSpr();
  ++YorvuUserMgr::Instance()->_loginGeneration;
}

std::string StaticConfig::GetStr(std::string_view key) {
  if (key.empty()) return "[unset]";
  if (const std::string* text = Game().localization->Find(key)) return *text;
  WarnMissing(fmt::format("text {}", key));
  return std::string(key);
}

}  // namespace quennet
