// What the packer's steps share: the sources, what has been made of them so far, and the mistakes found.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/archive.h"
#include "base/files.h"
#include "base/list.h"

namespace quennet {

/// A line of a source file.
struct Place {
  Path file;
  int line = 1;

  std::string Text() const;
};

class Packer {
 public:
  Packer(Path sources, Path cache) : sources(std::move(sources)), cache(std::move(cache)) {}

  /// The files with that extension anywhere under a folder of the sources, in natural order.
  List<Path> Files(std::string_view folder, std::string_view extension) const;

  /// Adds a built-in resource. A second one of the same kind and path is a mistake.
  void Add(ResourceKind kind, const std::string& path, std::string bytes, const Place& place);
  /// A sound event may also be there as a pattern that matches it.
  bool Has(ResourceKind kind, std::string_view path) const;
  /// Reports a mistake unless an earlier step has added that resource.
  void Require(ResourceKind kind, std::string_view path, const Place& place);
  /// The same for a resource that ships as the bundle of that name.
  void RequireBundle(ResourceKind kind, std::string_view name, const Place& place);
  /// Reports a mistake unless the English texts have that key.
  void RequireText(const std::string& key, const Place& place);

  void Mistake(const Place& place, std::string_view reason);
  /// Runs `work`; what it throws is a mistake at `place`.
  void At(const Place& place, const std::function<void()>& work);

  const Path sources;
  /// For results that are slow to make, filed by the hash of their source. Several builds may share it.
  const Path cache;

  /// The built-in resources, by `ResourceKey`.
  Archive::Entries resources;
  std::map<std::string, Place> places;
  /// The resources that ship as bundles too.
  List<std::pair<ResourceKind, std::string>> bundled;
  /// The bundles that events, maps and scripts name.
  std::set<std::string> requiredBundles;
  /// Loose files, by their path under the shipped folder.
  std::map<Path, std::string> files;
  std::map<std::string, std::string> englishTexts;
  List<std::string> mistakes;
  /// What the build should say, though the packs are sound.
  List<std::string> warnings;
};

}  // namespace quennet
