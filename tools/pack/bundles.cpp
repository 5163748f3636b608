// Makes the bundles with their manifests, and the totals and the revision by which the game copies them.
#include <set>

#include "base/crypto.h"
#include "base/json.h"
#include "base/text.h"
#include "framework/resources/assets_path.h"
#include "framework/resources/game_build_so.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using namespace AssetsPath;

// Keeps the first 8 of the 32 bytes, written as 16 hex digits.
std::string ShortHash(std::string_view bytes) { return crypto::ToHex(crypto::Sha256(bytes)).substr(0, 16); }

class BundleWriter {
 public:
  explicit BundleWriter(Packer& packer) : packer(packer) {}

  void AddResource(ResourceKind kind, const std::string& path) {
    // A bundle goes by the last part of the path, "portrait_1" for "Cast/portrait_1", so resources
    // from different folders can clash. Add refuses the second one.
    const std::string name = Split(path, '/').Last();
    // Each bundle costs a frame at every start, and only events and maps ask for pictures by bundle name.
    if (kind == ResourceKind::Sprite && !packer.requiredBundles.contains(name)) return;
    const std::string key = ResourceKey(kind, path);
    const std::string& bytes = packer.resources.at(key);
    if (kind != ResourceKind::Rig) return Add(name, key, bytes);
    // A rig takes two bundles: this one holds a mere stub under the rig's key, and the next holds
    // the real bytes as a text.
    Add(name + kSkeletonDataSuffix, key, "<rig/>");
    Add(name + kSkeletonFileSuffix, ResourceKey(ResourceKind::Text, path), bytes);
  }

  /// Adds the main bundle, whose manifest lists the others, and gives the number of them all.
  int Finish() {
    // Comes after the last AddResource, as later names would be missing here. The set keeps the
    // names sorted, so the order of adding does not show in the manifest.
    std::string manifest = "Bundles:\n";
    for (const std::string& name : names) manifest += "  " + kManifestNameTag + name + '\n';
    // Written without Add, so the main bundle is not among `names`. Hence the one added to the
    // count.
    Write(kMainBundle, Archive::Serialize({{ResourceKey(ResourceKind::Text, kMainBundle), manifest}}), manifest);
    return static_cast<int>(names.size()) + 1;
  }

 private:
  void Add(const std::string& name, const std::string& key, const std::string& bytes) {
    // Names that differ only in case clash, because the files are written in lower case.
    if (!names.insert(ToLower(name)).second) Fail("{} is the second bundle named {}", key, name);
    const std::string bundle = Archive::Serialize({{key, bytes}});
    // The hash is that of the whole serialised bundle and not of the resource's bytes.
    Write(ToLower(name), bundle, fmt::format("Asset: {}\n{}{}\n", key, kManifestHashTag, BundleHash(bundle)));
  }

  void Write(const std::string& name, const std::string& bundle, const std::string& manifest) {
    packer.files[Path(kBundleFolder) / name] = bundle;
    packer.files[Path(kBundleFolder) / (name + kManifestSuffix)] = manifest;
  }

  Packer& packer;
  std::set<std::string> names;
};

Archive::Entries FilesUnder(const Packer& packer, std::string_view folder) {
  Archive::Entries found;
  for (const auto& [path, bytes] : packer.files) {
    // The slash keeps out a folder whose name merely begins the same way.
    if (path.string().starts_with(std::string(folder) + '/')) found[path.string()] = bytes;
  }
  return found;
}

}  // namespace

// Reads the files and the list of bundled resources gathered in the packer, so the steps that add
// cuts and bundled resources must have run before.
void PackBundles(Packer& packer) {
  BundleWriter writer(packer);
  for (const auto& resource : packer.bundled) {
    packer.At({packer.sources}, [&] { writer.AddResource(resource.first, resource.second); });
  }
  // Must come before the files are collected, so that the main bundle counts towards the revision.
  const int abTotal = writer.Finish();

  const Archive::Entries bundles = FilesUnder(packer, kBundleFolder);
  const Archive::Entries cuts = FilesUnder(packer, kCutFolder);
  // The revision is a hash over the files in both folders, so it follows their contents. These
  // values are stored as a resource after that, outside both folders, and so do not enter their
  // own hash.
  const Json values{
      {"ABRevId", ShortHash(Archive::Serialize(bundles) + Archive::Serialize(cuts))},
      {"abTotal", abTotal},
      {"cutTotal", std::ranges::count_if(cuts, [](const auto& file) { return file.first.ends_with(kCutSuffix); })}};
  packer.Add(ResourceKind::Text, std::string(GameBuildSo::kPackedValues), JsonText(values), {packer.sources});
}

}  // namespace quennet
