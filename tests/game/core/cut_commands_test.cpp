// Cut-scene scripts, played in the real game.
#include "engine/effects/particles.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/resources/assets_path.h"
#include "framework/sfx.h"
#include "game/battle/fight.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/core/in_town.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/shell/tutorial.h"
#include "game/shops/rune_shop_panel.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"

namespace quennet {
namespace {

using testing::HasSubstr;

// Writes short cut-scene scripts to a file, has CutSceneMgr play them in a running game and checks
// what the commands did to it. The base fixture brings the game to the town, and the constructor
// then starts a run on a corridor of three cells. Play returns after one step, with frame 0 done,
// so quick effects can be checked at once; what takes longer needs the driver to wait. Call does
// the same for a single command.
class CutCommandsTest : public InTown {
 protected:
  /// The hero stands at (0, 0) of a corridor that runs up to (0, 2).
  CutCommandsTest() { StartRunOn(driver, "0_0_8_0_2#0_1_8_0_0#0_2_8_0_0"); }

  /// Starts a script, and runs its frame 0.
  void Play(const std::string& lines) {
    // Each script is written over the one before, and the file's name must stay the one that
    // playCutScene asks for below.
    WriteFile(AssetsPath::pathCut() / "test.qcut", "ver=0\n" + lines);
    CutSceneMgr::Instance()->playCutScene("Cuts/test");
    driver.Step();
  }
  void Call(const std::string& command) { Play("@0 Einvoke " + command); }

  static Ref<Node> Ground(int row) { return Game().mapConfig->hex2TileDic[{0, row}]->Ground()->node; }

