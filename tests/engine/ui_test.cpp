#include <gmock/gmock.h>
#include <pango/pangocairo.h>

#include "base/numbers.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using enum InputEvent::Type;

constexpr const char* kScreen = R"(<node>
  <node name="camera" pos="0 0 -10"><Camera orthographic="true"/></node>
  <node name="ui"><Canvas camera="../camera"/><CanvasGroup/>
    <node name="left" at="-2 8" size="2 2" scale="1 1 0"><Image/><Finger/></node>
    <node name="right" at="2 8" size="2 2"><Image/><Finger/></node>
    <node name="slider" at="0 5" size="10 1"><Image/><Slider/></node>
    <node name="field" at="0 -8" size="10 1"><Image/><InputField characterLimit="3"/></node>
    <node name="list" size="6 4"><Image/><Mask/><ScrollView content="rows" inertia="false"/>
      <node name="rows" at="top" pivot="top" stretch="x"><LayoutGroup spacing="1" fitHeight="true"/>
        <node name="first" size="5 3"><Image/><Button/></node>
        <node name="hidden" size="5 3" active="false"/>
        <node name="last" size="5 3"><Image/><Button/></node>
      </node>
    </node>
  </node></node>)";

constexpr const char* kFace = R"(-100 -100 200 200 0 0 0 0
<svg xmlns="http://www.w3.org/2000/svg" viewBox="-100 -100 200 200"><rect x="-100" y="-100" width="200" height="200" fill="#0a0"/></svg>)";

/// A control looks at its place only every few frames, so it may see a move a little late.
constexpr float kLongEnough = Control::kSettleSeconds + 0.1f;

class UiTest : public testing::Test {
 protected:
  struct Finger : Component, PressHandler, EnterHandler {
    void Note(const char* what) { heard.Add(node->name + " " + what + (Input::Get().IsHeld() ? " held" : "")); }
    void OnPointerEnter(const PointerEvent&) override { Note("enter"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
  };

  void SetUp() override {
    heard.Clear();
    Scene::Get().componentTypes.Add<Finger>("Finger");
    Scene::Get().Load("Screen");
    ui = Scene::Get().TryFind("ui");
    for (const Ref<Button>& button : ui->AllInTree<Button>())
      button->onClick.Add([button] { heard.Add(button->node->name); });
    engine.Step();
  }

  /// A picture over the whole screen, which catches every tap there.
  Ref<Node> Cover(const char* name) {
    const Ref<Node> cover = Node::Create(name, ui);
    cover->anchorMin = Vec2(0);
    cover->anchorMax = Vec2(1);
    cover->Add<Image>();
    return cover;
  }

  void Send(InputEvent::Type type, Vec2 point) {
    Input::Get().Post({type, CanvasCameraOf(*ui).WorldToScreenPoint({point, 0})});
    engine.Step();
  }
  void Tap(Vec2 point) {
    Send(PointerDown, point);
    Send(PointerUp, point);
  }

  static inline List<std::string> heard;
  TestEngine engine{{{"template:Screen", kScreen}, {"sprite:face", kFace}}};
  Ref<Node> ui;
};

TEST_F(UiTest, TheMouseActsAsAFinger) {
  Send(PointerMove, {2, 8});
  Send(PointerDown, {-2, 8});
  Send(PointerMove, {2, 8});
  Send(PointerUp, {2, 8});
  EXPECT_THAT(heard, ElementsAre("left enter held", "left down held", "left exit held", "right enter held", "left up",
                                 "right exit"));
}

TEST_F(UiTest, AClickWithinOneFrameIsNotLost) {
  const Vec2 point = CanvasCameraOf(*ui).WorldToScreenPoint({0, 1, 0});
  for (const InputEvent::Type type : {PointerDown, PointerUp}) Input::Get().Post({type, point});
  Input::Get().Post({PointerMove, {0, 0}});
  engine.Step(3);
  EXPECT_THAT(heard, ElementsAre("first"));
}

TEST_F(UiTest, ListsClipScrollAndTakeDragsFromTheirButtons) {
  EXPECT_EQ(ui->Find("list/rows")->Size(), Vec2(6, 7));
  Tap({0, -3});
  Send(PointerDown, {0, -0.5f});
  Send(PointerMove, {0, 9});
  Send(PointerUp, {0, 1});
  EXPECT_THAT(heard, testing::Not(testing::Contains("first")));
  EXPECT_THAT(heard, testing::Not(testing::Contains("last")));

  heard.Clear();
  Input::Get().Post({.type = Wheel, .position = CanvasCameraOf(*ui).WorldToScreenPoint(Vec3(0)), .wheel = -20});
  engine.Step();
  EXPECT_NEAR(ui->Find("list/rows")->anchoredPosition.y, 3, 0.001f);
  engine.Wait(kLongEnough);
  Tap({0, -1});
  ui->Get<CanvasGroup>()->interactable = false;
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre("last"));
}

TEST_F(UiTest, APressIsNotTakenByAButtonThatHasJustComeUnderIt) {
  // The wheel slides the list, and "last" comes to where "first" was.
  Input::Get().Post({.type = Wheel, .position = CanvasCameraOf(*ui).WorldToScreenPoint(Vec3(0)), .wheel = -20});
  engine.Step();
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre());
  // It moves on before the next tap, which was no more meant for it than the first.
  ui->Find("list/rows")->anchoredPosition.y = 2;
  engine.Step();
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre());
  // Tapped again where it stands, at once: however often it is tapped, what came there a moment ago waits.
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre());
  engine.Wait(Control::kSettleSeconds);
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre("last"));

  // A row filled again may give its button another task and another face where it stands.
  const Ref<Node> last = ui->Find("list/rows/last");
  last->Get<Image>()->sprite = Resources::Get().LoadSprite("face");
  engine.Step();
  Tap({0, -1});
  engine.Wait(kLongEnough);
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre("last", "last"));

  // One that only bobs stays under the finger.
  for (int frame = 0; frame < 30; ++frame) {
    last->SetLocalPosition(last->LocalPosition() + Vec3(0, frame % 2 == 0 ? 0.3f : -0.3f, 0));
    if (frame == 20) Send(PointerDown, {0, -1});
    if (frame == 25) Send(PointerUp, {0, -1});
    engine.Step();
  }
  EXPECT_THAT(heard, ElementsAre("last", "last", "last"));
}

