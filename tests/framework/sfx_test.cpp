/*
 * Plays a looping sound through a component and a single one through SfxMgr, and checks what an
 * unknown event does to each.
 */
#include "framework/sfx.h"

#include <gmock/gmock.h>

#include "engine/engine.h"
#include "framework/log_capture.h"

namespace quennet {
namespace {

TEST(Sfx, ALoopEndsWithItsNodeOrWithAnUnknownEvent) {
  const TemporaryFolder folder;
  const Engine engine({.dataFolder = folder.path});
  LogCapture log;
  const Ref<DervSfxLoop> loop = Node::Create("wind")->Add<DervSfxLoop>();
  loop->PlayNewEvent("event:/amb/wind");
  EXPECT_TRUE(loop->IsPlaying());
  loop->PlayNewEvent("event:/none");
  EXPECT_FALSE(loop->IsPlaying());
  loop->PlayNewEvent("event:/amb/wind");
  loop->node->SetActive(false);
  EXPECT_FALSE(loop->IsPlaying());

  SfxMgr::Instance()->PlaySfx("event:/none");
  EXPECT_THAT(log.infos, testing::Contains("没有这个音效！event:/none"));
  // ElementsAre allows one warning over the whole test, so the loop's own unknown event must not
  // have added another.
  EXPECT_THAT(log.warnings, testing::ElementsAre("没有这个音效！[event:/none]"));
}

}  // namespace
}  // namespace quennet
