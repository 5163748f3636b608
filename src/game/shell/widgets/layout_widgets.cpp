/*
 * Fits nodes to the interface or to their children, wraps text by character count, and runs a list
 * that scales its items and snaps one into place. The fitting and wrapping methods do their work
 * in a single call. The list needs its start method first, to collect the items and the callback,
 * and then its open method, which starts a coroutine. That coroutine scales the items each frame
 * and lets the list's state decide whether to aim, snap or stop.
 */
#include "game/shell/widgets/layout_widgets.h"

#include "base/text.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_view.h"
#include "framework/coroutine_mgr.h"

namespace quennet {
namespace {

/// An item of a snapping list has the focus once it is scaled beyond this.
constexpr float kFocusScale = 1.01f;
// Added once per frame, so the length of a snap depends on frames, not seconds.
constexpr float kSnapStep = 0.1f;

/// Of the interface that the node is in, or else the node's own.
Vec2 InterfaceSize(const Node& node) {
  const Ref<Canvas> canvas = node.FirstInParents<Canvas>();
  return canvas ? canvas->node->Size() : node.Size();
}

std::string WithoutTrailingSpace(std::u32string_view line) {
  // For a line of nothing but spaces the search returns npos, and adding 1 wraps it to 0, which
  // yields an empty string.
  return EncodeUtf8(line.substr(0, line.find_last_not_of(U" \t\r\n\u00a0\u3000") + 1));
}

}  // namespace

void FullScreenFit::OnEnable() { node->SetSize(InterfaceSize(*node)); }

void SizeFitImg::Describe(Properties& properties) {
  properties.Add("imgSize", imgSize);
  properties.Add("offset", offset);
}

void SizeFitImg::RefreshSize() { Cover(InterfaceSize(*node)); }

void SizeFitImg::Cover(Vec2 area) {
  const float height = node->Size().y;
  if (height <= 0) return;
  const float width = imgSize.x / (imgSize.y / height);
  // The larger ratio leaves no gap. A 1600 by 900 image on a node 450 high is 800 wide; an area of
  // 1000 by 450 needs max(1.25, 1) = 1.25, and the surplus height hangs over.
  const float scale = std::max(area.x / width, area.y / height);
  // The height is kept and the enlargement goes into the scale, so calling this again does not
  // compound it.
  node->SetSize({width, height});
  node->localScale = Vec3(scale);
  node->anchoredPosition = offset * scale;
}

void AuthFitSize::Describe(Properties& properties) { properties.Add("fitType", fitType, "none width height both"); }

void AuthFitSize::FitParentToChildren() {
  Vec2 sum{0, 0};
  for (const Ref<Node>& child : node->Children()) {
    // Inactive children take no room, and scaled ones count at their scaled size. With no active
    // child, a fitted side becomes 0.
    if (child->IsActiveSelf()) sum += child->Size() * Vec2(child->localScale);
  }
  Vec2 size = node->Size();
  if (fitType == FitType::Width || fitType == FitType::Both) size.x = sum.x;
  if (fitType == FitType::Height || fitType == FitType::Both) size.y = sum.y;
  node->SetSize(size);
}

void AutoLineBreak::Describe(Properties& properties) {
  properties.Add("textMeshPro", textMeshPro);
  properties.Add("maxCharactersPerLine", maxCharactersPerLine);
}

void AutoLineBreak::UpdateText() {
  if (!textMeshPro) textMeshPro = node->Get<Text>();
  textMeshPro->text = FormatText(textMeshPro->text);
}

std::string AutoLineBreak::FormatText(std::string_view text) const {
  std::string wrapped;
  std::u32string line;
  for (const char32_t character : DecodeUtf8(text)) {
    // Breaks only when another character follows, so a text that exactly fills the line gets no
    // trailing newline. With a limit of 5, "abcd efgh" becomes "abcd" and "efgh", the space being
    // dropped at the break.
    if (std::ssize(line) >= maxCharactersPerLine) wrapped += WithoutTrailingSpace(std::exchange(line, {})) + '\n';
    line += character;
  }
  return wrapped + WithoutTrailingSpace(line);
}

void ScrollContentFit::Describe(Properties& properties) {
  properties.Add("content", content);
  properties.Add("type", type, "horizontal vertical");
  properties.Add("curve", curve);
}

void ScrollContentFit::OnStart(Action action) {
  if (const Ref<ScrollView> view = node->TryGet<ScrollView>(); view && !content) content = view->content;
  if (!content) return;
  // Focus indices refer to this list, so it must be filled before an item is forced or the list is
  // opened.
  items = content->Children();
  switchCallback = std::move(action);
}

void ScrollContentFit::OnOpen() {
  if (content) CoroutineMgr::CreateTask(Follow(this));
}

void ScrollContentFit::ForceTo(int index) {
  // This state keeps the scaling step from giving the focus to another item during the move. The
  // callback is therefore invoked here instead.
  state = State::Force;
  focusID = index;
  AimAtFocus();
  Invoke(switchCallback);
}

void ScrollContentFit::AimAtFocus() {
  deltaTime = 0;
  // Moving the content by the opposite of the item's offset brings that item to the origin: an
  // item at 300 puts the content at -300.
  target = -items[focusID]->LocalPosition()[Axis()];
}

Routine ScrollContentFit::Follow(Ref<ScrollContentFit> list) {
  const float middleX = list->node->Position().x;
  // The reference is tested again after each frame's pause, so the routine ends once the list is
  // gone.
  while (list) {
    list->ScaleItems(middleX);
    if (list->state == State::Close) co_return;
    // Aiming throughout the scroll keeps the target current and the progress at 0, ready for the
    // snap when the state changes to Fit.
    if (list->state == State::Scroll) list->AimAtFocus();
    if (list->state == State::Fit || list->state == State::Force) list->Snap();
    co_yield NextFrame();
  }
}

void ScrollContentFit::ScaleItems(float middleX) {
  for (int i = 0; i < items.Count(); ++i) {
    const float scale = curve.Evaluate(std::abs(items[i]->Position().x - middleX));
    items[i]->SetScale(scale);
    // The first item past the threshold wins. The callback runs every frame that an item holds the
    // focus, not just when the focus changes.
    if (scale > kFocusScale && state != State::Force) {
      focusID = i;
      return Invoke(switchCallback);
    }
  }
}

void ScrollContentFit::Snap() {
  if (deltaTime >= 1) {
    state = State::Free;
    return;
  }
  Vec3 position = content->LocalPosition();
  // Each step covers a growing share of what is left: 0, 0.1, 0.2 and so on to 0.9. About 0.04% of
  // the distance remains at the end.
  position[Axis()] = Lerp(position[Axis()], target, deltaTime);
  content->SetLocalPosition(position);
  deltaTime += kSnapStep;
}

}  // namespace quennet
