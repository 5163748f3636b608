// Rasterises pictures at the size they are seen and finds them room in textures.
#pragma once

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
class Atlas {
 public:
  struct Region {
    unsigned texture = 0;
    /// From the picture's lower left corner to its upper right.
    Rect uv;
  };

  /// With a cache, pictures are rasterised only where it has nothing for them.
  explicit Atlas(TextureStore& store, RasterCache* cache = nullptr) : store(store), cache(cache) {}

  /// Makes room, so earlier regions are void. `pixelsPerUnit` is the scale of the unscaled interface, at which pictures
  /// are sharpest.
  void BeginFrame(float pixelsPerUnit);
  Region Find(const Picture& picture, float pixelsPerUnit);
  /// A white region, in `texture` when that is a page.
  Region White(unsigned texture);

 private:
  struct Entry {
    Region region;
    float scale;
    /// Of a texture of its own; 0 on a page.
    int ownPixels;
    int lastFrame;
  };
  struct Shelf {
    int y, height, used;
  };
  struct Page {
    unsigned texture;
    std::vector<Shelf> shelves;
    Region white;
  };

  Entry Rasterize(const Picture& picture, float scale);
  Region PutOnPage(const Bitmap& bitmap);
  std::optional<Region> TryPut(Page& page, const Bitmap& bitmap);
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
};

}  // namespace quennet
