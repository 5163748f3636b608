/*
 * Builds the ServerRules from JSON texts and the rune catalogue, and answers which tier a level
 * earns. Load takes the texts from the packed assets and hands them to Parse, which reads the
 * catalogue first because the pools draw their default cards from it. Mistakes that are caught
 * here stop the loading, so the mailbox and TierOf can rely on well-formed names and at least one
 * tier.
 */
#include "server/rules.h"

#include "base/archive.h"
#include "base/error.h"
#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "korund/catalogue.h"

namespace quennet {
namespace {

using korund::Catalogue;
using korund::RuneRare;
using korund::RuneType;

// The names are taken to follow the enum's order from SS on, so the name at position 2 becomes SS
// + 2.
RuneRare ReadRarity(const std::string& name) {
  const auto* found = std::ranges::find(korund::kRarityNames, name);
  if (found == korund::kRarityNames.end()) Fail("unknown rarity {}", name);
  return static_cast<RuneRare>(Number(RuneRare::SS) + (found - korund::kRarityNames.begin()));
}

/// The runes of a rarity that belong to no hero and that shops may offer.
List<int> CollectableRunes(const Catalogue& catalogue, RuneRare rare) {
  List<int> ids;
  for (int id = 0; id < catalogue.IdCount(); ++id) {
    const korund::Definition* rune = catalogue.Find(id);
    // Ids may have gaps, for which Find gives null. A weight of 0 marks a rune that is not on
    // offer.
    if (!rune || rune->rare != rare || rune->hero != 0 || catalogue.Weight(id) == 0) continue;
    if (rune->type == RuneType::Artifact || rune->type == RuneType::Talisman) ids.Add(id);
  }
  return ids;
}

SummonPool ReadPool(const Json& json, const Catalogue& catalogue) {
  SummonPool pool = {.pity = json.at("pity")};
  for (const Json& row : json.at("bands")) {
    const RuneRare rare = ReadRarity(row.at("rare"));
    // A "cards" list in the row replaces the catalogue's choice entirely, and its ids are not
    // checked against the catalogue.
    const PoolBand band = {
        .rank = Number(rare),
        .weight = row.at("weight"),
        .top = row.value("top", false),
        .cards =
            row.contains("cards") ? List(row.at("cards").get<std::vector<int>>()) : CollectableRunes(catalogue, rare),
    };
    if (band.weight <= 0) Fail("a band's weight must be above 0");
    // A band without cards is dropped, so its weight takes no share of the pool.
    if (!band.cards.Empty()) pool.bands.Add(band);
  }
  return pool;
}

MailText ReadMailText(const Json& json) { return {json.at("title"), json.at("content")}; }

MailRule ReadMail(const Json& json) {
  MailRule mail = {
      .name = json.at("name"),
      .type = json.value("type", 0),
      .rewards = List(json.value("rewards", std::vector<std::string>())),
      .lifeDays = json.value("lifeDays", 0),
      .text = ReadMailText(json),
  };
  // Clients keep the names of the mails that they have claimed in lists.
  if (mail.name.empty() || mail.name.find_first_of(",#$") != std::string::npos) {
    Fail("a mail's name must be neither empty nor hold a comma, # or $");
  }
  const Json translations = json.value("translations", Json::object());
  // JSON object keys are strings, so the language numbers are parsed from them.
  for (const auto& [language, text] : translations.items()) mail.translations[ParseInt(language)] = ReadMailText(text);
  return mail;
}

std::map<int, int> ReadTiers(const Json& sheet) {
  std::map<int, int> tiers;
  // The sheet may be a bare array or an object that holds the array under "rows".
  for (const Json& row : sheet.is_array() ? sheet : sheet.at("rows")) {
    // Only the lower end of a range is kept: "10~19" is stored under 10, and the tier reaches up
    // to the next key. Of two rows with the same lower end, the later one wins.
    tiers[ParseInt(Split(row.at("rankLevel").get<std::string>(), '~')[0])] = row.at("ranking");
  }
  // TierOf dereferences an entry whatever the level, so the map must not be empty.
  if (tiers.empty()) Fail("the leaderboard has no tier");
  return tiers;
}

}  // namespace

ServerRules ServerRules::Parse(std::string_view rules, std::string_view tiers, std::string_view runes) {
  const Json json = ParseJson(rules);
  const Catalogue catalogue = Catalogue::Parse(runes);
  ServerRules parsed = {
      .runePool = ReadPool(json.at("runePool"), catalogue),
      .heroPool = ReadPool(json.at("heroPool"), catalogue),
      .tiers = ReadTiers(ParseJson(tiers)),
      .boardSize = json.at("boardSize"),
      .refreshLimit = json.at("refreshLimit"),
      .sessionDays = json.at("sessionDays"),
      .oldestVersion = json.value("oldestVersion", ""),
      .newestVersion = json.value("newestVersion", ""),
      .reviewVersion = json.value("reviewVersion", ""),
  };
  for (const Json& mail : json.at("mails")) parsed.mails.Add(ReadMail(mail));
  return parsed;
}

ServerRules ServerRules::Load(const Path& shippedFolder) {
  const Archive archive = Archive::Open(shippedFolder / "resources.pak");
  const auto text = [&](std::string_view name) {
    const auto found = archive.Find(ResourceKey(ResourceKind::Text, name));
    if (!found) Fail("the packed assets lack {}", name);
    return *found;
  };
  return Parse(text(kRulesResource), text(kTiersResource), text("RuneCfgData"));
}

// Finds the first tier that starts above the level and steps back one. With tiers starting at 1
// and 10, level 9 finds 10 and takes the tier of 1, while level 10 finds the end and takes the
// tier of 10. A level below the lowest start, such as 0, has nothing to step back to and gets the
// lowest tier.
int ServerRules::TierOf(int abyssLevel) const {
  const auto above = tiers.upper_bound(abyssLevel);
  return above == tiers.begin() ? above->second : std::prev(above)->second;
}

}  // namespace quennet
