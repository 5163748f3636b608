/*
 * Packs named contents into one block of bytes and finds them again without copying. Serialize
 * writes an index followed by the contents; FromBytes and Open both keep the block alive in shared
 * storage and let ReadIndex fill a map of names and views into it. Views returned by Find are
 * therefore valid only while an archive sharing that storage exists.
 */
#include "base/archive.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/error.h"
#include "base/text.h"

// The layout: the magic, the entry count, each entry's name length, name and content length, then the contents in the
// same order. Numbers are 32-bit little-endian.

namespace quennet {
namespace {

constexpr std::string_view kMagic = "QPK1";

void PutNumber(std::string& bytes, size_t number) {
  // The lowest byte goes first: 258 becomes 2, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) bytes += static_cast<char>(number >> shift);
}

// Cuts a piece off the front and moves the caller's view past it, so that successive calls walk
// through the data. The length is checked first, which turns a damaged size into an error.
std::string_view Take(std::string_view& bytes, size_t count) {
  if (count > bytes.size()) Fail("the archive is cut short");
  const std::string_view taken = bytes.substr(0, count);
  bytes.remove_prefix(count);
  return taken;
}

size_t TakeNumber(std::string_view& bytes) {
  size_t number = 0;
  // Without the unsigned cast, a byte such as 0x90 could be negative and set all the higher bits.
  for (int shift = 0; shift < 32; shift += 8) number |= size_t{static_cast<unsigned char>(Take(bytes, 1)[0])} << shift;
  return number;
}

}  // namespace

std::string ResourceKey(ResourceKind kind, std::string_view path) {
  // The order has to match the values of ResourceKind, which serve as the index.
  constexpr std::string_view kNames[] = {"text", "sprite", "template", "rig", "sound"};
  return fmt::format("{}:{}", kNames[static_cast<int>(kind)], path);
}

std::string Archive::Serialize(const Entries& entries) {
  std::string bytes(kMagic);
  PutNumber(bytes, entries.size());
  for (const auto& [name, content] : entries) {
    PutNumber(bytes, name.size());
    bytes += name;
    PutNumber(bytes, content.size());
  }
  for (const auto& [name, content] : entries) bytes += content;
  return bytes;
}

Archive Archive::FromBytes(std::string bytes) {
  const auto kept = std::make_shared<const std::string>(std::move(bytes));
  Archive archive;
  archive.storage = kept;
  archive.ReadIndex(*kept);
  return archive;
}

Archive Archive::Open(const Path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) Fail("cannot open {}: {}", file.string(), std::strerror(errno));
  const size_t size = lseek(descriptor, 0, SEEK_END);
  void* memory = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
  // The mapping stays valid after its descriptor is closed.
  close(descriptor);
  // An empty file ends up here too, as a mapping of length zero is refused.
  if (memory == MAP_FAILED) Fail("{} is not an archive", file.string());

  Archive archive;
  archive.storage = std::shared_ptr<void>(memory, [size](void* mapped) { munmap(mapped, size); });
  archive.ReadIndex({static_cast<const char*>(memory), size});
  return archive;
}

void Archive::ReadIndex(std::string_view bytes) {
  if (Take(bytes, kMagic.size()) != kMagic) Fail("the data is not an archive");
  List<std::pair<std::string_view, size_t>> sizes;
  for (size_t count = TakeNumber(bytes); count > 0; --count) {
    // The inner call moves the view past the length before the outer one cuts off the name.
    const std::string_view name = Take(bytes, TakeNumber(bytes));
    sizes.Add({name, TakeNumber(bytes)});
  }
  // Contents begin only after the whole index, so the sizes are gathered first and then used in
  // the same order.
  for (const auto& [name, size] : sizes) index.emplace(name, Take(bytes, size));
}

std::optional<std::string_view> Archive::Find(std::string_view name) const {
  const auto found = index.find(name);
  if (found == index.end()) return std::nullopt;
  return found->second;
}

List<std::string> Archive::NamesAfter(std::string_view prefix) const {
  List<std::string> names;
  // Names with a common prefix are neighbours in the sorted index, so the walk can stop at the
  // first that differs.
  for (auto entry = index.lower_bound(prefix); entry != index.end() && entry->first.starts_with(prefix); ++entry) {
    names.Add(std::string(entry->first.substr(prefix.size())));
  }
  names.Sort(NaturalLess);
  return names;
}

}  // namespace quennet
