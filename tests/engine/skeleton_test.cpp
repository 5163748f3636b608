/*
 * Steps a two-bone rig, given as text, through engine time and checks which animation is current,
 * which ends are reported and in what order, and where a bone carries its follower.
 */
#include "engine/skeleton/skeleton.h"

#include <gmock/gmock.h>

#include "engine/services/resources.h"
#include "support/test_engine.h"

namespace quennet {
namespace {

using testing::ElementsAre;

class SkeletonTest : public testing::Test {
 protected:
  void SetUp() override {
    skeleton = Node::Create("rig")->Add<Skeleton>();
    skeleton->SetRig(Resources::Get().LoadRig("Arm"));
    skeleton->onComplete.Add([this](const TrackEntry& entry) { completed.Add(entry.name); });
  }

  // Declared before the members below, so it is destroyed after them.
  TestEngine engine{{{"rig:Arm", R"(<rig mix="0"><bone name="arm" at="1 0"><bone name="hand" at="2 0"/></bone>
      <animation name="Raise" length="1"><track bone="arm" angle="0 90" ease="linear"/></animation>
      <animation name="Idle" length="0.5"/></rig>)"}}};
  Ref<Skeleton> skeleton;
  List<std::string> completed;
};

TEST_F(SkeletonTest, QueuedAnimationsFollowAndReportTheirEnds) {
  EXPECT_EQ(skeleton->PlayThenLoop("Raise", "Idle")->duration, 1);
  engine.Step(3, 0.25f);
  EXPECT_EQ(skeleton->CurrentName(), "Raise");
  // Eight steps make 2 seconds: Raise ends at 1, the looping Idle at 1.5 and 2.
  engine.Step(5, 0.25f);
  EXPECT_THAT(completed, ElementsAre("Raise", "Idle", "Idle"));
}

TEST_F(SkeletonTest, AListenerMayPlaySomethingElse) {
  // The listener sits on the first Idle's entry alone; the Raise it starts displaces the queued
  // loop, which would otherwise keep reporting.
  skeleton->PlayThenLoop("Idle", "Idle")->onComplete.Add([this] { skeleton->Play("Raise"); });
  engine.Step(20, 0.25f);
  EXPECT_THAT(completed, ElementsAre("Idle", "Raise"));
}

TEST_F(SkeletonTest, AFollowerStaysOnItsBoneInTheLastPose) {
  const Ref<BoneFollower> follower = Node::Create("held", skeleton->node)->Add<BoneFollower>();
  follower->boneName = "hand";
  skeleton->Play("Raise");
  engine.Wait(2);
  // Turned 90 degrees about (1, 0), the hand's offset (2, 0) becomes (0, 2), hence (1, 2).
  EXPECT_LT(glm::distance(follower->node->Position(), Vec3(1, 2, 0)), 0.001f);
  EXPECT_NEAR(follower->node->EulerAngles().z, 90, 0.01f);
}

TEST_F(SkeletonTest, AnUnknownAnimationWarnsAndDoesNotHoldUpTheQueue) {
  skeleton->PlayThenLoop("Nothing", "Idle");
  engine.Step();
  EXPECT_EQ(skeleton->CurrentName(), "Idle");
  EXPECT_THAT(engine.Logged(LogType::Warning), ElementsAre("missing animation 'Nothing' of Arm"));
}

}  // namespace
}  // namespace quennet
