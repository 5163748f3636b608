/*
 * Feeds cutscene scripts to the parser and checks the clips it builds, the frames they start on
 * and the exact messages for bad input. Parse fills the fixture's scene, At picks a clip by its
 * place in the script, and the log capture collects what the parser reports meanwhile. The last
 * test replaces hand-written scripts with reproducible random ones and asks only that a refusal is
 * never silent.
 */
#include <gmock/gmock.h>

#include <random>

#include "framework/cutscene/cut_clips.h"
#include "framework/cutscene/cut_scene_parser.h"
#include "framework/log_capture.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct CutParser : testing::Test {
  bool Parse(std::string_view text) { return CutSceneParser::TryParse(JUtf8String(text), scene, "f"); }
  template <class Clip>
  Clip& At(int index) {
    // A cast to a reference throws std::bad_cast when the parser has built another kind of clip,
    // so a wrong type fails the test instead of being read as garbage. The index itself is not
    // checked.
    return dynamic_cast<Clip&>(*scene.clips[index]);
  }

  CutScene scene;
  LogCapture log;
};

TEST_F(CutParser, ReadsEveryKindOfLine) {
  ASSERT_TRUE(Parse(R"(# A comment.
ver=0 fps=30
@0 Eactor_spine hero:/Stage/Root:Card:red
@0 Aspine_playLoop hero:idle  # Another.
@0 Afmod_play bgm:event:/bgm/town
@0 Einvoke camZoomRel(1, -2.5)
@0 WaitIf busy(step|2)
@0 JumpTo a 1.5 3 b:0,1,2
@0 AdoTween hero 1 0,0.5 1,2,3 Overshoot 1|15
@0 Eactor_disable hero )"));
  EXPECT_THAT(log.warnings, IsEmpty());
  const auto& spawn = At<CutClip_Eactor_spine>(0);
  EXPECT_EQ(std::tie(spawn.actorID, spawn.mountGo, spawn.spineID, spawn.skinName),
            std::tuple("hero", "/Stage/Root", "Card", "red"));
  EXPECT_TRUE(At<CutClip_Aspine_play>(1).shouldLoop);
  EXPECT_EQ(At<CutClip_Aspine_play>(1).animID, "idle");
  // Only the first colon separates here; the second belongs to the event name.
  EXPECT_EQ(At<CutClip_Afmod_play>(2).fmodEvent, "event:/bgm/town");
  EXPECT_THAT(At<CutClip_Einvoke>(3).arguments.argList.Items(), ElementsAre(1, -2.5));
  EXPECT_EQ(At<CutClip_WaitIf>(4).arguments.strArg, "step|2");
  EXPECT_EQ(At<CutClip_JumpTo>(5).targetOffset, Vec3(0, 1, 2));
  const auto& tween = At<CutClip_DoTween>(6);
  // The missing third number of 0,0.5 becomes 0, and the duration 1|15 is 1 + 15 / 30 = 1.5 s
  // because the script sets fps=30. The leading A of AdoTween is what makes the target an actor.
  EXPECT_EQ(std::tie(tween.targetIsActor, tween.tweenType, tween.fromV, tween.toV, tween.ease, tween.duration),
            std::tuple(true, DoTweenClipType::scale, Vec3(0, 0.5f, 0), Vec3(1, 2, 3), EaseType::Overshoot, 1.5f));
  EXPECT_EQ(At<CutClip_Eactor_disable>(7).actorID, "hero");
}

TEST_F(CutParser, TimeStampsCountFromLabels) {
  std::string script = "ver=0\n";
  for (const char* stamp : {"@1|30", "intro @2|0", "@intro+0|15", "intro @intro-1|0", "@intro+1", "@-5", "@x+1|0"}) {
    script += std::string(stamp) + " Einvoke f\n";
  }
  ASSERT_TRUE(Parse(script));
  std::vector<int> frames;
  for (const auto& clip : scene.clips) frames.push_back(clip->startFrame);
  // The script names no fps and a second counts as 60 frames, so 1|30 is 90. The label intro is
  // 120 at first, which gives 135 for intro+0|15, and is then redefined as 120 - 60 = 60, so
  // intro+1 is 61: a number without a bar counts frames. The clips stay in script order, not in
  // time order.
  EXPECT_THAT(frames, ElementsAre(90, 120, 135, 60, 61, 5, 60));
  // An unknown label costs a warning but not the clip, which then counts from frame 0.
  EXPECT_THAT(log.warnings, ElementsAre("[f:8:2]: unrecgnized : Ident:8:2[x+1|0] when _ps=waitTimestamp"));
}

TEST_F(CutParser, AShortLineKeepsItsClipAndLeavesTheNextLineAlone) {
  ASSERT_TRUE(Parse("ver=0\n@0 Einvoke f(1 2\n@1 Einvoke g(3\n@2 Aspine_play hero\n@3 fmod_playOne event"));
  // Without a comma the 2 is not taken as an argument, and the missing bracket must not make the
  // parser read on into the next line.
  EXPECT_THAT(At<CutClip_Einvoke>(0).arguments.argList.Items(), ElementsAre(1));
  EXPECT_THAT(At<CutClip_Einvoke>(1).arguments.argList.Items(), ElementsAre(3));
  EXPECT_EQ(At<CutClip_Aspine_play>(2).animID, "");
  EXPECT_EQ(At<CutClip_fmod_playOne>(3).fmodEvent, "event");
}

TEST_F(CutParser, RefusalsNameThePlace) {
  // Columns count from 0 on the first line and from 1 on later ones: ver is at 1:0 in the first
  // case and at 2:1 in the second. Running out of text is reported at 0:0.
  const std::pair<const char*, const char*> cases[] = {
      {"ver=x", "[f:1:0]: invalidSyntax @Ident:1:0[ver=x]: ver=x need to be a number"},
      {"\nver=1", "[f:2:1]: unsupported versionParsed: 1"},
      {"fps=0", "[f:1:0]: invalidSyntax @Ident:1:0[fps=0]: fps=0 need to be at least 1"},
      {"@0 Einvoke f", "[f:1:1]: invalidSyntax @Ident:1:1[0]: unrecognized metadata"},
      {"ver=0\n@0 Dance", "[f:2:4]: unexpected token: Ident:2:4[Dance] when _ps=waitClipType"},
      {"ver=0\n@0 JumpTo a 1e99", "[f:2:13]: unexpected token: Ident:2:13[1e99] when _ps=waitClipType"},
      {"ver=0\n@0 DoTween a Scale", "[f:2:14]: unexpected token: Ident:2:14[Scale] when _ps=waitClipType"},
      {"ver=0\n@0 DoTween a scale 1,", "[f:0:0]: unexpected token: EoF:0:0[] when _ps=waitClipType"},
      {"ver=0\n@0 Einvoke f g", "[f:2:14]: unexpected token: Ident:2:14[g] when _ps=doneOneline"}};
  for (const auto& [script, message] : cases) {
    EXPECT_FALSE(Parse(script));
    // Emptying the list for each case shows that a refusal logs exactly one error.
    EXPECT_THAT(std::exchange(log.errors, {}), ElementsAre(message));
  }
  EXPECT_FALSE(Parse("ver=0\n@,"));
  // This refusal is logged as a warning, so looking at errors alone would miss it.
  EXPECT_THAT(log.warnings, ElementsAre("[f:2:1]: unexpected token: At:2:1[@] when _ps=waitTimestamp"));
}

TEST_F(CutParser, ScrambledScriptsAreReadOrRefusedWithAMessage) {
  const std::vector<std::string> keywords = {"Aspine_play", "Afmod_play",     "fmod_playOne", "Einvoke", "WaitIf",
                                             "Eactor_fmod", "Eactor_disable", "Eactor_spine", "JumpTo",  "DoTween"};
  // The pieces include a byte that is never valid in UTF-8, numbers too large for their types and
  // a NUL. The NUL is written as a braced character because a literal "\0" would convert to an
  // empty string.
  const std::vector<std::string> pieces = {" a",
                                           " event",
                                           " 1",
                                           " 2",
                                           " scale",
                                           ":",
                                           ":",
                                           ",",
                                           "(",
                                           ")",
                                           "@",
                                           "#",
                                           "\r",
                                           "\n",
                                           "\xff",
                                           " 1e400",
                                           "|",
                                           "a-",
                                           "\n@99999999999999999999|9",
                                           {'\0'}};
  // The fixed seed makes a failing script come up again on the next run.
  std::mt19937 random(1);
  testing::internal::CaptureStderr();
  for (int round = 0; round < 1500; ++round) {
    // The line defines the label a, so that later pieces can form time stamps that refer to it.
    std::string script = "ver=0\na @1 " + keywords[random() % keywords.size()];
    for (int i = round % 12; i > 0; --i) script += pieces[random() % pieces.size()];
    const std::vector<char> exact(script.begin(), script.end());  // No terminator, so a sanitizer sees any overrun.
    // Messages left from the previous round would satisfy the check below and hide a silent
    // refusal.
    log.errors = log.warnings = {};
    EXPECT_TRUE(Parse({exact.data(), exact.size()}) || !log.errors.empty() || !log.warnings.empty()) << script;
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
}  // namespace quennet
