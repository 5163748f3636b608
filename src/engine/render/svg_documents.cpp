/*
 * Paints SVG text through librsvg and keeps parsed documents in a list, the last used first.
 * Render gets a document from Find and paints under that document's own lock; the list has
 * another, held only to search or change it. Documents are shared, so one that drops off the list
 * lives until its painting ends.
 */
#include "engine/render/svg_documents.h"

#include <librsvg/rsvg.h>

#include <algorithm>

namespace quennet {

SvgDocuments::Document::~Document() { g_object_unref(handle); }

bool SvgDocuments::Render(std::string_view svg, cairo_t* canvas, double width, double height) {
  const std::shared_ptr<Document> document = Find(svg);
  if (!document) return false;
  const std::lock_guard lock(document->painting);
  const RsvgRectangle area{0, 0, width, height};
  return rsvg_handle_render_document(document->handle, canvas, &area, nullptr);
}

std::shared_ptr<SvgDocuments::Document> SvgDocuments::Find(std::string_view svg) {
  // Call only with `mutex` held: it moves the document it finds to the front.
  const auto findKept = [&]() -> std::shared_ptr<Document> {
    const auto same = std::ranges::find(documents, svg, [](const auto& document) { return document->svg; });
    if (same == documents.end()) return nullptr;
    documents.splice(documents.begin(), documents, same);
    return documents.front();
  };
  {
    const std::lock_guard lock(mutex);
    if (std::shared_ptr<Document> document = findKept()) return document;
  }
  // Parsed outside the lock, so that other threads go on painting what is kept.
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
  if (!handle) return nullptr;
  // The text is copied, so a kept document does not depend on the caller's bytes.
  auto parsed = std::make_shared<Document>(std::string(svg), handle);
  const std::lock_guard lock(mutex);
  // Another thread may have added the same text during the parsing; its document is used and this
  // one is dropped.
  if (std::shared_ptr<Document> document = findKept()) return document;
  documents.push_front(parsed);
  // The last in the list is the one used longest ago.
  if (documents.size() > kept) documents.pop_back();
  return parsed;
}

}  // namespace quennet
