#include <gmock/gmock.h>

#include <set>

#include "engine/platform/gl_renderer.h"
#include "engine/render/atlas.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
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

/// Lays the scene out on a screen 120 pixels wide and 230 high, draws a frame as a screenshot does, and captures it.
Bitmap DrawnScene(TestEngine& engine) {
  Screen::Get().width = 120;
  Screen::Get().height = 230;
  Scene::Get().Load("Scene");
  engine.Step();
  Application::Get().Screenshot();
  return GlRenderer().Capture();
}

/// The colour of the pixel `x` to the right of the picture's middle and `y` above it.
uint32_t At(const Bitmap& picture, int x, int y) { return picture.pixels[(115 - y) * 120 + 60 + x] & 0xFFFFFF; }

TEST(Drawing, PixelsAreWhereTheSceneSaysTheyAre) {
  TestEngine engine({{"template:Scene", kScene}, {"sprite:flag", kFlag}});
  Screen::Get().width = 120;
  Screen::Get().height = 230;
  Scene::Get().Load("Scene");
  engine.Step();
  ASSERT_THAT(Application::Get().Screenshot(), testing::StartsWith("\x89PNG"));

  // The screenshot has left its context current.
  const Bitmap picture = GlRenderer().Capture();
  const auto at = [&](int x, int y) { return At(picture, x, y); };
  EXPECT_EQ(at(0, 10), 0x00FF00u) << "the nearer sprite covers the farther";
  EXPECT_EQ(at(0, 90), 0xFFFFFFu);
  EXPECT_EQ(at(0, 70), 0xFF0000u);
  EXPECT_EQ(at(0, -80), 0x80007Fu) << "the group's alpha applies";
  EXPECT_EQ(at(15, -80), 0x0000FFu) << "the mask clips";
}

// A figure behind another can be found: where the one in front is drawn, the one behind shows in its silhouette's
// colour, once, whatever its own colours; elsewhere each is drawn as it is, and nothing marks what is drawn later.
/// A flag with a green silhouette, behind a black one `frontX` units to the right that lets it show, and `others`.
std::string SilhouetteScene(int frontX, std::string_view others) {
  return fmt::format(R"(<node>
    <node name="stage" pos="0 0 -10"><Camera orthographic="true" backgroundColor="#00f"/></node>
    <node name="behind" pos="0 0 1" scale="4"><SpriteRenderer sprite="flag"/><Silhouette color="#00ff00"/></node>
    <node name="front" pos="{} 0 -1" scale="4">
      <SpriteRenderer sprite="flag" color="#000" showsSilhouettes="true"/></node>
    {}
    <node name="camera" pos="0 0 -10"><Camera orthographic="true"/></node>
  </node>)",
                     frontX, others);
}

