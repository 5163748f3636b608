// The platform of a desktop: a resizable window through SDL.
#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "base/log.h"
#include "base/numbers.h"
#include "engine/input/input.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/platform.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"

namespace quennet {
namespace {

constexpr int kIconSize = 128;
constexpr float kShareOfDesktop = 0.9f;
constexpr float kDesignAspect = 12.5f / 23;

std::optional<Key> ToKey(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return Key::Alt;
    default: return code > 0 && code <= SDLK_DELETE ? std::optional(static_cast<Key>(code)) : std::nullopt;
  }
}

class SdlVideo {
 public:
  SdlVideo() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Cannot open a window: {}.", SDL_GetError());
    // SDL falls back on a driver that shows nothing; that is right only when it was asked for.
    if (std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen" && !SDL_getenv("SDL_VIDEODRIVER")) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      Fail("Cannot open a window: there is no display.");
    }
  }
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

/// The displays as the desktop tells them, and the one that the window is on with its frame; the first display, with no
/// frame, before there is a window.
Desktop ReadDesktop(SDL_Window* window) {
  Desktop desktop;
  for (int index = 0, count = SDL_GetNumVideoDisplays(); index < count; ++index) {
    SDL_Rect whole{0, 0, 1280, 720};
    SDL_GetDisplayBounds(index, &whole);
    SDL_Rect usable = whole;
    if (SDL_GetDisplayUsableBounds(index, &usable) != 0) usable = whole;
    desktop.displays.push_back({{whole.w, whole.h}, {usable.w, usable.h}});
  }
  desktop.keepsItsFrame = std::string_view(SDL_GetCurrentVideoDriver()) == "wayland";
  if (!window) return desktop;
  desktop.display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  glm::ivec4 frame{0, 0, 0, 0};
  if (SDL_GetWindowBordersSize(window, &frame[0], &frame[1], &frame[2], &frame[3]) == 0) desktop.frame = frame;
  return desktop;
}

SDL_Window* CreateWindow(const WindowOptions& options) {
  const Desktop first = ReadDesktop(nullptr);
  const glm::ivec2 desktop = first.displays.empty() ? glm::ivec2(1280, 720) : first.displays.front().usable;
  int width = options.width, height = options.height;
  if (width <= 0 || height <= 0) {
    const float aspect = std::clamp(kDesignAspect, options.minAspect, options.maxAspect);
    height = RoundToInt(kShareOfDesktop * std::min<double>(desktop.y, desktop.x / double{aspect}));
    width = RoundToInt(height * double{aspect});
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // Silhouettes show only where the figures in front of them are drawn.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
    SDL_GL_SetAttribute(channel, 8);
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                        height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) Fail("Cannot open a window: {}.", SDL_GetError());
  return window;
}

SDL_GLContext CreateContext(SDL_Window* window) {
  const SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) Fail("The game needs OpenGL ES 3: {}.", SDL_GetError());
  SDL_GL_SetSwapInterval(1);
  return context;
}

class SdlWindow : public Platform {
 public:
  explicit SdlWindow(const WindowOptions& options)
      : options(options),
        window(CreateWindow(options), &SDL_DestroyWindow),
        context(CreateContext(window.get()), &SDL_GL_DeleteContext),
        renderer(options.rasterFolder) {
    SetIcon();
    KeepLeastSize();
    FitScreen();
  }

  void PollEvents() override {
    for (SDL_Event event; SDL_PollEvent(&event);) Handle(event);
    FitScreen();
  }