// A reward box stands over a list that sorts itself behind it: what moved or came into view there is new to the
// player when the box goes, however long ago it stopped.
TEST_F(UiTest, AButtonThatCameUnderAPanelIsNewWhenThePanelGoes) {
  const Ref<Node> box = Cover("box");
  box->SetActive(false);
  const Ref<Node> rows = ui->Find("list/rows");
  const Ref<Node> last = rows->Find("last");
  struct Case {
    const char* what;
    float scrolledBefore;
    std::function<void()> behindTheBox;
    Vec2 tap;
    List<std::string> atOnce;
  };
  const Case cases[] = {
      {"still", 0, [] {}, {0, 1}, {"first"}},
      {"moved", 0, [&] { rows->anchoredPosition.y = 3; }, {0, -1}, {}},
      {"shown again", 3, [&] { last->SetActive(false); }, {0, -1}, {}},
  };
  for (const Case& each : cases) {
    heard.Clear();
    rows->anchoredPosition.y = each.scrolledBefore;
    engine.Wait(kLongEnough);
    box->SetActive(true);
    engine.Step();
    each.behindTheBox();
    engine.Step();
    last->SetActive(true);
    engine.Wait(kLongEnough * 2);
    box->SetActive(false);
    engine.Step();
    // Longer than a list takes to stop under the finger, as the player looks over what is new.
    engine.Wait(kLongEnough);
    Tap(each.tap);
    EXPECT_EQ(heard, each.atOnce) << each.what;
    // A second tap where it still stands is meant for what the player now sees there.
    Tap(each.tap);
    EXPECT_EQ(heard.Count(), each.atOnce.Count() + 1) << each.what;
    engine.Wait(Control::kSeenSeconds);
    Tap(each.tap);
    EXPECT_EQ(heard.Count(), each.atOnce.Count() + 2) << each.what;
  }
}

// A box that fades away after its Take leaves the screen beneath to the next tap, but for its own buttons: a second
// tap on Take must not reach what lies under it.
TEST_F(UiTest, ABoxOnItsWayOutTakesOnlyTheTapsOnItsButtons) {
  engine.Wait(kLongEnough);
  const Ref<Node> box = Cover("box");
  const Ref<Node> take = Node::Create("take", box);
  take->sizeDelta = Vec2(4, 2);
  take->anchoredPosition = Vec2(0, -2);
  take->Add<Image>();
  take->Add<Button>()->onClick.Add([] { heard.Add("take"); });
  engine.Wait(kLongEnough);
  box->GetOrAdd<CanvasGroup>()->interactable = false;
  Tap({0, 1});
  Tap({0, -2});
  EXPECT_THAT(heard, ElementsAre()) << "a box whose controls are only off still covers the screen";

  box->Get<CanvasGroup>()->leaving = true;
  Tap({0, 1});
  Tap({0, -2});
  EXPECT_THAT(heard, ElementsAre("first"));
}

// A button shown where the one just used stood, as "delete" after "claim all", was not what the finger meant: it
// waits out the pause in view, and the longer one where a box came up over it meanwhile.
TEST_F(UiTest, AButtonThatTakesAnothersPlaceWaitsBeforeItActs) {
  const Ref<Node> first = ui->Find("list/rows/first");
  const Ref<Node> box = Cover("box");
  box->SetActive(false);
  struct Case {
    const char* what;
    bool boxed;
    double wait;
  };
  for (const Case& each :
       {Case{"in view", false, Control::kSettleSeconds}, Case{"boxed", true, Control::kSeenSeconds}}) {
    heard.Clear();
    first->SetActive(true);
    engine.Wait(kLongEnough);
    // Never seen before, as a button that shows only once there is something for it to do.
    const Ref<Node> replacement = Node::Create(each.what, ui);
    replacement->sizeDelta = Vec2(5, 1);
    replacement->anchoredPosition = Vec2(0, 1);
    replacement->Add<Image>();
    replacement->Add<Button>()->onClick.Add([] { heard.Add("replacement"); });
    box->SetAsLastSibling();
    first->SetActive(false);
    replacement->Get<Button>()->TakePlaceOfAnother();
    if (each.boxed) {
      box->SetActive(true);
      engine.Wait(kLongEnough * 2);
      box->SetActive(false);
    }
    engine.Step();
    Tap({0, 1});
    Tap({0, 1});
    EXPECT_THAT(heard, ElementsAre()) << each.what;
    engine.Wait(each.wait + 0.1);
    Tap({0, 1});
    EXPECT_THAT(heard, ElementsAre("replacement")) << each.what;
    replacement->SetActive(false);
  }
}

