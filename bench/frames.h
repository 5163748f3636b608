// Times the frames of a driven game.
#pragma once

#include <chrono>

#include "engine/platform/gl_renderer.h"
#include "playtest/driver.h"

namespace quennet {

using Milliseconds = std::chrono::duration<double, std::milli>;

/// While it lives, every frame of the driver is timed, and drawn as far as asked.
class FrameMeter : private TextureStore {
 public:
  enum class Drawing { None, ListOnly, Full };

  FrameMeter(Driver& driver, Drawing drawing);
  ~FrameMeter() override;

  /// Frames before this are drawn, so that their art is at hand, but do not count.
  void Restart() { milliseconds.Clear(); }

  List<double> milliseconds;
  int mostDrawCalls = 0;

 private:
  unsigned Create(int, int) override { return ++lastTexture; }
  void Upload(unsigned, int, int, BitmapView) override {}
  void Delete(unsigned) override {}
  void FinishFrame();

  Driver& driver;
  const Drawing drawing;
  std::chrono::steady_clock::time_point frameStart;
  Atlas atlas{*this};
  DrawList list;
  unsigned lastTexture = 0;
  std::optional<GlRenderer> renderer;
};

/// The value that this share of the values does not exceed.
double Percentile(List<double> values, double share);

}  // namespace quennet
