// Parsed vector art, kept for the pictures that are rasterised again.
#pragma once

#include <list>
#include <string>
#include <string_view>

using RsvgHandle = struct _RsvgHandle;

namespace quennet {

/// The documents used last, so that art seen again at another size, as it grows or as the camera moves in, is not
/// parsed again. Parsing takes about as long as rasterising a small picture.
class SvgDocuments {
 public:
  SvgDocuments() = default;
  ~SvgDocuments();
  SvgDocuments(const SvgDocuments&) = delete;
  SvgDocuments& operator=(const SvgDocuments&) = delete;

  /// Null when `svg` is not a document. It lasts until the next call.
  RsvgHandle* Find(std::string_view svg);

 private:
  struct Document {
    std::string svg;
    RsvgHandle* handle;
  };

  /// The most lately used first.
  std::list<Document> documents;
};

}  // namespace quennet