  void Present() override {
    if (SDL_GetWindowFlags(window.get()) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
    renderer.Draw(origin);
    SDL_GL_SwapWindow(window.get());
  }

  std::string Screenshot() override { return renderer.Capture().ToPng(); }

  std::string SystemLanguage() const override {
    const std::unique_ptr<SDL_Locale, decltype(&SDL_free)> locale(SDL_GetPreferredLocales(), &SDL_free);
    if (!locale || !locale->language) return "en-US";
    return locale->country ? fmt::format("{}-{}", locale->language, locale->country) : locale->language;
  }

  void SetClipboard(std::string_view text) override { SDL_SetClipboardText(std::string(text).c_str()); }

  void OpenUrl(std::string_view url) override {
    std::string program = "xdg-open", address(url);
    char* const arguments[] = {program.data(), address.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
      return Log::Warning("there is no xdg-open to show {}", url);
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
  }

 private:
  void SetIcon() {
    const Sprite* sprite = Resources::Get().FindSprite(options.icon);
    if (!sprite) return;
    Bitmap icon = SpritePicture(*sprite).Rasterize(kIconSize, kIconSize);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), kIconSize, kIconSize, 32,
                                                              kIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetWindowIcon(window.get(), surface);
    SDL_FreeSurface(surface);
  }

  /// The window shrinks no further than its least size, as far as the desktop has room for it and its frame.
  void KeepLeastSize() {
    const glm::ivec2 least = LeastWindowSize(options.leastSize, ReadDesktop(window.get()));
    if (least == leastSize) return;
    leastSize = least;
    SDL_SetWindowMinimumSize(window.get(), least.x, least.y);
  }

  void FitScreen() {
    SDL_GL_GetDrawableSize(window.get(), &pixels.x, &pixels.y);
    const ScreenPlace place = PlaceScreen(pixels, options);
    Screen& screen = Screen::Get();
    screen.width = place.size.x;
    screen.height = place.size.y;
    origin = place.origin;
  }

  /// From a fraction of the window, counted from its top left corner.
  Vec2 ToScreen(Vec2 fraction) const { return Vec2(fraction.x, 1 - fraction.y) * Vec2(pixels) - Vec2(origin); }

  /// False in the bars beside or above the game, which take no presses.
  static bool IsOnScreen(Vec2 position) {
    const Vec2 size = Screen::Get().Size();
    return position.x >= 0 && position.y >= 0 && position.x < size.x && position.y < size.y;
  }

  Vec2 MouseToScreen(int x, int y) const {
    glm::ivec2 size;
    SDL_GetWindowSize(window.get(), &size.x, &size.y);
    return ToScreen((Vec2(x, y) + 0.5f) / Vec2(glm::max(size, 1)));
  }

  void Handle(const SDL_Event& event) {
    using enum InputEvent::Type;
    Input& input = Input::Get();
    switch (event.type) {
      case SDL_QUIT: return Application::Get().Quit();
      case SDL_WINDOWEVENT: return HandleWindow(event.window);
      case SDL_DISPLAYEVENT: return KeepLeastSize();
      case SDL_MOUSEMOTION: return input.Post({PointerMove, MouseToScreen(event.motion.x, event.motion.y)});
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: return HandleButton(event.button);
      case SDL_MOUSEWHEEL: {
        const Vec2 position = MouseToScreen(event.wheel.mouseX, event.wheel.mouseY);
        if (IsOnScreen(position)) input.Post({.type = Wheel, .position = position, .wheel = event.wheel.preciseY});
        return;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: return HandleFinger(event.tfinger);
      case SDL_KEYDOWN:
      case SDL_KEYUP: return HandleKey(event.key);
      case SDL_TEXTINPUT: return input.Post({.type = Text, .text = event.text.text});
      default: return;
    }
  }

  // The game starts out focused. Without a window manager the focus follows the pointer, which must not pause it.
  void HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
      // The frame is known once the window shows, and the room is the display's that the window is on.
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MOVED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: KeepLeastSize(); break;
      default: break;
    }
    if (event.event == SDL_WINDOWEVENT_FOCUS_GAINED) Application::Get().SetFocused(true);
    if (event.event == SDL_WINDOWEVENT_FOCUS_LOST && HasWindowManager()) Application::Get().SetFocused(false);
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED && !HasWindowManager())
      PutBackToLeastSize({event.data1, event.data2});
  }

  // Without a window manager nothing holds the window to its least size: a resize below it, which only another
  // program can make there, is put back to that size, as a window manager would have kept it.
  void PutBackToLeastSize(glm::ivec2 size) {
    const glm::ivec2 least = leastSize;
    if (size.x >= least.x && size.y >= least.y) return;
    SDL_SetWindowSize(window.get(), std::max(size.x, least.x), std::max(size.y, least.y));
  }

  bool HasWindowManager() const {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return true;
    int top = 0, left = 0, bottom = 0, right = 0;
    SDL_GetWindowBordersSize(window.get(), &top, &left, &bottom, &right);
    return top + left + bottom + right > 0;
  }

  void HandleButton(const SDL_MouseButtonEvent& event) {
    if (event.button > SDL_BUTTON_RIGHT) return;
    const PointerButton button = event.button == SDL_BUTTON_LEFT    ? PointerButton::Primary
                                 : event.button == SDL_BUTTON_RIGHT ? PointerButton::Secondary
                                                                    : PointerButton::Middle;
    const auto type = event.state == SDL_PRESSED ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
    const Vec2 position = MouseToScreen(event.x, event.y);
    // A release counts wherever it happens: it ends a press or a drag that began in the game.
    if (type == InputEvent::Type::PointerUp || IsOnScreen(position)) Input::Get().Post({type, position, button});
  }

  void HandleFinger(const SDL_TouchFingerEvent& event) {
    using enum InputEvent::Type;
    Input& input = Input::Get();
    const Vec2 position = ToScreen({event.x, event.y});
    if (event.type == SDL_FINGERDOWN) {
      if ((finger && !input.multiTouchEnabled) || !IsOnScreen(position)) return;
      // The first finger lets go where it is, and what it held is not clicked.
      if (finger) input.Post({.type = PointerUp, .position = fingerPosition, .cancelled = true});
      finger = event.fingerId;
      fingerPosition = position;
      input.Post({PointerDown, position});
    } else if (finger == event.fingerId) {
      fingerPosition = position;
      input.Post({event.type == SDL_FINGERUP ? PointerUp : PointerMove, position});
      if (event.type == SDL_FINGERUP) finger.reset();
    }
  }

  void HandleKey(const SDL_KeyboardEvent& event) {
    using enum InputEvent::Type;
    const bool down = event.state == SDL_PRESSED;
    if (down && event.keysym.sym == SDLK_v && (event.keysym.mod & KMOD_CTRL)) {
      const std::unique_ptr<char, decltype(&SDL_free)> pasted(SDL_GetClipboardText(), &SDL_free);
      return Input::Get().Post({.type = Text, .text = pasted.get()});
    }
    const std::optional<Key> key = ToKey(event.keysym.sym);
    if (key && (!event.repeat || key == Key::Backspace))
      Input::Get().Post({.type = down ? KeyDown : KeyUp, .key = *key});
  }

  const WindowOptions options;
  SdlVideo video;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window;
  std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context;
  GlRenderer renderer;
  glm::ivec2 leastSize{0, 0};
  /// The window's size, and the screen's corner in it.
  glm::ivec2 pixels{0, 0};
  glm::ivec2 origin{0, 0};
  /// The finger that is the pointer, and where it was last.
  std::optional<SDL_FingerID> finger;
  Vec2 fingerPosition{0, 0};
};

}  // namespace

std::unique_ptr<Platform> OpenWindow(const WindowOptions& options) { return std::make_unique<SdlWindow>(options); }

void ShowFatalMessage(const std::string& title, const std::string& message) {
  fmt::print(stderr, "{}: {}\n", title, message);
  if (!isatty(STDERR_FILENO) && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr);
  }
}

}  // namespace quennet
