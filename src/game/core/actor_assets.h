// The rigs of heroes and enemies, and templates by name.
#pragma once

#include <string>

#include "engine/fwd.h"

namespace quennet {

// These two throw when the bundles lack the rig.
SkeletonData* LoadEnemySpine(const std::string& id);
/// The rig "Character_<id>" for panels when `isProfile`, else "Hero_<id>".
SkeletonData* LoadCharaSpine(int charaId, bool isProfile);

/// A template from the bundles, or none.
Ref<Node> LoadPrefabAB(const std::string& name);
/// A built-in template, or none.
Ref<Node> LoadResource(const std::string& path);

}  // namespace quennet