// Buttons that pop in behind a first notice, as a title's do, replace nothing that the player saw there: once the
// notice goes, the first tap on one acts.
TEST_F(UiTest, AButtonNeverSeenBeforeTakesTheFirstTapOnceThePanelOverItGoes) {
  const Ref<Node> fresh = Node::Create("fresh", ui);
  fresh->sizeDelta = Vec2(3, 1);
  fresh->anchoredPosition = Vec2(0, -5);
  fresh->Add<Image>();
  fresh->Add<Button>()->onClick.Add([] { heard.Add("fresh"); });
  const Ref<Node> box = Cover("box");
  engine.Step();
  // It grows into its place while the box stands over it.
  for (const float y : {-6.5f, -6.f}) {
    engine.Wait(0.1f);
    fresh->anchoredPosition = Vec2(0, y);
  }
  engine.Wait(kLongEnough);
  box->SetActive(false);
  engine.Step();
  Tap({0, -6});
  EXPECT_THAT(heard, ElementsAre("fresh"));
}

// A row that the list clips away is out of view, whatever lies beneath the list there: scrolled in, it is a row that
// moved, not one that changed behind a panel.
TEST_F(UiTest, ARowScrolledInFromBeyondTheListWaitsOnlyToStandStill) {
  const Ref<Node> beneath = Cover("beneath");
  beneath->SetAsFirstSibling();
  engine.Wait(kLongEnough);
  Input::Get().Post({.type = Wheel, .position = CanvasCameraOf(*ui).WorldToScreenPoint(Vec3(0)), .wheel = -20});
  engine.Step();
  engine.Wait(kLongEnough);
  Tap({0, -1});
  EXPECT_THAT(heard, ElementsAre("last"));
}

TEST_F(UiTest, ATapOnTheVeilOfATooltipClosesItAndActsOnWhatItCovered) {
  // The list has been seen before the tooltip opens over it.
  engine.Wait(kLongEnough);
  const Ref<Node> veil = Cover("veil");
  const Ref<Button> button = veil->Add<Button>();
  button->onClick.Add([veil] {
    heard.Add("veil");
    veil->SetActive(false);
  });
  for (const bool passes : {false, true}) {
    heard.Clear();
    veil->SetActive(true);
    button->passesTaps = passes;
    engine.Step();
    Tap({0, 1});
    const List<std::string> expected = passes ? List<std::string>{"veil", "first"} : List<std::string>{"veil"};
    EXPECT_EQ(heard, expected) << passes;
  }

  // Where nothing beneath takes taps, it only closes, as it does over what opened the tooltip; and one that cannot
  // be tapped is no way through. Over no part of the interface it goes as the press comes, so that the world behind,
  // a map or a stage, has the tap.
  heard.Clear();
  veil->SetActive(true);
  ASSERT_FALSE(PointerRouter::Get().GraphicAt(CanvasCameraOf(*ui).WorldToScreenPoint({5, 10, 0}), veil.Get()));
  Send(PointerDown, {5, 10});
  EXPECT_FALSE(veil->IsActiveSelf());
  Send(PointerUp, {5, 10});
  veil->SetActive(true);
  button->opener = ui->Find("list/rows/first");
  engine.Step();
  Tap({0, 1});
  veil->SetActive(true);
  ui->Get<CanvasGroup>()->interactable = false;
  Tap({0, 1});
  EXPECT_THAT(heard, ElementsAre("veil", "veil"));
}

TEST_F(UiTest, SlidersAndFieldsTakeValues) {
  Tap({2.5f, 5});
  EXPECT_NEAR(ui->Get<Slider>("slider")->Value(), 0.75f, 0.001f);

  const Ref<InputField> field = ui->Get<InputField>("field");
  field->onEndEdit.Add([](const std::string& value) { heard.Add(value); });
  Tap({0, -8});
  Input::Get().Post({.type = InputEvent::Type::Text, .text = "aé单x"});
  engine.Step();
  Input::Get().Post({.type = KeyDown, .key = Key::Backspace});
  Tap({0, -10});
  EXPECT_THAT(heard, ElementsAre("aé"));
}

TEST_F(UiTest, TextWrapsShrinksAndKnowsItsSize) {
  const Ref<quennet::Text> label = Node::Create("label", ui)->Add<quennet::Text>();
  label->text = "Gains <color=#f00><b>+2</b> combo</color> if HP < 5 <size=50%>and</size> <nothing> else";
  EXPECT_EQ(label->PlainText(), "Gains +2 combo if HP < 5 and <nothing> else");

  const float oneLine = label->PreferredHeight();
  label->node->sizeDelta = {label->PreferredWidth() * 0.7f, oneLine};
  EXPECT_NEAR(label->PreferredHeight(), 2 * oneLine, 0.01f);
  EXPECT_FALSE(label->Overflows());
  label->minSize = label->fontSize;
  EXPECT_TRUE(label->Overflows());
  // Two lines fit a box as high as they are, but not one that only their leading would let them reach out of.
  const float width = label->node->sizeDelta.x;
  label->node->sizeDelta = {width, 2 * oneLine};
  EXPECT_FALSE(label->Overflows());
  label->node->sizeDelta = {width, 2 * oneLine - 0.3f * label->fontSize};
  EXPECT_TRUE(label->Overflows());

  for (const char* text : {"简体中文", "日本語かな", "한국어", "Tiếng Việt", "မြန်မာ", "ລາວ", "Українська", "ไทย",
                           "हिन्दी", "ខ្មែរ", "العربية"}) {
    label->text = text;
    EXPECT_FALSE(label->LacksGlyphs()) << text;
  }
}

