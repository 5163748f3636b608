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
