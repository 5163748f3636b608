/*
 * Stamps the clock before each of a driver's frames and logs the elapsed milliseconds after it,
 * with the asked drawing done in between so that its cost counts. Full drawing goes to an
 * offscreen buffer of the screen's size.
 */
#include "bench/frames.h"

#include <GLES3/gl3.h>

#include "base/numbers.h"
#include "engine/services/application.h"

namespace quennet {
namespace {

void BindOffscreenTarget() {
  GLuint target = 0, framebuffer = 0;
  glGenRenderbuffers(1, &target);
  glBindRenderbuffer(GL_RENDERBUFFER, target);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Screen::Get().width, Screen::Get().height);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target);
}

}  // namespace

FrameMeter::FrameMeter(Driver& driver, Drawing drawing) : driver(driver), drawing(drawing) {
  if (drawing == Drawing::Full) {
    Expect(driver.GetPlatform().PrepareToDraw(), "to be able to draw");
    renderer.emplace();
    BindOffscreenTarget();
  }
  driver.beforeFrame = [this] { frameStart = std::chrono::steady_clock::now(); };
  driver.afterFrame = [this] { FinishFrame(); };
}

// The hooks capture this, so they must go before the meter does, and the driver has to outlive it.
FrameMeter::~FrameMeter() { driver.beforeFrame = driver.afterFrame = {}; }

void FrameMeter::FinishFrame() {
  if (drawing == Drawing::ListOnly) list.Build(atlas);
  if (drawing == Drawing::Full && renderer) {
    renderer->Draw({0, 0});
    // GL may only queue the work; without this wait, part of the drawing could escape the
    // measurement.
    glFinish();
    mostDrawCalls = std::max(mostDrawCalls, static_cast<int>(renderer->LastFrame().batches.size()));
  }
  milliseconds.Add(Milliseconds(std::chrono::steady_clock::now() - frameStart).count());
}

// Takes the nearest rank: half of 21 values gives 10.5, rounded up to 11, hence index 10, the
// median.
double Percentile(List<double> values, double share) {
  values.Sort();
  return values[CeilToInt(share * values.Count()) - 1];
}

}  // namespace quennet
