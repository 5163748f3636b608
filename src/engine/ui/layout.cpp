/*
 * Measures nodes and sets their sizes and positions, from the deepest up, since a parent's size
 * may depend on what its children have become. An enabled layout enters the list in `Layouts`,
 * whose `Update` applies it; `RebuildLayout` walks a subtree at once without that list.
 * `LayoutGroup` leaves the arithmetic of rows and columns to `Table`, and `TextFitter` takes its
 * size from a text.
 */
#include "engine/ui/layout.h"

#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/properties.h"
#include "engine/text/text.h"

namespace quennet {
namespace {

Vec2 Extent(const Node& node) { return glm::abs(node.Size()); }

/// Puts the lower left corner of the node's rectangle there.
void PlaceCorner(Node& node, Vec2 corner) { node.SetLocalPosition({corner + Extent(node) * node.pivot, node.localZ}); }

/// Children in rows of equal length, from the top. A column is as wide as its widest child, a row as high as its
/// highest.
class Table {
 public:
  // `columns` must be at least 1, as it divides. The parameter `cells` has been moved from, so the
  // body reads `this->cells`. The row count rounds up: 7 cells in 3 columns make 3 rows.
  Table(std::vector<Node*> cells, int columns, Vec2 spacing, bool gatherShortRow)
      : cells(std::move(cells)),
        widths(columns),
        heights((this->cells.size() + columns - 1) / columns),
        spacing(spacing),
        gatherShortRow(gatherShortRow) {
    for (size_t i = 0; i < this->cells.size(); ++i) {
      const Vec2 extent = Extent(*this->cells[i]);
      widths[i % columns] = std::max(widths[i % columns], extent.x);
      heights[i / columns] = std::max(heights[i / columns], extent.y);
    }
    // A grid that is not yet full keeps the place of its empty columns.
    for (size_t i = this->cells.size(); i < widths.size(); ++i) widths[i] = widths[0];
  }

  Vec2 Size() const { return {Span(widths, spacing.x), Span(heights, spacing.y)}; }

  // `topLeft` is the table's upper left corner, and the cursor the upper left of the next cell; y
  // falls from row to row. `align` also places a child inside a cell larger than itself.
  void Place(Vec2 topLeft, Vec2 align) const {
    Vec2 cursor = topLeft;
    const size_t columns = widths.size();
    for (size_t i = 0; i < cells.size(); ++i) {
      const size_t inRow = std::min(columns, cells.size() - i);
      if (gatherShortRow && i % columns == 0 && inRow < columns) {
        const std::vector<float> used(widths.begin(), widths.begin() + static_cast<std::ptrdiff_t>(inRow));
        // With three columns of 100, gaps of 10 and two cells left, the row is 210 of 320 wide, so
        // an `align.x` of 0.5 moves it 55 to the right.
        cursor.x += (Span(widths, spacing.x) - Span(used, spacing.x)) * align.x;
      }
      const Vec2 cell(widths[i % widths.size()], heights[i / widths.size()]);
      PlaceCorner(*cells[i], cursor - Vec2(0, cell.y) + (cell - Extent(*cells[i])) * align);
      cursor.x += cell.x + spacing.x;
      if ((i + 1) % widths.size() == 0) cursor = {topLeft.x, cursor.y - cell.y - spacing.y};
    }
  }

 private:
  static float Span(const std::vector<float>& lengths, float gap) {
    // Starting one gap below zero leaves gaps only between lengths: 10 and 20 with a gap of 5 span
    // 35.
    float span = lengths.empty() ? 0 : -gap;
    for (const float length : lengths) span += length + gap;
    return span;
  }

