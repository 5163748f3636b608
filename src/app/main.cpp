// quennet: the game.
#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "base/log.h"
#include "base/version.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/components.h"
#include "game/core/game_main.h"
#include "game/editor/map_edit.h"

namespace quennet {
namespace {

constexpr const char* kTitle = "Quennet";
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 16384;
/// The least height at which the smallest words, a third of one of the 23 units that the screen is high, are still ten
/// pixels high in every language: a shorter window makes them small print, and at 420 pixels all but the largest. A
/// window narrower than a phone is laid out as wide as 0.45 of its height, and needs as much width.
constexpr glm::ivec2 kReadableSize{321, 23 * 31};

void LoadGame() {
  std::string firstError;
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.IsError() && firstError.empty()) firstError = entry.message;
  });
  Scene::Get().Load("Main");
  if (!GameMain::instance || !Game().loaded) Fail("The game's data is damaged; build it again.\n{}", firstError);
}

/// The editor's panels lie side by side. Without a size, the window takes as much of the desktop as the game's does.
void MakeLandscape(WindowOptions& window) {
  window.title += " map editor";
  window.minAspect = MapEdit::kMinAspect;
  window.maxAspect = MapEdit::kMaxAspect;
}

int Run(int argc, char** argv) {
  Path dataFolder;
  std::pair<int, int> size;
  bool mapEditor = false;

  CLI::App app("A roguelike card battler on a map of hexagons.", "quennet");
  app.set_version_flag("--version", fmt::format("quennet {}", Version()));
  app.add_option("--data-dir", dataFolder, "Where settings and saves are kept")->type_name("FOLDER");
  app.add_option("--size", size, "The window's size in pixels, such as 540x1080")
      ->type_name("WxH")
      ->delimiter('x')
      ->check(CLI::Range(kSmallestSide, kLargestSide).description(""));
  app.add_flag("--map-editor", mapEditor, "Open the map editor in place of the game");
  CLI11_PARSE(app, argc, argv);
  if (dataFolder.empty()) dataFolder = DefaultDataFolder();

  WindowOptions window{.title = kTitle,
                       .width = size.first,
                       .height = size.second,
                       .leastSize = kReadableSize,
                       .icon = "Cast/portrait_1"};
  if (mapEditor) MakeLandscape(window);
  Engine engine({.dataFolder = dataFolder, .window = window});
  RegisterGameComponents(Scene::Get().componentTypes);
  if (mapEditor) {
    Scene::Get().Load(MapEdit::kScene);
  } else {
    LoadGame();
  }
  engine.Run();
  return 0;
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  try {
    return quennet::Run(argc, argv);
  } catch (const std::exception& exception) {
    quennet::ShowFatalMessage(quennet::kTitle, exception.what());
    return 1;
  }
}
