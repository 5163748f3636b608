#include "playtest/driver.h"

#include <unordered_set>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "framework/tween/tweens.h"
#include "game/components.h"
#include "game/core/game_main.h"
#include "game/data/local_tmp.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"

namespace quennet {
namespace {

constexpr float kFrameTime = 1 / 60.f;
/// A Wednesday, at ten in the morning.
constexpr int64_t kFirstLaunch = 1'767'175'200'000;

bool EndsWithPath(const Node& node, std::string_view path) {
  if (!path.ends_with(node.name)) return false;
  path.remove_suffix(node.name.size());
  if (path.empty()) return true;
  return path.ends_with('/') && node.Parent() && EndsWithPath(*node.Parent(), path.substr(0, path.size() - 1));
}

Ref<Node> FindTopmost(const Node& parent, std::string_view path) {
  for (int i = parent.ChildCount() - 1; i >= 0; --i) {
    const Ref<Node> child = parent.Child(i);
    if (!child->IsActiveSelf()) continue;
    if (const Ref<Node> found = FindTopmost(*child, path)) return found;
    if (EndsWithPath(*child, path)) return child;
  }
  return {};
}

bool IsFadedOut(Ref<Node> node) {
  float alpha = 1;
  for (; node; node = node->Parent()) {
    if (const Ref<CanvasGroup> group = node->TryGet<CanvasGroup>()) alpha *= group->alpha;
  }
  return alpha < 0.5f;
}

Vec2 OnScreen(const Node& node, Vec2 fraction = {0.5f, 0.5f}) {
  return CanvasCameraOf(node).WorldToScreenPoint(node.TransformPoint({node.LocalRect().At(fraction), 0}));
}

/// In units: the least room between a button's words and each side of its face.
constexpr float kWordsInsideAButton = 0.3f;
/// The least share of its button's width that a box of words takes to be the button's own words.
constexpr float kButtonWordsShare = 0.6f;
/// The least share of their size that a button's words may shrink to for their face.
constexpr float kButtonWordsLeast = 0.8f;
/// In letters' heights: the least room between the lines of a box of prose and each side of the plate or panel that
/// it is written on. Nearer, the words look cut by the frame's drawn rim.
constexpr float kProseInsideAFrame = 0.25f;

bool IsOnScreen(Vec2 point, float slack = 0) {
  return Rect{Vec2(-slack), Screen::Get().Size() + 2 * slack}.Contains(point);
}

bool ListensToPresses(const Node& node) {
  return std::ranges::any_of(node.RawComponents(), [](const auto& component) {
    return component->IsEnabled() && dynamic_cast<PressHandler*>(component.get());
  });
}

bool TapReaches(Vec2 point, const Node& node) {
  const Ref<Graphic> hit = IsOnScreen(point) ? PointerRouter::Get().TappedGraphicAt(point) : nullptr;
  if (!hit || !hit->node->IsWithin(node) || IsFadedOut(hit->node)) return false;
  const Ref<Node> target = PointerRouter::PressTargetOf(hit);
  // A control inside another takes the tap for itself.
  if (target.Get() != &node && ListensToPresses(node)) return false;
  const Ref<Control> control = target ? target->TryGet<Control>() : nullptr;
  return !control || control->IsInteractable();
}

/// The smallest that a text may be drawn, as the height of its font in the window's pixels.
constexpr float kReadablePixels = 10;
/// The size that a text's words are drawn at in English, in the same box; its full size for a text that the code
/// writes, and so has no English of its own.
float EnglishShownSize(Text& label) {
  const Ref<LocalTmp> local = label.node->TryGet<LocalTmp>();
  const std::string* english = local && !local->key.empty() && GameMain::instance
                                   ? Game().localization->FindIn(LocalizationType::eng, local->key)
                                   : nullptr;
  if (!english || *english == label.text) return english ? label.ShownSize() : label.fontSize;
  const std::string shown = std::exchange(label.text, *english);
  const float size = label.ShownSize();
  label.text = shown;
  return size;
}

/// The red dot of something new sits on a control's corner, over whatever is there.
constexpr std::string_view kMark = "UI/red_dot";
constexpr std::string_view kPill = "UI/pill";

List<Ref<Text>> VisibleTexts() {
  return Scene::Get().FindAll<Text>(Search::ActiveOnly).Where([](const Ref<Text>& label) {
    const Ref<Node> node = label->node;
    return label->IsEnabled() && !label->text.empty() && label->color.a > 0 && !IsFadedOut(node) &&
           (!node->FirstInParents<Canvas>() || IsOnScreen(OnScreen(*node)));
  });
}

/// The nearest picture behind a text that is drawn: its plate, box or bar.
Ref<Node> PlateOf(const Node& text) {
  for (Ref<Node> parent = text.Parent(); parent; parent = parent->Parent()) {
    const Ref<Image> image = parent->TryGet<Image>();
    if (image && image->IsEnabled() && image->sprite && image->color.a > 0 && !IsFadedOut(parent)) return parent;
  }
  return nullptr;
}

/// The ground drawn just before a text or a box that holds it, beside it and not its parent: a lesson's label has its
/// pill so, and a panel's rows the panel's picture that fills it.
Ref<Node> GroundBeside(const Node& text) {
  constexpr int kLevels = 5;
  const Rect words = ScreenRectOf(text, text.LocalRect());
  Ref<Node> inside(const_cast<Node*>(&text));
  for (int level = 0; level < kLevels && inside->Parent(); ++level, inside = inside->Parent()) {
    Ref<Node> ground;
    for (const Ref<Node>& sibling : inside->Parent()->Children()) {
      if (sibling == inside) break;
      const Ref<Image> image = sibling->IsActiveSelf() ? sibling->TryGet<Image>() : nullptr;
      // A plate is drawn to stretch: a picture, such as a portrait, is no plate.
      if (!image || !image->IsEnabled() || !image->sprite || !image->sprite->IsSliced() || image->color.a < 0.5f ||
          IsFadedOut(sibling))
        continue;
      const bool fills = sibling->anchorMin == Vec2(0) && sibling->anchorMax == Vec2(1);
      if (fills || ScreenRectOf(*sibling, sibling->LocalRect()).Contains(words.Center())) ground = sibling;
    }
    if (ground) return ground;
  }
  return nullptr;
}

/// Whether it stretches across the screen by design, with all the boxes that hold it: a bar, or a panel that reaches
/// beyond both sides so that its corners do not show.
bool SpansTheScreen(const Node& node) {
  for (const Node* box = &node; box->Parent() && !box->TryGet<Canvas>(); box = box->Parent().Get()) {
    if (box->anchorMin.x != 0 || box->anchorMax.x != 1) return false;
  }
  return true;
}

/// Whether a tween is sliding it, or a box that holds it, sideways now: a pile or a button on its way in or out of the
/// screen's side crosses the edge, and is judged where it comes to rest.
bool IsSlidingSideways(const Node& node) {
  const Ref<Tweens> tweens = Tweens::Existing();
  if (!tweens) return false;
  const auto slides = [&](const Tween& task) {
    if (!task || !task->clips.HasIndex(task->index)) return false;
    const DoTweenClip& clip = *task->clips[task->index];
    using enum DoTweenClipType;
    const bool moves = clip.aniType == move || clip.aniType == moveAnchor || clip.aniType == moveWorld;
    return moves && clip.transform && clip.countingTime < clip.allTime && clip.fromVal.x != clip.toVal.x &&
           node.IsWithin(*clip.transform);
  };
  return tweens->taskList.Any(slides) || tweens->taskList_realTime.Any(slides);
}

/// The sibling numbers from the top of the scene down to the node.
std::vector<int> PlaceInTree(const Node& node) {
  std::vector<int> place;
  for (const Node* step = &node; step->Parent(); step = step->Parent().Get()) place.push_back(step->SiblingIndex());
  std::ranges::reverse(place);
  return place;
}

/// Children are drawn after their parent, and later siblings after earlier ones.
bool IsDrawnAfter(const Node& node, const Node& other) {
  return std::ranges::lexicographical_compare(PlaceInTree(other), PlaceInTree(node));
}

/// A translucent layer over the whole screen, such as a lesson lays over the panel that it explains: what it covers is
/// dimmed, and can still be read.
bool IsVeil(const Graphic& graphic) {
  if (graphic.color.a >= 0.95f) return false;
  const Rect rect{OnScreen(*graphic.node, {0, 0}), OnScreen(*graphic.node, {1, 1}) - OnScreen(*graphic.node, {0, 0})};
  const Vec2 screen = Screen::Get().Size();
  return std::abs(rect.size.x * rect.size.y) > 0.8f * screen.x * screen.y;
}

/// With `skipped`, as if that and what lies in it were not there.
bool IsSeenAt(Vec2 point, const Node& node, bool throughVeils = false, const Node* skipped = nullptr) {
  if (!IsOnScreen(point)) return false;
  const Camera& camera = CanvasCameraOf(node);
  for (Ref<Node> parent = node.Parent(); parent; parent = parent->Parent()) {
    const Ref<Mask> mask = parent->TryGet<Mask>();
    if (mask && mask->IsEnabled() && !camera.RectContainsScreenPoint(*parent, point)) return false;
  }
  const Ref<Graphic> top =
      skipped ? PointerRouter::Get().GraphicAt(point, skipped) : PointerRouter::Get().GraphicAt(point);
  const bool covered = top && !top->node->IsWithin(node) && top->color.a > 0 && !IsFadedOut(top->node) &&
                       IsDrawnAfter(*top->node, node) && !(throughVeils && IsVeil(*top));
  return !covered;
}

/// Those visible texts of the interface that some part of shows, neither covered by another panel nor masked.
List<Ref<Text>> UncoveredTexts() {
  return VisibleTexts().Where([](const Ref<Text>& label) {
    const Node& node = *label->node;
    if (!node.FirstInParents<Canvas>()) return true;
    for (const float y : {0.5f, 0.1f, 0.9f}) {
      for (const float x : {0.5f, 0.1f, 0.9f}) {
        if (IsSeenAt(OnScreen(node, {x, y}), node)) return true;
      }
    }
    return false;
  });
}

/// The part of a rectangle of the node that the screen shows, in pixels: cut to the screen and to the masks around it.
Rect SeenPart(const Node& node, Rect local) {
  const auto cut = [](Rect a, Rect b) {
    const Vec2 low = glm::max(a.min, b.min);
    return Rect{low, glm::max(glm::min(a.Max(), b.Max()) - low, Vec2(0))};
  };
  Rect seen = cut(ScreenRectOf(node, local), {Vec2(0), Screen::Get().Size()});
  for (Ref<Node> parent = node.Parent(); parent; parent = parent->Parent()) {
    const Ref<Mask> mask = parent->TryGet<Mask>();
    if (mask && mask->IsEnabled()) seen = cut(seen, ScreenRectOf(*parent, parent->LocalRect()));
  }
  return seen;
}

/// Whether two rectangles share more than a sliver, `depth` pixels deep in each direction: a point of that share.
std::optional<Rect> Share(Rect a, Rect b, float depth) {
  const Vec2 low = glm::max(a.min, b.min);
  const Vec2 size = glm::min(a.Max(), b.Max()) - low;
  if (size.x < depth || size.y < depth) return std::nullopt;
  return Rect{low, size};
}

/// A text that the table lacks shows as its key: one word with an underscore in it.
bool LooksLikeKey(const std::string& text) {
  const auto isKeyCharacter = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  return Contains(text, "[unset]") || (Contains(text, "_") && std::ranges::all_of(text, isKeyCharacter));
}

bool IsProblem(const LogEntry& entry) {
  return entry.IsError() || (entry.type == LogType::Warning && entry.message.starts_with(kMissingPrefix));
}

thread_local ProblemWatch* watch = nullptr;
/// How many drivers of this thread are collecting the errors that they expect.
thread_local int collectors = 0;

}  // namespace

Rect ScreenRectOf(const Node& node, Rect local) {
  const Camera& camera = CanvasCameraOf(node);
  Vec2 low(std::numeric_limits<float>::max());
  Vec2 high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner : {local.At({0, 0}), local.At({1, 0}), local.At({0, 1}), local.At({1, 1})}) {
    const Vec2 point = camera.WorldToScreenPoint(node.TransformPoint({corner, 0}));
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  return Rect{low, high - low};
}

/// A window's drawing without the graphics card: the atlas finds, places and paints the art as it would for one.
class Driver::Drawing : private TextureStore {
 public:
  const DrawList& Draw() {
    list.Build(atlas);
    return list;
  }

