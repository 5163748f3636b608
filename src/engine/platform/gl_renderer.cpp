/*
 * Replays a draw list as OpenGL ES calls. Draw() rebuilds the list through the atlas, sends its
 * points to the one vertex buffer that the constructor left bound, and then draws the batches in
 * order. That order matters, because batches talk to each other through the stencil buffer: some
 * mark pixels, and later silhouettes show only on the marks. The atlas reaches its textures
 * through Create(), Upload() and Delete(). Capture() runs the same Draw() into a temporary
 * framebuffer and reads the pixels back.
 */
#include "engine/platform/gl_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "base/numbers.h"
#include "engine/services/application.h"

namespace quennet {
namespace {

// Positions are passed on unchanged, so the draw list must supply them in clip space. The three
// locations match the DescribeAttribute() calls in the constructor.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
out vec2 uv;
out vec4 color;
void main() {
  gl_Position = position;
  uv = vertexUv;
  color = vertexColor;
})";

// A cutout of 0 drops nothing, as alpha is never below it. A discarded pixel leaves the stencil
// alone too, which is what lets marks follow the art's shape.
constexpr const char* kPlainShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
uniform float cutout;
in vec2 uv;
in vec4 color;
out vec4 result;
void main() {
  result = texture(picture, uv) * color;
  if (result.a < cutout) discard;
})";

// `shader` is a Material::Shader; `first` and `second` are that shader's values.
constexpr const char* kEffectShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
uniform int shader;
uniform vec4 uvBounds, screenBounds, first, second;
uniform vec2 scroll;
uniform float cutout;
in vec2 uv;
in vec4 color;
out vec4 result;

// A honeycomb whose cells swell from the middle outwards until they meet.
float SceneWipe(vec2 pixel, float progress, float black) {
  vec2 p = (pixel - screenBounds.zw / 2.0) / screenBounds.w * 12.0;
  vec2 pitch = vec2(1.0, 1.732);
  vec2 a = mod(p, pitch) - pitch / 2.0, b = mod(p - pitch / 2.0, pitch) - pitch / 2.0;
  vec2 inCell = dot(a, a) < dot(b, b) ? a : b;
  float fromMiddle = max(abs(inCell.x), dot(abs(inCell), vec2(0.5, 0.866)));
  float radius = sqrt(progress) * 1.1 - length(p - inCell) / 14.0;
  return max(clamp((radius - fromMiddle) * screenBounds.w / 12.0, 0.0, 1.0), black);
}

void main() {
  vec2 pixel = gl_FragCoord.xy - screenBounds.xy;
  vec2 inPicture = (uv - uvBounds.xy) / uvBounds.zw;
  result = texture(picture, scroll == vec2(0.0) ? uv : uvBounds.xy + fract(inPicture + scroll) * uvBounds.zw) * color;
  if (shader == 2) {
    result *= SceneWipe(pixel, first.x / 100.0, first.y);
  } else if (shader == 3) {
    float x = pixel.x / screenBounds.z, edge = max(first.z, 0.0001);
    result *= smoothstep(first.x, first.x + edge, x) * (1.0 - smoothstep(first.y, first.y + edge, x));
  } else if (shader == 4) {
    float nearness = clamp(1.0 - distance(inPicture, second.zw) / max(second.y, 0.0001), 0.0, 1.0);
    result.rgb = mix(result.rgb, first.rgb * result.a, pow(nearness, max(second.x, 0.0001)) * first.a);
  } else if (shader == 5) {
    // One flat colour over the picture's solid part, so that a pixel is taken once; with an outline's width, only
    // where the picture ends within that many pixels around.
    if (texture(picture, uv).a < cutout) discard;
    if (first.x > 0.0) {
      vec2 reach = vec2(length(vec2(dFdx(uv.x), dFdy(uv.x))), length(vec2(dFdx(uv.y), dFdy(uv.y)))) * first.x;
      vec2 low = min(uvBounds.xy, uvBounds.xy + uvBounds.zw), high = max(uvBounds.xy, uvBounds.xy + uvBounds.zw);
      float within = 1.0;
      for (int i = 0; i < 8; ++i) {
        vec2 at = uv + vec2(cos(float(i) * 0.785398), sin(float(i) * 0.785398)) * reach;
        within = min(within, at == clamp(at, low, high) ? texture(picture, at).a : 0.0);
      }
      if (within >= cutout) discard;
    }
    result = color;
  }
  if (shader != 5 && result.a < cutout) discard;
})";

// Compile errors are not asked for one by one: a shader that failed to compile makes the link
// fail, and the check after it catches both.
GLuint LinkProgram(const char* fragmentSource) {
  const GLuint program = glCreateProgram();
  for (const auto& [kind, source] :
       {std::pair(GL_VERTEX_SHADER, kVertexShader), std::pair(GL_FRAGMENT_SHADER, fragmentSource)}) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    // The shader is only flagged here and lives on while it is attached to the program.
    glDeleteShader(shader);
  }
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char reason[512] = "";
    glGetProgramInfoLog(program, sizeof reason, nullptr, reason);
    Fail("the graphics driver refused a shader: {}", reason);
  }
  return program;
}

