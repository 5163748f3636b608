#include "engine/render/atlas.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"

namespace quennet {
namespace {

constexpr int kPageSize = 2048;
constexpr int kLargestOnPage = 640 * 320;
constexpr int kLongestSide = 2560;
/// With more pages than this, the next frame starts afresh with only what it needs.
constexpr size_t kMaxPages = 2;
/// With more pixels than this in large pictures, those that are not on screen go.
constexpr int64_t kMaxOwnPixels = 5'000'000;

/// A raster serves from this share of the wanted scale up to that multiple, so that a bounce rasterises nothing.
constexpr float kBlurriest = 0.8f;
constexpr float kFinest = 2;
/// Rasters are made at the base scale times a power of the square root of two, within these powers.
constexpr int kLowestStep = -3;
constexpr int kHighestStep = 4;

float StepScale(float base, int step) { return base * std::exp2(static_cast<float>(step) / 2); }

/// With its edge pixels repeated all round, so that filtering never reaches a neighbour on the page.
Bitmap Padded(BitmapView bitmap) {
  Bitmap padded{bitmap.width + 2, bitmap.height + 2};
  padded.pixels.reserve(static_cast<size_t>(padded.width) * padded.height);
  for (int y = -1; y <= bitmap.height; ++y) {
    const auto row = bitmap.pixels.begin() + std::ptrdiff_t{std::clamp(y, 0, bitmap.height - 1)} * bitmap.width;
    padded.pixels.push_back(row[0]);
    padded.pixels.insert(padded.pixels.end(), row, row + bitmap.width);
    padded.pixels.push_back(row[bitmap.width - 1]);
  }
  return padded;
}

}  // namespace

void Atlas::BeginFrame(float pixelsPerUnit) {
  const bool rescaled = std::exchange(baseScale, pixelsPerUnit) != pixelsPerUnit;
  if (rescaled || pages.size() > kMaxPages) {
    Evict([&](const Entry& entry) { return rescaled || entry.ownPixels == 0; });
    // Their textures serve the pages to come, which spares the graphics memory from being given up and taken again.
    for (const Page& page : std::exchange(pages, {})) {
      spareTextures.size() <= kMaxPages ? spareTextures.push_back(page.texture) : store.Delete(page.texture);
    }
  }
  if (ownPixels > kMaxOwnPixels)
    Evict([&](const Entry& entry) { return entry.ownPixels > 0 && entry.lastFrame < frame; });
  ++frame;
}

void Atlas::Evict(const std::function<bool(const Entry&)>& matches) {
  for (auto& [key, sizes] : entries) {
    std::erase_if(sizes, [&](const Entry& entry) {
      if (!matches(entry)) return false;
      if (entry.ownPixels > 0) store.Delete(entry.region.texture);
      ownPixels -= entry.ownPixels;
      return true;
    });
  }
  std::erase_if(entries, [](const auto& entry) { return entry.second.empty(); });
}

Atlas::Region Atlas::Find(const Picture& picture, float pixelsPerUnit) {
  const float largest = kLongestSide / std::max(picture.Size().x, picture.Size().y);
  const float highest = std::min(StepScale(baseScale, kHighestStep), largest);
  const float lowest = std::min(StepScale(baseScale, kLowestStep), highest);
  const float wanted = pixelsPerUnit > lowest ? std::min(pixelsPerUnit, highest) : lowest;

  std::vector<Entry>& sizes = entries[picture.Key()];
  Entry* best = nullptr;
  for (Entry& entry : sizes) {
    if (entry.scale < wanted * kBlurriest || entry.scale > wanted * kFinest) continue;
    if (!best || std::abs(entry.scale - wanted) < std::abs(best->scale - wanted)) best = &entry;
  }
  if (!best) {
    constexpr float kNearEnough = 0.3f;
    const int step = CeilToInt(2 * std::log2(wanted / baseScale) - kNearEnough);
    best = &sizes.emplace_back(Rasterize(picture, std::min(StepScale(baseScale, step), largest)));
  }
  best->lastFrame = frame;
  return best->region;
}

Atlas::Entry Atlas::Rasterize(const Picture& picture, float scale) {
  const int width = std::max(RoundToInt(picture.Size().x * scale), 1);
  const int height = std::max(RoundToInt(picture.Size().y * scale), 1);
  const std::optional<RasterCache::Raster> kept = cache ? cache->Find(picture, width, height) : std::nullopt;
  Bitmap painted;
  if (!kept) {
    painted = picture.Rasterize(width, height);
    if (cache) cache->Keep(picture, painted);
  }
  const BitmapView bitmap = kept ? kept->bitmap : painted;
  if (width * height <= kLargestOnPage && width < kPageSize / 2 && height < kPageSize / 4) {
    return {PutOnPage(Padded(bitmap)), scale, 0, frame};
  }
  const unsigned texture = store.Create(width, height);
  store.Upload(texture, 0, 0, bitmap);
  ownPixels += int64_t{width} * height;
  return {{texture, {{0, 1}, {1, -1}}}, scale, width * height, frame};
}

Atlas::Region Atlas::PutOnPage(const Bitmap& bitmap) {
  for (Page& page : pages) {
    if (const std::optional<Region> region = TryPut(page, bitmap)) return *region;
  }
  // Rasterize() sends only bitmaps that fit on an empty page.
  return TryPut(AddPage(), bitmap).value();  // NOLINT(bugprone-unchecked-optional-access)
}

std::optional<Atlas::Region> Atlas::TryPut(Page& page, const Bitmap& bitmap) {
  auto shelf = std::ranges::find_if(page.shelves, [&](const Shelf& candidate) {
    const bool suits = candidate.height >= bitmap.height && candidate.height <= bitmap.height * 5 / 4 + 8;
    return suits && candidate.used + bitmap.width <= kPageSize;
  });
  if (shelf == page.shelves.end()) {
    const int y = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    const int height = (bitmap.height + 7) / 8 * 8;
    if (y + height > kPageSize) return std::nullopt;
    shelf = page.shelves.insert(page.shelves.end(), {y, height, 0});
  }
  const int x = std::exchange(shelf->used, shelf->used + bitmap.width);
  store.Upload(page.texture, x, shelf->y, bitmap);
  const Vec2 lowerLeft(x + 1, shelf->y + bitmap.height - 1), size(bitmap.width - 2, 2 - bitmap.height);
  return Region{page.texture, {lowerLeft / float{kPageSize}, size / float{kPageSize}}};
}

Atlas::Page& Atlas::AddPage() {
  unsigned texture = 0;
  if (spareTextures.empty()) {
    texture = store.Create(kPageSize, kPageSize);
  } else {
    texture = spareTextures.back();
    spareTextures.pop_back();
  }
  Page& page = pages.emplace_back(Page{texture});
  // An empty page has room for the white pixel.
  page.white = TryPut(page, Padded(Bitmap{1, 1, {0xFFFFFFFF}})).value();  // NOLINT(bugprone-unchecked-optional-access)
  return page;
}

Atlas::Region Atlas::White(unsigned texture) {
  const auto page = std::ranges::find(pages, texture, &Page::texture);
  if (page != pages.end()) return page->white;
  return pages.empty() ? AddPage().white : pages.front().white;
}

}  // namespace quennet
