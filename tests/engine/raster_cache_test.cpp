#include <gmock/gmock.h>

#include <fstream>
#include <set>

#include <fmt/core.h>

#include "base/list.h"
#include "base/log.h"

#include "engine/render/atlas.h"
#include "engine/render/raster_cache.h"
#include "engine/render/sprite.h"

namespace quennet {
namespace {

namespace fs = std::filesystem;

constexpr int kSide = 40;

/// A flag of two colours, which differ from one picture to the next.
std::string FlagSource(int colour) {
  return fmt::format(R"(-100 -100 200 200 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200"><rect x="-100" y="-100" width="200" height="100"
fill="#fff"/><circle r="60" fill="#{:06x}" fill-opacity="0.5"/></svg>)",
                     colour);
}

struct Flag {
  explicit Flag(int colour) : source(FlagSource(colour)), sprite("Flags/flag", source), picture(sprite) {}

  Bitmap Painted(int side = kSide) const { return picture.Rasterize(side, side); }

  std::string source;
  Sprite sprite;
  SpritePicture picture;
};

/// Painted from nothing that the cache can see, as a text is.
struct Unsourced : Picture {
  uint64_t Key() const override { return 1; }
  Vec2 Size() const override { return {2, 2}; }
  void Paint(cairo_t*) const override {}
};

/// Keeps what it is given, as the graphics card would.
struct KeepingStore : TextureStore {
  unsigned Create(int, int) override { return ++created; }
  void Upload(unsigned, int, int, BitmapView bitmap) override {
    uploaded.push_back({bitmap.width, bitmap.height, {bitmap.pixels.begin(), bitmap.pixels.end()}});
  }
  void Delete(unsigned) override {}

  unsigned created = 0;
  std::vector<Bitmap> uploaded;
};

std::vector<uint32_t> Pixels(const RasterCache::Raster& raster) {
  return {raster.bitmap.pixels.begin(), raster.bitmap.pixels.end()};
}

class RasterCacheTest : public testing::Test {
 protected:
  List<fs::path> Files() const {
    List<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder.path)) files.Add(entry.path());
    return files;
  }

  int64_t Bytes() const {
    int64_t bytes = 0;
    for (const fs::path& file : Files()) bytes += static_cast<int64_t>(fs::file_size(file));
    return bytes;
  }

  const TemporaryFolder folder;
  const Flag flag{0xF0524F};
};

TEST_F(RasterCacheTest, TheNextStartFindsEachPixelAsItWasPainted) {
  RasterCache(folder.path).Keep(flag.picture, flag.Painted());

  RasterCache next(folder.path);
  const std::optional<RasterCache::Raster> kept = next.Find(flag.picture, kSide, kSide);
  if (!kept) FAIL() << "the raster was not kept";
  EXPECT_EQ(kept->bitmap.width, kSide);
  EXPECT_EQ(Pixels(*kept), flag.Painted().pixels);

  EXPECT_FALSE(next.Find(flag.picture, kSide, kSide + 1)) << "another size";
  EXPECT_FALSE(next.Find(Flag(0x3FA2F7).picture, kSide, kSide)) << "another picture";

  // Two texts of one size would otherwise be taken for each other.
  const Unsourced text;
  next.Keep(text, text.Rasterize(kSide, kSide));
  EXPECT_FALSE(next.Find(text, kSide, kSide));
  EXPECT_EQ(Files().Count(), 1);
}

/// Flips the bits of one byte of a file.
void Flip(const fs::path& file, std::streamoff at, std::ios::seekdir from) {
  std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
  stream.seekg(at, from);
  const char byte = static_cast<char>(stream.get());
  stream.seekp(at, from);
  stream.put(static_cast<char>(~byte));
}

TEST_F(RasterCacheTest, ADamagedOrStaleFileIsPaintedAfreshAndReplaced) {
  // Shows the flag as a start does, at a size that takes a texture of its own and so the raster as it comes.
  const auto show = [&](const Path& rasters) {
    constexpr float kPixelsPerUnit = 256;
    RasterCache cache(rasters);
    KeepingStore store;
    Atlas atlas(store, &cache);
    atlas.BeginFrame(kPixelsPerUnit);
    atlas.Find(flag.picture, kPixelsPerUnit);
    atlas.EndFrame();
    EXPECT_EQ(store.uploaded.size(), 1U);
    return store.uploaded.at(0);
  };
  const int side = show(folder.path / "probe").width;
  // A file of another picture at the same size, put where this one's is, stands for a stale one.
  const TemporaryFolder elsewhere;
  const Flag other(0x55C25B);
  RasterCache(elsewhere.path).Keep(other.picture, other.Painted(side));

  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> damages = {
      {"a pixel changed", [](const fs::path& file) { Flip(file, -7, std::ios::end); }},
      {"the header changed", [](const fs::path& file) { Flip(file, 12, std::ios::beg); }},
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 4); }},
      {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"another picture's",
       [&](const fs::path& file) {
         fs::copy_file(*fs::directory_iterator(elsewhere.path), file, fs::copy_options::overwrite_existing);
       }},
  };
  for (const auto& [damage, apply] : damages) {
    const Path rasters = folder.path / damage;
    const Bitmap first = show(rasters);
    apply(*fs::directory_iterator(rasters));
    // And a draft that a kill left behind.
    WriteFile(rasters / "0123456789abcdef.raster.part", "half");
    EXPECT_FALSE(RasterCache(rasters).Find(flag.picture, first.width, first.height)) << damage;

    const Bitmap second = show(rasters);
    EXPECT_EQ(second.pixels, first.pixels) << damage;
    EXPECT_EQ(second.pixels, flag.Painted(side).pixels) << damage;
    const std::optional<RasterCache::Raster> rebuilt =
        RasterCache(rasters).Find(flag.picture, first.width, first.height);
    if (!rebuilt) FAIL() << damage;
    EXPECT_EQ(Pixels(*rebuilt), first.pixels) << damage;
    EXPECT_FALSE(fs::exists(rasters / "0123456789abcdef.raster.part")) << damage;
  }
}

