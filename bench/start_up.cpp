/*
 * Measures start-up by launching this same program as a child and timing it until it exits. The
 * parent runs each kind of child several times, keeps the quickest and divides the title's time by
 * the empty window's. The child opens either a bare window or the real title screen, where a
 * watcher component ends the process once the guest button is usable. Exit status is the only
 * thing that passes back, so a child must exit with zero exactly when it is ready.
 */
#include "bench/start_up.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "engine/engine.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/components.h"
#include "game/core/game_launcher.h"

namespace quennet {
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1080;
constexpr int kTrials = 3;

void OpenEmptyWindow() {
  SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_Window* window = SDL_CreateWindow("", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
  if (!window || !SDL_GL_CreateContext(window)) Fail("cannot open a window: {}", SDL_GetError());
  Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(window);
  // Waits until the frame is really drawn, as the title's child does, so that both times end at
  // the same point.
  glFinish();
}

/// Ends the process on the frame after the title became usable: a tap at the guest button would reach it, and it has
/// come to rest. The login panel grows in from nothing, so that being switched on is not yet being usable. Told not to
/// wait for rest, it ends as soon as a tap would reach the button, to show how much of the time the growing takes.
class TitleWatcher : public Component {
 public:
  bool waitForRest = true;

 private:
  void OnUpdate() override {
    // Usable was set in an earlier update, so that frame has been through the loop by now. Leaving
    // with _exit skips all destructors, which keeps the shutdown out of the measured time.
    if (usable) {
      glFinish();
      _exit(0);
    }
    const Ref<Node> button = Scene::Get().TryFind("uiRoot/MainTitle/title_loginPanel/btnGuest");
    if (!button || !button->IsActiveInHierarchy()) return;
    const Camera& camera = CanvasCameraOf(*button);
    const Rect rect = button->LocalRect();
    const auto onScreen = [&](Vec2 fraction) {
      return Vec2(camera.WorldToScreenPoint(button->TransformPoint({rect.At(fraction), 0})));
    };
    // Two opposite corners show growth as well as movement: a button growing about its centre
    // would look still if only the centre were compared.
    const std::pair corners{onScreen({0, 0}), onScreen({1, 1})};
    const Ref<Node> target = PointerRouter::Get().PressTargetAt(onScreen({0.5f, 0.5f}));
    const Ref<Control> control = button->TryGet<Control>();
    const bool reached = target && target->IsWithin(*button) && (!control || control->IsInteractable());
    usable = reached && (!waitForRest || IsResting(corners));
    // Kept even while the button cannot be reached, so that the next frame has something to
    // compare with.
    lastCorners = corners;
  }

  // False on the first look, when there are no earlier corners. A corner that moves from 100.0 to
  // 100.4 pixels counts as still, one that moves to 100.6 does not.
  bool IsResting(const std::pair<Vec2, Vec2>& corners) const {
    return lastCorners && glm::distance(corners.first, lastCorners->first) < kRestingPixels &&
           glm::distance(corners.second, lastCorners->second) < kRestingPixels;
  }

  static constexpr float kRestingPixels = 0.5f;
  std::optional<std::pair<Vec2, Vec2>> lastCorners;
  bool usable = false;
};

void OpenTitle(const Path& dataFolder, bool waitForRest) {
  Engine engine({.dataFolder = dataFolder, .window = WindowOptions{.width = kWidth, .height = kHeight}});
  Prefs::Get().SetInt(GameLauncher::SaveLocalPrivateKey, 1);
  RegisterGameComponents(Scene::Get().componentTypes);
  Scene::Get().Load("Main");
  Node::Create("watcher")->Add<TitleWatcher>()->waitForRest = waitForRest;
  engine.Run();
}

// Takes the arguments by value because the spawned process wants pointers to writable characters,
// which must stay valid until the launch.
double SecondsToRun(List<std::string> arguments) {
  std::string self = "/proc/self/exe";
  std::vector<char*> pointers{self.data()};
  for (std::string& argument : arguments) pointers.push_back(argument.data());
  pointers.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  // Stays at -1 if the launch itself fails, so that the one check below covers this as well as a
  // child that crashed or reported an error.
  int status = -1;
  if (posix_spawn(&child, self.c_str(), nullptr, nullptr, pointers.data(), environ) == 0) waitpid(child, &status, 0);
  if (status != 0) Fail("the start-up '{}' failed", arguments[0]);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Other load on the machine can only add time, so the least of the trials is the closest to the
// true cost.
double Quickest(const List<std::string>& arguments) {
  double quickest = SecondsToRun(arguments);
  for (int i = 1; i < kTrials; ++i) quickest = std::min(quickest, SecondsToRun(arguments));
  return quickest;
}

}  // namespace

double MeasureStartRatio() {
  setenv("SDL_VIDEODRIVER", "offscreen", /*overwrite=*/false);
  setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/false);
  const TemporaryFolder data;
  // Not counted: it fills the data folder, so that the measured launches all find it in the same
  // used state.
  SecondsToRun({"title", data.path});
  const double title = Quickest({"title", data.path});
  const double tappable = Quickest({"title-tap", data.path});
  const double empty = Quickest({"empty"});
  fmt::print(stderr, "title takes a tap in {:.3f} s and comes to rest in {:.3f} s; empty window in {:.3f} s\n",
             tappable, title, empty);
  return title / empty;
}

bool IsStartUpChild(const List<std::string>& arguments) {
  return !arguments.Empty() && (arguments[0] == "title" || arguments[0] == "title-tap" || arguments[0] == "empty");
}

void RunStartUpChild(const List<std::string>& arguments) {
  constexpr unsigned kPatienceSeconds = 20;
  // A title that never becomes usable would leave the parent waiting forever. The alarm's signal
  // kills the child instead, and the parent sees a status other than zero.
  alarm(kPatienceSeconds);
  if (arguments[0] == "empty") {
    OpenEmptyWindow();
  } else {
    OpenTitle(arguments[1], /*waitForRest=*/arguments[0] == "title");
  }
  _exit(0);
}

}  // namespace quennet
