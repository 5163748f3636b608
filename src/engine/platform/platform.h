// What the engine needs of the machine: a window with input and drawing, or a headless twin of it.
#pragma once

#include <memory>
#include <string>
#include <string_view>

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