// Latin, Cyrillic and Arabic are each drawn in the face chosen for them, and none in the system's fallback: Cyrillic in
// the geometric face nearest the Latin one, Arabic in the Noto face that the game installs.
TEST_F(UiTest, EachScriptIsDrawnInItsOwnFace) {
  const struct {
    const char* text;
    const char* face;
  } cases[] = {
      {"Rusk had been told", "League Spartan"},
      {"Раск чуў, што дарога кароткая", "Manrope"},
      {"Їжак і ґанок", "Manrope"},
      {"أنفق عملاتك على الرونات", "Noto Sans Arabic"},
      {"हिन्दी", "Noto Sans Devanagari"},
  };
  for (const auto& [text, face] : cases) {
    const auto block = Typesetter::Get().Set({.text = text, .fontSize = 1});
    // Spaces and marks between the words may take the Latin face.
    EXPECT_THAT(block->Faces(), testing::Contains(face)) << text;
    EXPECT_THAT(block->Faces(), testing::Each(testing::AnyOf(face, "League Spartan"))) << text;
  }
}

// A heading that one line holds a little smaller keeps to one line; one that would shrink past its floor takes two.
TEST_F(UiTest, AHeadingKeepsToOneLineDownToItsFloorBeforeItWraps) {
  const Ref<quennet::Text> label = Node::Create("label", ui)->Add<quennet::Text>();
  label->text = "Play Quadruple Blows, not Grand ones";
  label->fontSize = 0.55f;
  label->minSize = 0.3f;
  const float width = label->PreferredWidth(), line = label->PreferredHeight();
  label->node->sizeDelta = {width * 0.85f, 2.1f * line};
  EXPECT_EQ(label->LineTexts().size(), 2u) << "wrapped at its size";
  label->oneLineDownTo = 0.44f;
  EXPECT_EQ(label->LineTexts().size(), 1u);
  EXPECT_NEAR(label->ShownSize(), 0.55f * 0.85f, 0.04f);
  EXPECT_FALSE(label->Overflows());
  label->node->sizeDelta.x = width * 0.7f;
  EXPECT_EQ(label->LineTexts().size(), 2u) << "one line would take it under 0.44";
  EXPECT_GE(label->ShownSize(), 0.44f);
}

/// A block painted white with a black outline of a tenth of its font size.
struct Painted : Picture {
  explicit Painted(const TextBlock& block) : block(block) {}
  uint64_t Key() const override { return 1; }
  Vec2 Size() const override { return block.size; }
  void Paint(cairo_t* canvas) const override { block.Paint(canvas, kWhite, block.fontSize / 10, Color{0, 0, 0, 1}); }
  const TextBlock& block;
};

TEST_F(UiTest, TextOfAnySizeIsTheSameTextScaled) {
  TextRequest request{.text = "Gains <b>+2</b> <size=150%>combo</size> if HP < 5, and again each turn",
                      .fontSize = 1,
                      .minSize = 1,
                      .box = {6, 0}};
  const auto large = Typesetter::Get().Set(request);
  ASSERT_GT(large->size.y, 2.f) << "it wraps";
  for (const float fontSize : {0.25f, 0.62f}) {
    request.fontSize = request.minSize = fontSize;
    request.box = {6 * fontSize, 0};
    const auto small = Typesetter::Get().Set(request);
    EXPECT_NEAR(small->size.x, large->size.x * fontSize, 1e-3f);
    EXPECT_NEAR(small->size.y, large->size.y * fontSize, 1e-3f);
    const int width = 240, height = RoundToInt(width * large->size.y / large->size.x);
    const Bitmap expected = Painted(*large).Rasterize(width, height), seen = Painted(*small).Rasterize(width, height);
    int differing = 0;
    for (size_t i = 0; i < seen.pixels.size(); ++i) {
      const auto channel = [&](uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
      for (const int shift : {0, 8, 16, 24}) {
        if (std::abs(channel(seen.pixels[i], shift) - channel(expected.pixels[i], shift)) > 8) ++differing;
      }
    }
    EXPECT_LT(differing, 20) << "at " << fontSize;
  }
}

TEST_F(UiTest, TextThatReadsFromTheRightStandsAtTheRight) {
  const Ref<quennet::Text> label = Node::Create("label", ui)->Add<quennet::Text>();
  label->node->sizeDelta = {9, 5};
  label->fontSize = label->minSize = 0.5f;
  const Rect box = label->node->LocalRect();
  constexpr const char* kArabic = "لم أبنه.\nلكنني أقف عليه منذ زمن طويل.\nثلاث عملات.";
  constexpr const char* kEnglish = "I did not build it.\nBut I have stood on it a long time.\nThree coins.";
  // Where the lines gather in the box: 0 flush with its left side, 1 with its right, 0.5 about its middle.
  const struct {
    const char* text;
    quennet::Text::Align align;
    float side;
  } cases[] = {
      {kArabic, Text::Align::TopLeft, 1},
      {kArabic, Text::Align::Left, 1},
      {kArabic, Text::Align::Top, 0.5f},
      {kArabic, Text::Align::TopRight, 1},
      // Numbers and a Latin name inside keep the paragraph's direction; a wrapped paragraph is flush too.
      {"ادفع 40 عملة إلى Tansy قبل أن يغلق الجسر، أو ارجع من حيث أتيت ولا تلتفت إلى الوراء أبدا.",
       Text::Align::BottomLeft, 1},
      {kEnglish, Text::Align::TopLeft, 0},
      {kEnglish, Text::Align::Top, 0.5f},
      {kEnglish, Text::Align::TopRight, 1},
      // A text without letters reads from the left in any language.
      {"100 / 100", Text::Align::Left, 0},
  };
  for (const auto& [text, align, side] : cases) {
    label->text = text;
    label->align = align;
    const Rect shown = label->ShownRect();
    EXPECT_NEAR(shown.At({side, 0}).x, box.At({side, 0}).x, 0.01f) << text;

    // The label's own block, which equal requests share, painted to find where each line's ink begins and ends
    // across the height of its small letters, below which the long tails of the Arabic letters of the line above
    // reach.
    const float across = align == Text::Align::Top ? 0.5f : align == Text::Align::TopRight ? 1.f : 0.f;
    const auto block =
        Typesetter::Get().Set({.text = text, .fontSize = 0.5f, .minSize = 0.5f, .box = box.size, .align = across});
    ASSERT_EQ(block->size, shown.size) << text;
    constexpr float kPixels = 40;
    const Bitmap bitmap =
        Painted(*block).Rasterize(RoundToInt(block->size.x * kPixels), RoundToInt(block->size.y * kPixels));
    const float lineHeight = 1.15f * block->fontSize * kPixels;
    const int lines = RoundToInt(static_cast<float>(bitmap.height) / lineHeight);
    ASSERT_GE(lines, std::string_view(text).size() > 20 ? 2 : 1) << text;
    for (int line = 0; line < lines; ++line) {
      int left = bitmap.width, right = 0;
      for (int y = RoundToInt((line + 0.45f) * lineHeight); y < RoundToInt((line + 0.75f) * lineHeight); ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
          if ((bitmap.pixels[static_cast<size_t>(y * bitmap.width + x)] >> 24) < 128) continue;
          left = std::min(left, x);
          right = std::max(right, x + 1);
        }
      }
      const float before = shown.min.x - box.min.x + static_cast<float>(left) / kPixels;
      const float after = box.Max().x - shown.min.x - static_cast<float>(right) / kPixels;
      // What the sides of the glyphs leave, half of it on each side of a centred line.
      const float astray = side == 0 ? before : side == 1 ? after : std::abs(before - after) / 2;
      EXPECT_LT(astray, 0.1f) << text << ", line " << line;
    }
  }

  // A box without a width is a point to start from, and the text keeps to the side of it that the scene names.
  label->node->sizeDelta = {0, 1};
  label->text = kArabic;
  label->align = Text::Align::Left;
  EXPECT_NEAR(label->ShownRect().min.x, label->node->LocalRect().min.x, 0.01f);
}

