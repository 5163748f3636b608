// Checks the rune definitions and joins them into the resource that the rune library loads.
#include "korund/catalogue.h"
#include "pack/steps.h"

#include "base/text.h"

namespace quennet {
namespace {

constexpr int kStandInId = 0;
constexpr int kExperienceIds[] = {209, 275};

/// The rows that the game asks for by their ids.
void CheckFixedRows(Packer& packer, const korund::Catalogue& catalogue, const Place& place) {
  if (catalogue.Info(kStandInId).type != korund::RuneType::Artifact || catalogue.Weight(kStandInId) != 0) {
    packer.Mistake(place, "id 0 must be an Artifact of weight 0");
  }
  for (const int id : kExperienceIds) {
    const korund::Definition* row = catalogue.Find(id);
    if (!row || !row->stats.contains(korund::RuneStatType::charaLvlupExp)) {
      packer.Mistake(place, "id " + std::to_string(id) + " must have the curve \"lvlupExp\"");
    }
  }
}

/// What the game shows of an accessory or a talisman: its title, its text and its icon.
void CheckShown(Packer& packer, const korund::Catalogue& catalogue, const korund::Row& row, const Place& place) {
  if (!row.fields.contains("id") || !row.fields["id"].is_number_integer()) return;
  const int id = row.fields["id"].get<int>();
  const korund::Definition* rune = catalogue.Find(id);
  if (!rune || (rune->type != korund::RuneType::Artifact && rune->type != korund::RuneType::Talisman)) return;
  const std::string name = "rune_" + std::to_string(id);
  packer.RequireText(name + "_title", place);
  packer.RequireText(name + "_desc", place);
  packer.Require(ResourceKind::Sprite, "SkillIconPack/" + name, place);
}

}  // namespace

void PackRunes(Packer& packer) {
  korund::Catalogue catalogue;
  List<std::string> rows;
  for (const Path& file : packer.Files("runes", ".json")) {
    try {
      for (const korund::Row& row : korund::ReadRows(ReadFile(file))) {
        packer.At({file, row.line}, [&] {
          catalogue.Add(row);
          rows.Add(row.fields.dump());
          CheckShown(packer, catalogue, row, {file, row.line});
        });
      }
    } catch (const korund::CatalogueError& error) {
      packer.Mistake({file, error.line}, error.what());
    }
  }

  const Place basics{packer.sources / "runes/_basics.json"};
  packer.At(basics, [&] {
    catalogue.CheckComplete();
    CheckFixedRows(packer, catalogue, basics);
  });
  packer.Add(ResourceKind::Text, "RuneCfgData", "[" + Join(rows, ",\n") + "]", basics);
}

}  // namespace quennet
