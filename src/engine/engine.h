// The owner of the engine's services, and the order of a frame.
#pragma once

#include <memory>
#include <optional>

#include "base/archive.h"
#include "base/files.h"
#include "engine/platform/platform.h"
#include "engine/service.h"

namespace quennet {

class ComponentTypes;

struct EngineOptions {
  Path dataFolder;
  Path shippedFolder = ShippedFolder();
  /// In place of the shipped folder's resources.pak.
  std::optional<Archive> resources;
  /// Without one the engine is headless and silent.
  std::optional<WindowOptions> window;
  /// Without one, a new seed for every start.
  std::optional<int> seed;
  /// When set, the clock starts at this Unix time in milliseconds and moves only with the frames.
  std::optional<int64_t> simulatedTime;
};

/// One at a time. Its services are reached by their own `Get()`: `Time`, `Clock`, `Random`, `ScreenRandom`, `Screen`,
/// `Application`, `Prefs`, `Resources`, `Http`, `Audio`, `Input`, `PointerRouter` and `Scene`.
class Engine : public Service<Engine> {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();

  /// One frame, `elapsed` seconds after the last: input, finished requests, updates, routines, late updates, layout,
  /// drawing, destruction, and the commit of the preferences.
  void Step(float elapsed = 1 / 60.f);
  /// Steps in real time until the application quits, drawing at most at the target frame rate.
  void Run();

  /// For work that advances by frames, such as loading: `Run` starts the next frame at once, and draws it only if the
  /// picture has grown stale.
  void HurryNextFrame();

  Platform& GetPlatform();

 private:
  struct Services;

  std::unique_ptr<Services> services;
};

/// Names the engine's own components; every `Engine` does so for its scene.
void RegisterEngineComponents(ComponentTypes& types);

}  // namespace quennet