TEST_F(UiTest, TextWithoutSpacesWrapsBetweenWords) {
  // Far too wide for one line and without a space to break at, yet each should wrap at words rather than shrink.
  for (const char* text : {"ทุกอย่างที่นี่ถูกสาปเพียงเล็กน้อยเท่านั้น", "ທຸກຢ່າງຢູ່ນີ້ຖືກສາບແຊ່ງພຽງເລັກນ້ອຍເທົ່ານັ້ນ",
                           "អ្វីៗទាំងអស់នៅទីនេះត្រូវបានដាក់បណ្តាសាបន្តិចបន្តួចប៉ុណ្ណោះ", "ဒီမှာရှိတာအားလုံးကျိန်စာအနည်းငယ်သာမိထားတယ်"}) {
    TextRequest request{.text = text, .fontSize = 1, .minSize = 0.3f};
    const Vec2 oneLine = Typesetter::Get().Set(request)->size;
    request.box = {oneLine.x * 0.4f, 0};
    const auto block = Typesetter::Get().Set(request);
    EXPECT_EQ(block->fontSize, 1) << text;
    EXPECT_FALSE(block->overflows) << text;
    EXPECT_GE(block->size.y, 3 * oneLine.y - 0.01f) << text;
  }
}

TEST_F(UiTest, TextThatMustBreakBetweenLettersKeepsItsConjuncts) {
  // Each is one cluster, which no line may split even when it does not fit.
  for (const char* text : {"स्त्री", "ស្ត្រី", "မ္ဘာ"}) {
    TextRequest request{.text = text, .fontSize = 1, .minSize = 1};
    const Vec2 oneLine = Typesetter::Get().Set(request)->size;
    request.box = {oneLine.x * 0.5f, 0};
    const auto block = Typesetter::Get().Set(request);
    EXPECT_TRUE(block->overflows) << text;
    EXPECT_NEAR(block->size.y, oneLine.y, 0.01f) << text;
  }
}

TEST_F(UiTest, LinesBreakOnlyWhereTheWritingAllows) {
  // Each box just holds the text up to a break that must not be: the line must break at the one before it, and so be
  // narrower.
  const auto width = [](const char* text) { return Typesetter::Get().Set({.text = text, .fontSize = 1})->size.x; };
  const struct {
    const char* text;
    const char* wrongBreakAfter;
  } cases[] = {
      // Korean breaks between spaced words, never between the syllables of one.
      {"마음에 들지 않습니다", "마음에 들지 않"},
      // Thai breaks between the words of the dictionary; the shaper's own would split the loanwords of the game,
      // รู|น (rune) and คอม|โบ (combo).
      {"ได้รับรูนใหม่", "ได้รับรู"},
      {"เพิ่มคอมโบสองเท่า", "เพิ่มคอม"},
      // Burmese is spaced between phrases and breaks there: the dictionary would part ဘေး from ကင်းတယ်.
      {"ဒီခရီးရှည်ကြီးက ဘေးကင်းတယ်", "ဒီခရီးရှည်ကြီးက ဘေး"},
      // An inline picture stays on the line of what it touches.
      {"Payment [<sprite=14>Blue]", "Payment [<sprite=14>"},
      {"Sell for 40<sprite=6>", "Sell for 40"},
  };
  for (const auto& [text, wrongBreakAfter] : cases) {
    const TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {width(wrongBreakAfter) + 0.05f, 0}};
    const auto block = Typesetter::Get().Set(request);
    EXPECT_FALSE(block->overflows) << text;
    EXPECT_LT(block->size.x, width(wrongBreakAfter) - 0.1f) << text;
  }
}

