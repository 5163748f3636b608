// What the engine needs of the machine: a window with input and drawing, or a headless twin of it.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/files.h"
#include "engine/maths.h"

namespace quennet {

class Platform {
 public:
  virtual ~Platform() = default;

  /// Hands what has happened to `Input`, `Screen` and `Application`.
  virtual void PollEvents() = 0;
  /// Draws the scene and shows it.
  virtual void Present() = 0;
  /// Draws the scene into the bytes of a PNG file; empty when nothing can draw.
  virtual std::string Screenshot() = 0;

  virtual std::string SystemLanguage() const = 0;
  virtual void SetClipboard(std::string_view text) = 0;
  /// The address has been checked.
  virtual void OpenUrl(std::string_view url) = 0;
};

struct WindowOptions {
  std::string title;
  /// 0 picks a size that fits the desktop.
  int width = 0;
  int height = 0;
  /// The game draws in the largest part of the window whose width over height lies in this range: from a phone held
  /// upright, narrower than any, to a wide desktop monitor. The layout holds at both ends.
  float minAspect = 0.38f;
  float maxAspect = 2.4f;
  /// The window shrinks no further, where the desktop has room for it.
  glm::ivec2 leastSize{0, 0};
  /// A sprite's path.
  std::string icon;
  /// Where rasterised art is kept from one start to the next; nowhere when empty.
  Path rasterFolder;
};

/// Where the game draws in a window of `window` pixels: its size, and its corner counted from the window's lower left.
/// The bars beside or above it stay empty.
struct ScreenPlace {
  glm::ivec2 size;
  glm::ivec2 origin;
};
ScreenPlace PlaceScreen(glm::ivec2 window, const WindowOptions& options);

/// What the desktop says of the room around a window: each display's whole size and the part of it that its panels
/// leave, the display that the window is on, and the frame's sides (top, left, bottom, right) where they are known.
struct Desktop {
  struct Display {
    glm::ivec2 whole{0, 0};
    glm::ivec2 usable{0, 0};
  };
  std::vector<Display> displays;
  int display = 0;
  std::optional<glm::ivec4> frame;
  /// A compositor that keeps its panels and, until it has drawn them, the window's decorations to itself, as Wayland's
  /// do: where it tells neither, a usual panel and title bar are kept free.
  bool keepsItsFrame = false;
};

/// The least size that a window can keep on the desktop: `asked`, as far as the display that the window is on has room
/// for it and its frame, and never a side below 200 pixels.
glm::ivec2 LeastWindowSize(glm::ivec2 asked, const Desktop& desktop);

/// Throws when there is no display or no OpenGL ES 3.
std::unique_ptr<Platform> OpenWindow(const WindowOptions& options);

/// Says why the game cannot start: on standard error and, when that is no terminal, in a message box.
void ShowFatalMessage(const std::string& title, const std::string& message);

/// Shows nothing and always has the focus. It draws only for a screenshot, off screen, at the size of `Screen`.
class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();
  ~HeadlessPlatform() override;

  void PollEvents() override {}
  void Present() override {}
  std::string Screenshot() override;
  std::string SystemLanguage() const override { return language; }
  void SetClipboard(std::string_view text) override { clipboard = text; }
  void OpenUrl(std::string_view url) override { openedUrl = url; }

  /// Makes the off-screen context current; false when there is none to be had.
  bool PrepareToDraw();

  std::string language = "en-US";
  std::string clipboard;
  std::string openedUrl;

 private:
  struct Offscreen;

  std::unique_ptr<Offscreen> offscreen;
};

}  // namespace quennet
