/*
 * Drives tweens frame by frame and reads positions, colours and texts back. Each TweenTest has its
 * own engine from Stage, whose TweenPass advances Tweens on the frames that Step and Wait play.
 * The number of calls to countEnd shows whether and when a task's end callback ran. Steps of 0.125
 * seconds are exact in binary, which lets results be compared for equality.
 */
#include "engine/render/sprite_renderer.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/stage.h"
#include "framework/tween/do_tween_config.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct TweenTest : testing::Test, Stage {
  Ref<Node> node = Node::Create("box");
  int ended = 0;
  Action countEnd = [this] { ++ended; };
};

TEST(Ease, EveryCurveRunsFromZeroToOneWithoutJumps) {
  for (int number = 0; number <= Number(EaseType::Sin); ++number) {
    const auto type = static_cast<EaseType>(number);
    EXPECT_EQ(Ease(type, 0), 0) << number;
    EXPECT_EQ(Ease(type, 1), type == EaseType::Parabolic ? 0 : 1) << number;
    // No step of 0.001 may move a curve by more than 0.01, which catches a break between two
    // pieces of it.
    for (float t = 0; t < 1; t += 0.001f) ASSERT_NEAR(Ease(type, t), Ease(type, t + 0.001f), 0.01f) << number;
  }
  EXPECT_NEAR(Ease(EaseType::Overshoot, 5.0f / 9), 1.13, 0.01);
}

TEST_F(TweenTest, ClipsPlayInTurnAndTheTaskEndsAnUpdateLater) {
  // One step of 0.125 covers a quarter of the half second, so x is 1. countEnd comes with the move
  // but waits for the whole task, including the scale clip added to it.
  const Tween task = DoMove(node, {0, 0, 0}, {4, 0, 0.1f}, 0.5f, EaseType::Linear, countEnd);
  DoScale(task, {2, 2}, {3, 3}, 0);
  Step(1, 0.125f);
  EXPECT_EQ(node->LocalPosition().x, 1);
  Step(3, 0.125f);
  EXPECT_EQ(node->LocalPosition(), Vec3(4, 0, 0.1f));
  EXPECT_EQ(node->localScale, Vec3(1));
  Step();
  EXPECT_EQ(node->localScale, Vec3(3, 3, 1));
  EXPECT_EQ(ended, 0);
  EXPECT_THAT(task->ToString(), testing::MatchesRegex(R"(\[2/2\]\[.*tween_test.cpp:[0-9]+\])"));
  Step(2);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(IsRunning(task));
}

TEST_F(TweenTest, ColoursLeaveTheAlphaAloneAndOnlySpritesStartAtOnce) {
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  const Ref<SpriteRenderer> sprite = node->Add<SpriteRenderer>();
  const Ref<Skeleton> skeleton = Node::Create("hero")->Add<Skeleton>();
  sprite->color.a = skeleton->color.a = 0.5f;
  DoSprColor(sprite, red, blue);
  DoSprSize(sprite, {1, 2}, {3, 4});
  DoSpinecColor(DoSpineColor(skeleton, blue, red), red, blue);
  // No frame has run yet: the sprite already shows its start values, while the skeleton is still
  // white.
  EXPECT_EQ(sprite->color, red.WithAlpha(0.5f));
  EXPECT_EQ(sprite->size, Vec2(1, 2));
  EXPECT_EQ(skeleton->color, kWhite.WithAlpha(0.5f));
  Wait(1);
  EXPECT_EQ(sprite->color, blue.WithAlpha(0.5f));
  EXPECT_EQ(sprite->size, Vec2(3, 4));
  EXPECT_EQ(skeleton->color, blue.WithAlpha(0.5f));
}

TEST_F(TweenTest, TimeScaleAndFocusHoldTasksBack) {
  Time::Get().timeScale = 0;
  Tweens::Instance()->dotweenUpdatable = false;
  const Tween scaled = DoDelay(node, 0.1f, countEnd);
  SwitchRealTimeUpdate(DoDelay(node, 0.1f, countEnd));
  Wait(0.5f);
  EXPECT_EQ(ended, 0);
  Tweens::Instance()->dotweenUpdatable = true;
  // One step now ends the real-time task. The other still stands at a time scale of zero, and is
  // stopped before time flows again.
  Step();
  EXPECT_EQ(ended, 1);

  Stop(scaled);
  Time::Get().timeScale = 1;
  Wait(0.5f);
  EXPECT_EQ(ended, 1);
}

