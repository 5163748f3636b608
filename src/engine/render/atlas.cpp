#include "engine/render/atlas.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/render/svg_documents.h"
#include "engine/services/memory.h"
#include "engine/services/resources.h"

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

/// Art that grows starts to be painted at its next size once it is drawn at this share of its raster's scale, and
/// art that shrinks once it is drawn at that share: a little before either needs another.
constexpr float kGrowing = 0.9f;
constexpr float kShrinking = 0.7f;
/// What is painted ahead and not asked for is let go after this many frames; and no more is painted ahead while
/// this many pixels wait.
constexpr int kAheadFrames = 60;
constexpr int64_t kMaxAheadPixels = 2'000'000;
/// Threads that paint beside the frame; the frame's own thread paints too, when it would otherwise wait.
constexpr unsigned kMostPainters = 3;
/// Theirs, below that of the frame's thread.
constexpr int kPainterNiceness = 5;

float StepScale(float base, int step) { return base * std::exp2(static_cast<float>(step) / 2); }

/// The scale of the raster made for a picture wanted at this scale.
float RasterScale(float wanted, float base, float largest) {
  constexpr float kNearEnough = 0.3f;
  const int step = CeilToInt(2 * std::log2(wanted / base) - kNearEnough);
  return std::min(StepScale(base, step), largest);
}

std::pair<int, int> RasterSize(const Picture& picture, float scale) {
  return {std::max(RoundToInt(picture.Size().x * scale), 1), std::max(RoundToInt(picture.Size().y * scale), 1)};
}

bool FitsOnPage(int width, int height) {
  return width * height <= kLargestOnPage && width < kPageSize / 2 && height < kPageSize / 4;
}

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

/// A picture that its source decides, painted on whichever thread takes it first. It keeps a copy of the source when
/// it may be painted after the frame that asked for it.
class Atlas::Painting : public Picture {
 public:
  enum class State { Waiting, Painting, Painted };

  /// `keepRaw` keeps the raster as it is painted, and not only as a page takes it.
  Painting(const Picture& picture, int width, int height, bool keepSource, bool keepRaw)
      : width(width),
        height(height),
        onPage(FitsOnPage(width, height)),
        keepRaw(keepRaw || !onPage),
        key(picture.Key()),
        size(picture.Size()),
        name(picture.Name()),
        kept(keepSource ? std::string(picture.Source()) : std::string()),
        source(keepSource ? std::string_view(kept) : picture.Source()) {}

  uint64_t Key() const override { return key; }
  Vec2 Size() const override { return size; }
  std::string_view Source() const override { return source; }
  std::string Name() const override { return name; }

  /// Whether it paints what `picture` at this size would.
  bool Shows(const Picture& picture, int wide, int high) const {
    return wide == width && high == height && picture.Key() == key && picture.Size() == size &&
           picture.Source() == source;
  }

  void Run(SvgDocuments& parsed) {
    documents = &parsed;
    bitmap = Rasterize(width, height);
    documents = nullptr;
    if (!onPage) return;
    padded = Padded(bitmap);
    if (!keepRaw) bitmap = {};
  }

  void Paint(cairo_t* canvas) const override { failed = !documents->Render(source, canvas, size.x, size.y); }

  /// Whether it holds what the store is to take.
  bool Painted() const { return (onPage ? padded : bitmap).pixels.size() == Pixels(); }
  /// What it shows where it could not be painted.
  void PaintBlank() {
    bitmap = {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    if (onPage) padded = Padded(bitmap);
  }

  const int width, height;
  const bool onPage, keepRaw;
  /// Set by the thread that paints it; read once it is painted. The padded one is for a page.
  Bitmap bitmap, padded;
  mutable bool failed = false;
  /// What was logged while it was painted on another thread.
  std::vector<LogEntry> heard;
  /// Guarded by the painters' lock.
  State state = State::Waiting;

 private:
  const uint64_t key;
  const Vec2 size;
  const std::string name;
  const std::string kept;
  const std::string_view source;
  SvgDocuments* documents = nullptr;

  size_t Pixels() const { return static_cast<size_t>(width + (onPage ? 2 : 0)) * (height + (onPage ? 2 : 0)); }
};

/// Threads that take paintings in turn, those that a frame waits for first.
class Atlas::Painters {
 public:
  explicit Painters(unsigned count) {
    // A painting's pixels are made on a painter and freed elsewhere, which is what the allocator keeps worst.
    MapLargeBlocksApart();
    for (unsigned i = 0; i < count; ++i) threads.emplace_back([this] { Work(); });
  }

