// Rasters kept in files from one start to the next, so that a start shows the art of the last without painting it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/files.h"
#include "engine/render/picture.h"

namespace quennet {

/// A raster is found by what its picture is painted from, its size, and the program and libraries that painted it, so
/// that nothing else can be mistaken for it; and it is used only when its pixels are whole. Anything else is painted
/// afresh and kept in its place. Files are written beside and renamed, and those used longest ago make room for new.
class RasterCache {
 public:
  static constexpr int64_t kDefaultBudget = 64 << 20;

  /// Pixels in a file, mapped into memory for as long as this lives.
  struct Raster {
    std::shared_ptr<const void> file;
    BitmapView bitmap;
  };

  /// Keeps at most `budget` bytes of files in `folder`, which is made when first written to.
  explicit RasterCache(Path folder, int64_t budget = kDefaultBudget);

  /// The raster of the picture at this size, as it was kept; nothing when there is none that can be trusted.
  std::optional<Raster> Find(const Picture& picture, int width, int height);
  /// Keeps the raster of a picture that `Picture::Source` describes.
  void Keep(const Picture& picture, const Bitmap& bitmap);

 private:
  struct Kept {
    int64_t bytes;
    /// Greater for a later use: the time of the file's last change as the folder was read, then, for each use since,
    /// one more than the greatest so far.
    int64_t used;
  };

  void ReadFolder();
  void MakeRoom(int64_t bytes);

  const Path folder;
  const int64_t budget;
  /// By file name. Read from the folder when something is first kept.
  std::map<std::string, Kept> files;
  bool folderRead = false;
  int64_t keptBytes = 0;
  int64_t lastUse = 0;
  /// Set after a failure to write, which is not tried again.
  bool failed = false;
};

}  // namespace quennet