  // Must stay declared before `heights`, whose length is computed from it during construction.
  std::vector<Node*> cells;
  std::vector<float> widths;
  std::vector<float> heights;
  Vec2 spacing;
  bool gatherShortRow;
};

int Depth(const Node& node) { return node.Parent() ? 1 + Depth(*node.Parent()) : 0; }

}  // namespace

void Layout::OnEnable() { Layouts::Get().Add(this); }

void LayoutGroup::Describe(Properties& properties) {
  properties.Add("axis", axis, "horizontal vertical grid");
  properties.Add("spacing", spacing);
  properties.Add("padding", padding);
  properties.Add("align", align);
  properties.Add("columns", columns);
  properties.Add("fitWidth", fitWidth);
  properties.Add("fitHeight", fitHeight);
  properties.Add("gatherShortRow", gatherShortRow);
}

void LayoutGroup::Apply() {
  std::vector<Node*> cells;
  for (const auto& child : node->RawChildren()) {
    // Asks only for the child's own switch, so that a hidden node can be laid out too.
    if (child->IsActiveSelf() && !child->TryGet<IgnoreLayout>()) cells.push_back(child.get());
  }
  const Vec2 margins(padding.x + padding.z, padding.y + padding.w);
  int perRow = axis == Axis::Horizontal ? static_cast<int>(cells.size()) : axis == Axis::Vertical ? 1 : columns;
  if (perRow == 0 && !cells.empty()) {
    const float pitch = std::max(Extent(*cells[0]).x + spacing.x, 0.01f);
    // The last column needs no gap after it, so one is added to the room: width 320, children of
    // 100 and gaps of 10 give 330 / 110 = 3. The small addition keeps rounding from losing a
    // column that just fits. The first child stands for all.
    perRow = FloorToInt((node->Size().x - margins.x + spacing.x + 0.001f) / pitch);
  }
  const Table table(std::move(cells), std::max(perRow, 1), spacing, axis == Axis::Grid && gatherShortRow);

  const Vec2 needed = table.Size() + margins;
  if (fitWidth || fitHeight)
    node->SetSize({fitWidth ? needed.x : node->Size().x, fitHeight ? needed.y : node->Size().y});
  // Read after `SetSize`, so a fitted axis has no free room left for `align` to share out.
  const Rect rect = node->LocalRect();
  const Vec2 corner = rect.min + Vec2(padding.x, padding.w) + (rect.size - needed) * align;
  table.Place(corner + Vec2(0, table.Size().y), align);
}

void TextFitter::Describe(Properties& properties) {
  properties.Add("label", label);
  properties.Add("fitWidth", fitWidth);
  properties.Add("fitHeight", fitHeight);
  properties.Add("margin", margin);
  properties.Add("minSize", minSize);
  properties.Add("maxSize", maxSize);
}

void TextFitter::Apply() {
  const Ref<Text> text = label ? label : node->Get<Text>();
  const auto fit = [&](int axis, float preferred) {
    Vec2 size = node->Size();
    // The upper limit is applied last and wins over `minSize` where they conflict.
    size[axis] = std::max(preferred + margin[axis], minSize[axis]);
    if (maxSize[axis] > 0) size[axis] = std::min(size[axis], maxSize[axis]);
    node->SetSize(size);
  };
  if (fitWidth) fit(0, text->PreferredWidth());
  if (fitHeight) fit(1, text->PreferredHeight());
}

// Finds the fewest rows at the widest, then the fewest columns that fill that many rows: 4 items
// at most 3 wide need 2 rows, hence 2 columns. Counts below 1 are taken as 1.
int EvenColumns(int items, int widest) {
  const int whole = std::max(items, 1), most = std::max(widest, 1);
  const int rows = (whole + most - 1) / most;
  return (whole + rows - 1) / rows;
}

// Children come first, so that each `Apply` measures finished sizes. Only `IsEnabled` is asked of
// a layout, which lets this work under a hidden parent.
void RebuildLayout(Ref<Node> node) {
  for (const auto& child : node->RawChildren()) {
    if (child->IsActiveSelf()) RebuildLayout(child.get());
  }
  for (const auto& component : node->RawComponents()) {
    auto* layout = dynamic_cast<Layout*>(component.get());
    if (layout && layout->IsEnabled()) layout->Apply();
  }
}

void Layouts::Add(Ref<Layout> layout) {
  // A layout enabled again replaces its old entry, so it is applied once per update and its depth
  // is measured anew.
  std::erase_if(active, [&](const Entry& entry) { return entry.layout == layout; });
  const int depth = Depth(*layout->node);
  active.insert(std::ranges::upper_bound(active, depth, std::greater(), &Entry::depth), {layout, depth});
}

void Layouts::Update() {
  // Nothing is taken out when a layout is disabled; it is dropped here, and `OnEnable` adds it
  // again.
  std::erase_if(active, [](const Entry& entry) { return !entry.layout || !entry.layout->IsActiveAndEnabled(); });
  for (const Entry& entry : active) Guard([&] { entry.layout->Apply(); });
}

}  // namespace quennet
