// The game server's rules, which it reads from the packed resources together with the rune catalogue.
#include "pack/steps.h"
#include "server/rules.h"

namespace quennet {

void PackServerRules(Packer& packer) {
  const Place place = {packer.sources / "server/rules.json"};
  packer.At(place, [&] {
    const std::string rules = ReadFile(place.file);
    const std::string tiers = ReadFile(packer.sources / "data/rankConfig.json");
    packer.Add(ResourceKind::Text, ServerRules::kRulesResource, rules, place);
    packer.Add(ResourceKind::Text, ServerRules::kTiersResource, tiers, place);
    ServerRules::Parse(rules, tiers, packer.resources.at(ResourceKey(ResourceKind::Text, "RuneCfgData")));
  });
}

}  // namespace quennet