 private:
  unsigned Create(int, int) override { return ++lastTexture; }
  void Upload(unsigned, int, int, BitmapView) override {}
  void Delete(unsigned) override {}

  unsigned lastTexture = 0;
  Atlas atlas{*this};
  DrawList list;
};

ProblemWatch::ProblemWatch()
    : hook([this](const LogEntry& entry) {
        if (IsProblem(entry) && collectors == 0) problems.Add(entry.message);
      }) {
  watch = this;
}

ProblemWatch::~ProblemWatch() {
  if (watch == this) watch = nullptr;
}

std::optional<std::string> ProblemWatch::First() const {
  return problems.Empty() ? std::nullopt : std::optional(problems[0]);
}

void ProblemWatch::Note(const std::string& problem) {
  if (watch && collectors == 0) watch->problems.Add(problem);
}

Driver::Driver(DriverOptions wanted)
    : options(std::move(wanted)),
      hook([this](const LogEntry& entry) {
        if (IsProblem(entry)) problems.Add(entry.message);
      }),
      now(kFirstLaunch) {
  Launch();
}

void Driver::AddProblem(std::string problem) {
  ProblemWatch::Note(problem);
  problems.Add(std::move(problem));
}

Driver::~Driver() = default;

void Driver::Launch() {
  const Path data = options.dataFolder.empty() ? folder.path : options.dataFolder;
  const int seed = options.seed + TruncateToInt(secondsPlayed * 1000);
  engine = std::make_unique<Engine>(EngineOptions{.dataFolder = data, .seed = seed, .simulatedTime = now});
  Screen::Get().width = options.width;
  Screen::Get().height = options.height;
  if (options.language != GetPlatform().language && !Prefs::Get().HasKey("Language")) {
    const std::optional<LocalizationType> language = LanguageOfCode(options.language);
    if (!language) Fail("the game has no language {}", options.language);
    Prefs::Get().SetInt("Language", Number(*language));
  }
  if (options.drawEachFrame) drawing = std::make_unique<Drawing>();
  RegisterGameComponents(Scene::Get().componentTypes);
  Invoke(options.beforeLaunch);
  Scene::Get().Load(options.scene);
  Step();
}

void Driver::Restart() {
  now = Clock::Get().UnixMilliseconds();
  drawing.reset();
  engine.reset();
  Launch();
}

HeadlessPlatform& Driver::GetPlatform() { return static_cast<HeadlessPlatform&>(engine->GetPlatform()); }

void Driver::ThrowOnProblem() {
  if (!collecting && !options.lenient && !problems.Empty()) Fail("{}", std::exchange(problems, {})[0]);
}

List<std::string> Driver::CollectErrors(const std::function<void()>& work) {
  collecting = true;
  ++collectors;
  Guard(work);
  --collectors;
  collecting = false;
  return std::exchange(problems, {});
}

void Driver::Step(int frames) {
  for (; frames > 0; --frames) {
    Invoke(beforeFrame);
    engine->Step(kFrameTime);
    if (drawing && options.drawEachFrame) drawing->Draw();
    Invoke(afterFrame);
    secondsPlayed += kFrameTime;
    ThrowOnProblem();
  }
}

void Driver::Wait(float seconds) { Step(CeilToInt(seconds / kFrameTime)); }

void Driver::WaitUntil(std::string_view what, const std::function<bool()>& done, float seconds) {
  for (const double deadline = secondsPlayed + seconds; !done(); Step()) {
    if (secondsPlayed < deadline) continue;
    if (!options.shots.empty()) SavePicture(options.shots / "stall.png");
    Fail("waited in vain for {}; the screen has:\n{}", what, Tree());
  }
}

Ref<Node> Driver::WaitFor(std::string_view path, float seconds) {
  WaitUntil(
      path, [&] { return static_cast<bool>(TryFind(path)); }, seconds);
  return TryFind(path);
}

Ref<Node> Driver::TryFind(std::string_view path) const { return FindTopmost(Scene::Get().Top(), path); }

std::optional<Vec2> Driver::ReachablePoint(Ref<Node> node) const {
  if (!node || !node->IsActiveInHierarchy() || !node->FirstInParents<Canvas>()) return std::nullopt;
  const List<Ref<Graphic>> graphics =
      node->AllInTree<Graphic>(Search::ActiveOnly).Where([](const Ref<Graphic>& each) { return each->raycastTarget; });
  for (const Ref<Graphic>& graphic : graphics) {
    for (const float y : {0.5f, 0.1f, 0.9f}) {
      for (const float x : {0.5f, 0.1f, 0.9f}) {
        const Vec2 point = OnScreen(*graphic->node, {x, y});
        if (TapReaches(point, *node)) return point;
      }
    }
  }
  // What the others cover but for a narrow strip, as a card of a full hand at the edge of the screen, is still there
  // for a finger.
  constexpr int kStrips = 24;
  for (const Ref<Graphic>& graphic : graphics) {
    for (int strip = 0; strip < kStrips; ++strip) {
      const Vec2 point = OnScreen(*graphic->node, {(static_cast<float>(strip) + 0.5f) / kStrips, 0.5f});
      if (TapReaches(point, *node)) return point;
    }
  }
  return std::nullopt;
}

List<Ref<Node>> Driver::Controls() const {
  List<Ref<Node>> controls;
  // A node with many components is looked at once.
  std::unordered_set<const Node*> seen;
  for (const Ref<Component>& component : Scene::Get().FindAll<Component>(Search::ActiveOnly)) {
    const Ref<Node> node = component->node;
    if (seen.insert(node.Get()).second && ListensToPresses(*node) && ReachablePoint(node)) controls.Add(node);
  }
  return controls;
}

void Driver::Tap(std::string_view path, float hold) {
  Reach(
      path, [&] { return TryFind(path); }, hold);
}

void Driver::Tap(Ref<Node> node, float hold) {
  Reach(
      node->FullPath(), [node] { return node; }, hold);
}

// Like a player, it waits for the control to come to rest.
void Driver::Reach(std::string_view what, const std::function<Ref<Node>()>& find, float hold) {
  constexpr float kRestingPixels = 2;
  std::optional<Vec2> point;
  WaitUntil(fmt::format("a chance to tap {}", what), [&] {
    const Ref<Node> node = find();
    const std::optional<Vec2> before = std::exchange(point, ReachablePoint(node));
    if (node && !point) ScrollTowards(*node);
    if (!point || !before || glm::distance(*point, *before) >= kRestingPixels) return false;
    // A control that has only just come to rest would not take the tap yet.
    const Ref<Node> target = PointerRouter::Get().PressTargetAt(*point);
    const Ref<Control> control = target ? target->TryGet<Control>() : nullptr;
    return !control || control->HasSettled();
  });
  if (!point) Fail("lost {} after waiting for it", what);
  TapAt(*point, hold);
}

void Driver::ScrollTowards(const Node& node) {
  const Ref<ScrollView> view = node.FirstInParents<ScrollView>();
  if (!view || !view->IsActiveAndEnabled() || !view->content) return;
  const Ref<Node> window = view->content->Parent();
  const Vec2 offset = node.BoundsIn(*window).Center() - window->LocalRect().Center();
  const float distance = view->vertical ? offset.y : -offset.x;
  Input::Get().Post({.type = InputEvent::Type::Wheel, .position = OnScreen(*window), .wheel = distance / 3});
}

void Driver::TapAt(Vec2 position, float hold) {
  ++taps;
  Input::Get().Post({InputEvent::Type::PointerDown, position});
  Step();
  Wait(hold);
  Input::Get().Post({InputEvent::Type::PointerUp, position});
  Step(2);
}

void Driver::TapWorld(Vec3 point) {
  Ref<Camera> camera;
  Bind(camera, "stageCam");
  const Vec2 position = camera->WorldToScreenPoint(point);
  Expect(IsOnScreen(position), "the point to be on the screen");
  TapAt(position);
}

void Driver::Drag(Vec2 from, Vec2 to, float seconds) {
  const int frames = std::max(CeilToInt(seconds / kFrameTime), 1);
  Input::Get().Post({InputEvent::Type::PointerDown, from});
  for (int i = 1; i <= frames; ++i) {
    Step();
    Input::Get().Post(
        {InputEvent::Type::PointerMove, Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames))});
  }
  Step();
  Input::Get().Post({InputEvent::Type::PointerUp, to});
  Step(2);
}

