// The chest in which a won rune is presented. `slot` is a copy of the template "Collection/RuneChest".
#pragma once

#include "engine/fwd.h"

namespace quennet {

struct RuneData;

/// Drops the closed chest in.
void PresentChest(Ref<Node> slot, const RuneData& rune, bool isNew);
/// Opens it, and names the rune inside.
void OpenChest(Ref<Node> slot);

}  // namespace quennet
