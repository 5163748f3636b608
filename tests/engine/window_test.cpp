// The desktop window, on the driver of SDL that draws off screen.
#include <SDL.h>
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <link.h>

#include <cstdlib>

#include "base/numbers.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/ui/controls.h"

namespace quennet {
namespace {

// The upper half of the screen is a button.
constexpr const char* kWindowScreen = R"(<node>
  <node name="camera" pos="0 0 -10"><Camera orthographic="true"/></node>
  <node name="ui"><Canvas camera="../camera"/>
    <node name="button" at="0 6" size="12 10"><Image/><Button/></node>
  </node></node>)";

/// A window wider than any monitor: the game lies between two bars.
constexpr int kWidth = 1200, kHeight = 400;

struct OffscreenVideo {
  OffscreenVideo() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  ~OffscreenVideo() { unsetenv("SDL_VIDEODRIVER"); }
};

/// Unloaded with the window, a driver of OpenGL would leave to the leak checker what it keeps as if it were lost.
void KeepDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* library, size_t, void*) {
        if (std::string_view(library->dlpi_name).ends_with("_dri.so")) {
          dlopen(library->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        }
        return 0;
      },
      nullptr);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    try {
      engine.emplace(
          EngineOptions{.dataFolder = folder.path,
                        .resources = Archive::FromBytes(Archive::Serialize({{"template:Screen", kWindowScreen}})),
                        .window = WindowOptions{.title = "test", .width = kWidth, .height = kHeight},
                        .seed = 1,
                        .simulatedTime = 1'700'000'000'000});
    } catch (const Error& error) {
      GTEST_SKIP() << error.what();
    }
    KeepDriversLoaded();
    Scene::Get().Load("Screen");
    Scene::Get().TryFind("ui/button")->Get<Button>()->onClick.Add([this] { ++clicks; });
    engine->Step();
  }

  void Mouse(bool down, int x, int y) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button = {.type = event.type, .state = Uint8(down ? SDL_PRESSED : SDL_RELEASED), .x = x, .y = y};
    event.button.button = SDL_BUTTON_LEFT;
    SDL_PushEvent(&event);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
    engine->Step();
  }

  void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.tfinger = {.type = type, .touchId = 1, .fingerId = finger, .x = x, .y = y, .pressure = 1};
    SDL_PushEvent(&event);
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
    engine->Step();
  }

  OffscreenVideo video;
  TemporaryFolder folder;
  std::optional<Engine> engine;
  int clicks = 0;
};

TEST_F(WindowTest, TheBarsBesideTheGameTakeNoPresses) {
  Mouse(true, 10, kHeight / 4);
  EXPECT_FALSE(Input::Get().IsHeld());
  Mouse(false, kWidth / 2, kHeight / 4);
  EXPECT_EQ(clicks, 0);

  Mouse(true, kWidth / 2, kHeight / 4);
  Mouse(false, kWidth - 10, kHeight / 4);
  EXPECT_FALSE(Input::Get().IsHeld()) << "a press in the game ends wherever it is let go";
  Mouse(true, kWidth / 2, kHeight / 4);
  Mouse(false, kWidth / 2, kHeight / 4);
  EXPECT_EQ(clicks, 1);
}

// A player resizes the window to a tall phone's shape, a monitor's or anything between: the game fills it, without a
// flat bar at any side, and follows each new size at the next frame.
TEST_F(WindowTest, TheGameFillsAWindowOfEveryShapeThatPlayersUse) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  for (const auto& [width, height] :
       {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}, {1920, 1080}, {2560, 1080}, {501, 922}}) {
    SDL_SetWindowSize(window, width, height);
    engine->Step();  // NOLINT(bugprone-unchecked-optional-access): the fixture has built it
    glm::ivec2 pixels;
    SDL_GL_GetDrawableSize(window, &pixels.x, &pixels.y);
    EXPECT_EQ(Screen::Get().Size(), Vec2(pixels)) << width << "x" << height;
  }
  // Beyond the shapes that the layout holds, the game keeps to the middle.
  SDL_SetWindowSize(window, 300, 1000);
  engine->Step();  // NOLINT(bugprone-unchecked-optional-access): the fixture has built it
  EXPECT_EQ(Screen::Get().Size(), Vec2(300, RoundToInt(300 / double{WindowOptions().minAspect})));
}