void Driver::Type(std::string text) {
  Input::Get().Post({.type = InputEvent::Type::Text, .text = std::move(text)});
  Step();
}

void Driver::Press(Key key) {
  Input::Get().Post({.type = InputEvent::Type::KeyDown, .key = key});
  Input::Get().Post({.type = InputEvent::Type::KeyUp, .key = key});
  Step(2);
}

void Driver::Shot(std::string_view name) {
  if (!options.shots.empty()) SavePicture(options.shots / fmt::format("{:03}-{}.png", ++shotCount, name));
  Check();
}

void Driver::Check() {
  AuditScreen();
  ThrowOnProblem();
}

void Driver::CheckOverlaps() {
  AuditOverlaps([&](const Node& node, std::string_view what) {
    const std::string message = fmt::format("{} {}", node.FullPath(), what);
    options.strictLayout ? AddProblem(message) : Log::Warning("{}", message);
  });
  ThrowOnProblem();
}

std::vector<const Graphic*> Driver::WorldDrawOrder() {
  if (!drawing) drawing = std::make_unique<Drawing>();
  return drawing->Draw().world;
}

void Driver::SavePicture(const Path& file) {
  const std::string png = Application::Get().Screenshot();
  Expect(!png.empty(), "to be able to draw");
  WriteFile(absolute(file), png);
}

