#include "engine/render/svg_documents.h"

#include <librsvg/rsvg.h>

#include <algorithm>

namespace quennet {
namespace {

/// Some forty kilobytes each.
constexpr size_t kKept = 96;

}  // namespace

SvgDocuments::~SvgDocuments() {
  for (const Document& document : documents) g_object_unref(document.handle);
}

RsvgHandle* SvgDocuments::Find(std::string_view svg) {
  const auto same = std::ranges::find(documents, svg, &Document::svg);
  if (same != documents.end()) {
    documents.splice(documents.begin(), documents, same);
    return same->handle;
  }
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
  if (!handle) return nullptr;
  documents.push_front({std::string(svg), handle});
  if (documents.size() > kKept) {
    g_object_unref(documents.back().handle);
    documents.pop_back();
  }
  return handle;
}

}  // namespace quennet
