// What the playtests' look over each screen finds: texts over texts and controls, controls over texts, and words at the
// screen's sides.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "playtest/start.h"

namespace quennet {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

class ScreenChecksTest : public testing::Test {
 protected:
  ScreenChecksTest() {
    StartInTown(driver);
    // Above the town's own panels.
    layer = Node::Create("layer", Game().roots->uiRoot);
    layer->anchorMin = {0, 0};
    layer->anchorMax = {1, 1};
  }

  // Each in a panel of its own, as a text laid on the control beside it counts as that control's.
  Ref<Text> AddText(std::string_view name, Vec2 at, std::string words) {
    const Ref<Node> node = Node::Create(std::string(name), Node::Create("panel", layer));
    node->anchoredPosition = at;
    node->sizeDelta = {4, 1};
    const Ref<Text> text = node->Add<Text>();
    text->text = std::move(words);
    return text;
  }

  Ref<Node> AddPlate(std::string_view name, Vec2 at, Vec2 size, float alpha, bool button) {
    const Ref<Node> node = Node::Create(std::string(name), Node::Create("panel", layer));
    node->anchoredPosition = at;
    node->sizeDelta = size;
    node->Add<Image>()->color = Color(0.2f, 0.2f, 0.3f, alpha);
    if (button) node->Add<Button>();
    return node;
  }

  List<std::string> Flaws() {
    return driver.CollectErrors([&] {
      driver.Step();
      driver.Check();
    });
  }

  Driver driver{{.strictLayout = true}};
  Ref<Node> layer;
};

TEST_F(ScreenChecksTest, TextsThatShareTheirLinesAreFoundAndThoseApartOrHiddenAreNot) {
  AddText("first", {0, 6}, "Free Draw");
  const Ref<Text> second = AddText("second", {0.6f, 6.1f}, "No hurry.");
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("'Free Draw' lies over the text")));

  // A veil that dims the screen hides nothing.
  const Ref<Node> veil = AddPlate("veil", {0, 0}, {60, 60}, 0.7f, false);
  second->node->Parent()->SetSiblingIndex(layer->ChildCount() - 1);
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("lies over the text")));

  // A ground under the second hides the first there.
  DestroyNow(veil->Parent());
  const Ref<Node> ground = AddPlate("ground", {0.6f, 6.1f}, {4.4f, 1.4f}, 1, false);
  second->node->Parent()->SetSiblingIndex(layer->ChildCount() - 1);
  EXPECT_THAT(Flaws(), IsEmpty());

  DestroyNow(ground->Parent());
  second->node->anchoredPosition = {0, 4};
  EXPECT_THAT(Flaws(), IsEmpty());
}

// Every word is measured on the window, shrunk for its box or not: a short window draws all its words small.
TEST_F(ScreenChecksTest, AWordDrawnUnderTenPixelsIsFoundWhetherItShrankOrNot) {
  const Ref<Text> note = AddText("note", {0, 6}, "Slots");
  const float unit = static_cast<float>(Screen::Get().height) / Game().roots->uiRoot->Size().y;
  note->fontSize = 9 / unit;
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("draws 'Slots' at 9.0 pixels")));
  note->fontSize = 11 / unit;
  EXPECT_THAT(Flaws(), IsEmpty());
}

TEST_F(ScreenChecksTest, AControlOverPartOfATextAndATextOverAControlAreFound) {
  const Ref<Text> souls = AddText("souls", {0, 6}, "40");
  // Over the lower third of its line.
  const Rect line = souls->ShownRect();
  const Ref<Node> tag = AddPlate("tag", {0, 6 + line.min.y + line.size.y / 3 - 0.5f}, {4, 1}, 1, true);
  EXPECT_THAT(Flaws(), testing::Contains(HasSubstr("'40' lies partly under the control")));

  tag->anchoredPosition = {0, 4.6f};
  EXPECT_THAT(Flaws(), IsEmpty());

  AddText("lesson", {0, 4.6f}, "No hurry.");
  EXPECT_THAT(Flaws(), testing::Contains(HasSubstr("'No hurry.' lies over the control")));
}

// A window over a dimmed screen may cover a button beneath, but whole: its tag and its panel, each over a part of the
// button with a sliver of it showing between them, cut it up. Over the button's edge only, they leave it be.
TEST_F(ScreenChecksTest, AWindowsControlThatCutsOffPartOfADimmedControlIsFound) {
  // The town's round buttons hang from its bar where this window stands.
  Game().roots->mainTownCtn->Find("upBar/btns")->SetActive(false);
  const Ref<Node> button = AddPlate("button", {0, 8}, {2, 2.2f}, 1, true);
  AddPlate("backdrop", {0, 0}, {60, 60}, 0.7f, true);
  const Ref<Node> column = AddPlate("column", {0, 6.7f}, {5, 2}, 1, false);
  const Ref<Node> tag = AddPlate("tag", {0, 8.6f}, {4, 1.2f}, 1, true);
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("button lies mostly under the control")));

  // Lower, the tag leaves more than a sliver showing: the window lies over the button's edges.
  tag->anchoredPosition = {0, 9.1f};
  EXPECT_THAT(Flaws(), IsEmpty());

  // Its panel reaches up behind the tag, over all of the button.
  tag->anchoredPosition = {0, 8.6f};
  column->sizeDelta = {5, 6};
  column->anchoredPosition = {0, 8};
  EXPECT_THAT(Flaws(), IsEmpty());

  // Nor is a button that the window leaves whole.
  column->anchoredPosition = {0, 2};
  button->anchoredPosition = {0, -12};
  EXPECT_THAT(Flaws(), IsEmpty());
}

TEST_F(ScreenChecksTest, APileAtTheSideIsJudgedWhereItRestsAndNotOnItsWayOut) {
  // A counter on a pill, anchored to the right side as the fight's draw pile is.
  const Ref<Node> pile = Node::Create("pile", layer);
  pile->anchorMin = pile->anchorMax = {1, 0.5f};
  pile->pivot = {1, 0.5f};
  pile->sizeDelta = {2.8f, 0.72f};
  const Ref<Node> pill = Node::Create("bg", pile);
  pill->sizeDelta = {2.4f, 0.72f};
  pill->Add<Image>()->sprite = Resources::Get().LoadSprite("UI/pill");
  const Ref<Node> counter = Node::Create("tmp", pile);
  counter->sizeDelta = {2.2f, 0.7f};
  const Ref<Text> count = counter->Add<Text>();
  count->text = "26 / 33";
  count->fontSize = 0.4f;
  EXPECT_THAT(Flaws(), IsEmpty());

  const Vec2 cut(0.35f, 0);
  pile->anchoredPosition = cut;
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("holds '26 / 33' cut by the screen's edge")));

  DoTweenConfig::DoMoveAnchor(pile, cut, {2.8f, 0}, 0.5f);
  EXPECT_THAT(Flaws(), IsEmpty());
  driver.Wait(0.6f);
  EXPECT_THAT(Flaws(), IsEmpty());

  // Slid back to the same cut place, it is found again once it stops there.
  DoTweenConfig::DoMoveAnchor(pile, {2.8f, 0}, cut, 0.25f);
  EXPECT_THAT(Flaws(), IsEmpty());
  driver.Wait(0.3f);
  EXPECT_THAT(Flaws(), testing::ElementsAre(HasSubstr("cut by the screen's edge")));
}

}  // namespace
}  // namespace quennet