TEST_F(UiTest, ChineseAndJapaneseLeaveNoCharacterAloneOnALastLine) {
  const auto width = [](const std::string& text) {
    return Typesetter::Get().Set({.text = text, .fontSize = 1})->size.x;
  };
  // Each box just holds the text up to `fullLine`, so that the rest would make a last line of its own.
  const struct {
    std::string text, fullLine, lastLine;
  } cases[] = {
      // A character alone before its full stop takes company from the line before, until three stand together.
      {"同じ色で同じ形のカード2枚以上。", "同じ色で同じ形のカード2枚以", "枚以上。"},
      {"每次打出同色的牌时获得连击。", "每次打出同色的牌时获得连", "得连击。"},
      // Two, before a closing bracket: the bracket, which no line may begin with, took the one down already.
      {"「山の上のお城」", "「山の上のお城", "のお城」"},
      // The line may not begin with a small kana, so the break goes one further back.
      {"すべてのカードをカット。", "すべてのカードをカッ", "カット。"},
      // Three characters are company enough.
      {"每次打出同色的牌时获得连击。", "每次打出同色的牌时获", "得连击。"},
      // A Japanese phrase goes down whole, where the line before keeps enough without it.
      {"同じ色のカード二枚以上。", "同じ色のカード二", "二枚以上。"},
      // A spaced language keeps its short last word.
      {"Gains combo for each card on", "Gains combo for each card", "on"},
  };
  for (const auto& [text, fullLine, lastLine] : cases) {
    const TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {width(fullLine) + 0.05f, 0}};
    const auto block = Typesetter::Get().Set(request);
    const std::vector<std::string> lines = block->LineTexts();
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines.back(), lastLine) << text;
    EXPECT_FALSE(block->overflows) << text;
  }
  // Each paragraph is judged on its own, and a paragraph of one line is left alone.
  const std::string first = "同じ色で同じ形のカード2枚以上。", second = "上。";
  const TextRequest request{.text = first + "\n" + second,
                            .fontSize = 1,
                            .minSize = 1,
                            .box = {width("同じ色で同じ形のカード2枚以") + 0.05f, 0}};
  const std::vector<std::string> lines = Typesetter::Get().Set(request)->LineTexts();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "枚以上。");
  EXPECT_EQ(lines[2], "上。");
}

// A balanced note that would leave its last word alone shares its words out evenly, on as many lines, and a text
// that is not balanced keeps its full first line.
TEST_F(UiTest, ABalancedNoteLeavesNoWordAloneOnItsLastLine) {
  const std::string text = "Runes can be sold only in a rune shop.";
  const float width = Typesetter::Get().Set({.text = "Runes can be sold only in a rune", .fontSize = 1})->size.x;
  TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {width + 0.05f, 0}};
  EXPECT_EQ(Typesetter::Get().Set(request)->LineTexts(),
            (std::vector<std::string>{"Runes can be sold only in a rune ", "shop."}));
  request.balanced = true;
  const auto block = Typesetter::Get().Set(request);
  EXPECT_EQ(block->LineTexts(), (std::vector<std::string>{"Runes can be sold ", "only in a rune shop."}));
  EXPECT_FALSE(block->overflows);
  // One line stays one line.
  request.box.x = 100;
  EXPECT_EQ(Typesetter::Get().Set(request)->LineTexts(), std::vector<std::string>{text});
}

// A balanced text with a floor narrows its lines no further than that share of the box: a wide speech box keeps its
// lines long, where even lines would leave its right third empty.
TEST_F(UiTest, ABalancedTextKeepsItsLinesAsLongAsItsFloor) {
  const std::string text = "I have been carrying this for a century. It is yours for three coins.";
  const float box =
      Typesetter::Get().Set({.text = "I have been carrying this for a century. It is", .fontSize = 1})->size.x;
  TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {box + 0.05f, 0}, .balanced = true};
  EXPECT_EQ(Typesetter::Get().Set(request)->LineTexts(),
            (std::vector<std::string>{"I have been carrying this for a ", "century. It is yours for three coins."}));
  request.balancedDownTo = 0.9f;
  const auto block = Typesetter::Get().Set(request);
  EXPECT_EQ(block->LineTexts(),
            (std::vector<std::string>{"I have been carrying this for a century. ", "It is yours for three coins."}));
  EXPECT_FALSE(block->overflows);
}

