#include "engine/render/atlas.h"

#include <algorithm>
#include <utility>

#include "base/numbers.h"

namespace quennet {
namespace {

constexpr int kPageSize = 2048;
constexpr int kLargestOnPage = 640 * 320;
constexpr int kLongestSide = 2560;
/// With more pages than this, the next frame gives back the full page that the frames before drew least from.
constexpr size_t kMaxPages = 2;
/// How far back a page's use counts, in frames.
constexpr int kRecentFrames = 30;
/// With more pixels than this in large pictures, those that were not on screen go, the longest unseen first, until
/// those left unseen fit in the second figure: an effect that comes back every turn keeps its raster.
constexpr int64_t kMaxOwnPixels = 5'000'000;
constexpr int64_t kMaxUnseenPixels = 2'000'000;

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
  if (std::exchange(baseScale, pixelsPerUnit) != pixelsPerUnit) {
    Evict([](const Entry&) { return true; });
    while (!pages.empty()) GiveBack(pages.back());
  }
  // One page at a time, so that what the others hold need not be rasterised again.
  while (pages.size() > kMaxPages) GiveBack(LeastUsedPage());
  if (ownPixels > kMaxOwnPixels) EvictUnseen();
  ++frame;
}

Atlas::Page& Atlas::LeastUsedPage() {
  std::unordered_map<unsigned, int64_t> used;
  for (const auto& [key, sizes] : entries) {
    for (const Entry& entry : sizes) {
      if (entry.ownPixels == 0 && entry.lastFrame >= frame - kRecentFrames) {
        const Vec2 size = glm::abs(entry.region.uv.size);
        used[entry.region.texture] += RoundToInt(size.x * size.y * float{kPageSize} * float{kPageSize});
      }
    }
  }
  // Not the page being filled, whose room would only be taken again; of pages equally used, the oldest.
  return *std::ranges::min_element(pages.begin(), pages.end() - 1, std::less<>(),
                                   [&](const Page& page) { return used[page.texture]; });
}

void Atlas::GiveBack(const Page& page) {
  const unsigned texture = page.texture;
  Evict([&](const Entry& entry) { return entry.ownPixels == 0 && entry.region.texture == texture; });
  std::erase_if(pages, [&](const Page& kept) { return kept.texture == texture; });
  // It serves the pages to come, which spares the graphics memory from being given up and taken again.
  spareTextures.size() <= kMaxPages ? spareTextures.push_back(texture) : store.Delete(texture);
}

void Atlas::EvictUnseen() {
  const auto isUnseen = [&](const Entry& entry) { return entry.ownPixels > 0 && entry.lastFrame < frame; };
  int64_t unseenPixels = 0;
  for (const auto& [key, sizes] : entries) {
    for (const Entry& entry : sizes) unseenPixels += isUnseen(entry) ? entry.ownPixels : 0;
  }
  if (unseenPixels <= kMaxUnseenPixels) return;
  std::vector<std::pair<int, int>> unseen;  // When each was last drawn, and its pixels.
  for (const auto& [key, sizes] : entries) {
    for (const Entry& entry : sizes) {
      if (isUnseen(entry)) unseen.emplace_back(entry.lastFrame, entry.ownPixels);
    }
  }
  std::ranges::sort(unseen, std::greater<>());
  int64_t kept = 0;
  for (const auto& [lastFrame, pixels] : unseen) {
    kept += pixels;
    if (kept <= kMaxUnseenPixels) continue;
    Evict([&](const Entry& entry) { return entry.ownPixels > 0 && entry.lastFrame <= lastFrame; });
    return;
  }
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