// Reads from the buffer bound at the time of the call, at a byte offset into each point. Types
// other than float are normalised, so a colour byte of 255 arrives as 1.0.
void DescribeAttribute(GLuint index, GLint count, GLenum type, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, count, type, type != GL_FLOAT, sizeof(DrawList::Point), reinterpret_cast<void*>(offset));
}

// Alpha and green stay put: 0x11223344 becomes 0x11443322.
uint32_t SwapRedAndBlue(uint32_t pixel) { return (pixel & 0xFF00FF00) | (pixel >> 16 & 0xFF) | (pixel & 0xFF) << 16; }

}  // namespace

// The atlas takes a pointer into `rasterCache`, so that member must be declared, and thus built,
// before it. The atlas also gets this object half built; the three texture methods use no members,
// so they work that early.
GlRenderer::GlRenderer(const Path& rasterFolder)
    : rasterCache(rasterFolder.empty() ? std::nullopt : std::make_optional<RasterCache>(rasterFolder)),
      atlas(*this, rasterCache ? &*rasterCache : nullptr),
      plainProgram(LinkProgram(kPlainShader)) {
  // The name is not kept because the buffer stays bound for good. Binding another array buffer
  // elsewhere would send Draw()'s points to the wrong place.
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  DescribeAttribute(0, 4, GL_FLOAT, offsetof(DrawList::Point, position));
  DescribeAttribute(1, 2, GL_FLOAT, offsetof(DrawList::Point, uv));
  DescribeAttribute(2, 4, GL_UNSIGNED_BYTE, offsetof(DrawList::Point, color));
  glEnable(GL_BLEND);
  // Colours are expected with alpha already multiplied in: half-transparent white is 0.5 in all
  // four channels. That is why the effect shader fades a pixel by scaling colour and alpha
  // together.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DITHER);
}

unsigned GlRenderer::Create(int width, int height) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A bitmap's bytes are blue, green, red and alpha: the texture takes them as they are and is read the other way
  // round.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_BLUE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_RED);
  return texture;
}

void GlRenderer::Upload(unsigned texture, int x, int y, BitmapView bitmap) {
  glBindTexture(GL_TEXTURE_2D, texture);
  // The rows must follow each other without gaps. Four-byte pixels meet the default row alignment
  // at any width.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
}

void GlRenderer::Delete(unsigned texture) { glDeleteTextures(1, &texture); }