// Korean's words are short: one alone under a full line ("장.", "이상.", "+3.") reads as dropped there, and the lines
// share the words out evenly instead, on as many lines. A last word of three syllables is company enough.
TEST_F(UiTest, KoreanLeavesNoShortWordAloneOnItsLastLine) {
  const auto width = [](const std::string& text) {
    return Typesetter::Get().Set({.text = text, .fontSize = 1})->size.x;
  };
  const struct {
    std::string text, fullLine;
    bool alone;
  } cases[] = {
      {"같은 색 카드 2장 이상.", "같은 색 카드 2장", false},
      {"색도 모양도 같은 카드 한 장.", "색도 모양도 같은 카드 한", false},
      {"카드를 낼 때마다 콤보 +3.", "카드를 낼 때마다 콤보", false},
      {"카드를 낼 때마다 콤보를 얻습니다.", "카드를 낼 때마다 콤보를", true},
  };
  for (const auto& [text, fullLine, alone] : cases) {
    const TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {width(fullLine) + 0.05f, 0}};
    const auto block = Typesetter::Get().Set(request);
    const std::vector<std::string> lines = block->LineTexts();
    ASSERT_EQ(lines.size(), 2u) << text;
    EXPECT_EQ(lines.back().find(' ') == std::string::npos, alone) << text << " ends on " << lines.back();
    EXPECT_FALSE(block->overflows) << text;
  }
}

// A closing mark stays on the line of the word it follows, coloured or not, even in a box too narrow for the word with
// its mark, where the word must part: "الرونات" on one line and ":" at the head of the next read as a mark dropped.
TEST_F(UiTest, AClosingMarkNeverBeginsALine) {
  Typesetter::Get().SetLanguage("ar-SA");
  const struct {
    const char *word, *mark;
  } cases[] = {{"الرونات", ":"}, {"الرونات", "،"}, {"الرونات", "؟"}, {"runes", ":"}, {"runes", ")"}, {"runes", "!"}};
  for (const auto& [word, mark] : cases) {
    for (const std::string& shown : {std::string(word), "<color=#c46a00>" + std::string(word) + "</color>"}) {
      const std::string text = "على " + shown + mark + " فهي";
      const float width = Typesetter::Get().Set({.text = word, .fontSize = 1})->size.x;
      const auto block = Typesetter::Get().Set({.text = text, .fontSize = 1, .minSize = 1, .box = {width + 0.02f, 0}});
      const std::vector<std::string> lines = block->LineTexts();
      ASSERT_GE(lines.size(), 2u) << text;
      for (const std::string& line : lines) EXPECT_FALSE(line.starts_with(mark)) << text << " at " << line;
    }
  }
}

// In Polish, Russian, Ukrainian and Belarusian a word of one letter goes down with the word after it, where English
// lets "a" end a line but for one just after an opening quotation mark or bracket.
TEST_F(UiTest, SlavicLanguagesKeepAOneLetterWordWithTheWordAfterIt) {
  const struct {
    const char *language, *text, *fullLine, *firstLine;
  } cases[] = {
      {"be-BY", "Раск пайшоў з сябрамі", "Раск пайшоў з", "Раск пайшоў "},
      {"uk-UA", "злетіло перо й обернулося", "злетіло перо й", "злетіло перо "},
      {"ru-RU", "Раск шёл в город", "Раск шёл в", "Раск шёл "},
      {"pl-PL", "Rusk idzie w góry", "Rusk idzie w", "Rusk idzie "},
      // Two in a row go down together.
      {"pl-PL", "Rusk i w drogę", "Rusk i w", "Rusk "},
      {"ru-RU", "Раск (в бою) снова", "Раск (в", "Раск "},
      {"en-US", "Rusk took a long road", "Rusk took a", "Rusk took a "},
      // After an opening quotation mark, in every language: "I alone at a line's end reads as dropped there.
      {"en-US", "He looks up. \"I am writing", "He looks up. \"I", "He looks up. "},
      {"en-US", "He looks up (a lute in hand)", "He looks up (a", "He looks up "},
      // Not after an apostrophe inside a word.
      {"de-DE", "Fragen: Gibt's einen Umweg?", "Fragen: Gibt's", "Fragen: Gibt's "},
  };
  for (const auto& [language, text, fullLine, firstLine] : cases) {
    Typesetter::Get().SetLanguage(language);
    const float width = Typesetter::Get().Set({.text = fullLine, .fontSize = 1})->size.x;
    const auto block = Typesetter::Get().Set({.text = text, .fontSize = 1, .minSize = 1, .box = {width + 0.05f, 0}});
    ASSERT_GE(block->LineTexts().size(), 2u) << text;
    EXPECT_EQ(block->LineTexts().front(), firstLine) << language << " " << text;
    EXPECT_FALSE(block->overflows) << text;
  }
}

/// A text set in a box that just holds it up to `fullLine`, and the lines it should break into there.
struct BrokenLines {
  std::string text, fullLine;
  std::vector<std::string> lines;
};

void ExpectLines(const std::vector<BrokenLines>& cases) {
  for (const auto& [text, fullLine, lines] : cases) {
    const float width = Typesetter::Get().Set({.text = fullLine, .fontSize = 1})->size.x;
    const TextRequest request{.text = text, .fontSize = 1, .minSize = 1, .box = {width + 0.05f, 0}};
    const auto block = Typesetter::Get().Set(request);
    EXPECT_EQ(block->LineTexts(), lines) << text;
    EXPECT_FALSE(block->overflows) << text;
  }
}

