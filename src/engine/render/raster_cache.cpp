/*
 * Keeps rasterised art in files, one raster in each, named by a hash of the picture's source and
 * size, the pixel size and a stamp of the build and libraries. Find maps a file and checks its
 * length, magic, key and pixel hash before it gives the pixels out. Keep reads the folder once,
 * deletes the files used longest ago until the new one fits the budget, then writes a draft and
 * renames it into place. Find works before the folder has been read, and marks each use in the
 * file's time for a later reading to see.
 */
#include "engine/render/raster_cache.h"

#include <cairo.h>
#include <elf.h>
#include <fcntl.h>
#include <librsvg/rsvg.h>
#include <link.h>
#include <pixman.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/log.h"
#include "base/version.h"

namespace quennet {
namespace {

constexpr std::array<char, 8> kMagic = {'Q', 'R', 'A', 'S', 'T', 'E', 'R', '1'};
constexpr std::string_view kSuffix = ".raster";

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4F;

// Each step can be undone, as the multipliers are odd, so two different values never mix to the
// same one.
uint64_t Mix(uint64_t value) {
  value = (value ^ value >> 33) * 0xFF51AFD7ED558CCD;
  value = (value ^ value >> 33) * 0xC4CEB9FE1A85EC53;
  return value ^ value >> 33;
}

// Copied rather than read through a cast pointer, since the bytes need not be aligned for a 64-bit
// word.
uint64_t Word(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

uint64_t Round(uint64_t lane, uint64_t word) { return std::rotl(lane + word * kPrime2, 31) * kPrime1; }

/// A quick hash of 64 bits, in four lanes so that the processor can work on them side by side. Each seed gives
/// another.
uint64_t Hash(std::string_view bytes, uint64_t seed) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  uint64_t a = seed + kPrime1, b = seed + kPrime2, c = seed, d = seed - kPrime1;
  // Takes whole blocks of 32 bytes; the rest, at most 31, goes in byte by byte below. 70 bytes
  // make two rounds and a tail of 6.
  for (; end - at >= 32; at += 32) {
    a = Round(a, Word(at));
    b = Round(b, Word(at + 8));
    c = Round(c, Word(at + 16));
    d = Round(d, Word(at + 24));
  }
  uint64_t hash = Mix(bytes.size() ^ seed);
  // Folded in one after another, so that the order of the lanes counts as well as their values.
  for (const uint64_t lane : {a, b, c, d}) hash = Mix(hash ^ lane) * kPrime1;
  for (; at < end; ++at) hash = (hash ^ static_cast<uint8_t>(*at)) * kPrime1;
  return Mix(hash);
}

std::string_view BytesOf(std::span<const uint32_t> pixels) {
  return {reinterpret_cast<const char*>(pixels.data()), pixels.size_bytes()};
}

/// The build id that the linker wrote into the program, or nothing.
std::string BuildId() {
  std::string id;
  // The program itself comes first.
  dl_iterate_phdr(
      [](dl_phdr_info* program, size_t, void* found) {
        for (int segment = 0; segment < program->dlpi_phnum; ++segment) {
          const ElfW(Phdr)& header = program->dlpi_phdr[segment];
          if (header.p_type != PT_NOTE) continue;
          const char* note = reinterpret_cast<const char*>(program->dlpi_addr + header.p_vaddr);
          const char* end = note + header.p_memsz;
          while (note + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) entry;
            std::memcpy(&entry, note, sizeof entry);
            const char* name = note + sizeof entry;
            // Name and description are each padded to a multiple of 4 bytes: a description of 18
            // bytes takes up 20.
            const char* description = name + (size_t{entry.n_namesz} + 3) / 4 * 4;
            if (entry.n_type == NT_GNU_BUILD_ID && entry.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0 &&
                description + entry.n_descsz <= end) {
              static_cast<std::string*>(found)->assign(description, entry.n_descsz);
              return 1;
            }
            note = description + (size_t{entry.n_descsz} + 3) / 4 * 4;
          }
        }
        // A result other than 0 ends the walk, so only the program's segments are searched, not
        // those of its libraries.
        return 1;
      },
      &id);
  return id;
}

/// Stands for all that decides how a picture is painted, besides the picture itself: another build, or another
/// version of a library, may paint it otherwise.
uint64_t PainterStamp() {
  // Worked out on the first call and the same for the rest of the run.
  static const uint64_t stamp =
      Hash(fmt::format("{} {} rsvg {}.{}.{} cairo {} pixman {}", Version(), BuildId(), rsvg_major_version,
                       rsvg_minor_version, rsvg_micro_version, cairo_version(), pixman_version()),
           0);
  return stamp;
}

/// What a file must say of its raster before the raster is used.
struct Key {
  // Two hashes of the source with different seeds, 128 bits together, stand in for the text
  // itself.
  std::array<uint64_t, 2> source;
  uint64_t painter;
  std::array<float, 2> size;
  int32_t width, height;