void Driver::AuditScreen() {
  const auto flaw = [&](const Node& node, std::string_view what) {
    const std::string message = fmt::format("{} {}", node.FullPath(), what);
    options.strictLayout ? AddProblem(message) : Log::Warning("{}", message);
  };
  // The screen stands still while it is looked over: what shows of it is found once.
  const List<Ref<Text>> visible = VisibleTexts();
  for (const Ref<Text>& label : visible) {
    const std::string text = label->PlainText();
    if (label->richText && LooksLikeKey(text))
      AddProblem(fmt::format("{} shows the key {}", label->node->FullPath(), text));
    if (label->LacksGlyphs()) AddProblem(fmt::format("no font can show '{}'", text));
    if (label->Overflows()) flaw(*label->node, fmt::format("spills out of its box with '{}'", text));
  }
  AuditOverlaps(flaw);
  const List<Ref<Text>> uncovered = UncoveredTexts();
  // The box that a text is written on shows whole: one cut at the screen's edge is a panel too wide for the window.
  for (const Ref<Text>& label : uncovered) {
    if (!label->node->FirstInParents<Canvas>() || label->node->FirstInParents<ScrollView>()) continue;
    const Ref<Node> plate = PlateOf(*label->node);
    if (!plate || plate->Size().y > 20) continue;
    const bool inside = IsOnScreen(OnScreen(*plate, {0, 0}), 1) && IsOnScreen(OnScreen(*plate, {1, 1}), 1) &&
                        IsOnScreen(OnScreen(*plate, {0, 1}), 1) && IsOnScreen(OnScreen(*plate, {1, 0}), 1);
    if (!inside) flaw(*plate, fmt::format("holds '{}' and leaves the screen", label->PlainText()));
  }
  // Words and the plate that they stand on keep a little inside the sides of the screen: at an edge they look cut even
  // when whole. (Bars slide out over the top and the bottom, and numbers float away there.) A bar or a panel drawn
  // across the whole width is the screen's own, and meets both edges; one that slides in or out from a side crosses it.
  const Vec2 screen = Screen::Get().Size();
  const float room = screen.y / 200;
  for (const Ref<Text>& label : uncovered) {
    if (!label->node->FirstInParents<Canvas>() || label->node->FirstInParents<ScrollView>()) continue;
    if (IsSlidingSideways(*label->node)) continue;
    const Rect words = ScreenRectOf(*label->node, label->ShownRect());
    if (words.size.x <= 0 || words.size.y <= 0) continue;
    if (words.min.x < room || words.Max().x > screen.x - room) {
      flaw(*label->node, fmt::format("'{}' meets the screen's edge", label->PlainText()));
      continue;
    }
    const Ref<Node> ground = GroundBeside(*label->node);
    if (!ground || ground->Size().y > 20) continue;
    const Rect plate = ScreenRectOf(*ground, ground->LocalRect());
    if (SpansTheScreen(*ground)) continue;
    const bool cut = plate.min.x < -1 || plate.Max().x > screen.x + 1;
    if (plate.min.x < room || plate.Max().x > screen.x - room)
      flaw(*ground, fmt::format("holds '{}' {} the screen's edge", label->PlainText(), cut ? "cut by" : "flush with"));
  }
  // Every word reads at a glance on the window as it is drawn there, whether its box shrank it or the window's shape
  // made its units small; and an icon beside it is not drawn over it.
  for (const Ref<Text>& label : uncovered) {
    if (!label->node->FirstInParents<Canvas>()) continue;
    // A word that a tween has scaled away, as a shop's sign once an offer is picked, is not there to be read.
    if (ScreenRectOf(*label->node, label->node->LocalRect()).size.y < 1) continue;
    const float pixels = ScreenRectOf(*label->node, {{0, 0}, Vec2(label->ShownSize())}).size.y;
    if (pixels < kReadablePixels) {
      const bool shrunk = label->ShownSize() < label->fontSize * 0.99f;
      flaw(*label->node, fmt::format("{} '{}' {} {:.1f} pixels", shrunk ? "shrinks" : "draws", label->PlainText(),
                                     shrunk ? "to" : "at", pixels));
    }
  }
  for (const Ref<Text>& label : visible) {
    if (!label->node->FirstInParents<Canvas>() || !label->node->Parent()) continue;
    const Rect words = ScreenRectOf(*label->node, label->ShownRect());
    if (words.size.x <= 0 || words.size.y <= 0) continue;
    const Rect inner{words.min + Vec2(1), words.size - Vec2(2)};
    // Those drawn after the words, over them, also on a veil that the box lays over them, as a lock on a dimmed
    // button.
    bool after = false;
    for (const Ref<Node>& sibling : label->node->Parent()->Children()) {
      if (sibling == label->node) after = true;
      if (!after || sibling == label->node || !sibling->IsActiveInHierarchy() || IsFadedOut(sibling)) continue;
      const Rect room = ScreenRectOf(*sibling, sibling->LocalRect());
      const bool veil = room.Contains(words.min) && room.Contains(words.Max() - Vec2(0.01f));
      for (const Ref<Image>& icon : veil ? sibling->AllInTree<Image>() : List<Ref<Image>>{sibling->TryGet<Image>()}) {
        // An icon keeps its shape; a plate or a veil stretches over its box.
        if (!icon || !icon->preserveAspect) continue;
        if (!icon->node->IsActiveInHierarchy() || !icon->IsEnabled() || !icon->sprite || icon->color.a < 0.5f ||
            icon->sprite->path == kMark)
          continue;
        const Rect art = ScreenRectOf(*icon->node, icon->node->LocalRect());
        // The plate that the words stand on holds them; an icon stands beside them.
        if (art.Contains(words.min) && art.Contains(words.Max() - Vec2(0.01f))) continue;
        const Vec2 low = glm::max(art.min, inner.min), high = glm::min(art.Max(), inner.Max());
        if (high.x > low.x && high.y > low.y)
          flaw(*label->node, fmt::format("'{}' runs under the icon {}", label->PlainText(), icon->node->name));
      }
    }
  }
  // A button's words keep a margin inside its face: at the face's rim they look cut, or squeezed in.
  for (const Ref<Text>& label : uncovered) {
    Ref<Node> button = label->node->Parent();
    for (int up = 0; button && up < 2 && !ListensToPresses(*button); ++up) button = button->Parent();
    if (!button || !ListensToPresses(*button) || button->Size().y <= 0 || button->Size().y > 5) continue;
    // A button that is only a place to press has no face, and a caption under its face no side to keep from.
    const Ref<Image> image = button->TryGet<Image>();
    if (!image || !image->IsEnabled() || !image->sprite || image->color.a < 0.5f) continue;
    // A button sized for its words in English holds them near that size in every other language: words squeezed to a
    // fraction of it read as small print beside the screen's other buttons.
    if (const float english = EnglishShownSize(*label); label->ShownSize() < kButtonWordsLeast * english)
      flaw(*label->node, fmt::format("shrinks '{}' to {:.0f}% of the size its words have in English",
                                     label->PlainText(), 100 * label->ShownSize() / english));
    // The words of the button, across its face; not a number beside an icon, or a tag in a corner.
    using enum Text::Align;
    if (label->node->Size().x < kButtonWordsShare * button->Size().x ||
        !List{Center, Top, Bottom}.Contains(label->align))
      continue;
    const Rect words = ScreenRectOf(*label->node, label->ShownRect());
    const Rect face = ScreenRectOf(*button, button->LocalRect());
    const Rect box = ScreenRectOf(*label->node, label->node->LocalRect());
    if (std::abs(box.Center().x - face.Center().x) > face.size.x / 10) continue;
    if (words.size.x <= 0 || words.size.y <= 0 || words.Center().y < face.min.y || words.Center().y > face.Max().y)
      continue;
    const float margin = kWordsInsideAButton * face.size.y / button->Size().y;
    if (words.min.x < face.min.x + margin || words.Max().x > face.Max().x - margin)
      flaw(*label->node, fmt::format("'{}' comes within {:.2f} units of its button's side", label->PlainText(),
                                     std::min(words.min.x - face.min.x, face.Max().x - words.Max().x) *
                                         button->Size().y / face.size.y));
  }
  // Prose keeps a margin inside the plate or the panel that it is written on: a box of wrapped lines, not a label on
  // a pill, which its design sets close. A button's words are judged above, and a backdrop has no rim to keep from.
  for (const Ref<Text>& label : uncovered) {
    if (!label->wrap || !label->node->FirstInParents<Canvas>() || label->LineTexts().size() < 2) continue;
    Ref<Node> button = label->node->Parent();
    for (int up = 0; button && up < 2 && !ListensToPresses(*button); ++up) button = button->Parent();
    if (button && ListensToPresses(*button)) continue;
    const Rect words = ScreenRectOf(*label->node, label->ShownRect());
    if (words.size.x <= 0 || words.size.y <= 0) continue;
    Ref<Node> frame = PlateOf(*label->node);
    if (!frame || frame->Size().y > 20) frame = GroundBeside(*label->node);
    if (!frame || frame->Size().y > 20) continue;
    // A pill is a plain fill with no rim drawn inside it, and its label stands close by design.
    const Ref<Image> fill = frame->TryGet<Image>();
    if (fill && fill->sprite && fill->sprite->path == kPill) continue;
    const Rect face = ScreenRectOf(*frame, frame->LocalRect());
    if (!face.Contains(words.Center())) continue;
    const float letter = ScreenRectOf(*label->node, {{0, 0}, Vec2(label->ShownSize())}).size.y;
    const float room = std::min({words.min.x - face.min.x, face.Max().x - words.Max().x, words.min.y - face.min.y,
                                 face.Max().y - words.Max().y});
    if (room < kProseInsideAFrame * letter)
      flaw(*label->node, fmt::format("'{}' comes within {:.2f} of a letter's height of the rim of {}",
                                     label->PlainText(), room / letter, frame->name));
  }
  const float slack = Screen::Get().Size().y / 50;
  for (const Ref<Node>& control : Controls()) {
    const bool inside = IsOnScreen(OnScreen(*control, {0, 0}), slack) && IsOnScreen(OnScreen(*control, {1, 1}), slack);
    const bool isBackdrop = control->Size().y > 20;
    if (!inside && !isBackdrop && !control->FirstInParents<ScrollView>()) flaw(*control, "leaves the screen");
  }
}

