/*
 * Collects what the steps of a build produce, and the mistakes that they find. `Add` files each
 * resource under a key made from its kind and path, and the checks look only at what is there so
 * far, so a step that requires a resource must run after the one that adds it. A mistake is noted
 * rather than thrown, and `At` turns an exception into such a note, so one bad source does not
 * hide the errors in the next.
 */
#include "pack/packer.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/text.h"
#include "engine/audio/sound_event.h"

namespace quennet {

std::string Place::Text() const { return fmt::format("{}:{}", file.string(), line); }

List<Path> Packer::Files(std::string_view folder, std::string_view extension) const {
  List<Path> found;
  if (!is_directory(sources / folder)) return found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources / folder)) {
    if (entry.is_regular_file() && entry.path().extension() == extension) found.Add(entry.path());
  }
  // The directory iterator promises no order, so without this the output could differ between
  // machines.
  found.Sort([](const Path& a, const Path& b) { return NaturalLess(a.native(), b.native()); });
  return found;
}

void Packer::Add(ResourceKind kind, const std::string& path, std::string bytes, const Place& place) {
  const std::string key = ResourceKey(kind, path);
  // `emplace` changes nothing for a known key, so the first resource and its place stay.
  if (!resources.emplace(key, std::move(bytes)).second) Mistake(place, key + " is defined twice");
  places.emplace(key, place);
}

bool Packer::Has(ResourceKind kind, std::string_view path) const {
  const std::string key = ResourceKey(kind, path);
  const auto matches = [&](const auto& entry) { return MatchesEventPath(entry.first, key); };
  return resources.contains(key) || (kind == ResourceKind::Sound && std::ranges::any_of(resources, matches));
}

void Packer::Require(ResourceKind kind, std::string_view path, const Place& place) {
  if (!Has(kind, path)) Mistake(place, "there is no " + ResourceKey(kind, path));
}

void Packer::RequireBundle(ResourceKind kind, std::string_view name, const Place& place) {
  const auto matches = [&](const auto& entry) { return entry.first == kind && Path(entry.second).filename() == name; };
  if (!bundled.Any(matches)) Mistake(place, fmt::format("there is no bundle {}", name));
  requiredBundles.emplace(name);
}

void Packer::RequireText(const std::string& key, const Place& place) {
  if (!englishTexts.contains(key)) Mistake(place, "there is no text with the key " + key);
}

void Packer::Mistake(const Place& place, std::string_view reason) {
  // A faulty line in a template is met again wherever the template is used, but is listed once.
  mistakes.AddUnique(fmt::format("{}: error: {}", place.Text(), reason));
}

void Packer::At(const Place& place, const std::function<void()>& work) {
  try {
    work();
  } catch (const std::exception& exception) {
    Mistake(place, exception.what());
  }
}

}  // namespace quennet
