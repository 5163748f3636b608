// The rune definitions and rarity tables, built from rows in the format that assets/README.md describes.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "korund/korund.h"
#include "korund/names.h"
#include "korund/rows.h"

namespace quennet::korund {

/// A value by level, whose step may itself grow.
struct Curve {
  double At(int level) const;

  double first = 0;
  double step = 0;
  double growth = 0;
};

struct Rarity {
  int maxLevel = 1;
  int price = 0;
  int weight = 0;
  Curve upgradeExp;
  int dupExp = 0;
  int dupPower = 0;
  int overflowPower = 0;
};

struct Definition {
  std::string name;
  std::string desc;
  std::string jsonConfig;
  RuneType type = RuneType::Artifact;
  RuneRare rare = RuneRare::C;
  RuneFlags0 tags = RuneFlags0::none;
  std::optional<int> price;   ///< The rarity's when absent.
  std::optional<int> weight;  ///< Likewise.
  uint16_t hero = 0;
  uint16_t unlockLevel = 0;
  bool owned = false;
  std::map<RuneStatType, Curve> stats;
};

/// What builds it throws `CatalogueError`.
class Catalogue {
 public:
  static Catalogue Parse(std::string_view text);

  /// Rows may come in any order, followed by `CheckComplete`.
  void Add(const Row& row);
  void CheckComplete() const;

  int IdCount() const { return _runes.empty() ? 0 : _runes.rbegin()->first + 1; }
  /// Null for an id with no row.
  const Definition* Find(int id) const;
  /// Null for a value that is no rarity.
  const Rarity* Find(RuneRare rare) const;

  /// The entry of any id; one with no row is `Removed`.
  RuneInfo Info(int id) const;
  /// 0 for an id with no row.
  int Weight(int id) const;

 private:
  std::map<int, Definition> _runes;
  std::array<std::optional<Rarity>, kRarityNames.size()> _rarities;
};

}  // namespace quennet::korund
