// Assets by path: the built-in resources, and bundles opened from files.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/archive.h"
#include "engine/fwd.h"
#include "engine/render/svg_documents.h"
#include "engine/service.h"

namespace quennet {

/// Each asset is made on first use and lasts as long as the engine. `Find…` gives nothing for an unknown path;
/// `Load…` throws.
class AssetBundle {
 public:
  explicit AssetBundle(Archive archive);
  ~AssetBundle();

  std::optional<std::string_view> FindText(std::string_view path) const;
  const Sprite* FindSprite(std::string_view path);
  SkeletonData* FindRig(std::string_view name);
  /// A tree outside the scene, to be copied with `Instantiate`.
  Ref<Node> FindTemplate(std::string_view path);

  std::string_view LoadText(std::string_view path) const;
  const Sprite* LoadSprite(std::string_view path);
  SkeletonData* LoadRig(std::string_view name);
  Ref<Node> LoadTemplate(std::string_view path);

  /// The paths in a folder and its subfolders, in natural order.
  List<std::string> Paths(ResourceKind kind, std::string_view folder) const;
  List<const Sprite*> LoadSprites(std::string_view folder);
  List<Ref<Node>> LoadTemplates(std::string_view folder);

  /// The assets made so far, which can never be more than the content has.
  int CachedCount() const { return static_cast<int>(sprites.size() + rigs.size() + templates.size()); }

  const Archive archive;

 private:
  template <class Asset>
  using Cache = std::map<std::string, Asset, std::less<>>;

  Cache<std::unique_ptr<Sprite>> sprites;
  Cache<std::unique_ptr<SkeletonData>> rigs;
  Cache<Ref<Node>> templates;
};

class Resources : public AssetBundle, public Service<Resources> {
 public:
  using AssetBundle::AssetBundle;

  /// Null when there is no such file; throws when it is not a bundle. What its assets refer to is built in.
  AssetBundle* OpenBundle(const Path& file);
  /// Throws when the bytes are not a bundle.
  AssetBundle* AddBundle(std::string bytes);

  /// Of the sprites of all bundles.
  SvgDocuments svgDocuments;

 private:
  std::vector<std::unique_ptr<AssetBundle>> bundles;
};

/// Warns of an asset, animation or text that the game asked for and can do without. Tests treat it as a failure.
void WarnMissing(std::string_view what);
inline constexpr std::string_view kMissingPrefix = "missing ";

}  // namespace quennet