TEST(Drawing, ASilhouetteShowsOnlyThroughWhatLetsItShow) {
  TestEngine engine(
      {{"template:Scene",
        SilhouetteScene(
            5, R"(<node name="other" pos="-5 0 -1" scale="4"><SpriteRenderer sprite="flag" color="#000"/></node>)")},
       {"sprite:flag", kFlag}});
  const Bitmap picture = DrawnScene(engine);
  const auto at = [&](int x, int y) { return At(picture, x, y); };
  EXPECT_EQ(at(0, 20), 0xFFFFFFu) << "the figure behind, where nothing stands in front of it";
  EXPECT_EQ(at(0, -20), 0xFF0000u);
  EXPECT_EQ(at(25, 20), 0x00FF00u) << "its silhouette through the figure that lets it show, white and red alike";
  EXPECT_EQ(at(25, -20), 0x00FF00u);
  EXPECT_EQ(at(-25, 20), 0x000000u) << "the figure that does not let it show hides it";
  EXPECT_EQ(at(50, 20), 0x000000u) << "no silhouette where the figure in front stands clear of it";
}

// What stands nearer still, over the figure that lets the silhouette show, hides the silhouette as it hides the rest.
TEST(Drawing, ASilhouetteStaysBehindWhatStandsNearerThanTheFigureItShowsThrough) {
  TestEngine engine(
      {{"template:Scene",
        SilhouetteScene(
            0, R"(<node name="nearer" pos="0 4 -2" scale="4"><SpriteRenderer sprite="flag" color="#f00"/></node>)")},
       {"sprite:flag", kFlag}});
  const Bitmap picture = DrawnScene(engine);
  EXPECT_EQ(At(picture, 0, 20), 0xFF0000u) << "the nearer figure over the silhouette";
  EXPECT_EQ(At(picture, 0, -20), 0x00FF00u) << "the silhouette where only the figure that lets it show stands";
}

// An outlined silhouette shows only along the edges of the figure behind: within them the figure in front keeps its
// own picture, so that it reads as standing in front of the one that shows through it.
TEST(Drawing, AnOutlinedSilhouetteShowsOnlyAlongTheEdgesOfTheFigureBehind) {
  std::string scene = SilhouetteScene(5, "");
  const std::string filled = R"(<Silhouette color="#00ff00"/>)";
  scene.replace(scene.find(filled), filled.size(), R"(<Silhouette color="#00ff00" outline="3"/>)");
  TestEngine engine({{"template:Scene", scene}, {"sprite:flag", kFlag}});
  const Bitmap picture = DrawnScene(engine);
  const auto at = [&](int x, int y) { return At(picture, x, y); };
  // The figure behind spans 40 pixels either way from the middle, the one in front from 10 to 90 across.
  EXPECT_EQ(at(38, 10), 0x00FF00u) << "its right edge through the figure in front";
  EXPECT_EQ(at(25, 38), 0x00FF00u) << "its top edge";
  EXPECT_EQ(at(25, -38), 0x00FF00u) << "its bottom edge";
  EXPECT_EQ(at(25, 10), 0x000000u) << "within, the figure in front as it is";
  EXPECT_EQ(at(25, -10), 0x000000u);
  EXPECT_EQ(at(50, 10), 0x000000u) << "beyond it";
  EXPECT_EQ(at(0, 10), 0xFFFFFFu) << "the figure behind where nothing stands in front of it";
}

// A figure that lets silhouettes show through it and has an outlined one of its own, as one that stands in front of
// one figure and behind another, is not outlined over itself, and the silhouette of the one behind it still shows.
TEST(Drawing, AFigureThatLetsSilhouettesShowIsNotOutlinedOverItself) {
  std::string scene = SilhouetteScene(5, "");
  const std::string filled = R"(<Silhouette color="#00ff00"/>)";
  scene.replace(scene.find(filled), filled.size(), R"(<Silhouette color="#00ff00" outline="3"/>)");
  const std::string front = R"(showsSilhouettes="true"/>)";
  scene.replace(scene.find(front), front.size(), front + R"(<Silhouette color="#ff0000" outline="3"/>)");
  TestEngine engine({{"template:Scene", scene}, {"sprite:flag", kFlag}});
  const Bitmap picture = DrawnScene(engine);
  const auto at = [&](int x, int y) { return At(picture, x, y); };
  EXPECT_EQ(at(38, 10), 0x00FF00u) << "the right edge of the figure behind, over the one in front";
  // The one in front spans 10 to 90 across: its left edge lies within the one behind.
  EXPECT_EQ(at(11, 10), 0x000000u) << "the front one's own edge, as it is";
  EXPECT_EQ(at(11, -10), 0x000000u);
  EXPECT_EQ(at(25, 10), 0x000000u) << "within it";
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
  // Copies four units wide, from 2 to 6 units either side of the middle one; the strip ends half a unit short of
  // the screen's sides.
  const Bitmap picture = DrawnScene(engine);
  const auto at = [&](int x) { return At(picture, x, 0); };
  const std::pair<int, uint32_t> expected[] = {{-52, 0xFFFFFF}, {-30, 0xFF0000}, {-10, 0xFFFFFF}, {10, 0xFF0000},
                                               {30, 0xFFFFFF},  {52, 0xFF0000},  {57, 0x0000FF},  {-57, 0x0000FF}};
  for (const auto& [x, colour] : expected) EXPECT_EQ(at(x), colour) << "at " << x;
}

/// Only the upper right quarter is painted.
constexpr const char* kCorner = R"(-100 -100 200 200 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200"><rect width="100" height="100" y="-100"/></svg>)";

TEST(Drawing, ASpriteIsHitWhereItsArtIsAndNotInTheAirAroundIt) {
  TestEngine engine({{"template:Scene", R"(<node><node name="corner"><SpriteRenderer sprite="corner"/></node></node>)"},
                     {"sprite:corner", kCorner}});
  Scene::Get().Load("Scene");
  SpriteRenderer& corner = *Scene::Get().Top().Get<SpriteRenderer>("corner");
  EXPECT_TRUE(corner.IsHit({0.5f, 0.5f}));
  EXPECT_FALSE(corner.IsHit({-0.5f, 0.5f}));
  EXPECT_FALSE(corner.IsHit({0.5f, -0.5f}));
  EXPECT_FALSE(corner.IsHit({1.5f, 1.5f}));

  corner.flipX = true;
  corner.size = {4, 4};
  EXPECT_TRUE(corner.IsHit({-1.5f, 1.5f}));
  EXPECT_FALSE(corner.IsHit({1.5f, 1.5f}));
}

/// Counts the textures that are made and let go.
struct CountingStore : TextureStore {
  unsigned Create(int, int) override { return ++created; }
  void Upload(unsigned, int, int, BitmapView) override {}
  void Delete(unsigned) override { ++deleted; }
  unsigned created = 0, deleted = 0;
};

/// A blank square, `side` units wide, that counts its rasterisations.
struct Square : Picture {
  explicit Square(uint64_t key, float side = 1) : key(key), side(side) {}
  uint64_t Key() const override { return key; }
  Vec2 Size() const override { return {side, side}; }
  void Paint(cairo_t*) const override { ++painted; }
  uint64_t key;
  float side;
  inline static int painted = 0;
};

// 300 pixels to a unit: a unit square takes a thirtieth of a page, and one of two units has a texture of its own.
constexpr float kPixels = 300;

TEST(Drawing, AnAtlasThatStartsAfreshFillsItsOldPagesAgain) {
  CountingStore store;
  Atlas atlas(store);
  // Enough different pictures to need three pages, which is one more than a frame may keep.
  constexpr uint64_t kPictures = 90;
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

TEST(Drawing, AnAtlasGivesBackThePageLeastDrawnFromAndKeepsTheOthers) {
  CountingStore store;
  Atlas atlas(store);
  const auto draw = [&](uint64_t first, uint64_t last) {
    std::set<unsigned> textures;
    for (uint64_t key = first; key <= last; ++key) textures.insert(atlas.Find(Square(key), kPixels).texture);
    return textures;
  };
  // A page of pictures seen once, a page of pictures seen in every frame, and then a few more, on a third page.
  atlas.BeginFrame(kPixels);
  const std::set<unsigned> old = draw(1, 36);
  for (int frame = 0; frame < 40; ++frame) {
    atlas.BeginFrame(kPixels);
    draw(101, 136);
  }
  draw(137, 140);
  ASSERT_EQ(store.created, 3U);

  Square::painted = 0;
  atlas.BeginFrame(kPixels);
  const std::set<unsigned> kept = draw(101, 140);
  EXPECT_EQ(Square::painted, 0) << "the page given back held only what was no longer seen";
  EXPECT_EQ(kept.size(), 2U);
  EXPECT_FALSE(kept.contains(*old.begin()));
  draw(1, 36);
  EXPECT_EQ(Square::painted, 36);
  EXPECT_EQ(store.created, 3U) << "the page given back serves again";
  EXPECT_EQ(store.deleted, 0U);
}

TEST(Drawing, AnAtlasKeepsTheLargePicturesLastSeenWhileTheyFit) {
  CountingStore store;
  Atlas atlas(store);
  // Alone more than the atlas keeps of large pictures, and drawn in every frame.
  const Square backdrop(1, 2560 / kPixels);
  // Each of 600 by 600 pixels, of which five fit in what is kept of those not seen.
  const auto effect = [](uint64_t key) { return Square(key, 2); };
  for (uint64_t key = 10; key <= 16; ++key) {
    atlas.BeginFrame(kPixels);
    atlas.Find(backdrop, kPixels);
    atlas.Find(effect(key), kPixels);
  }
  Square::painted = 0;
  atlas.BeginFrame(kPixels);
  atlas.Find(backdrop, kPixels);
  for (uint64_t key = 11; key <= 16; ++key) atlas.Find(effect(key), kPixels);
  EXPECT_EQ(Square::painted, 0);
  atlas.Find(effect(10), kPixels);
  EXPECT_EQ(Square::painted, 1) << "the one seen longest ago went";
  EXPECT_EQ(store.deleted, 1U);
}

TEST(Drawing, ArtKeptParsedIsPaintedFromItsOwnDocument) {
  // Flags of one colour each, and of the same length, so that only their texts tell them apart.
  Archive::Entries art{{"sprite:flag", kFlag}};
  for (int i = 0; i < 200; ++i) {
    art.emplace(fmt::format("sprite:plain{:03}", i), fmt::format(R"(0 0 10 10 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#{:06x}"/></svg>)",
                                                                 i * 0x10101));
  }
  TestEngine engine(art);
  const auto colours = [](std::string_view path, int side) {
    const Bitmap bitmap = SpritePicture(*Resources::Get().LoadSprite(path)).Rasterize(side, side);
    return std::pair(bitmap.pixels.front(), bitmap.pixels.back());
  };
  const auto flag = std::pair(0xFFFFFFFFu, 0xFFFF0000u);
  EXPECT_EQ(colours("flag", 4), flag);
  EXPECT_EQ(colours("plain007", 4), std::pair(0xFF070707u, 0xFF070707u));
  EXPECT_EQ(colours("flag", 9), flag) << "seen again at another size";
  for (int i = 0; i < 200; ++i) {
    const auto colour = 0xFF000000u + static_cast<uint32_t>(i * 0x10101);
    ASSERT_EQ(colours(fmt::format("plain{:03}", i), 3), std::pair(colour, colour));
  }
  EXPECT_EQ(colours("flag", 6), flag) << "parsed again after others took its place";
  EXPECT_EQ(colours("plain150", 5), std::pair(0xFF969696u, 0xFF969696u));
}

}  // namespace
}  // namespace quennet
