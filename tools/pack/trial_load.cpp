// Loads every rig and template as the game will, which checks their properties and all that they refer to.
#include "base/numbers.h"
#include "engine/engine.h"
#include "engine/scene/template_builder.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "game/components.h"
#include "pack/steps.h"

namespace quennet {
namespace {

// Splits at the last colon, so colons within the path stay in it: "a:b.xml:12" gives "a:b.xml" and
// 12.
Place ParsePlace(std::string_view text) {
  const size_t colon = text.rfind(':');
  return {text.substr(0, colon), ParseInt(text.substr(colon + 1))};
}

void CheckSkeleton(const Skeleton& skeleton) {
  // Without a rig there is nothing to check the skin or animation against, and the next line reads
  // the rig's name.
  if (!skeleton.Rig()) return;
  const std::string where = fmt::format("{}: the rig {}", skeleton.node->FullPath(), skeleton.Rig()->name);
  if (!skeleton.HasSkin(skeleton.Skin())) Fail("{} has no skin {}", where, skeleton.Skin());
  const std::string& animation = skeleton.startingAnimation;
  if (!animation.empty() && !skeleton.HasAnimation(animation)) Fail("{} has no animation {}", where, animation);
}

}  // namespace

void TryLoading(Packer& packer) {
  const TemporaryFolder data;
  // Nothing below names the engine again, but it must live to the end of the function. It is
  // declared after the folder and so is destroyed first, while its data folder still exists. Its
  // resources come straight from the packer's, through an archive in memory.
  const Engine engine({.dataFolder = data.path, .resources = Archive::FromBytes(Archive::Serialize(packer.resources))});
  RegisterGameComponents(Scene::Get().componentTypes);
  Resources& resources = Resources::Get();

  for (const std::string& name : resources.Paths(ResourceKind::Rig, "")) {
    packer.At(packer.places.at(ResourceKey(ResourceKind::Rig, name)), [&] { resources.LoadRig(name); });
  }
  // The builder gives places as text, which is parsed back so that its mistakes are reported like
  // the packer's others.
  TemplateBuilder builder(
      [&](std::string_view place, std::string_view reason) { packer.Mistake(ParsePlace(place), reason); });
  for (const std::string& path : resources.Paths(ResourceKind::Template, "")) {
    const std::string key = ResourceKey(ResourceKind::Template, path);
    for (const Ref<Skeleton>& skeleton : builder.Build(packer.resources.at(key))->AllInTree<Skeleton>()) {
      // A failed check is put down to the template as a whole, not to the skeleton's own line.
      packer.At(packer.places.at(key), [&] { CheckSkeleton(*skeleton); });
    }
  }
}

}  // namespace quennet
