// The screen, and the application's place on the player's machine.
#pragma once

#include <string>
#include <string_view>

#include "base/event.h"
#include "base/files.h"
#include "engine/maths.h"
#include "engine/service.h"

namespace quennet {

class Platform;

/// The part of the window that the game draws in, in pixels from its lower left corner.
class Screen : public Service<Screen> {
 public:
  Vec2 Size() const { return {width, height}; }
  Rect SafeArea() const { return {{0, 0}, Size()}; }

  int width = 540;
  int height = 1080;
};

class Application : public Service<Application> {
 public:
  Application(Platform& platform, Path dataFolder, Path shippedFolder);

  /// The main loop ends after this frame.
  void Quit() { quitting = true; }
  bool IsQuitting() const { return quitting; }
  void SetFocused(bool focused);

  /// Opens an http or https address in the browser; anything else is refused with a warning.
  bool OpenUrl(std::string_view url);
  void SetClipboard(std::string_view text);
  /// The scene as it stands, as the bytes of a PNG file; empty when nothing can draw.
  std::string Screenshot();

  /// Such as "pt-BR" or "zh-CN".
  std::string SystemLanguage() const;
  /// The machine's product name, or `kUnnamedDevice` where the firmware gives none.
  std::string DeviceModel() const;
  /// What a machine without a product name is called in saves and on the server; screens put it in their own words.
  static constexpr std::string_view kUnnamedDevice = "Linux desktop";
  /// The first IPv4 address of this machine, or "". It asks no name server, so it never waits.
  std::string DeviceAddress() const;
  /// Random, and stable for this data folder.
  std::string DeviceId() const;

  /// The player's files, and the read-only files that ship with the game.
  const Path dataFolder;
  const Path shippedFolder;
  Event<bool> focusChanged;

 private:
  Platform& platform;
  bool focused = true;
  bool quitting = false;
};

}  // namespace quennet
