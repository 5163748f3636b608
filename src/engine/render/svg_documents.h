// Parsed vector art, kept for the pictures that are rasterised again.
#pragma once

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

using cairo_t = struct _cairo;
using RsvgHandle = struct _RsvgHandle;

namespace quennet {

/// The documents used last, so that art seen again at another size, as it grows or as the camera moves in, is not
/// parsed again. Parsing takes about as long as rasterising a small picture. Any thread may paint with it; a document
/// paints on one thread at a time.
class SvgDocuments {
 public:
  /// Some forty kilobytes each.
  explicit SvgDocuments(size_t kept = 96) : kept(kept) {}
  SvgDocuments(const SvgDocuments&) = delete;
  SvgDocuments& operator=(const SvgDocuments&) = delete;

  /// Paints the document `svg` into a box of this size at the origin; false when it is not a document.
  bool Render(std::string_view svg, cairo_t* canvas, double width, double height);

 private:
  struct Document {
    Document(std::string svg, RsvgHandle* handle) : svg(std::move(svg)), handle(handle) {}
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    const std::string svg;
    RsvgHandle* const handle;
    std::mutex painting;
  };

  std::shared_ptr<Document> Find(std::string_view svg);

  const size_t kept;
  std::mutex mutex;
  /// The most lately used first.
  std::list<std::shared_ptr<Document>> documents;
};

}  // namespace quennet