TEST_F(UiTest, JapaneseKeepsAKatakanaWordWholeWhereTheLineCanHoldIt) {
  // Each `fullLine` ends inside a katakana word.
  ExpectLines({
      {"行進曲：コンボ+2", "行進曲：コン", {"行進曲：", "コンボ+2"}},
      // Small kana and the long vowel mark belong to the word.
      {"カードをチェックする", "カードをチェッ", {"カードを", "チェックする"}},
      {"コンボをキープする", "コンボをキー", {"コンボを", "キープする"}},
      // A full stop still never begins a line.
      {"色のコンボ。次の番", "色のコンボ", {"色の", "コンボ。", "次の番"}},
      // The middle dot parts two words.
      {"ロング・ロードへ行く", "ロング・ロー", {"ロング・", "ロードへ行く"}},
      // A word wider than the line breaks inside it, rather than reach out of the box.
      {"スーパーコンボを出す", "スーパー", {"スーパー", "コンボ", "を出す"}},
  });
}

// A katakana word a little wider than a button's label shrinks to stand whole on one line, as a word of a spaced
// language would; one far wider parts at the full size rather than shrink the label out of reading.
TEST_F(UiTest, AKatakanaWordShrinksALittleRatherThanPart) {
  const std::string word = "アカウント";
  const float whole = Typesetter::Get().Set({.text = word, .fontSize = 1})->size.x;
  const auto nearly = Typesetter::Get().Set({.text = word, .fontSize = 1, .minSize = 0.3f, .box = {whole * 0.9f, 0}});
  EXPECT_EQ(nearly->LineTexts(), std::vector<std::string>{word});
  EXPECT_LT(nearly->fontSize, 1.f);
  EXPECT_GE(nearly->fontSize, 0.8f);
  const auto far = Typesetter::Get().Set({.text = word, .fontSize = 1, .minSize = 0.3f, .box = {whole * 0.6f, 0}});
  EXPECT_EQ(far->LineTexts().size(), 2u);
  EXPECT_EQ(far->fontSize, 1.f);
}

// The text tables join the words of Chinese that a line should not part with a word joiner, which no break may
// follow or precede.
TEST_F(UiTest, ChineseKeepsAJoinedWordWhole) {
  const std::string joiner = "\u2060";
  ExpectLines({
      {"符文和符文之尘能永久强" + joiner + "化它们。",
       "符文和符文之尘能永久强",
       {"符文和符文之尘能永久", "强" + joiner + "化它们。"}},
  });
}

TEST_F(UiTest, JapaneseKeepsAPhraseWholeWhereTheLineCanHoldIt) {
  // Each `fullLine` ends inside a word or between a word and its ending.
  ExpectLines({
      // Neither a word of two kanji nor a verb and its ending part.
      {"自分で研いだものだ。持つのは反対の端だぞ。",
       "自分で研いだものだ。持つのは反",
       {"自分で研いだものだ。持つのは", "反対の端だぞ。"}},
      {"コイン4枚でちゃんとした稽古をつけよう。あるいは、印の入った私の予備のカードをデッキに加えて、このまま行くがいい"
       "。",
       "コイン4枚でちゃんとした稽古をつけよ",
       {"コイン4枚でちゃんとした稽古を", "つけよう。あるいは、印の入った私の", "予備のカードをデッキに加えて、",
        "このまま行くがいい。"}},
      {"新しいカードがデッキに加わった。", "新しいカードがデッキに加わっ", {"新しいカードがデッキに", "加わった。"}},
      // A phrase wider than the line breaks inside it, rather than reach out of the box.
      {"ちゃんとした稽古", "ちゃんと", {"ちゃんと", "した稽古"}},
      // Nor a verb and the ending that the phrases may give a phrase of its own ("聞い|ていた").
      {"ラスクはそう聞いていた。", "ラスクはそう聞い", {"ラスクはそう", "聞いていた。"}},
      {"途中で何かを落としていった。", "途中で何かを落とし", {"途中で何かを", "落としていった。"}},
      // A phrase that no line may begin with ("っ子に") goes with the one before, and the two part where the line ends.
      {"ジャムっ子にお弁当を取られたの。", "ジャムっ子に", {"ジャムっ子に", "お弁当を", "取られたの。"}},
      // What would go down to a short last line together, wider than the line, stays where it stood.
      {"予備のカード：無料", "予備のカー", {"予備の", "カード：", "無料"}},
      // Chinese has no such phrases, and breaks between any two characters.
      {"每次打出同色的牌时获得连击。", "每次打出同", {"每次打出同", "色的牌时获", "得连击。"}},
  });
}

TEST_F(UiTest, LinesOfScriptsWithStackedMarksStandClearOfEachOther) {
  // How tall the ink of a text is, from its highest mark to its lowest, in font sizes.
  const auto inkHeight = [](const std::string& text) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    PangoLayout* layout = pango_layout_new(context);
    PangoFontDescription* font = pango_font_description_from_string("League Spartan, Noto Sans Bold");
    pango_font_description_set_absolute_size(font, 100 * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    pango_font_description_free(font);
    g_object_unref(layout);
    g_object_unref(context);
    return static_cast<float>(ink.height) / 100;
  };
  // Lao, Thai, Khmer and Burmese, each with marks above and below its letters, as tall as its writing gets.
  for (const std::string word : {"ຣູນໃສ່ເຫຼົ່າ", "รู้สึกปู่ญี่", "ស្ដ្រីញ៉ាំ", "ကျွန်ုပ်ကြို့ချို့", "မြှောက်ပြီး ဦး"}) {
    const std::string two = word + "\n" + word;
    const float oneLine = Typesetter::Get().Set({.text = word, .fontSize = 1})->size.y;
    const float twoLines = Typesetter::Get().Set({.text = two, .fontSize = 1})->size.y;
    EXPECT_GE(twoLines - oneLine, inkHeight(word)) << word;
  }
}

}  // namespace
}  // namespace quennet
