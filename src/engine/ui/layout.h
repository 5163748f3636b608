// Components that size and place nodes. They run after each frame's updates, or at once through `RebuildLayout`.
#pragma once

#include "engine/scene/node.h"
#include "engine/service.h"

namespace quennet {

class Layout : public Component {
 public:
  /// Called after the layouts below have run.
  virtual void Apply() = 0;

 private:
  void OnEnable() override;
};

/// Places the active children in a row, a column or a grid, at their own sizes.
class LayoutGroup : public Layout {
 public:
  enum class Axis { Horizontal, Vertical, Grid };

  void Describe(Properties& properties) override;
  void Apply() override;

  Axis axis = Axis::Vertical;
  /// Between columns and between rows.
  Vec2 spacing{0, 0};
  /// Left, top, right, bottom.
  Vec4 padding{0};
  /// Where the children gather, as a fraction of the free room: "0 1" is the top left.
  Vec2 align{0.5f, 0.5f};
  /// Of a grid; 0 takes as many as fit.
  int columns = 0;
  /// The node takes the width or height that its children need.
  bool fitWidth = false;
  bool fitHeight = false;
  /// Of a grid: a last row that is not full stands where `align` puts it, rather than under the first columns.
  bool gatherShortRow = false;
};

/// The columns of a grid of that many items, at most `widest`, that make its rows as even as they can be at the widest:
/// four stand two by two rather than three over one, and five or seven leave one short row.
int EvenColumns(int items, int widest);

/// Makes the layout group above leave this node alone.
class IgnoreLayout : public Component {};

/// Sizes its node to a text: its own, or one further down that it frames.
class TextFitter : public Layout {
 public:
  void Describe(Properties& properties) override;
  void Apply() override;

  Ref<Text> label;
  bool fitWidth = false;
  bool fitHeight = true;
  /// Added to the text's size.
  Vec2 margin{0, 0};
  Vec2 minSize{0, 0};
  /// 0 for no limit.
  Vec2 maxSize{0, 0};
};

/// Lays out the node and its active descendants now, even when it is hidden.
void RebuildLayout(Ref<Node> node);

/// Applies the active layouts once a frame, deepest first.
class Layouts : public Service<Layouts> {
 public:
  void Add(Ref<Layout> layout);
  void Update();

 private:
  struct Entry {
    Ref<Layout> layout;
    int depth;
  };

  std::vector<Entry> active;
};

}  // namespace quennet
