/*
 * Fetches rigs and bundled templates through ResMgr, and built-in templates through Resources.
 */
#include "game/core/actor_assets.h"

#include "framework/resources/res_mgr.h"

namespace quennet {
namespace {

// Turns a missing rig into an exception that carries its name, so the two public rig loaders never
// return null.
SkeletonData* LoadRig(const std::string& name) {
  SkeletonData* rig = ResMgr::Instance()->LoadSkeleton(name);
  if (!rig) Fail("there is no rig {}", name);
  return rig;
}

}  // namespace

SkeletonData* LoadEnemySpine(const std::string& id) { return LoadRig(id); }

SkeletonData* LoadCharaSpine(int charaId, bool isProfile) {
  return LoadRig(fmt::format("{}_{}", isProfile ? "Character" : "Hero", charaId));
}

Ref<Node> LoadPrefabAB(const std::string& name) { return ResMgr::Instance()->LoadAsset<Node>(name); }

Ref<Node> LoadResource(const std::string& path) { return Resources::Get().FindTemplate(path); }

}  // namespace quennet
