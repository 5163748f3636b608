// What the game server hands out and allows: summon pools, mail, leaderboard tiers and limits.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/list.h"

namespace quennet {

/// The cards of one rarity in a pool; each is as likely as the others.
struct PoolBand {
  int rank = 0;
  int weight = 0;
  /// A top result: it restarts the pity count, and the guaranteed draw comes from such a band.
  bool top = false;
  List<int> cards;
};

struct SummonPool {
  /// The draw that gives a top result for certain, counted from the last one.
  int pity = 0;
  List<PoolBand> bands;
};

struct MailText {
  std::string title;
  std::string content;
};

/// A mail that every account receives once.
struct MailRule {
  /// Names the mail to clients too, as its number differs from one store to the next.
  std::string name;
  int type = 0;
  List<std::string> rewards;
  /// Counted from delivery; 0 for a mail that stays.
  int lifeDays = 0;
  MailText text;
  /// By the game's language number.
  std::map<int, MailText> translations;
};

struct ServerRules {
  static constexpr const char* kRulesResource = "Server/rules";
  static constexpr const char* kTiersResource = "Server/rankConfig";

  /// From the texts of the rules file, the rankConfig sheet and the rune catalogue. Throws on a mistake.
  static ServerRules Parse(std::string_view rules, std::string_view tiers, std::string_view runes);
  /// From the packed assets in that folder.
  static ServerRules Load(const Path& shippedFolder);

  int TierOf(int abyssLevel) const;

  SummonPool runePool;
  SummonPool heroPool;
  List<MailRule> mails;
  /// By the lowest abyss level that earns each.
  std::map<int, int> tiers;
  /// How many other players a leaderboard lists.
  int boardSize = 0;
  /// How often one key may be counted within its period.
  int refreshLimit = 0;
  int sessionDays = 0;
  /// Clients older than these are told that they must, or may, update.
  std::string oldestVersion;
  std::string newestVersion;
  /// The client version that is under store review, if any.
  std::string reviewVersion;
};

}  // namespace quennet
