/*
 * Runs cutscenes through the manager frame by frame and checks what their commands said, where
 * actors and nodes ended up and what was logged. The fixture registers commands that append to a
 * string, report a flag or call back into the manager. Play writes a script file and starts it;
 * the tests then advance time with Step or Wait. Because clips act through these shared members,
 * the order of the letters in said shows the order in which the clips ran.
 */
#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/assets_path.h"
#include "framework/stage.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct CutPlayer : testing::Test, Stage {
  CutPlayer()
      : Stage(Archive::Entries{{"rig:Card", R"(<rig><skin name="red"/><animation name="Idle" length="1"/></rig>)"}}) {
    mgr.cardSpine = Resources::Get().LoadRig("Card");
    mgr.commands.Add("say", [this](const std::string& text) { said += text; });
    // The same name is registered twice, and the arguments choose: say(a) appends the text, while
    // say(5, 2) appends the difference, 3.
    mgr.commands.Add("say", [this](float a, float b) { said += fmt::format("{}", a - b); });
    mgr.commands.Add("busy", [this] { return busy; });
    mgr.commands.Add("play", [this](const std::string& path) { mgr.playCutScene(path); });
    mgr.commands.Add("drop", [this] { mgr.DropAllScenes(); });
  }

  static void Write(const std::string& name, const std::string& lines) {
    WriteFile(AssetsPath::pathCut() / (name + ".qcut"), "ver=0\n" + lines);
  }
  void Play(const std::string& lines) {
    Write("Chapter_0_test", lines);
    // The manager drops the leading Cuts and joins the other parts with an underscore, so this
    // finds the file written above, with backslashes as well as with slashes.
    mgr.playCutScene("Cuts\\Chapter_0\\test");
  }

  CutSceneMgr& mgr = *CutSceneMgr::Instance();
  std::string said;
  bool busy = true;
};

TEST_F(CutPlayer, ClipsRunByFrameAndLineInCappedRealTime) {
  // Scenes must go on while game time stands still.
  Time::Get().timeScale = 0;
  Play("@100 Einvoke say(z)\n@2 Einvoke say(a)\n@2 Einvoke say(5, 2)\n@4 Einvoke say(c)");
  // A single frame of 10 s reaches the clips on frame 2 but not the one on frame 4, so the time
  // taken from one frame is capped.
  Step(1, 10);
  EXPECT_EQ(said, "a3");
  Step(126);
  EXPECT_EQ(said, "a3cz");
  EXPECT_TRUE(mgr.Playing());
  Step(2);
  EXPECT_FALSE(mgr.Playing());
}

TEST_F(CutPlayer, AWaitHoldsBackWhatFollowsEvenInOneLongFrame) {
  Play("@1 WaitIf busy\n@2 Einvoke say(a)");
  // At 60 frames per second a step of 0.05 s spans three script frames, so the wait and the clip
  // behind it fall due in the same step.
  Step(100, 0.05f);
  EXPECT_EQ(said, "");
  busy = false;
  Step(3);
  EXPECT_EQ(said, "a");
}

// The first frame of a scene is often a long one, as it tends to show what has never been drawn before.
TEST_F(CutPlayer, AWaitThatHasLetGoDoesNotHoldAgain) {
  mgr.commands.Add("hold", [this] { busy = true; });
  for (const float firstFrame : {1 / 60.f, 0.05f}) {
    SCOPED_TRACE(firstFrame);
    mgr.DropAllScenes();
    said.clear();
    busy = true;
    // Once the wait has passed, hold sets the flag again. A wait that was tested anew would then
    // block the last clip for good.
    Play("@1 WaitIf busy\n@2 Einvoke hold\n@3 Einvoke say(a)");
    Step(1, firstFrame);
    busy = false;
    Step(5);
    EXPECT_EQ(said, "a");
  }
}

TEST_F(CutPlayer, CommandsMayStartAndDropScenes) {
  Write("inner", "@0 Einvoke say(i)");
  std::string lines;
  for (int i = 0; i < 9; ++i) lines += "@0 Einvoke play(Cuts/inner)\n";
  Play(lines + "@0 Einvoke say(o)\n@5 Einvoke drop\n@9 Einvoke say(never)");
  Step(10);
  // Scenes started by a command do not run inside that command: the outer scene says o first, and
  // the nine inner ones follow. The drop on frame 5 ends the outer scene too, before its last
  // clip.
  EXPECT_EQ(said, "oiiiiiiiii");
  EXPECT_FALSE(mgr.Playing());
}