  ~Painters() {
    {
      const std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    for (std::thread& thread : threads) thread.join();
  }

  Painters(const Painters&) = delete;
  Painters& operator=(const Painters&) = delete;

  void Add(std::shared_ptr<Painting> painting, bool urgent) {
    std::unique_lock lock(mutex);
    if (urgent) {
      queue.push_front(std::move(painting));
    } else {
      queue.push_back(std::move(painting));
    }
    lock.unlock();
    WakeOne();
  }

  /// Moves a painting ahead of those not needed yet.
  void Hurry(const std::shared_ptr<Painting>& painting) {
    const std::lock_guard lock(mutex);
    const auto queued = std::ranges::find(queue, painting);
    if (queued == queue.end()) return;
    queue.erase(queued);
    queue.push_front(painting);
  }

  /// Paints it on this thread, unless another has begun it.
  void TryPaint(const std::shared_ptr<Painting>& painting) {
    std::unique_lock lock(mutex);
    if (painting->state != Painting::State::Waiting) return;
    std::erase(queue, painting);
    painting->state = Painting::State::Painting;
    lock.unlock();
    Guard([&] { painting->Run(parsed); });
    lock.lock();
    painting->state = Painting::State::Painted;
  }

  /// Paints it on this thread if no other has begun it, or waits for the one that has.
  void Finish(const std::shared_ptr<Painting>& painting) {
    TryPaint(painting);
    std::unique_lock lock(mutex);
    painted.wait(lock, [&] { return painting->state == Painting::State::Painted; });
  }

  /// Takes it off the queue if it has not been begun, and lets another thread give back what it painted.
  void Drop(const std::shared_ptr<Painting>& painting) {
    std::unique_lock lock(mutex);
    if (painting->state == Painting::State::Waiting) std::erase(queue, painting);
    if (painting->state != Painting::State::Painted) return;
    lock.unlock();
    Discard(std::move(painting->bitmap.pixels));
    Discard(std::move(painting->padded.pixels));
  }

  /// Lets another thread give the memory back, which takes a while for large pictures.
  void Discard(std::vector<uint32_t> pixels) {
    constexpr size_t kLarge = size_t{256} * 1024;
    if (pixels.size() < kLarge || threads.empty()) return;
    std::unique_lock lock(mutex);
    discarded.push_back(std::move(pixels));
    lock.unlock();
    WakeOne();
  }

  /// Shared by the threads that paint.
  SvgDocuments parsed;

 private:
  /// A thread that is busy comes back to the queue by itself, and waking one costs the frame's thread time: each idle
  /// thread is woken once.
  void WakeOne() {
    std::unique_lock lock(mutex);
    if (idle <= waking) return;
    ++waking;
    lock.unlock();
    wake.notify_one();
  }

  void Work() {
    // Below the frame's own thread, which waits for none of this unless it must.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kPainterNiceness);
    std::unique_lock lock(mutex);
    while (true) {
      ++idle;
      while (!stopping && queue.empty() && discarded.empty()) {
        wake.wait(lock);
        waking = std::max(waking - 1, 0);
      }
      --idle;
      if (stopping) return;
      if (!discarded.empty()) {
        std::vector<std::vector<uint32_t>> freed;
        freed.swap(discarded);
        lock.unlock();
        freed.clear();
        lock.lock();
        continue;
      }
      std::shared_ptr<Painting> painting = std::move(queue.front());
      queue.pop_front();
      painting->state = Painting::State::Painting;
      lock.unlock();
      {
        // Told again on the frame's thread, whose hooks hear it.
        const LogHook hook([&](const LogEntry& entry) { painting->heard.push_back(entry); });
        Guard([&] { painting->Run(parsed); });
      }
      lock.lock();
      painting->state = Painting::State::Painted;
      painted.notify_all();
      // Not under the lock, in case this was the last hold on it.
      lock.unlock();
      painting.reset();
      lock.lock();
    }
  }

  std::mutex mutex;
  std::condition_variable wake, painted;
  std::deque<std::shared_ptr<Painting>> queue;
  std::vector<std::vector<uint32_t>> discarded;
  int idle = 0, waking = 0;
  bool stopping = false;
  std::vector<std::thread> threads;
};

Atlas::Atlas(TextureStore& store, RasterCache* cache)
    : store(store),
      cache(cache),
      painters(std::make_unique<Painters>(std::clamp(std::thread::hardware_concurrency(), 1U, kMostPainters + 1) - 1)) {
}

Atlas::~Atlas() {
  // What is being painted is waited for, as it may read art that goes with the game.
  for (const Due& item : due) painters->Drop(item.painting);
  DropAhead([](const Ahead&) { return true; });
}

void Atlas::BeginFrame(float pixelsPerUnit) {
  if (!due.empty()) EndFrame();
  if (std::exchange(baseScale, pixelsPerUnit) != pixelsPerUnit) {
    Evict([](const Entry&) { return true; });
    while (!pages.empty()) GiveBack(pages.back());
    DropAhead([](const Ahead&) { return true; });
  }
  DropAhead([&](const Ahead& painted) { return painted.frame < frame - kAheadFrames; });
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
  if (!best) best = &sizes.emplace_back(Rasterize(picture, RasterScale(wanted, baseScale, largest)));
  best->lastFrame = frame;
  const bool seen = best->lastWanted > 0;
  const bool growing =
      seen && wanted > best->lastWanted && wanted > best->scale * kGrowing && best->scale < highest * kBlurriest;
  const bool shrinking =
      seen && wanted < best->lastWanted && wanted < best->scale * kShrinking && best->scale > lowest * kFinest;
  if ((growing || shrinking) && !best->paintedAhead) {
    best->paintedAhead = true;
    // Where this raster will have stopped serving by the frame after, at the pace of this frame.
    const float pace = std::sqrt(wanted / best->lastWanted);
    const float next = growing ? std::min(best->scale / kBlurriest * std::max(pace, 1.01f), highest)
                               : std::max(best->scale / kFinest * std::min(pace, 0.99f), lowest);
    PaintAhead(picture, next, largest);
  }
  best->lastWanted = wanted;
  return best->region;
}

void Atlas::PaintAhead(const Picture& picture, float wanted, float largest) {
  // Only art, which needs nothing but its source and may be painted after its frame.
  if (picture.Source().empty()) return;
  const auto [width, height] = RasterSize(picture, RasterScale(wanted, baseScale, largest));
  if (ahead.contains({picture.Key(), width, height})) return;
  for (const Entry& entry : entries[picture.Key()]) {
    if (RasterSize(picture, entry.scale) == std::pair(width, height)) return;
  }
  int64_t waiting = int64_t{width} * height;
  for (const auto& [sized, painted] : ahead) waiting += int64_t{std::get<1>(sized)} * std::get<2>(sized);
  if (waiting > kMaxAheadPixels) return;
  auto painting = std::make_shared<Painting>(picture, width, height, /*keepSource=*/true, /*keepRaw=*/cache);
  painters->Add(painting, /*urgent=*/false);
  ahead.emplace(Sized{picture.Key(), width, height}, Ahead{std::move(painting), frame});
}

void Atlas::DropAhead(const std::function<bool(const Ahead&)>& matches) {
  std::erase_if(ahead, [&](const auto& item) {
    if (!matches(item.second)) return false;
    painters->Drop(item.second.painting);
    return true;
  });
}

Atlas::Entry Atlas::Rasterize(const Picture& picture, float scale) {
  const auto [width, height] = RasterSize(picture, scale);
  const std::optional<RasterCache::Raster> kept = cache ? cache->Find(picture, width, height) : std::nullopt;
  rasterised = rasterised || !kept;
  if (!kept && !picture.Source().empty()) {
    std::shared_ptr<Painting> painting;
    if (const auto early = ahead.find({picture.Key(), width, height}); early != ahead.end()) {
      // A key may have gone to another picture meanwhile.
      if (early->second.painting->Shows(picture, width, height)) {
        painting = early->second.painting;
        painters->Hurry(painting);
      } else {
        painters->Drop(early->second.painting);
      }
      ahead.erase(early);
    }
    if (!painting) {
      painting = std::make_shared<Painting>(picture, width, height, /*keepSource=*/false, /*keepRaw=*/cache);
      painters->Add(painting, /*urgent=*/true);
    }
    return Reserve(std::move(painting), scale);
  }
  Bitmap painted;
  if (!kept) {
    painted = picture.Rasterize(width, height);
    if (cache) cache->Keep(picture, painted);
  }
  const BitmapView bitmap = kept ? kept->bitmap : painted;
  if (FitsOnPage(width, height)) return {PutOnPage(Padded(bitmap)), scale, 0, frame};
  const unsigned texture = store.Create(width, height);
  store.Upload(texture, 0, 0, bitmap);
  ownPixels += int64_t{width} * height;
  return {{texture, {{0, 1}, {1, -1}}}, scale, width * height, frame};
}

Atlas::Entry Atlas::Reserve(std::shared_ptr<Painting> painting, float scale) {
  const int width = painting->width, height = painting->height;
  if (FitsOnPage(width, height)) {
    Region region;
    const Place place = PlaceOnPage(width + 2, height + 2, region);
    due.push_back({std::move(painting), place});
    return {region, scale, 0, frame};
  }
  const unsigned texture = store.Create(width, height);
  ownPixels += int64_t{width} * height;
  due.push_back({std::move(painting), {texture, 0, 0}});
  return {{texture, {{0, 1}, {1, -1}}}, scale, width * height, frame};
}

void Atlas::EndFrame() {
  // What no other thread has begun is painted here, the first found first, while they paint the rest.
  for (const Due& item : due) painters->TryPaint(item.painting);
  for (const Due& item : std::exchange(due, {})) {
    Painting& painting = *item.painting;
    painters->Finish(item.painting);
    for (const LogEntry& entry : painting.heard) LogHook::Publish(entry);
    if (painting.failed) WarnMissing("art of " + painting.Name());
    if (!painting.Painted()) painting.PaintBlank();
    if (cache) cache->Keep(painting, painting.bitmap);
    store.Upload(item.place.texture, item.place.x, item.place.y, painting.onPage ? painting.padded : painting.bitmap);
    painters->Discard(std::move(painting.bitmap.pixels));
    painters->Discard(std::move(painting.padded.pixels));
  }
  // A frame that painted nothing makes the next page ready while the one being filled still has room, so that the
  // frame that fills it does not also wait for a new one.
  if (std::exchange(rasterised, false) || !spareTextures.empty() || pages.empty()) return;
  const std::vector<Shelf>& shelves = pages.back().shelves;
  if (!shelves.empty() && shelves.back().y + shelves.back().height > kPageSize / 2) {
    spareTextures.push_back(store.Create(kPageSize, kPageSize));
  }
}

Atlas::Region Atlas::PutOnPage(const Bitmap& bitmap) {
  Region region;
  const Place place = PlaceOnPage(bitmap.width, bitmap.height, region);
  store.Upload(place.texture, place.x, place.y, bitmap);
  return region;
}

Atlas::Place Atlas::PlaceOnPage(int width, int height, Region& region) {
  for (Page& page : pages) {
    if (const std::optional<Place> place = TryPlace(page, width, height, region)) return *place;
  }
  // Only pictures that fit on an empty page come here.
  return TryPlace(AddPage(), width, height, region).value();  // NOLINT(bugprone-unchecked-optional-access)
}

std::optional<Atlas::Region> Atlas::TryPut(Page& page, const Bitmap& bitmap) {
  Region region;
  const std::optional<Place> place = TryPlace(page, bitmap.width, bitmap.height, region);
  if (!place) return std::nullopt;
  store.Upload(place->texture, place->x, place->y, bitmap);
  return region;
}

std::optional<Atlas::Place> Atlas::TryPlace(Page& page, int width, int height, Region& region) {
  auto shelf = std::ranges::find_if(page.shelves, [&](const Shelf& candidate) {
    const bool suits = candidate.height >= height && candidate.height <= height * 5 / 4 + 8;
    return suits && candidate.used + width <= kPageSize;
  });
  if (shelf == page.shelves.end()) {
    const int y = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
    const int shelfHeight = (height + 7) / 8 * 8;
    if (y + shelfHeight > kPageSize) return std::nullopt;
    shelf = page.shelves.insert(page.shelves.end(), {y, shelfHeight, 0});
  }
  const int x = std::exchange(shelf->used, shelf->used + width);
  const Vec2 lowerLeft(x + 1, shelf->y + height - 1), size(width - 2, 2 - height);
  region = Region{page.texture, {lowerLeft / float{kPageSize}, size / float{kPageSize}}};
  return Place{page.texture, x, shelf->y};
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