// Texts are drawn in their lines' rectangles, and one that reaches over another text or over a control that a finger
// could press there hides or muddles it: a point of the share must show both.
void Driver::AuditOverlaps(const std::function<void(const Node&, std::string_view)>& flaw) const {
  struct Shown {
    Ref<Text> label;
    Rect rect;
  };
  // What the finger cannot feel may still hide a text: a toast's ground, or the mask over a sold item. A veil over
  // the whole screen, as a lesson draws, dims what it covers and leaves it to be read.
  struct Ground {
    Ref<Image> image;
    Rect rect;
  };
  List<Ground> grounds;
  for (const Ref<Image>& image : Scene::Get().FindAll<Image>(Search::ActiveOnly)) {
    if (!image->IsEnabled() || image->color.a < 0.5f || !image->node->FirstInParents<Canvas>() ||
        IsFadedOut(image->node))
      continue;
    const Rect rect = SeenPart(*image->node, image->node->LocalRect());
    if (rect.size.x > 0 && rect.size.y > 0 && !IsVeil(*image)) grounds.Add({image, rect});
  }
  const auto hidden = [&](Vec2 point, const Node& node) {
    return grounds.Any([&](const Ground& ground) {
      const Node& over = *ground.image->node;
      return ground.rect.Contains(point) && !node.IsWithin(over) && IsDrawnAfter(over, node);
    });
  };
  const auto shows = [&](Vec2 point, const Node& node) { return IsSeenAt(point, node, true) && !hidden(point, node); };
  // What a finger can reach does not change while the screen is looked over, and finding it takes a look at every
  // component: once is enough.
  const List<Ref<Node>> controls = Controls();
  List<Shown> texts;
  for (const Ref<Text>& label : VisibleTexts()) {
    // One that fades out makes way for the next.
    if (!label->node->FirstInParents<Canvas>() || label->color.a < 0.5f) continue;
    const Rect rect = SeenPart(*label->node, label->ShownRect());
    if (rect.size.x > 0 && rect.size.y > 0) texts.Add({label, rect});
  }
  // A quarter of the lower line's height: less is the touch of two lines set close, or of an outline.
  const auto depthFor = [](Rect a, Rect b) { return std::max(2.f, std::min(a.size.y, b.size.y) / 4); };
  const auto anyPoint = [](Rect share, const std::function<bool(Vec2)>& shows) {
    for (const float y : {0.5f, 0.25f, 0.75f}) {
      for (const float x : {0.5f, 0.25f, 0.75f}) {
        if (shows(share.At({x, y}))) return true;
      }
    }
    return false;
  };
  const auto words = [](const Ref<Text>& label) { return Replace(label->PlainText(), "\n", " "); };
  for (int i = 0; i < texts.Count(); ++i) {
    const Node& node = *texts[i].label->node;
    for (int j = i + 1; j < texts.Count(); ++j) {
      const Node& other = *texts[j].label->node;
      // The same words twice in one place read as once.
      if (node.IsWithin(other) || other.IsWithin(node) || words(texts[i].label) == words(texts[j].label)) continue;
      const std::optional<Rect> share = Share(texts[i].rect, texts[j].rect, depthFor(texts[i].rect, texts[j].rect));
      if (share && anyPoint(*share, [&](Vec2 point) { return shows(point, node) && shows(point, other); }))
        flaw(node, fmt::format("'{}' lies over the text {} '{}'", words(texts[i].label), other.FullPath(),
                               words(texts[j].label)));
    }
  }
  // Controls side by side, such as the cards of a hand, may overlap, and the labels of one with them; and a label may
  // lie on the control beside it, as its own.
  const auto ownerOf = [](const Node& node) {
    Ref<Node> owner = node.Parent();
    while (owner && !ListensToPresses(*owner)) owner = owner->Parent();
    return owner;
  };
  for (const Ref<Node>& control : controls) {
    if (control->Size().y > 20) continue;  // a backdrop that closes its panel
    const Rect area = SeenPart(*control, control->LocalRect());
    for (const Shown& shown : texts) {
      const Node& node = *shown.label->node;
      if (node.IsWithin(*control) || control->IsWithin(node)) continue;
      const Ref<Node> owner = ownerOf(node);
      // A text drawn below the control is for the next look.
      const bool besideIt = node.Parent() == control->Parent() || (owner && owner->Parent() == control->Parent());
      if (besideIt || !IsDrawnAfter(node, *control)) continue;
      const std::optional<Rect> share = Share(shown.rect, area, depthFor(shown.rect, shown.rect));
      // An invisible control, such as the hit area of a figure, shows nothing that a text could muddle.
      const auto bothShow = [&](Vec2 point) {
        const bool drawn = grounds.Any([&](const Ground& ground) {
          return ground.rect.Contains(point) && ground.image->node->IsWithin(*control) &&
                 !hidden(point, *ground.image->node);
        });
        return drawn && shows(point, node) && IsSeenAt(point, *control, true);
      };
      if (share && anyPoint(*share, bothShow))
        flaw(node, fmt::format("'{}' lies over the control {}", words(shown.label), control->FullPath()));
    }
  }
  // And a control may cover part of a text, as a tag may slide over a counter: where the text shows beside it, only the
  // control's own ground lies over it. A text that the window of the control hides for the most part is behind it, and
  // so is one that it dims.
  const List<Ref<Graphic>> veils =
      Scene::Get().FindAll<Graphic>(Search::ActiveOnly).Where([](const Ref<Graphic>& each) {
        return each->IsEnabled() && each->color.a > 0 && each->node->FirstInParents<Canvas>() &&
               !IsFadedOut(each->node) && IsVeil(*each);
      });
  for (const Ref<Node>& control : controls) {
    if (control->Size().y > 20) continue;
    const Rect area = SeenPart(*control, control->LocalRect());
    for (const Shown& shown : texts) {
      const Node& node = *shown.label->node;
      if (node.IsWithin(*control) || control->IsWithin(node) || !IsDrawnAfter(*control, node)) continue;
      const Ref<Node> owner = ownerOf(node);
      if (node.Parent() == control->Parent() || (owner && owner->Parent() == control->Parent())) continue;
      const bool dimmed = veils.Any([&](const Ref<Graphic>& veil) {
        return IsDrawnAfter(*veil->node, node) && IsDrawnAfter(*control, *veil->node);
      });
      const std::optional<Rect> share = Share(shown.rect, area, depthFor(shown.rect, shown.rect));
      if (!share || dimmed) continue;
      const auto coveredByIt = [&](Vec2 point) {
        const bool byControl = grounds.Any([&](const Ground& ground) {
          return ground.rect.Contains(point) && ground.image->node->IsWithin(*control) &&
                 IsDrawnAfter(*ground.image->node, node) && !hidden(point, *ground.image->node);
        });
        const bool byOthers = grounds.Any([&](const Ground& ground) {
          const Node& over = *ground.image->node;
          return ground.rect.Contains(point) && !over.IsWithin(*control) && !node.IsWithin(over) &&
                 IsDrawnAfter(over, node);
        });
        return byControl && !byOthers && IsSeenAt(point, *control, true);
      };
      int showing = 0;
      for (const float y : {0.5f, 0.25f, 0.75f}) {
        for (const float x : {0.5f, 0.25f, 0.75f}) showing += shows(shown.rect.At({x, y}), node) ? 1 : 0;
      }
      if (showing >= 5 && anyPoint(*share, coveredByIt))
        flaw(node, fmt::format("'{}' lies partly under the control {}", words(shown.label), control->FullPath()));
    }
  }
  // A window over a dimmed screen may lie over the edge or a corner of what it dims, and may cover it whole; but one of
  // its controls that, with the window, hides all but a sliver of a control beneath, as a tag over a button of the bar
  // with the window's panel under both, reads as a fault of the screen. What is beneath takes no taps while the
  // window is open, so it is looked for among all that listens.
  List<Ref<Node>> beneath;
  for (const Ref<Component>& component : Scene::Get().FindAll<Component>(Search::ActiveOnly)) {
    const Ref<Node> node = component->node;
    if (!beneath.Contains(node) && node->FirstInParents<Canvas>() && ListensToPresses(*node) && !IsFadedOut(node) &&
        node->Size().y <= 20)
      beneath.Add(node);
  }
  // Fine enough to find a sliver a tenth of a button high; what shows of it is a sliver up to a sixth of it.
  constexpr int kSamples = 16;
  constexpr int kSliver = 6;
  for (const Ref<Node>& under : beneath) {
    const Rect area = SeenPart(*under, under->LocalRect());
    if (area.size.x <= 0 || area.size.y <= 0) continue;
    for (const Ref<Node>& control : controls) {
      if (control->Size().y > 20 || control->IsWithin(*under) || under->IsWithin(*control)) continue;
      if (control->Parent() == under->Parent() || !IsDrawnAfter(*control, *under)) continue;
      const bool dims = veils.Any([&](const Ref<Graphic>& veil) {
        return IsDrawnAfter(*veil->node, *under) && IsDrawnAfter(*control, *veil->node);
      });
      if (!dims || !Share(area, SeenPart(*control, control->LocalRect()), 2)) continue;
      int cut = 0;
      int hidden = 0;
      int showing = 0;
      for (int row = 0; row < kSamples; ++row) {
        for (int column = 0; column < kSamples; ++column) {
          const Vec2 point =
              area.At({(static_cast<float>(column) + 0.5f) / kSamples, (static_cast<float>(row) + 0.5f) / kSamples});
          const bool drawn = grounds.Any([&](const Ground& ground) {
            return ground.rect.Contains(point) && ground.image->node->IsWithin(*under);
          });
          if (!drawn) continue;
          bool byControl = false;
          bool byOthers = false;
          for (const Ground& ground : grounds) {
            const Node& over = *ground.image->node;
            if (!ground.rect.Contains(point) || over.IsWithin(*under) || !IsDrawnAfter(over, *under)) continue;
            (over.IsWithin(*control) ? byControl : byOthers) = true;
          }
          cut += byControl && !byOthers ? 1 : 0;
          hidden += byControl || byOthers ? 1 : 0;
          showing += !byControl && !byOthers ? 1 : 0;
        }
      }
      if (cut > 0 && showing > 0 && showing * kSliver <= showing + hidden)
        flaw(*under, fmt::format("lies mostly under the control {} and its window, a part of it showing beside them "
                                 "({} of {} points of its picture)",
                                 control->FullPath(), showing, showing + hidden));
    }
  }
}