// A window that names its least size keeps to it, as the game's does below the height where its words read.
TEST(LeastWindowTest, AWindowShrinksNoFurtherThanItsLeastSize) {
  const OffscreenVideo video;
  const TemporaryFolder folder;
  std::optional<Engine> engine;
  try {
    engine.emplace(
        EngineOptions{.dataFolder = folder.path,
                      .resources = Archive::FromBytes(Archive::Serialize({{"template:Screen", kWindowScreen}})),
                      .window = WindowOptions{.title = "test", .width = 900, .height = 800, .leastSize = {321, 713}},
                      .seed = 1,
                      .simulatedTime = 1'700'000'000'000});
  } catch (const Error& error) {
    GTEST_SKIP() << error.what();
  }
  KeepDriversLoaded();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  ASSERT_NE(window, nullptr);
  for (const auto& [asked, kept] : {std::pair{glm::ivec2(900, 420), glm::ivec2(900, 713)}, {{200, 990}, {321, 990}}}) {
    SDL_SetWindowSize(window, asked.x, asked.y);
    engine->Step();
    glm::ivec2 size;
    SDL_GetWindowSize(window, &size.x, &size.y);
    EXPECT_EQ(size, kept) << asked.x << "x" << asked.y;
  }
}

// The least size fits the display that the window is on, less its panels and the frame's title bar and sides; where a
// compositor tells neither, a usual panel and title bar stay free, so that a laptop's window never overhangs it.
TEST(LeastWindowTest, TheLeastSizeLeavesRoomForTheFrameOnTheWindowsOwnDisplay) {
  const Desktop::Display monitor{{1920, 1080}, {1920, 1040}}, laptop{{1366, 768}, {1366, 736}};
  const Desktop::Display bareLaptop{{1366, 768}, {1366, 768}}, tiny{{320, 220}, {320, 220}};
  const glm::ivec4 titleBar{37, 0, 0, 0};
  const struct {
    const char* desktop;
    Desktop given;
    glm::ivec2 least;
  } cases[] = {
      {"a monitor", {.displays = {monitor}, .frame = titleBar}, {321, 713}},
      {"a laptop", {.displays = {laptop}, .frame = titleBar}, {321, 699}},
      {"a laptop beside a monitor", {.displays = {monitor, laptop}, .display = 1, .frame = titleBar}, {321, 699}},
      {"a monitor beside a laptop", {.displays = {laptop, monitor}, .display = 1, .frame = titleBar}, {321, 713}},
      {"a frame of four sides",
       {.displays = {{{400, 768}, {400, 768}}}, .frame = glm::ivec4(30, 40, 8, 40)},
       {320, 713}},
      {"a compositor that tells nothing", {.displays = {bareLaptop}, .keepsItsFrame = true}, {321, 680}},
      {"a compositor's decorations", {.displays = {bareLaptop}, .frame = titleBar, .keepsItsFrame = true}, {321, 683}},
      {"a compositor's usable bounds", {.displays = {laptop}, .keepsItsFrame = true}, {321, 696}},
      {"a display too small to read on", {.displays = {tiny}, .frame = titleBar}, {320, 200}},
      {"a desktop with no display", {}, {321, 713}},
  };
  for (const auto& [desktop, given, least] : cases) EXPECT_EQ(LeastWindowSize({321, 713}, given), least) << desktop;
}

TEST_F(WindowTest, ASecondFingerTakesOverWithoutClickingWhatTheFirstHeld) {
  Finger(SDL_FINGERDOWN, 1, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 2, 0.5f, 0.9f);
  Finger(SDL_FINGERUP, 2, 0.5f, 0.9f);
  Finger(SDL_FINGERUP, 1, 0.5f, 0.25f);
  EXPECT_EQ(clicks, 0);

  Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
  Finger(SDL_FINGERUP, 3, 0.5f, 0.25f);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace quennet
