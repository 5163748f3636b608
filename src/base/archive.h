// Named byte strings in one file: the form of the packed resources and of every bundle.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/list.h"

namespace quennet {

enum class ResourceKind { Text, Sprite, Template, Rig, Sound };

/// The entry name of a resource, such as "sprite:UI/panel".
std::string ResourceKey(ResourceKind kind, std::string_view path);

/// Read-only; copies share the bytes, and views into them last as long as any copy.
class Archive {
 public:
  using Entries = std::map<std::string, std::string>;

  static std::string Serialize(const Entries& entries);
  /// These throw when the bytes are not a whole archive.
  static Archive FromBytes(std::string bytes);
  static Archive Open(const Path& file);

  std::optional<std::string_view> Find(std::string_view name) const;
  /// The names that start with `prefix`, without it, in natural order.
  List<std::string> NamesAfter(std::string_view prefix) const;

 private:
  void ReadIndex(std::string_view bytes);

  std::shared_ptr<const void> storage;
  std::map<std::string_view, std::string_view> index;
};

}  // namespace quennet