TEST_F(CutPlayer, ActorsAreSpawnedMovedAndLeftBehind) {
  const Ref<Node> world = Add(R"(<node name="world"><node name="root"/><node name="frog"/>
                                   <node name="leaf" pos="6 0 0"/></node>)");
  Play(R"(@0 Eactor_spine card:root:Card:red
          @0 Aspine_playLoop card:Idle
          @0 AdoTween card move 0 1,2 Linear 0|30
          @0 JumpTo /world/frog 1 0 leaf:0,1,0
          @1|0 Eactor_disable card)");
  const Ref<Node> frog = world->Find("frog");
  Step(30);
  // The goal is the leaf plus its offset, (6, 1, 0). Halfway there a straight line would be at (3,
  // 0.5), so the arc adds 3.75 in height.
  EXPECT_LT(glm::distance(frog->Position(), Vec3(3, 4.25f, 0)), 0.01f);
  Wait(2);
  EXPECT_LT(glm::distance(frog->Position(), Vec3(6, 1, 0)), 0.3f);

  const Ref<Skeleton> card = world->Get<Skeleton>("root/card");
  EXPECT_EQ(card->Skin(), "red");
  EXPECT_EQ(card->CurrentName(), "Idle");
  EXPECT_EQ(card->node->LocalPosition(), Vec3(1, 2, 0));
  // The disabled actor is hidden, not destroyed, and keeps its skin, animation and place after the
  // scene.
  EXPECT_FALSE(card->node->IsActiveSelf());
  EXPECT_THAT(Warnings(), IsEmpty());
}

TEST_F(CutPlayer, ACopyThatDiffersFromTheShippedScriptIsCopiedAgainAndTheShippedOnePlayed) {
  const std::string shipped = "ver=0\n@0 Einvoke say(s)\n";
  WriteFile(AssetsPath::pathCutLocal() / "Chapter_0/test.qcut", shipped);
  const Path copy = AssetsPath::pathCut() / "Chapter_0_test.qcut";
  // The first two rounds overwrite the copy, with other valid content and then with a cut-off
  // line; the last one removes it.
  for (const std::string_view damaged : {"ver=0\n@0 Einvoke say(d)\n", "ver=0\n@0 Einv", ""}) {
    if (damaged.empty()) {
      remove(copy);
    } else {
      WriteFile(copy, damaged);
    }
    mgr.playCutScene("Cuts/Chapter_0/test");
    Step(2);
    EXPECT_EQ(ReadFile(copy), shipped) << damaged;
  }
  EXPECT_EQ(said, "sss");
  EXPECT_THAT(Warnings(), ElementsAre(HasSubstr("damaged"), HasSubstr("damaged"), HasSubstr("missing")));
}

TEST_F(CutPlayer, WhatIsMissingIsReportedAndTheSceneStillEnds) {
  mgr.playCutScene("Cuts/nowhere");
  EXPECT_FALSE(mgr.Playing());
  Play(R"(@0 Einvoke say(1)
          @0 WaitIf say(a)
          @0 Eactor_spine card:game:Card
          @1 Aspine_play card:Dance
          @2 DoTween ghost move 0 1 Linear 5
          @3 Eactor_fmod bell:ghost
          @3 Afmod_play bell:event:/none
          @3 JumpTo ghost 1 1 game
          @4 Einvoke say(end))");
  Wait(1);
  EXPECT_FALSE(mgr.Playing());
  EXPECT_EQ(said, "end");
  // A call whose arguments fit no overload counts as not found: say(1) passes one number. So does
  // say(a) as a condition, as it returns nothing to test, and that wait does not hold the scene.
  EXPECT_THAT(Errors(), ElementsAre("Bind failed: [say] not found", "Bind failed: [say] not found",
                                    "CutClip_DoTween target [ghost] lost", HasSubstr("Animation not found: Dance")));
  EXPECT_EQ(Warnings().size(), 4);
}

}  // namespace
}  // namespace quennet
