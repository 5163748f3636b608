// The widgets that need no game around them.
#include <gtest/gtest.h>

#include "game/shell/red_dots.h"
#include "game/shell/widgets/layout_widgets.h"
#include "game/shell/widgets/time_remain.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

class WidgetsTest : public testing::Test {
 protected:
  static Ref<Node> Box(Vec2 size, Ref<Node> parent = {}) {
    const Ref<Node> box = Node::Create("box", parent);
    box->sizeDelta = size;
    return box;
  }
  // The dot starts hidden and is in place before the component is added.
  static Ref<UI_NotificationHolder> Holder() {
    const Ref<Node> node = Node::Create("holder");
    Node::Create("dot", node)->SetActive(false);
    return node->Add<UI_NotificationHolder>();
  }

  TestEngine engine;
};

TEST_F(WidgetsTest, AParentDotIsLitWhileAnyChildIs) {
  const auto parent = Holder(), first = Holder(), second = Holder();
  // The first child is linked and lit twice on purpose: if repeats were counted, switching it off
  // once would leave the parent lit at the end.
  for (const auto& child : {first, first, second}) {
    child->AddParent(parent);
    child->RefreshNotificationStatus(true);
  }
  first->RefreshNotificationStatus(false);
  // Switching the parent off directly has no effect while the second child is lit.
  parent->RefreshNotificationStatus(false);
  EXPECT_TRUE(parent->IsLit());
  second->RefreshNotificationStatus(false);
  EXPECT_FALSE(parent->IsLit());
}

TEST_F(WidgetsTest, SizesFollowTheScreenAndTheChildren) {
  const auto picture = Box({1, 50})->Add<SizeFitImg>();
  picture->imgSize = {200, 100};
  picture->offset = {1, -2};
  // The height of 50 stays and the width follows the image's 2:1 shape, giving 100.
  picture->Cover({1920, 1080});
  EXPECT_EQ(picture->node->Size(), Vec2(100, 50));
  EXPECT_FLOAT_EQ(picture->node->anchoredPosition.y, -43.2f);

  const Ref<Node> row = Box({1, 7});
  Box({100, 1}, row);
  Box({50, 1}, row)->SetScale(2);
  Box({30, 1}, row)->SetActive(false);
  row->Add<AuthFitSize>()->fitType = AuthFitSize::FitType::Width;
  // The width is 100 + 50 * 2, with scale counted and the inactive child left out; the height
  // isn't fitted and stays 7.
  engine.Step();
  EXPECT_EQ(row->Size(), Vec2(200, 7));
}

TEST_F(WidgetsTest, LinesBreakAtAnyCharacter) {
  AutoLineBreak wrap;
  wrap.maxCharactersPerLine = 5;
  EXPECT_EQ(wrap.FormatText("abcdefghij"), "abcde\nfghij");
  // The limit counts characters, not UTF-8 bytes, and spaces at the end of a line are dropped.
  EXPECT_EQ(wrap.FormatText("äöü  ßx "), "äöü\nßx");
  wrap.maxCharactersPerLine = 0;
  // A limit of zero must still terminate: it breaks before each character, even the first.
  EXPECT_EQ(wrap.FormatText("ab"), "\na\nb");
}

TEST_F(WidgetsTest, AListSnapsToTheItemThatItIsSentTo) {
  const auto list = Box({10, 2})->Add<ScrollContentFit>();
  list->content = Box({30, 2}, list->node);
  list->curve = {{{0, 1.5f}, {2, 1}}};
  for (const float x : {0.f, 4.f, 8.f}) Box({2, 2}, list->content)->anchoredPosition.x = x;
  list->OnStart({});
  list->OnOpen();
  // Items count from zero, so 2 is the one at x = 8, and the content has to move to -8 to bring it
  // into place.
  list->ForceTo(2);
  engine.Step(12);
  EXPECT_EQ(list->state, ScrollContentFit::State::Free);
  EXPECT_EQ(list->focusID, 2);
  EXPECT_NEAR(list->content->LocalPosition().x, -8, 0.01);
}

TEST(DayTimeConfigTest, FormatsASpanByAPattern) {
  // The days stay apart from the hours, so hh gives 03 rather than 51, and the single s leaves 5
  // unpadded.
  const TimeSpan span = TimeSpan::FromDays(2) + DayTimeConfig::GetTimeSpan("3:4:5");
  EXPECT_EQ(DayTimeConfig::GetTimeStr(span, {}, R"(d' days 'hh\:mm\:s)"), "2 days 03:04:5");
}

}  // namespace
}  // namespace quennet
