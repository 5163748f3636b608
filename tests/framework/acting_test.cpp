/*
 * Plays acts on nodes built from markup, lets simulated time pass and checks the pose, the acting
 * state and the end callback. Start builds a node with a config and a player, stores both in the
 * fixture and triggers the player; the tests then alternate waiting with checks, or cut the act.
 * Since the fixture is also the Stage, its destructor can demand a log without errors and warnings
 * when a test ends.
 */
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "framework/acting/npc_act_player.h"
#include "framework/stage.h"

namespace quennet {
namespace {

using testing::IsEmpty;

struct Acting : testing::Test, Stage {
  Acting()
      : Stage({{"sprite:square", "-100 -100 200 200 0 0 0 0\n<svg/>"},
               {"rig:Door", R"(<rig><animation name="Open" length="1"/><animation name="Idle" length="1"/></rig>)"}}) {}
  ~Acting() override {
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_THAT(Warnings(), IsEmpty());
  }

  // Another call adds a new node and points node and player at it, while ended goes on counting
  // over all calls.
  void Start(std::string_view act, std::string_view options = "", std::string_view more = "") {
    node =
        Add(fmt::format(R"(<node name="npc"><NPCActConfig {}/><NpcActPlayer config="." playerConfig="{}"/>{}</node>)",
                        act, options, more));
    player = node->Get<NpcActPlayer>();
    player->EndInvoke = [this] { ++ended; };
    player->Action();
  }

  Ref<Node> node;
  Ref<NpcActPlayer> player;
  int ended = 0;
};

TEST_F(Acting, FloatingRepeatsUntilCutAndThenSnapsBack) {
  Start(R"(Type="DoFloating" ScaleRange="10" duration="2" space="1" delay="0.5")");
  // One cycle takes 3 s: after the delay of 0.5 s the node rises until 1.5 s, is down again at 2.5
  // s, rests for the space of 1 s and is halfway up once more at 4 s.
  for (const float height : {0.f, 5.f, 10.f, 5.f, 0.f, 0.f, 0.f, 5.f}) {
    Wait(0.5f);
    EXPECT_NEAR(node->LocalPosition().y, height, 1);
  }
  player->Cut();
  // The cut at 4 s does not stop the rise under way, so the node is above 5 a quarter of a second
  // later.
  Wait(0.25f);
  EXPECT_GT(node->LocalPosition().y, 5);
  Wait(3);
  EXPECT_EQ(node->LocalPosition().y, 0);
  EXPECT_EQ(ended, 1);
}

TEST_F(Acting, APulseWithoutLoopCutsItselfButAFadeStaysActing) {
  Start(R"(Type="DoJump" ScaleRange="2" duration="0.5" Loop="false")");
  Wait(1);
  EXPECT_FALSE(player->IsActing());
  EXPECT_EQ(ended, 1);

  Start(R"(Type="DoAlhpa" ScaleRange="0" duration="0.5")", "OnEndClose", R"(<CanvasGroup alpha="0.8"/>)");
  Wait(1);
  EXPECT_FALSE(node->IsActiveSelf());
  EXPECT_TRUE(player->IsActing());
  EXPECT_EQ(node->Get<CanvasGroup>()->alpha, 0);
  player->Cut();
  EXPECT_EQ(node->Get<CanvasGroup>()->alpha, 0.8f);
}

TEST_F(Acting, AWalkerGoesToItsPartnerAndMayBeDestroyedOnTheWay) {
  Start(R"(Type="DoMove" ScaleRange="0" duration="1" space="1")");
  // The partner is assigned after Action has returned, so the walk has to read objT later than
  // that.
  player->objT = Add(R"(<node name="partner" pos="6 0 0"/>)");
  for (const float x : {6.f, 0.f, 0.f, 0.f, 6.f}) {
    Wait(0.5f);
    EXPECT_NEAR(node->Position().x, x, 0.7f);
  }
  DestroyNow(node);
  Wait(5);
}

TEST_F(Acting, ASwingGoesToBothSides) {
  Start(R"(Type="DoRotate" ScaleRange="0.05" duration="1" single="true")");
  Wait(1);
  // 0.05 of a turn is 18 degrees. From -18 (342) at 1 s to 18 at 2 s the swing covers 36 degrees,
  // which gives -18 + 36 * 0.25 = -9 (351) at 1.25 s.
  EXPECT_NEAR(node->EulerAngles().z, 342, 2);
  Wait(0.25f);
  EXPECT_NEAR(node->EulerAngles().z, 351, 2);
  Wait(0.75f);
  EXPECT_NEAR(node->EulerAngles().z, 18, 2);
}

TEST_F(Acting, CurvesKeepTheirPivotInPlace) {
  for (const char* type : {"DoJump", "DoRotate", "RotWithScaleByPivot"}) {
    Start(fmt::format(R"(Type="{}" useCustomizedPivot="true" pivotY="0" Curve="0:0 1:0.125" ScaleRange="2"
                         single="true" duration="0.5" Loop="false")",
                      type),
          "InvokeOnEnd", R"(<SpriteRenderer sprite="square"/>)");
    Wait(1);
    EXPECT_LT(glm::distance(node->TransformPoint({0, -1, 0}), Vec3(0, -1, 0)), 1e-3) << type;
    // Without this check an act that never moved the node would pass too.
    EXPECT_GT(glm::length(node->Position()), 0.9f) << type;
  }
  EXPECT_EQ(ended, 3);
}

TEST_F(Acting, AnimationsPlayInTurnWhenStartedFromAbove) {
  const Ref<Node> group = Add(R"(<node name="group" active="false"><NpcActPlayer playerConfig="isPlayAllUnderThis"/>
    <node name="door"><Skeleton rig="Door"/>
      <NPCActConfig Type="Spine" animes="Open; Idle loop" space="0.5"/><NpcActPlayer config="."/></node>
    <node name="shy"><NPCActConfig Type="Director"/><NpcActPlayer config="." playerConfig="BlockParentCall"/></node>
  </node>)");
  const Ref<Skeleton> door = group->Get<Skeleton>("door");
  group->Get<NpcActPlayer>()->Action();
  group->SetActive(true);
  // Open lasts 1 s and the space 0.5 s, so Idle must not have begun at 1.4 s.
  Wait(1.4f);
  EXPECT_EQ(door->CurrentName(), "Open");
  Wait(3);
  EXPECT_EQ(door->CurrentName(), "Idle");
  EXPECT_FALSE(group->Get<NpcActPlayer>("shy")->IsActing());
  group->Get<NpcActPlayer>()->Cut();
  EXPECT_EQ(door->CurrentName(), "");
}

}  // namespace
}  // namespace quennet