void GlRenderer::Draw(glm::ivec2 origin) {
  list.Build(atlas);

  const Screen& screen = Screen::Get();
  glViewport(origin.x, origin.y, screen.width, screen.height);
  // Clearing obeys the scissor test, and the last frame left its final batch's rectangle set. The
  // viewport does not limit a clear, so this one covers the whole framebuffer, beyond the screen's
  // own area too.
  glDisable(GL_SCISSOR_TEST);
  glClearColor(list.background.r, list.background.g, list.background.b, 1);
  // The clear also obeys the stencil mask. Marks left from an earlier frame would let silhouettes
  // show in the wrong places.
  glStencilMask(0xFF);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  glEnable(GL_SCISSOR_TEST);
  const auto bytes = static_cast<GLsizeiptr>(list.points.size() * sizeof(DrawList::Point));
  glBufferData(GL_ARRAY_BUFFER, bytes, list.points.data(), GL_STREAM_DRAW);

  for (const DrawList::Batch& batch : list.batches) {
    // Both edges are rounded, rather than an edge and a size, so that clips which touch share a
    // pixel edge. From 10.4 to 20.6 gives 10 to 21, a width of 11.
    const glm::ivec2 low = glm::round(batch.clip.min), high = glm::round(batch.clip.Max());
    glScissor(origin.x + low.x, origin.y + low.y, high.x - low.x, high.y - low.y);
    batch.effect ? UseEffect(batch, origin) : glUseProgram(plainProgram);
    // Read only after UseEffect(), which links the effect program on first use; before that it is
    // 0.
    const unsigned program = batch.effect ? effectProgram : plainProgram;
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    // A figure that lets a silhouette show, or hides one, is drawn as it is, soft edges and all, and then marks or
    // unmarks where it is solid.
    // One that clears only unmarks.
    const bool marks = batch.stencil == DrawList::Stencil::Shows || batch.stencil == DrawList::Stencil::Hides ||
                       batch.stencil == DrawList::Stencil::Clears;
    if (batch.stencil != DrawList::Stencil::Clears) {
      UseStencil(marks ? DrawList::Stencil::None : batch.stencil, program);
      glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    }
    if (!marks) continue;
    UseStencil(batch.stencil, program);
    // The second pass draws the same triangles for their stencil effect alone. The colour mask
    // must be opened again afterwards, since later draws and the next clear obey it.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDrawArrays(GL_TRIANGLES, batch.first, batch.count);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
}

// `program` must be the one in use, because glUniform1f() writes to the current program whatever
// the location was looked up in.
void GlRenderer::UseStencil(DrawList::Stencil stencil, unsigned program) {
  // What marks the stencil marks only where its art is solid, not its whole quad.
  constexpr float kSolid = 0.3f;
  glUniform1f(glGetUniformLocation(program, "cutout"), stencil == DrawList::Stencil::None ? 0.f : kSolid);
  switch (stencil) {
    case DrawList::Stencil::None: glDisable(GL_STENCIL_TEST); break;
    case DrawList::Stencil::Shows:
    case DrawList::Stencil::Hides:
    case DrawList::Stencil::Clears:
      glEnable(GL_STENCIL_TEST);
      // The reference value is what GL_REPLACE writes: 1 marks a pixel, 0 unmarks it.
      glStencilFunc(GL_ALWAYS, stencil == DrawList::Stencil::Shows ? 1 : 0, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
      break;
    case DrawList::Stencil::Silhouette:
      // Each marked pixel takes it once, where the pieces of a figure overlap too.
      glEnable(GL_STENCIL_TEST);
      // The first piece to reach a marked pixel raises it from 1 to 2, so the next piece fails the
      // test there. A later silhouette fails too, until the pixel is marked afresh.
      glStencilFunc(GL_EQUAL, 1, 0xFF);
      glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
      break;
  }
}

// `origin` is added to the screen bounds because the shader's pixel coordinates count from the
// framebuffer's corner, not from the screen's.
void GlRenderer::UseEffect(const DrawList::Batch& batch, Vec2 origin) {
  if (!effectProgram) effectProgram = LinkProgram(kEffectShader);
  glUseProgram(effectProgram);
  const auto set = [this](const char* name, Vec4 value) {
    glUniform4f(glGetUniformLocation(effectProgram, name), value.x, value.y, value.z, value.w);
  };
  const Material& material = *batch.effect;
  // The shader compares this number with 2, 3, 4 and 5, so renumbering Material::Shader means
  // changing kEffectShader as well.
  glUniform1i(glGetUniformLocation(effectProgram, "shader"), Number(material.shader));
  // A scroll wraps inside the picture's own bounds: 0.9 moved by 0.25 reads at 0.15, never from a
  // neighbour in the same texture.
  glUniform2f(glGetUniformLocation(effectProgram, "scroll"), material.textureOffset.x, material.textureOffset.y);
  set("uvBounds", {batch.uvBounds.min, batch.uvBounds.size});
  set("screenBounds", {origin + batch.screenBounds.min, batch.screenBounds.size});
  // The meaning of `first` and `second` depends on the branch taken in kEffectShader. For
  // SceneWipe, `_Scale` is a percentage: at 25 the radius is sqrt(0.25) * 1.1 = 0.55 in the middle
  // cell, just past its edge at 0.5, so that cell is full while those further out still grow. For
  // TintBlend, `second` holds the exponent, the radius and the centre within the picture: halfway
  // out, an exponent of 2 mixes in a quarter of the tint, times its alpha.
  switch (material.shader) {
    case Material::Shader::SceneWipe:
      set("first", {material.GetFloat("_Scale"), material.GetFloat("_Black"), 0, 0});
      break;
    case Material::Shader::DialogueWipe:
      set("first", {material.GetFloat("_From"), material.GetFloat("_To"), material.GetFloat("_Offset"), 0});
      break;
    // A width of 0 fills the whole solid part; above 0 only a rim that many pixels wide is kept.
    case Material::Shader::Silhouette: set("first", {material.GetFloat("_Outline"), 0, 0, 0}); break;
    case Material::Shader::TintBlend:
      set("first", material.GetVector("_TintBlendTgtCol"));
      set("second", material.GetVector("_TintBlendCtrls"));
      break;
    default: break;
  }
}

Bitmap GlRenderer::Capture() {
  const int width = Screen::Get().width, height = Screen::Get().height;
  const GLuint target = Create(width, height);
  GLuint framebuffer = 0;
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
  GLuint stencil = 0;
  glGenRenderbuffers(1, &stencil);
  glBindRenderbuffer(GL_RENDERBUFFER, stencil);
  // Without a stencil attachment the stencil test would pass everywhere, and silhouettes would
  // show in full.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencil);
  Draw({0, 0});

  Bitmap bitmap{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int y = 0; y < height; ++y) {
    // OpenGL counts rows from the bottom and the bitmap from the top: at height 100, row 0 comes
    // from row 99.
    glReadPixels(0, height - 1 - y, width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                 &bitmap.pixels[static_cast<size_t>(y) * width]);
  }
  // The swizzle set in Create() affects sampling only, so the pixels read back still have red
  // first.
  for (uint32_t& pixel : bitmap.pixels) pixel = SwapRedAndBlue(pixel);
  // Deleting the bound framebuffer binds the default one again.
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteRenderbuffers(1, &stencil);
  Delete(target);
  return bitmap;
}

}  // namespace quennet
