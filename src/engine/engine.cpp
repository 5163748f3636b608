/*
 * Owns the engine's services and drives them frame by frame. The constructor builds them as
 * members of one Services struct, Step advances them in a fixed order, and Run repeats Step with
 * measured time until the application is quitting. HurryNextFrame sets a flag that the next Step
 * takes; with `drewLastFrame` it decides whether a frame is drawn and whether Run waits after it.
 */
#include "engine/engine.h"

#include <chrono>
#include <random>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/effects/particles.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/http.h"
#include "engine/services/prefs.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"

namespace quennet {
namespace {

/// A window keeps the art that it rasterises in the data folder, for the next start.
WindowOptions WithRasterFolder(WindowOptions window, const Path& dataFolder) {
  // A raster folder that the caller chose wins, and without a data folder the option stays empty.
  if (window.rasterFolder.empty() && !dataFolder.empty()) window.rasterFolder = dataFolder / "rasters";
  return window;
}

}  // namespace

/// In the order of their needs. The scene is last, so it ends first, with everything else still there.
struct Engine::Services {
  // Members are built in the order of their declarations below, not of this list. `application`
  // takes the platform and `audio` takes the archive in `resources`, so each must stay declared
  // after what it takes. A given seed starts both generators alike; without one, each draws its
  // own.
  explicit Services(const EngineOptions& options)
      : simulated(options.simulatedTime.has_value()),
        random(options.seed ? *options.seed : static_cast<int>(std::random_device()())),
        screenRandom(options.seed ? *options.seed : static_cast<int>(std::random_device()())),
        prefs(options.dataFolder),
        resources(options.resources ? *options.resources : Archive::Open(options.shippedFolder / "resources.pak")),
        platform(options.window ? OpenWindow(WithRasterFolder(*options.window, options.dataFolder))
                                : std::make_unique<HeadlessPlatform>()),
        application(*platform, options.dataFolder, options.shippedFolder),
        audio(resources.archive, options.window ? Audio::Output::Device : Audio::Output::Silent) {
    if (simulated) clock.Simulate(*options.simulatedTime);
    RegisterEngineComponents(scene.componentTypes);
  }

  const bool simulated;
  bool hurrying = false;
  bool drewLastFrame = false;
  int64_t lastDrawn = 0;
  Time time;
  Clock clock;
  Random random;
  ScreenRandom screenRandom;
  Screen screen;
  Input input;
  Prefs prefs;
  Resources resources;
  Typesetter typesetter;
  std::unique_ptr<Platform> platform;
  Application application;
  Audio audio;
  Http http;
  PointerRouter pointer;
  Layouts layouts;
  Scene scene;
};

Engine::Engine(EngineOptions options) : services(std::make_unique<Services>(options)) {}

// Defined here, where Services is complete, because the unique_ptr needs the whole type to delete
// it.
Engine::~Engine() = default;

Platform& Engine::GetPlatform() { return *services->platform; }

// One call covers one frame, so work that goes on longer must ask again in each.
void Engine::HurryNextFrame() { services->hurrying = true; }

void Engine::Step(float elapsed) {
  constexpr int64_t kStaleMilliseconds = 100;
  Services& s = *services;
  // Taken before the updates run, so a request made during this frame counts for the next.
  const bool hurried = std::exchange(s.hurrying, false);
  s.clock.Advance(elapsed);
  s.time.Advance(elapsed);
  // The order matters: BeginFrame applies the queued platform events, and the pointer then reads
  // the input state that results.
  s.platform->PollEvents();
  s.input.BeginFrame();
  s.pointer.Update();
  s.http.Update(/*waitForAll=*/s.simulated);
  s.scene.Update();
  s.scene.LateUpdate();
  s.layouts.Update();
  s.audio.Update(s.time.unscaledDeltaTime);
  // A frame that is not hurried is drawn in any case. A hurried one is skipped 60 milliseconds
  // after the last drawing, but drawn after 130.
  s.drewLastFrame = !hurried || s.clock.SteadyMilliseconds() - s.lastDrawn > kStaleMilliseconds;
  if (s.drewLastFrame) {
    s.platform->Present();
    // Read again after Present, so the time spent presenting does not count towards a stale
    // picture.
    s.lastDrawn = s.clock.SteadyMilliseconds();
  }
  s.scene.EndFrame();
  // Comes last, so that changes made anywhere in the frame go into the same commit.
  s.prefs.Commit();
}

void Engine::Run() {
  using Seconds = std::chrono::duration<float>;
  // A little short of a whole frame, so that a display that paces the frames itself is never missed.
  constexpr float kShareOfFrame = 0.97f;
  auto last = std::chrono::steady_clock::now();
  while (!services->application.IsQuitting()) {
    const auto now = std::chrono::steady_clock::now();
    // The exchange returns the previous frame's start, so the elapsed time runs from start to
    // start and includes the sleep.
    Step(Seconds(now - std::exchange(last, now)).count());
    // Only what is shown is paced: the frame that ends a hurried run, which is not drawn, is followed at once by one
    // that is.
    if (services->hurrying || !services->drewLastFrame) continue;
    // A target of 60 gives about 16.2 milliseconds. The lower bound of 1 keeps a target of zero or
    // less from spoiling the division.
    const Seconds frame(kShareOfFrame / static_cast<float>(std::max(services->time.targetFrameRate, 1)));
    // The wait counts from the frame's start, so a slow frame shortens it or leaves none. The cast
    // keeps the sum in whole nanoseconds; a time point held in a float would be too coarse for
    // this.
    std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::nanoseconds>(frame));
  }
}

// Each name is spelled like its class. The Services constructor calls this once the scene exists,
// before any frame can run.
void RegisterEngineComponents(ComponentTypes& types) {
  types.Add<BoneFollower>("BoneFollower");
  types.Add<BoxCollider>("BoxCollider");
  types.Add<Button>("Button");
  types.Add<Camera>("Camera");
  types.Add<Canvas>("Canvas");
  types.Add<CanvasGroup>("CanvasGroup");
  types.Add<IgnoreLayout>("IgnoreLayout");
  types.Add<Image>("Image");
  types.Add<InputField>("InputField");
  types.Add<LayoutGroup>("LayoutGroup");
  types.Add<Mask>("Mask");
  types.Add<ParticleSystem>("ParticleSystem");
  types.Add<ScrollView>("ScrollView");
  types.Add<Shadow>("Shadow");
  types.Add<Silhouette>("Silhouette");
  types.Add<Skeleton>("Skeleton");
  types.Add<Slider>("Slider");
  types.Add<SpriteRenderer>("SpriteRenderer");
  types.Add<Text>("Text");
  types.Add<TextFitter>("TextFitter");
  types.Add<Toggle>("Toggle");
  types.Add<TrailRenderer>("TrailRenderer");
}

}  // namespace quennet
