// quennet: the game.
#include <fmt/core.h>

#include <CLI/CLI.hpp>

#include "base/log.h"
#include "base/version.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/components.h"
#include "game/core/game_main.h"

namespace quennet {
namespace {

constexpr const char* kTitle = "Quennet";
constexpr int kSmallestSide = 100;
constexpr int kLargestSide = 16384;

void LoadGame() {
  std::string firstError;
  const LogHook hook([&](const LogEntry& entry) {
    if (entry.IsError() && firstError.empty()) firstError = entry.message;
  });
  RegisterGameComponents(Scene::Get().componentTypes);
  Scene::Get().Load("Main");
  if (!GameMain::instance || !Game().loaded) Fail("The game's data is damaged; build it again.\n{}", firstError);
}

int Run(int argc, char** argv) {
  Path dataFolder = DefaultDataFolder();
  std::pair<int, int> size;

  CLI::App app("A roguelike card battler on a map of hexagons.", "quennet");
  app.set_version_flag("--version", fmt::format("quennet {}", Version()));
  app.add_option("--data-dir", dataFolder, "Where settings and saves are kept")->type_name("FOLDER");
  app.add_option("--size", size, "The window's size in pixels, such as 540x1080")
      ->type_name("WxH")
      ->delimiter('x')
      ->check(CLI::Range(kSmallestSide, kLargestSide).description(""));
  CLI11_PARSE(app, argc, argv);

  Engine engine({.dataFolder = dataFolder,
                 .window = WindowOptions{
                     .title = kTitle, .width = size.first, .height = size.second, .icon = "Cast/portrait_1"}});
  LoadGame();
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
