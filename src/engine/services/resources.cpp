/*
 * Turns paths into assets, building each from its source in the bundle's archive and keeping it
 * for later calls. A find method looks in its cache first, then in the archive under a key made of
 * kind and path. The load methods wrap the find methods and turn an absent result into a failure.
 * Text is not cached but read from the archive at each call.
 */
#include "engine/services/resources.h"

#include "base/log.h"
#include "engine/render/sprite.h"
#include "engine/scene/template_builder.h"
#include "engine/skeleton/skeleton_data.h"

namespace quennet {
namespace {

// Callers may hold the raw pointer: the map owns the asset through a unique_ptr, so later
// insertions never move it. A miss is not remembered, so an unknown path searches the archive
// again each time.
template <class Cache>
auto FindOrMake(Cache& cache, const Archive& archive, ResourceKind kind, std::string_view path) {
  using Asset = typename Cache::mapped_type::element_type;
  if (const auto cached = cache.find(path); cached != cache.end()) return cached->second.get();
  const std::optional<std::string_view> source = archive.Find(ResourceKey(kind, path));
  // The cast gives each return the same type, which the deduced return type needs.
  if (!source) return static_cast<Asset*>(nullptr);
  return cache.emplace(path, std::make_unique<Asset>(std::string(path), *source)).first->second.get();
}

// Tests presence only: an empty text that exists passes, since its optional holds a value.
template <class Found>
Found Required(Found found, ResourceKind kind, std::string_view path) {
  if (!found) Fail("there is no {}", ResourceKey(kind, path));
  return found;
}

}  // namespace

AssetBundle::AssetBundle(Archive archive) : archive(std::move(archive)) {}
AssetBundle::~AssetBundle() = default;

std::optional<std::string_view> AssetBundle::FindText(std::string_view path) const {
  return archive.Find(ResourceKey(ResourceKind::Text, path));
}

const Sprite* AssetBundle::FindSprite(std::string_view path) {
  return FindOrMake(sprites, archive, ResourceKind::Sprite, path);
}

SkeletonData* AssetBundle::FindRig(std::string_view name) { return FindOrMake(rigs, archive, ResourceKind::Rig, name); }

Ref<Node> AssetBundle::FindTemplate(std::string_view path) {
  if (const auto cached = templates.find(path); cached != templates.end() && cached->second) return cached->second;
  const std::optional<std::string_view> source = archive.Find(ResourceKey(ResourceKind::Template, path));
  if (!source) return {};
  // The callback fills the cache, not the returned value. Assignment also replaces an entry whose
  // reference is null, which the check above treats as absent.
  return TemplateBuilder().Build(*source, [&](Ref<Node> root) { templates[std::string(path)] = root; });
}

std::string_view AssetBundle::LoadText(std::string_view path) const {
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): Required() fails on an absent text.
  return *Required(FindText(path), ResourceKind::Text, path);
}

const Sprite* AssetBundle::LoadSprite(std::string_view path) {
  return Required(FindSprite(path), ResourceKind::Sprite, path);
}

SkeletonData* AssetBundle::LoadRig(std::string_view name) { return Required(FindRig(name), ResourceKind::Rig, name); }

Ref<Node> AssetBundle::LoadTemplate(std::string_view path) {
  return Required(FindTemplate(path), ResourceKind::Template, path);
}

List<std::string> AssetBundle::Paths(ResourceKind kind, std::string_view folder) const {
  // The slash keeps "ui" from matching "uix/a"; an empty folder takes in the whole kind.
  const std::string prefix = folder.empty() ? "" : std::string(folder) + "/";
  List<std::string> paths = archive.NamesAfter(ResourceKey(kind, prefix));
  // Names come back without the prefix, so "a" under "ui" becomes "ui/a", which the load methods
  // accept.
  for (std::string& path : paths) path.insert(0, prefix);
  return paths;
}

List<const Sprite*> AssetBundle::LoadSprites(std::string_view folder) {
  List<const Sprite*> all;
  for (const std::string& path : Paths(ResourceKind::Sprite, folder)) all.Add(LoadSprite(path));
  return all;
}

List<Ref<Node>> AssetBundle::LoadTemplates(std::string_view folder) {
  List<Ref<Node>> all;
  for (const std::string& path : Paths(ResourceKind::Template, folder)) all.Add(LoadTemplate(path));
  return all;
}

AssetBundle* Resources::OpenBundle(const Path& file) {
  std::optional<std::string> bytes = TryReadFile(file);
  if (!bytes) return nullptr;
  return AddBundle(std::move(*bytes));
}

// The pointer stays good as the list grows, because each bundle has its own allocation. Adding the
// same bytes twice makes two bundles with separate caches.
AssetBundle* Resources::AddBundle(std::string bytes) {
  return bundles.emplace_back(std::make_unique<AssetBundle>(Archive::FromBytes(std::move(bytes)))).get();
}

void WarnMissing(std::string_view what) { Log::Warning("{}{}", kMissingPrefix, what); }

}  // namespace quennet