List<Ref<Node>> Driver::CoveredBeneath(const Node& cover, const Node& overlay, const Node& spared) const {
  const Rect over = SeenPart(cover, cover.LocalRect());
  List<Ref<Node>> covered;
  if (over.size.x <= 0 || over.size.y <= 0) return covered;
  const auto apart = [&](const Node& node) {
    return node.IsWithin(overlay) || &node == &overlay || node.IsWithin(spared) || spared.IsWithin(node) ||
           &node == &spared;
  };
  const auto anyPoint = [](Rect share, const std::function<bool(Vec2)>& shows) {
    for (const float y : {0.5f, 0.2f, 0.8f}) {
      for (const float x : {0.5f, 0.2f, 0.8f}) {
        if (shows(share.At({x, y}))) return true;
      }
    }
    return false;
  };
  constexpr float kDepth = 2;
  for (const Ref<Text>& label : VisibleTexts()) {
    const Node& node = *label->node;
    if (!node.FirstInParents<Canvas>() || label->color.a < 0.5f || apart(node)) continue;
    const std::optional<Rect> share = Share(over, SeenPart(node, label->ShownRect()), kDepth);
    if (share && anyPoint(*share, [&](Vec2 point) { return IsSeenAt(point, node, true, &overlay); }))
      covered.Add(label->node);
  }
  // A control counts where its own picture is drawn and shows.
  const List<Ref<Image>> pictures = Scene::Get().FindAll<Image>(Search::ActiveOnly).Where([](const Ref<Image>& image) {
    return image->IsEnabled() && image->sprite && image->color.a >= 0.5f && image->node->FirstInParents<Canvas>() &&
           !IsFadedOut(image->node) && !IsVeil(*image);
  });
  for (const Ref<Component>& component : Scene::Get().FindAll<Component>(Search::ActiveOnly)) {
    const Ref<Node> control = component->node;
    if (covered.Contains(control) || !control->FirstInParents<Canvas>() || !ListensToPresses(*control) ||
        IsFadedOut(control) || control->Size().y > 20 || apart(*control))
      continue;
    for (const Ref<Image>& picture : pictures) {
      const Node& node = *picture->node;
      if (!node.IsWithin(*control) && &node != control.Get()) continue;
      const std::optional<Rect> share = Share(over, SeenPart(node, node.LocalRect()), kDepth);
      if (share && anyPoint(*share, [&](Vec2 point) { return IsSeenAt(point, node, true, &overlay); })) {
        covered.Add(control);
        break;
      }
    }
  }
  return covered;
}

std::string Driver::Tree() const {
  std::string tree;
  for (const Ref<Node>& control : Controls()) {
    const std::optional<Vec2> point = ReachablePoint(control);
    if (!point) continue;
    tree +=
        fmt::format("control {} at {:.0f} {:.0f}\n", control->FullPath(), point->x, Screen::Get().Size().y - point->y);
  }
  return tree + Texts();
}

std::string Driver::Texts() const {
  std::string tree;
  for (const Ref<Text>& label : UncoveredTexts()) {
    tree += fmt::format("text {} \"{}\"\n", label->node->FullPath(), Replace(label->PlainText(), "\n", "\\n"));
  }
  return tree;
}

void Expect(bool condition, std::string_view what) {
  if (!condition) Fail("expected {}", what);
}

}  // namespace quennet
