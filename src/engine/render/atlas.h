// Rasterises pictures at the size they are seen and finds them room in textures.
#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>

#include "engine/render/picture.h"
#include "engine/render/raster_cache.h"

namespace quennet {

/// Where textures live: the graphics card, or nowhere.
class TextureStore {
 public:
  virtual ~TextureStore() = default;

  virtual unsigned Create(int width, int height) = 0;
  virtual void Upload(unsigned texture, int x, int y, BitmapView bitmap) = 0;
  virtual void Delete(unsigned texture) = 0;
};

/// Small pictures share pages, so that most of a frame is one draw call; large ones get a texture each.
///
/// Art that its source alone decides is painted on other threads: what a frame finds missing is placed at once and
/// painted beside the rest of the frame, many pictures side by side, and art that grows or shrinks is painted at its
/// next size before it gets there.
class Atlas {
 public:
  struct Region {
    unsigned texture = 0;
    /// From the picture's lower left corner to its upper right.
    Rect uv;
  };

  /// With a cache, pictures are rasterised only where it has nothing for them.
  explicit Atlas(TextureStore& store, RasterCache* cache = nullptr);
  ~Atlas();
  Atlas(const Atlas&) = delete;
  Atlas& operator=(const Atlas&) = delete;

  /// Makes room, so earlier regions are void. `pixelsPerUnit` is the scale of the unscaled interface, at which pictures
  /// are sharpest.
  void BeginFrame(float pixelsPerUnit);
  Region Find(const Picture& picture, float pixelsPerUnit);
  /// A white region, in `texture` when that is a page.
  Region White(unsigned texture);
  /// Hands the store what this frame's `Find` calls left to be painted; until then their regions hold nothing.
  void EndFrame();

 private:
  struct Entry {
    Region region;
    float scale;
    /// Of a texture of its own; 0 on a page.
    int ownPixels;
    int lastFrame;
    /// What it last served, and whether the size that it grows or shrinks to is being painted ahead.
    float lastWanted = 0;
    bool paintedAhead = false;
  };
  struct Shelf {
    int y, height, used;
  };
  struct Page {
    unsigned texture;
    std::vector<Shelf> shelves;
    Region white;
  };
  struct Place {
    unsigned texture;
    int x, y;
  };
  class Painting;
  class Painters;
  /// Painted for this frame, and to be uploaded by its end.
  struct Due {
    std::shared_ptr<Painting> painting;
    Place place;
  };
  using Sized = std::tuple<uint64_t, int, int>;
  /// Painted before it was asked for.
  struct Ahead {
    std::shared_ptr<Painting> painting;
    int frame;
  };

  Entry Rasterize(const Picture& picture, float scale);
  /// Where the picture will be, with its pixels left for `EndFrame` to upload.
  Entry Reserve(std::shared_ptr<Painting> painting, float scale);
  void PaintAhead(const Picture& picture, float wanted, float largest);
  void DropAhead(const std::function<bool(const Ahead&)>& matches);
  Region PutOnPage(const Bitmap& bitmap);
  Place PlaceOnPage(int width, int height, Region& region);
  std::optional<Region> TryPut(Page& page, const Bitmap& bitmap);
  std::optional<Place> TryPlace(Page& page, int width, int height, Region& region);
  Page& AddPage();
  Page& LeastUsedPage();
  /// Its pictures are rasterised again when next drawn.
  void GiveBack(const Page& page);
  void Evict(const std::function<bool(const Entry&)>& matches);
  void EvictUnseen();

  TextureStore& store;
  RasterCache* cache;
  std::unordered_map<uint64_t, std::vector<Entry>> entries;
  std::vector<Page> pages;
  /// Of pages that were let go, to be filled again.
  std::vector<unsigned> spareTextures;
  float baseScale = 1;
  int64_t ownPixels = 0;
  int frame = 0;
  bool rasterised = false;
  std::unique_ptr<Painters> painters;
  std::vector<Due> due;
  std::map<Sized, Ahead> ahead;
};

}  // namespace quennet