  bool operator==(const Key&) const = default;
};

struct Header {
  std::array<char, 8> magic;
  Key key;
  uint64_t pixels;
};
// The sum is 8 for the magic, 40 for the key and 8 for the pixel hash. Padding would also bring
// undefined bytes into the hash that FileName takes of the key.
static_assert(sizeof(Header) == 56, "a header has no padding, so that it is written and compared whole");

Key KeyOf(const Picture& picture, int width, int height) {
  const std::string_view source = picture.Source();
  return {{Hash(source, 1), Hash(source, 2)}, PainterStamp(), {picture.Size().x, picture.Size().y}, width, height};
}

// The name holds only 64 bits of hash, so two keys could in principle share it; the full key in
// the header tells them apart.
std::string FileName(const Key& key) {
  return fmt::format("{:016x}{}", Hash({reinterpret_cast<const char*>(&key), sizeof key}, 3), kSuffix);
}

/// Closes the file when it goes.
struct Descriptor {
  explicit Descriptor(int number) : number(number) {}
  ~Descriptor() {
    if (number >= 0) close(number);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int number;
};

// A write may take fewer bytes than it is offered, so the rest is offered again. An interruption
// by a signal is not a failure.
bool WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

int64_t Nanoseconds(const timespec& time) { return int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec; }

}  // namespace

RasterCache::RasterCache(Path folder, int64_t budget) : folder(std::move(folder)), budget(budget) {}

std::optional<RasterCache::Raster> RasterCache::Find(const Picture& picture, int width, int height) {
  if (picture.Source().empty()) return std::nullopt;
  const Key key = KeyOf(picture, width, height);
  const std::string name = FileName(key);
  const Descriptor file(open((folder / name).c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  const size_t pixels = static_cast<size_t>(width) * height;
  const size_t size = sizeof(Header) + pixels * sizeof(uint32_t);
  // The exact length is checked before mapping, because reading mapped pages beyond the end of a
  // file raises a signal. A raster of 100 by 50 pixels takes 56 + 20000 = 20056 bytes.
  if (file.number < 0 || fstat(file.number, &status) != 0 || static_cast<size_t>(status.st_size) != size) {
    return std::nullopt;
  }
  // Mapped rather than read, the bytes go to the graphics card without being copied or even allocated.
  void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file.number, 0);
  if (bytes == MAP_FAILED) return std::nullopt;
  // From here on the shared pointer unmaps the bytes, also on the early return below. The mapping
  // outlasts the descriptor, which closes when Find returns, but the view is good only while the
  // pointer is held.
  Raster raster{
      std::shared_ptr<const void>(bytes, [size](const void* mapped) { munmap(const_cast<void*>(mapped), size); }),
      {width, height, {reinterpret_cast<const uint32_t*>(static_cast<const char*>(bytes) + sizeof(Header)), pixels}}};
  Header header{};
  std::memcpy(&header, bytes, sizeof header);
  // The cheap comparisons come first; the pixels are hashed only when the header fits.
  if (header.magic != kMagic || header.key != key || Hash(BytesOf(raster.bitmap.pixels), 4) != header.pixels) {
    return std::nullopt;
  }

  // Marked as used, so that it is among the last to make room, now and at later starts.
  futimens(file.number, nullptr);
  // Until ReadFolder has run the map is empty, and the file's time alone records the use.
  if (const auto known = files.find(name); known != files.end()) known->second.used = ++lastUse;
  return raster;
}

void RasterCache::Keep(const Picture& picture, const Bitmap& bitmap) {
  const int64_t bytes = static_cast<int64_t>(sizeof(Header) + bitmap.pixels.size() * sizeof(uint32_t));
  // A raster larger than the whole budget would otherwise empty the folder and still not fit.
  if (failed || picture.Source().empty() || bytes > budget) return;
  const Header header{kMagic, KeyOf(picture, bitmap.width, bitmap.height), Hash(BytesOf(bitmap.pixels), 4)};
  const std::string name = FileName(header.key);
  // Has to come before the lookup and MakeRoom, which know only the files in the map.
  ReadFolder();
  // What it replaces makes room first.
  if (const auto old = files.find(name); old != files.end()) {
    // Its bytes leave the count now, though the file itself stays until the rename replaces it.
    keptBytes -= old->second.bytes;
    files.erase(old);
  }
  MakeRoom(bytes);

  // The draft is in the same folder, so the rename replaces the file in one step, and Find meets
  // either the old file or the complete new one.
  const Path file = folder / name, draft = folder / (name + std::string(kDraftSuffix));
  bool written = false;
  {
    // Closed at the end of this block, before the rename.
    const Descriptor output(open(draft.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    written = output.number >= 0 && WriteAll(output.number, {reinterpret_cast<const char*>(&header), sizeof header}) &&
              WriteAll(output.number, BytesOf(bitmap.pixels));
  }
  if (!written || rename(draft.c_str(), file.c_str()) != 0) {
    Log::Warning("cannot keep rasterised art in {}: {}", folder.string(), std::strerror(errno));
    unlink(draft.c_str());
    failed = true;
    return;
  }
  files[name] = {bytes, ++lastUse};
  keptBytes += bytes;
}

void RasterCache::ReadFolder() {
  if (std::exchange(folderRead, true)) return;
  // With an error code, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code error;
  create_directories(folder, error);
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    struct stat status {};
    // A draft is what a write that was cut short left.
    if (name.ends_with(kDraftSuffix)) {
      unlink(entry.path().c_str());
    } else if (name.ends_with(kSuffix) && stat(entry.path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      files[name] = {status.st_size, Nanoseconds(status.st_mtim)};
      keptBytes += status.st_size;
      // Starting from the newest file makes every use counted from now on rank above what was
      // found: after a newest time of 5000, the next use is 5001.
      lastUse = std::max(lastUse, Nanoseconds(status.st_mtim));
    }
  }
}

// With a budget of 100, 90 kept and 30 to come, files go until at most 70 are left. The new bytes
// are not counted here; Keep adds them once the file is in place.
void RasterCache::MakeRoom(int64_t bytes) {
  while (keptBytes + bytes > budget && !files.empty()) {
    const auto oldest =
        std::ranges::min_element(files, [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
    unlink((folder / oldest->first).c_str());
    keptBytes -= oldest->second.bytes;
    files.erase(oldest);
  }
}

}  // namespace quennet
