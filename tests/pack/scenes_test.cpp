/*
 * Packs art, rigs and scenes from sources written in the tests, then checks the result by loading
 * it, by reading the mistakes or by comparing pixels. Pack runs the steps in order on one Packer,
 * so that scenes can refer to sprites and rigs packed before them. The tests work on the resources
 * and mistakes held by the returned packer, not on the files. The opacity test also draws each
 * sprite twice, to show that rewriting it leaves its look unchanged.
 */
#include <gmock/gmock.h>

#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "pack/steps.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Sources = std::map<std::string, std::string>;

// Takes the sources by value because it adds a palette to them. The steps share the packer, and
// TryLoading comes last since it needs what the others have packed.
Packer Pack(Sources sources) {
  const TemporaryFolder folder;
  // A palette given by a test wins, as emplace leaves an existing key alone. Red has three tones:
  // the middle one is plain red and the last is its shade, #880000.
  sources.emplace("art/palette.txt", "ink #000000\nred #ff8888 #ff0000 #880000");
  for (const auto& [name, text] : sources) WriteFile(folder.path / name, text);
  Packer packer(folder.path, folder.path / "cache");
  for (const auto step : {&PackArt, &PackRigs, &PackScenes, &TryLoading}) step(packer);
  return packer;
}

TEST(PackScenes, StylesIncludesAndPartsAreWrittenOut) {
  // The brackets of the url are written as character references because a bracket followed by a
  // quote would end the raw string. The shared motions move a bone "wing" that rig A lacks, and
  // this is no mistake.
  const Packer packer = Pack({{"art/UI/kit.svg", R"(<svg><defs><clipPath id="used"/><clipPath id="unused"/></defs>
        <symbol id="_dot"><circle fill="{c.shade}" clip-path="url&#40;#used&#41;"/></symbol>
        <symbol id="dot" viewBox="-50 -100 100 100"><use href="#_dot" data-with="c=red"/></symbol></svg>)"},
                              {"rigs/a.xml", R"(<rigs><motions name="m"><animation name="Hop" length="1">
        <track bone="body" y="0:0 1:2" ease="linear"/><track bone="wing" y="0 1"/></animation></motions>
        <rig name="A" art="UI/" motions="m"><bone name="body" sprite="dot"/></rig>
        <rig name="B" like="A"><animation name="Slow" like="Hop" length="4"/></rig></rigs>)"},
                              {"scenes/UI/a.xml", R"(<scene><style name="warm" color="red/0.5" text="Go"/>
        <node name="Button" params="text" fill="parent" image="UI/dot"><node name="tmp" text="{text}"/></node>
        <node name="Panel"><use template="UI/Button" name="go" size="3 1" style="warm">
          <set path="tmp" Text.size="2"/></use><node name="hero" rig="B" animation="Slow"/></node></scene>)"}});
  ASSERT_THAT(packer.mistakes, testing::IsEmpty());
  TestEngine engine(packer.resources);
  const Ref<Node> panel = Instantiate(Resources::Get().LoadTemplate("UI/Panel"));
  EXPECT_EQ(panel->Find("go")->Size(), Vec2(3, 1));
  EXPECT_EQ(panel->Get<Image>("go")->color, (Color{1, 0, 0, 0.5f}));
  // The text travels from the style "warm" to the parameter of UI/Button and from there into
  // {text} of its child.
  EXPECT_EQ(panel->Get<Text>("go/tmp")->text, "Go");
  EXPECT_EQ(panel->Get<Text>("go/tmp")->fontSize, 2);

  const Sprite& dot = *panel->Get<Image>("go")->sprite;
  // A hundred units of the drawing make one unit of the sprite, and y points up: the viewBox from
  // -50 to 50 and from -100 to 0 becomes x from -0.5 to 0.5 and y from 0 to 1.
  EXPECT_EQ(dot.bounds, (Rect{{-0.5f, 0}, {1, 1}}));
  // The quotes around "used" matter, since the word is also part of "unused". The clip path that
  // nothing refers to has to be gone.
  EXPECT_THAT(dot.svg, testing::AllOf(HasSubstr("#880000"), HasSubstr("\"used\""), testing::Not(HasSubstr("unused"))));
  // One second passes in all. Slow stretches Hop from 1 to 4 seconds, so a quarter of the motion
  // is done and y has gone from 0 to 2 * 0.25 = 0.5.
  engine.Step(4, 0.25f);
  const std::optional<PlacedBone> body = panel->Get<Skeleton>("hero")->Bone("body");
  if (!body) FAIL() << "the rig has no body";
  EXPECT_FLOAT_EQ(body->transform[2].y, 0.5f);
}

TEST(PackScenes, MistakesNameTheirFileAndLine) {
  // Here the track sits in the rig's own animation, so a bone that the rig lacks is a mistake,
  // unlike in shared motions.
  const std::array<const char*, 3> cases[] = {
      {"scenes/a.xml", "<node name='a'></nod>", "mismatch"},
      {"scenes/a.xml", "<node name='a' image='UI/none'/>", "there is no sprite:UI/none"},
      {"scenes/a.xml", "<node name='a' text='@none'/>", "no text with the key none"},
      {"scenes/a.xml", "<node name='a' colour='red'/>", "no attribute colour"},
      {"scenes/a.xml", "<node name='a' size='1 x'/>", "'x' is not a number"},
      {"scenes/a.xml", "<node name='a'><Slider fill='none'/></node>", "has no node 'none'"},
      {"scenes/a.xml", "<node name='a' Image.spin='1'/>", "Image has no property spin"},
      {"scenes/a.xml", "<node name='a'><use template='a'/></node>", "includes itself"},
      {"scenes/a.xml", "<node name='a'><value name='s'>plain; event:/none</value></node>", "no sound:event:/none"},
      {"art/a.svg", "<symbol id='a' viewBox='0 0 1 1'><path fill='{teal}'/></symbol>", "no colour or variable teal"},
      {"art/a.svg", "<symbol id='a' viewBox='0 0 1 1'><use href='#a'/></symbol>", "uses itself"},
      {"rigs/a.xml", "<rig name='a'><animation name='b' length='1'><track bone='c' x='0'/></animation></rig>",
       "no bone c"}};
  for (const auto& [file, element, reason] : cases) {
    const Packer packer = Pack({{file, fmt::format("<root>\n\n{}\n</root>", element)}});
    EXPECT_THAT(packer.mistakes, ElementsAre(testing::AllOf(HasSubstr(std::string(file) + ":3: "), HasSubstr(reason))));
  }
}

TEST(PackArt, OpacityOfAShapeWithOnePaintMovesToThatPaintAndLooksTheSame) {
  // Each shape alone in a sprite: what its opacity becomes, or nothing when a layer has to stay.
  const std::array<const char*, 2> cases[] = {
      {R"(<circle fill="#ff0000" opacity="0.5" cx="50" cy="50" r="40"/>)", R"(fill-opacity="0.5")"},
      {R"(<rect fill="#ff0000" fill-opacity="0.5" opacity="0.5" width="90" height="60"/>)", R"(fill-opacity="0.25")"},
      {R"(<g opacity="0.5"><circle fill="#ff0000" opacity="0.5" cx="50" cy="50" r="40"/></g>)",
       R"(fill-opacity="0.25")"},
      {R"(<path fill="none" class="ink" opacity="0.5" d="M10 10L90 90M10 90L90 10"/>)", R"(stroke-opacity="0.5")"},
      {R"(<path fill="#ff0000" stroke="#000000" stroke-width="9" opacity="0.5" d="M10 10H90V90Z"/>)", ""},
      {R"(<g class="ink"><circle fill="#ff0000" opacity="0.5" cx="50" cy="50" r="40"/></g>)", ""},
      {R"(<g opacity="0.5"><circle fill="#ff0000" cx="40" cy="50" r="30"/><circle fill="#ff0000" cx="60" cy="50" r="30"/></g>)",
       ""}};
  for (const auto& [shape, moved] : cases) {
    const Packer packer =
        Pack({{"art/UI/a.svg", fmt::format(R"(<svg><symbol id="a" viewBox="0 0 100 100">{}</symbol></svg>)", shape)}});
    ASSERT_THAT(packer.mistakes, testing::IsEmpty());
    const Sprite packed("UI/a", packer.resources.at(ResourceKey(ResourceKind::Sprite, "UI/a")));
    if (*moved) {
      // The space before the word keeps fill-opacity and stroke-opacity from matching.
      EXPECT_THAT(packed.svg, testing::AllOf(HasSubstr(moved), testing::Not(HasSubstr(" opacity=")))) << shape;
    } else {
      EXPECT_THAT(packed.svg, HasSubstr(" opacity=")) << shape;
    }
    // The sprite as written by hand, with its opacity where it was.
    const std::string style(packed.svg.substr(0, packed.svg.find("<defs")));
    // Borrows the opening of the packed drawing, up to its defs, so that both versions are drawn
    // under the same styles and differ in the shape alone.
    const std::string written =
        fmt::format("0 0 100 100 0 0 0 0\n{}<defs/>{}</svg>", style.substr(style.find("<svg")), shape);
    const Sprite original("UI/a", written);
    const Bitmap before = SpritePicture(original).Rasterize(64, 64), after = SpritePicture(packed).Rasterize(64, 64);
    int largestDifference = 0;
    for (size_t i = 0; i < before.pixels.size(); ++i) {
      // Compares the four bytes of a pixel one at a time, at shifts 0, 8, 16 and 24.
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(before.pixels[i] >> shift & 0xFF),
                  b = static_cast<int>(after.pixels[i] >> shift & 0xFF);
        largestDifference = std::max(largestDifference, std::abs(a - b));
      }
    }
    // A difference of 2 out of 255 leaves room for rounding.
    EXPECT_LE(largestDifference, 2) << shape;
    // Two blank pictures would agree as well, so something must have been drawn.
    EXPECT_TRUE(std::ranges::any_of(after.pixels, [](uint32_t pixel) { return pixel >> 24 != 0; })) << shape;
  }
}

}  // namespace
}  // namespace quennet
