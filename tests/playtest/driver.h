// Plays the real game through its screen: headless, on a simulated clock, in a temporary data folder.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/files.h"
#include "base/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/graphic.h"
#include "engine/scene/node.h"

namespace quennet {

struct DriverOptions {
  int seed = 1;
  /// A code of the text table, such as "ja-JP".
  std::string language = "en-US";
  int width = 540;
  int height = 1080;
  /// Where `Shot` saves its pictures; without it nothing is drawn.
  Path shots;
  /// In place of a temporary folder.
  Path dataFolder;
  std::string scene = "Main";
  /// A text that spills out of its box or lies over another text or a control, or a control that leaves the screen, is
  /// a failure and not just a warning.
  bool strictLayout = false;
  /// Errors in the log are printed but stop nothing.
  bool lenient = false;
  /// Each frame's draw list is built as a window builds it, its art painted by the atlas's threads; only the
  /// textures go nowhere.
  bool drawEachFrame = false;
  /// Runs at each launch, before the scene loads: the place to set preferences or a stand-in network.
  std::function<void()> beforeLaunch;
};

/// Any error in the log, missing asset, raw text key or stall makes the call in progress throw.
///
/// A node is named by its path, or by any end of it ("Shop/btn_leave"); of the active nodes that match, the topmost
/// counts. Screen positions are in pixels from the lower left corner.
class Driver {
 public:
  static constexpr float kPatience = 30;

  explicit Driver(DriverOptions options = {});
  ~Driver();

  /// Ends the game and launches it again on the same data.
  void Restart();

  void Step(int frames = 1);
  void Wait(float seconds);
  /// `what` completes "waited in vain for …".
  void WaitUntil(std::string_view what, const std::function<bool()>& done, float seconds = kPatience);
  /// Waits for the node to be active, and returns it.
  Ref<Node> WaitFor(std::string_view path, float seconds = kPatience);

  /// An active node, or none.
  Ref<Node> TryFind(std::string_view path) const;
  /// Where a finger would reach the node or a control inside it: on screen, visible, not covered and not switched off.
  std::optional<Vec2> ReachablePoint(Ref<Node> node) const;
  bool CanTap(std::string_view path) const { return ReachablePoint(TryFind(path)).has_value(); }
  /// Every control that a finger can reach now.
  List<Ref<Node>> Controls() const;

  /// These wait until the node can be reached, scrolling to it if need be, and hold for that long.
  void Tap(std::string_view path, float hold = 0);
  void Tap(Ref<Node> node, float hold = 0);
  void TapAt(Vec2 position, float hold = 0);
  /// A point of the world, as the stage camera shows it.
  void TapWorld(Vec3 point);
  void Drag(Vec2 from, Vec2 to, float seconds = 0.3f);
  void Type(std::string text);
  void Press(Key key);

  /// Checks the texts and controls on screen and, when shots are wanted, saves "<number>-<name>.png".
  void Shot(std::string_view name);
  /// Checks the texts and controls on screen.
  void Check();
  /// Checks only that no text lies over another text or a control, for a moment when cards may still be on their way.
  void CheckOverlaps();
  void SavePicture(const Path& file);
  /// The texts and the controls that `cover` lies over where they would show but for `overlay`, as a lesson's label
  /// over what its veil dims; not those within `spared` nor those that hold it.
  List<Ref<Node>> CoveredBeneath(const Node& cover, const Node& overlay, const Node& spared) const;
  /// The reachable controls and the texts that are visible and not covered, one on each line.
  std::string Tree() const;
  std::string Texts() const;

  /// The graphics of the world as a window draws them now, first to last.
  std::vector<const Graphic*> WorldDrawOrder();

  /// Runs `work`, in which errors are expected, and returns their messages.
  List<std::string> CollectErrors(const std::function<void()>& work);
  HeadlessPlatform& GetPlatform();

  const DriverOptions options;
  /// Game time over all launches.
  double secondsPlayed = 0;
  int taps = 0;
  /// Around the engine's own work, for measuring it.
  Action beforeFrame;
  Action afterFrame;

 private:
  void Launch();
  void ThrowOnProblem();
  void Reach(std::string_view what, const std::function<Ref<Node>()>& find, float hold);
  void ScrollTowards(const Node& node);
  void AuditScreen();
  void AuditOverlaps(const std::function<void(const Node&, std::string_view)>& flaw) const;
  void AddProblem(std::string problem);

  class Drawing;

  TemporaryFolder folder;
  List<std::string> problems;
  bool collecting = false;
  LogHook hook;
  int64_t now;
  int shotCount = 0;
  std::unique_ptr<Engine> engine;
  /// Declared after the engine, so that it ends first.
  std::unique_ptr<Drawing> drawing;
};

/// Keeps, while it lives, every problem of its thread that no driver was asked to collect: errors and missing assets
/// in the log and what the checks of a screen find, whether or not a call threw on it, up to the last shutdown.
class ProblemWatch {
 public:
  ProblemWatch();
  ~ProblemWatch();
  ProblemWatch(const ProblemWatch&) = delete;
  ProblemWatch& operator=(const ProblemWatch&) = delete;

  /// The first problem, if there was any.
  std::optional<std::string> First() const;
  /// Hands a problem to the watch of this thread, if there is one.
  static void Note(const std::string& problem);

 private:
  List<std::string> problems;
  LogHook hook;
};

/// A rectangle of the node on the screen, in pixels, wherever it lies.
Rect ScreenRectOf(const Node& node, Rect local);

/// Throws unless the condition holds; `what` completes "expected …".
void Expect(bool condition, std::string_view what);

}  // namespace quennet
