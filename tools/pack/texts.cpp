// Joins the text files of all languages into the one table that the game loads.
#include <fmt/core.h>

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

void CheckFolders(Packer& packer) {
  for (const Path& file : packer.Files("locale", ".txt")) {
    const std::string folder = file.lexically_relative(packer.sources / "locale").begin()->string();
    if (!LanguageOfCode(folder)) packer.Mistake({file}, folder + " is not the code of one of the game's languages");
  }
}

void AppendCell(std::string& table, std::string_view text) {
  table += kTextTableEncloser;
  table += text;
  table += kTextTableEncloser;
  table += kTextTableSeparator;
}

}  // namespace

void PackTexts(Packer& packer) {
  CheckFolders(packer);
  Language english = ReadLanguage(packer, kEnglish);
  const auto eventRows = AddEventRows(packer, english);

  std::string table;
  List<Language> translations;
  AppendCell(table, "key");
  for (const std::string_view code : kLanguageCodes) {
    AppendCell(table, code);
    translations.Add(code == kEnglish ? Language() : ReadLanguage(packer, code));
    CompleteEventRows(packer, translations.Last(), eventRows);
    CheckTranslation(packer, translations.Last(), english);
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