  // Bound once the base constructor has started the game, since members are initialised after the
  // base.
  GameMain& game = Game();
};

TEST_F(CutCommandsTest, MusicStartsAndStopsAndAnUnknownPieceIsAWarning) {
  // The script leaves out the "event:" that the command puts before the path: /bgm/bgm_store plays
  // event:/bgm/bgm_store.
  Call("bgmPlay(/bgm/bgm_store)");
  EXPECT_EQ(game.sound->bgmPlaying.EventPath(), "event:/bgm/bgm_store");
  Call("bgmStop");
  EXPECT_FALSE(game.sound->bgmPlaying.IsValid());

  std::string log;
  // The hook writes into log, so log is declared first and outlives it.
  const LogHook hook([&](const LogEntry& entry) { log += entry.message; });
  driver.CollectErrors([&] { Call("bgmPlay(/none)"); });
  EXPECT_THAT(log, HasSubstr("failed to play bgm [event:/none]: "));
}

TEST_F(CutCommandsTest, ActorsComeFromBundlesAndSoundEvents) {
  Play(R"(@0 Eactor_spine guest:stage_root:Hero_2
          @0 Aspine_playLoop guest:Idle-1
          @0 Eactor_fmod wind:stage_root
          @0 Afmod_play wind:event:/amb/wind
          @10 Eactor_disable wind)");
  EXPECT_EQ(game.roots->stage_root->Get<Skeleton>("guest")->CurrentName(), "Idle-1");
  const Ref<DervSfxLoop> wind = game.roots->stage_root->Get<DervSfxLoop>("wind");
  EXPECT_TRUE(wind->IsPlaying());
  driver.Wait(0.5f);
  EXPECT_FALSE(wind->IsPlaying());
}

TEST_F(CutCommandsTest, PropsAreSwitchedAndShakenAndComeToRest) {
  const Ref<Node> layer = Node::Create("FG");
  layer->SetPosition({5, 0, 0});
  const Ref<Node> bush = Node::Create("bush", layer)->Add<SpriteRenderer>()->node;
  Call("deactivateChilds(/FG)");
  EXPECT_FALSE(bush->IsActiveSelf());
  Call("activateChilds(/FG)");
  Call("allShake(0.5, 0.3)");
  driver.Step(5);
  EXPECT_NE(bush->LocalPosition(), Vec3(0));
  driver.Wait(0.5f);
  EXPECT_EQ(bush->LocalPosition(), Vec3(0));

  const Ref<ParticleSystem> dust = Node::Create("dust", layer)->Add<ParticleSystem>();
  dust->loop = true;
  dust->rate = 20;
  driver.Wait(0.5f);
  Call("stopPs(/FG/dust)");
  // Stopping ends the emission only: the particles already out, about ten after half a second at
  // 20 a second, keep the system playing for a while.
  EXPECT_TRUE(dust->IsPlaying());
  driver.Wait(1);
  EXPECT_FALSE(dust->IsPlaying());
}

TEST_F(CutCommandsTest, OnlyRocksAtRestAreShaken) {
  SkeletonData rig("rock", R"(<rig><animation name="Play" length="1"/><animation name="Play2" length="1"/></rig>)");
  const Ref<Node> props = Node::Create("opProps");
  const Ref<Skeleton> resting = Node::Create("a", props)->Add<Skeleton>();
  const Ref<Skeleton> falling = Node::Create("b", props)->Add<Skeleton>();
  resting->SetRig(&rig);
  falling->SetRig(&rig);
  // A skeleton with an animation under way is passed over, and this one second of "Play" is far
  // from over when the command runs.
  falling->Play("Play");
  Call("allRockShake");
  EXPECT_EQ(resting->CurrentName(), "Play2");
  EXPECT_EQ(resting->timeScale, 1.5f);
  EXPECT_EQ(falling->CurrentName(), "Play");
  // The skeletons were given the address of rig, a local, so they go before it does.
  DestroyNow(props);
}

TEST_F(CutCommandsTest, TheCameraVisitsCellsAndNodesAndReturnsToTheHero) {
  const auto expectOver = [&](Ref<Node> target) {
    driver.Wait(3);
    // The hero, unlike what a script points at, is framed with the land.
    const Vec3 goal = target == game.roots->map_player
                          ? game.camera->FramedCamPos(target->Position())
                          : target->Position() + game.camera->_mapCamDir * game.camera->FramingDistance();
    EXPECT_LT(glm::distance(game.camera->StageCamPos(), goal), 0.01f) << target->name;
  };
  Call("camSetMapFollowCellHL(0.9, 2, 0.1)");
  // No such cell lies on the corridor, so the camera keeps to the goal of the command before, the
  // cell in row 2.
  Call("camSetMapFollowCell(40, 40)");
  expectOver(Ground(2));
  Call("camSetMapFollow(mapItem_0_1)");
  expectOver(Ground(1)->Parent());
  Call("camResetMapFollow");
  expectOver(game.roots->map_player);
}

TEST_F(CutCommandsTest, TrailsLandOnTheHeroAndReturnToTheirPool) {
  // Looked up anew on each call and among active nodes only, so a trail put back in its pool is no
  // longer counted.
  const auto flying = [&] { return game.roots->stage_root->AllInTree<TrailRenderer>(Search::ActiveOnly); };
  for (const char* colour : {"Red", "Yellow", "Green", "Blue"}) {
    Call(fmt::format("show{}TrailTowardsHero", colour));
    ASSERT_EQ(flying().Count(), 1) << colour;
    const auto distance = [&] {
      return glm::distance(flying()[0]->node->Position(), game.roots->map_player->Position());
    };
    EXPECT_GT(distance(), 2);
    driver.Wait(0.6f);
    EXPECT_LT(distance(), 0.01f);
    driver.Wait(0.4f);
    EXPECT_TRUE(flying().Empty());
  }
}

TEST_F(CutCommandsTest, AScriptLeadsThroughTheMap) {
  Play(R"(@0 Einvoke playerGotoTile(0, 2)
          @0 Einvoke mapAddKey(gate)
          @0 Einvoke sendStat(70000, 7))");
  EXPECT_TRUE(game.mapKeys->dungeonKeyList.Contains("gate"));
  EXPECT_EQ(StatisticsCollector::CurrentStage(), VT_GlobalStage::cutScene);
  // The first number fills the upper 16 bits and is capped there: 70000 becomes 65535, or 0xFFFF,
  // where dropping the higher bits would give 0x1170. The 7 fills the lower half.
  EXPECT_EQ(static_cast<uint32_t>(StatisticsCollector::Instance()->_vt_stagePayload), 0xFFFF0007);
  driver.WaitUntil("the hero's arrival", [&] { return game.mapHero->path_playerNowPoint == HexPoint{0, 2}; });

  const int effects = game.roots->vfx_pool->ChildCount();
  Call("blackMask");
  EXPECT_EQ(game.roots->vfx_pool->ChildCount(), effects + 1);
  driver.Wait(1.1f);
  EXPECT_EQ(game.roots->vfx_pool->ChildCount(), effects);

  Call("openShop(0)");
  EXPECT_TRUE(game.runeShopPanel->root_shop->IsActiveInHierarchy());
}

TEST_F(CutCommandsTest, AScriptWaitsForItsTutorial) {
  Play(R"(@0 Einvoke openTutorial(6$ui_agree|6$ui_privacyTitle)
          @0 Einvoke setTutorialCanFullClick(0.5)
          @1 WaitIf inTutorial
          @5 Einvoke lockEnemyHp(1))");
  // The script stands at frame 1 while the tutorial is open, so frame 5 is not reached however
  // long this waits.
  driver.Wait(1);
  // This writes over the script's file while the first script still waits; that one goes on with
  // the lines it has already read.
  Call("doNextTutorial");
  driver.Wait(1);
  EXPECT_EQ(game.tutorial->TutorialIndex, 1);
  EXPECT_FALSE(game.run->lockEnemyHpToGt1);
  Call("closeTutorial");
  driver.Step(10);
  EXPECT_TRUE(game.run->lockEnemyHpToGt1);
}

TEST_F(CutCommandsTest, AScriptFollowsAFightAndEndsItInTown) {
  game.fight->StartFight("0_1");
  WaitForTurn(driver);
  const Vec3 camera = game.camera->StageCamPos();
  // Switched off by hand so that enableClickOnCard has something to undo; the taps on cards
  // further down depend on it.
  game.hand->canClickOnCard = false;
  Play(R"(@0 WaitIf isDrawingCard
          @0 Einvoke hidePlayerHpBar
          @0 Einvoke refreshPlayerHpBarPos
          @0 Einvoke enableClickOnCard
          @0 Einvoke camDoZoomStageCamRel(0, 2, 0.2, 0))");
  driver.Wait(1);
  EXPECT_FALSE(CutSceneMgr::Instance()->Playing());
  EXPECT_EQ(game.heroHp->root_playerHp->Get<CanvasGroup>()->alpha, 0);
  EXPECT_LT(glm::distance(game.camera->StageCamPos(), camera + 2.0f * game.roots->stageCam->node->Forward()), 0.01f);

  TapCards(driver, {game.run->card_inHand[0]});
  // A selected card holds this script at frame 0, so the battle is still up after three seconds.
  // Tapping the played card ends the selection, and the script goes on to frame 5 and the town.
  Play("@0 WaitIf hasCardSelected\n@0 WaitIf inDmgPerformance\n@5 Einvoke returnMainTown");
  driver.Wait(3);
  EXPECT_TRUE(game.roots->battleCtn->IsActiveSelf());
  TapCards(driver, {game.run->card_played[0]});
  driver.WaitUntil("the town", [&] { return game.roots->mainTownCtn->IsActiveSelf(); });
  EXPECT_FALSE(game.roots->battleCtn->IsActiveSelf());
}

}  // namespace
}  // namespace quennet
