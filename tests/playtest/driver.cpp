#include "playtest/driver.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/scroll_view.h"
#include "game/components.h"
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
  const Ref<Node> target = PointerRouter::Get().PressTargetAt(point);
  // A control inside another takes the tap for itself.
  if (target.Get() != &node && ListensToPresses(node)) return false;
  const Ref<Control> control = target ? target->TryGet<Control>() : nullptr;
  return !control || control->IsInteractable();
}

List<Ref<Text>> VisibleTexts() {
  return Scene::Get().FindAll<Text>(Search::ActiveOnly).Where([](const Ref<Text>& label) {
    const Ref<Node> node = label->node;
    return label->IsEnabled() && !label->text.empty() && label->color.a > 0 && !IsFadedOut(node) &&
           (!node->FirstInParents<Canvas>() || IsOnScreen(OnScreen(*node)));
  });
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

bool IsSeenAt(Vec2 point, const Node& node) {
  if (!IsOnScreen(point)) return false;
  const Camera& camera = CanvasCameraOf(node);
  for (Ref<Node> parent = node.Parent(); parent; parent = parent->Parent()) {
    const Ref<Mask> mask = parent->TryGet<Mask>();
    if (mask && mask->IsEnabled() && !camera.RectContainsScreenPoint(*parent, point)) return false;
  }
  const Ref<Graphic> top = PointerRouter::Get().GraphicAt(point);
  const bool covered =
      top && !top->node->IsWithin(node) && top->color.a > 0 && !IsFadedOut(top->node) && IsDrawnAfter(*top->node, node);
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

/// A window's drawing without the graphics card: the atlas finds, places and paints the art as it would for one.
class Driver::Drawing : private TextureStore {
 public:
  void Draw() { list.Build(atlas); }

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
    if (drawing) drawing->Draw();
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
  for (const Ref<Component>& component : Scene::Get().FindAll<Component>(Search::ActiveOnly)) {
    const Ref<Node> node = component->node;
    if (ListensToPresses(*node) && !controls.Contains(node) && ReachablePoint(node)) controls.Add(node);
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
  for (const Ref<Text>& label : VisibleTexts()) {
    const std::string text = label->PlainText();
    if (label->richText && LooksLikeKey(text))
      AddProblem(fmt::format("{} shows the key {}", label->node->FullPath(), text));
    if (label->LacksGlyphs()) AddProblem(fmt::format("no font can show '{}'", text));
    if (label->Overflows()) flaw(*label->node, fmt::format("spills out of its box with '{}'", text));
  }
  const float slack = Screen::Get().Size().y / 50;
  for (const Ref<Node>& control : Controls()) {
    const bool inside = IsOnScreen(OnScreen(*control, {0, 0}), slack) && IsOnScreen(OnScreen(*control, {1, 1}), slack);
    const bool isBackdrop = control->Size().y > 20;
    if (!inside && !isBackdrop && !control->FirstInParents<ScrollView>()) flaw(*control, "leaves the screen");
  }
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