TEST_F(TweenTest, ACallbackMayStopAndReplaceItsOwnTask) {
  Tween task;
  std::string seen;
  task = DoUpdate(node, [&, text = std::string(40, 'x')](DoTweenClip& clip) {
    // The callback drops its own function, clip and task while it runs, and then still reads its
    // captured text, so the function must be kept alive until it returns. The 40 characters at the
    // end show that it ran once.
    clip.invoke = nullptr;
    task->clips.Clear();
    Stop(task);
    task = DoDelay(node, 0, countEnd);
    seen += text;
  });
  Step(2);
  EXPECT_EQ(ended, 0);
  Step();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(seen.size(), 40);
}

TEST_F(TweenTest, AFailingEndCallbackRunsOnce) {
  DoDelay(node, 0, [this] {
    ++ended;
    Fail("no reward");
  });
  const Ref<Node> panel = Node::Create("panel");
  // Sixty seconds never pass here, so this callback runs because the panel is destroyed. It
  // switches the panel off in turn, which must not run it again.
  DoDelay(panel, 60, [this, panel] {
    ++ended;
    panel->SetActive(false);
  });
  DestroyNow(panel);
  Step(5);
  EXPECT_EQ(ended, 2);
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("no reward")));
  EXPECT_TRUE(Tweens::Instance()->taskList.Empty());
}

TEST_F(TweenTest, ATaskWithoutItsComponentWaitsSilently) {
  // The node has no canvas, so the clip has nothing to fade and the task stays at it.
  const Tween task = DoCanvasAlpha(DoDelay(node, 0, countEnd), 0, 1);
  Wait(1);
  EXPECT_TRUE(IsRunning(task));
  EXPECT_THAT(Errors(), IsEmpty());
}

TEST_F(TweenTest, NumbersRollAndColoursFlash) {
  const Ref<Text> label = node->Add<Text>();
  DoTweenClip& roll = *DoNumberRoll(label, 0, 10, 1, NumberRollSign::add)->clips[0];
  // At 0.996 the value is 9.96, which rounds to 10.0 and loses its zero decimal; 0.994 gives 9.94
  // and so +9.9.
  for (const auto& [progress, text] : {std::pair{0.05f, "+0.5"}, {0.994f, "+9.9"}, {0.996f, "+10"}}) {
    roll.updateInfo(progress);
    EXPECT_EQ(label->text, text);
  }

  label->color.a = 0.5f;
  DoFlashColor(label, kRed, kGreen, 0.5f);
  for (const Color color : {kRed, kGreen, kRed, kRed}) {
    Step(1, 0.125f);
    EXPECT_EQ(label->color, color.WithAlpha(0.5f));
  }
}

// Shakes draw from the screen's own generator: the rules' sequence is where it was.
TEST_F(TweenTest, ShakesStayInRangeAndEndOnTheirBase) {
  const Vec3 base(3, 4, 5);
  const Ref<Node> other = Node::Create("other");
  // This is a copy with the same state, so the two draws at the end agree when no shake has taken
  // a number from the original.
  RandomGenerator rules = Random::Get();
  DoShake(node, 0.2f, base, 0.5f);
  DoShake1(other, 0.1f, base, 0.5f);
  for (int frame = 0; frame < 20; ++frame) {
    Step();
    for (const Ref<Node>& shaken : {node, other}) {
      EXPECT_NE(shaken->LocalPosition(), base);
      EXPECT_LE(glm::distance(shaken->LocalPosition(), base), 0.2f);
    }
  }
  Wait(0.5f);
  EXPECT_EQ(node->LocalPosition(), base);
  EXPECT_EQ(other->LocalPosition(), base);
  EXPECT_EQ(Random::Get().Range(0, 1'000'000), rules.Range(0, 1'000'000));
}

TEST_F(TweenTest, ThereIsOneBreathAndOneCameraMove) {
  const Ref<Node> other = Node::Create("other");
  DoBreath(other, 1, 1);
  DoBreath(node, 1, 1);
  Wait(2.6f);
  EXPECT_GT(node->localScale.x, 1.8f);
  EXPECT_EQ(other->localScale, Vec3(1));
  DoStopBreath();
  EXPECT_TRUE(Tweens::Instance()->taskList.Empty());

  Vec3 camera(0);
  Tweens::Instance()->stageCamera = {[&] { return camera; }, [&](Vec3 position) { camera = position; }};
  DoMoveStageCamRelative({8, 0, 0}, 1, EaseType::Linear, countEnd);
  Step(1, 0.125f);
  // After an eighth of the first move the camera is at x = 1. The second move starts from there
  // and replaces the first, whose end callback is not called.
  DoMoveStageCamRelative({0, 2, 0});
  Wait(2);
  EXPECT_EQ(camera, Vec3(1, 2, 0));
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace quennet
