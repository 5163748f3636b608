/*
 * Draws screenshots through EGL without a window or surface. The first PrepareToDraw() builds the
 * context and its renderer, and both are kept for later calls. A failed attempt is kept as well,
 * so it is not repeated and each later screenshot is empty.
 */
#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "base/log.h"
#include "engine/platform/gl_renderer.h"
#include "engine/platform/platform.h"

namespace quennet {

/// A drawing context that needs no display.
struct HeadlessPlatform::Offscreen {
  Offscreen() {
    const EGLint version[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    if (eglInitialize(display, nullptr, nullptr)) {
      context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, version);
    }
    if (context && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
      // Waits for a current context, because the renderer's constructor already calls OpenGL.
      renderer.emplace();
    } else {
      Log::Warning("there is no OpenGL ES 3 to draw with");
    }
  }

  ~Offscreen() {
    // A context that is still current would outlive its destruction.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context) eglDestroyContext(display, context);
  }

  EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLContext context = EGL_NO_CONTEXT;
  std::optional<GlRenderer> renderer;
};

// Defined here, where Offscreen is complete, as the unique_ptr needs to delete it.
HeadlessPlatform::HeadlessPlatform() = default;
HeadlessPlatform::~HeadlessPlatform() = default;

bool HeadlessPlatform::PrepareToDraw() {
  if (!offscreen) offscreen = std::make_unique<Offscreen>();
  return offscreen->renderer.has_value();
}

std::string HeadlessPlatform::Screenshot() {
  // PrepareToDraw() tells whether there is a renderer.
  return PrepareToDraw() ? offscreen->renderer->Capture().ToPng() : "";  // NOLINT(bugprone-unchecked-optional-access)
}

}  // namespace quennet