/// Whether an upload holds the picture as it is painted here, inside the border that a page adds.
bool ShowsAsPaintedHere(const Bitmap& uploaded, const Picture& picture, int border) {
  const int width = uploaded.width - 2 * border, height = uploaded.height - 2 * border;
  const Bitmap painted = picture.Rasterize(width, height);
  for (int y = 0; y < height; ++y) {
    const auto row = uploaded.pixels.begin() + std::ptrdiff_t{y + border} * uploaded.width + border;
    if (!std::equal(row, row + width, painted.pixels.begin() + std::ptrdiff_t{y} * width)) return false;
  }
  return true;
}

TEST_F(RasterCacheTest, ArtPaintedBesideTheFrameArrivesByItsEndAsPaintedHere) {
  // Small ones that share a page and large ones with textures of their own, one of them met twice, and art that is no
  // document.
  std::vector<std::unique_ptr<Flag>> flags;
  for (int colour = 0; colour < 12; ++colour) flags.push_back(std::make_unique<Flag>(0x102030 * colour));
  const Sprite broken("Flags/broken", "0 0 100 100 0 0 0 0\n<svg");
  List<std::string> warnings;
  const LogHook hook([&](const LogEntry& entry) { warnings.Add(entry.message); });
  RasterCache cache(folder.path);
  KeepingStore store;
  Atlas atlas(store, &cache);
  atlas.BeginFrame(120);
  for (size_t i = 0; i < flags.size(); ++i) atlas.Find(flags[i]->picture, i % 4 == 0 ? 400.f : 40.f);
  atlas.Find(flags[3]->picture, 40);
  atlas.Find(SpritePicture(broken), 40);
  EXPECT_EQ(store.uploaded.size(), 1U) << "only the page's white, until the frame ends";
  atlas.EndFrame();

  // After the white, in the order met.
  ASSERT_EQ(store.uploaded.size(), flags.size() + 2);
  for (size_t i = 0; i < flags.size(); ++i) {
    EXPECT_TRUE(ShowsAsPaintedHere(store.uploaded[i + 1], flags[i]->picture, i % 4 == 0 ? 0 : 1)) << i;
  }
  EXPECT_TRUE(std::ranges::all_of(store.uploaded.back().pixels, [](uint32_t pixel) { return pixel == 0; }));
  EXPECT_THAT(warnings, testing::Contains(testing::HasSubstr("Flags/broken")));
  EXPECT_EQ(Files().Count(), static_cast<int>(flags.size()) + 1) << "kept for the next start as well";
}

TEST_F(RasterCacheTest, ArtThatGrowsOrShrinksIsShownAtEachSizeAsPaintedHere) {
  KeepingStore store;
  Atlas atlas(store);
  const auto draw = [&](float pixelsPerUnit) {
    atlas.BeginFrame(40);
    atlas.Find(flag.picture, pixelsPerUnit);
    atlas.EndFrame();
  };
  for (float scale = 40; scale < 250; scale *= 1.04f) draw(scale);
  for (float scale = 250; scale > 10; scale /= 1.04f) draw(scale);
  // The white, and a raster at each size that it passed, painted once.
  ASSERT_GT(store.uploaded.size(), 4U);
  std::set<int> sides;
  for (size_t i = 1; i < store.uploaded.size(); ++i) {
    EXPECT_TRUE(ShowsAsPaintedHere(store.uploaded[i], flag.picture, 1)) << i;
    EXPECT_TRUE(sides.insert(store.uploaded[i].width).second) << store.uploaded[i].width;
  }
}

TEST_F(RasterCacheTest, ItStaysWithinItsBudgetAndLetsGoOfWhatWasUsedLongestAgo) {
  const int64_t oneFile = [&] {
    RasterCache(folder.path).Keep(flag.picture, flag.Painted());
    return Bytes();
  }();
  fs::remove(Files()[0]);

  RasterCache cache(folder.path, 2 * oneFile + oneFile / 2);
  const List<std::shared_ptr<Flag>> flags = {std::make_shared<Flag>(1), std::make_shared<Flag>(2),
                                             std::make_shared<Flag>(3)};
  cache.Keep(flags[0]->picture, flags[0]->Painted());
  cache.Keep(flags[1]->picture, flags[1]->Painted());
  ASSERT_TRUE(cache.Find(flags[0]->picture, kSide, kSide));
  cache.Keep(flags[2]->picture, flags[2]->Painted());

  EXPECT_EQ(Files().Count(), 2);
  EXPECT_LE(Bytes(), 2 * oneFile + oneFile / 2);
  EXPECT_TRUE(cache.Find(flags[0]->picture, kSide, kSide)) << "used last";
  EXPECT_FALSE(cache.Find(flags[1]->picture, kSide, kSide)) << "used longest ago";
  EXPECT_TRUE(cache.Find(flags[2]->picture, kSide, kSide));

  // A raster that could never fit is not kept, and a smaller budget at the next start is kept to.
  cache.Keep(flag.picture, flag.Painted(kSide * 2));
  EXPECT_EQ(Files().Count(), 2);
  RasterCache smaller(folder.path, oneFile);
  smaller.Keep(flags[1]->picture, flags[1]->Painted());
  EXPECT_EQ(Bytes(), oneFile);
}

}  // namespace
}  // namespace quennet
