#include <gmock/gmock.h>

#include <set>

#include "engine/platform/gl_renderer.h"
#include "engine/render/atlas.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

// 230 pixels high, so that a unit is ten pixels.
constexpr const char* kScene = R"(<node>
  <node name="stage" pos="0 0 -10"><Camera backgroundColor="#00f"/></node>
  <node name="near" pos="0 0 -1"><SpriteRenderer sprite="flag" color="#0f0"/></node>
  <node name="far" pos="0 0 1"><SpriteRenderer sprite="flag"/></node>
  <node name="camera" pos="0 0 -10"><Camera orthographic="true"/></node>
  <node name="ui"><Canvas camera="../camera"/>
    <node name="flat" at="0 8" size="4 4" scale="1 1 0"><Image sprite="flag"/></node>
    <node name="window" at="0 -8" size="2 2"><Mask/><CanvasGroup alpha="0.5"/>
      <node name="large" size="6 6"><Image color="#f00"/></node>
    </node>
  </node></node>)";

/// White above and red below.
constexpr const char* kFlag = R"(-100 -100 200 200 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200">
<rect x="-100" y="-100" width="200" height="100" fill="#fff"/><rect x="-100" width="200" height="100" fill="#f00"/></svg>)";

TEST(Drawing, PixelsAreWhereTheSceneSaysTheyAre) {
  TestEngine engine({{"template:Scene", kScene}, {"sprite:flag", kFlag}});
  Screen::Get().width = 120;
  Screen::Get().height = 230;
  Scene::Get().Load("Scene");
  engine.Step();
  ASSERT_THAT(Application::Get().Screenshot(), testing::StartsWith("\x89PNG"));

  // The screenshot has left its context current.
  const Bitmap picture = GlRenderer().Capture();
  const auto at = [&](int x, int y) { return picture.pixels[(115 - y) * 120 + 60 + x] & 0xFFFFFF; };
  EXPECT_EQ(at(0, 10), 0x00FF00u) << "the nearer sprite covers the farther";
  EXPECT_EQ(at(0, 90), 0xFFFFFFu);
  EXPECT_EQ(at(0, 70), 0xFF0000u);
  EXPECT_EQ(at(0, -80), 0x80007Fu) << "the group's alpha applies";
  EXPECT_EQ(at(15, -80), 0x0000FFu) << "the mask clips";
}

/// White at the left and red at the right.
constexpr const char* kHalves = R"(-100 -100 200 200 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200">
<rect x="-100" y="-100" width="100" height="200" fill="#fff"/><rect y="-100" width="100" height="200" fill="#f00"/></svg>)";

TEST(Drawing, AStripRepeatsItsSpriteInItsOwnShapeFromTheMiddleOut) {
  TestEngine engine({{"template:Scene", R"(<node>
    <node name="stage" pos="0 0 -10"><Camera backgroundColor="#00f"/></node>
    <node name="camera" pos="0 0 -10"><Camera orthographic="true"/></node>
    <node name="ui"><Canvas camera="../camera"/><node size="11 4"><Image sprite="halves" type="strip"/></node></node>
  </node>)"},
                     {"sprite:halves", kHalves}});
  Screen::Get().width = 120;
  Screen::Get().height = 230;
  Scene::Get().Load("Scene");
  engine.Step();
  Application::Get().Screenshot();

  // Copies four units wide, from 2 to 6 units either side of the middle one; the strip ends half a unit short of
  // the screen's sides.
  const Bitmap picture = GlRenderer().Capture();
  const auto at = [&](int x) { return picture.pixels[115 * 120 + 60 + x] & 0xFFFFFF; };
  const std::pair<int, uint32_t> expected[] = {{-52, 0xFFFFFF}, {-30, 0xFF0000}, {-10, 0xFFFFFF}, {10, 0xFF0000},
                                               {30, 0xFFFFFF},  {52, 0xFF0000},  {57, 0x0000FF},  {-57, 0x0000FF}};
  for (const auto& [x, colour] : expected) EXPECT_EQ(at(x), colour) << "at " << x;
}

/// Counts the textures that are made and let go.
struct CountingStore : TextureStore {
  unsigned Create(int, int) override { return ++created; }
  void Upload(unsigned, int, int, const Bitmap&) override {}
  void Delete(unsigned) override { ++deleted; }
  unsigned created = 0, deleted = 0;
};

/// A blank unit square.
struct Square : Picture {
  explicit Square(uint64_t key) : key(key) {}
  uint64_t Key() const override { return key; }
  Vec2 Size() const override { return {1, 1}; }
  void Paint(cairo_t*) const override {}
  uint64_t key;
};

TEST(Drawing, AnAtlasThatStartsAfreshFillsItsOldPagesAgain) {
  CountingStore store;
  Atlas atlas(store);
  // Enough different pictures to need three pages, which is one more than a frame may keep.
  constexpr uint64_t kPictures = 90;
  constexpr float kPixels = 300;
  unsigned pagesOfFirstFrame = 0;
  for (int frame = 0; frame < 4; ++frame) {
    atlas.BeginFrame(kPixels);
    std::set<unsigned> textures;
    for (uint64_t key = 1; key <= kPictures; ++key) textures.insert(atlas.Find(Square(key), kPixels).texture);
    if (frame == 0) pagesOfFirstFrame = store.created;
    EXPECT_EQ(textures.size(), 3U);
    EXPECT_TRUE(std::ranges::all_of(textures, [&](unsigned texture) { return texture <= pagesOfFirstFrame; }));
  }
  EXPECT_EQ(store.created, 3U);
  EXPECT_EQ(store.deleted, 0U);
}

}  // namespace
}  // namespace quennet
