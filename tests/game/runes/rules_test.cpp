/*
 * Checks how runes, blessings and enemy rules act on each other, on a table where each test builds
 * its own situation. Give adds a rune to the run, Lay puts cards down and Raise sends a game event
 * to whatever listens; the results are read from the run, the locks and the scene. The order of
 * Give matters, since copying runes find their target by its slot. Effects that play out over time
 * need a driver wait before they are checked.
 */
#include "engine/scene/scene.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "game/battle/damage_performance.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_table.h"
#include "game/runes/rune_views.h"

namespace quennet {
namespace {

using enum Accessory;
using RuneRules = RuneTable;

TEST_F(RuneRules, EachHookHasItsOwnRuleForALockedTarget) {
  // Each row calls one hook on the copier and tells whether that hook still reaches a target that
  // is locked.
  struct Row {
    Accessory target;
    std::function<bool(Rune& copier)> acts;
    bool whileTargetLocked;
  };
  // Most hooks show that they acted by a valid or non-null result. The WideSleeve row passes in 7
  // instead, and any other number coming back means that the copied rune changed it.
  const Row rows[] = {
      {PebbleSling, [](Rune& copier) { return copier.CulDamageBuff().IsValid(); }, false},
      {TinWhistle, [](Rune& copier) { return copier.CulComboBuff().IsValid(); }, true},
      {ThornCrown, [](Rune& copier) { return copier.RuneTriggerCard(1, false, false).IsValid(); }, true},
      {WideSleeve, [](Rune& copier) { return copier.TriRuneCul(RuneCul::手牌数量, 7) != 7; }, false},
      {MagpieNest, [](Rune& copier) { return copier.OnStartFight() != nullptr; }, true},
  };
  for (const Row& row : rows) {
    Reset();
    const RunePtr copier = Give(TracingPaper), target = Give(row.target);
    EXPECT_TRUE(row.acts(*copier)) << target->id;
    target->SetLocked(true);
    EXPECT_EQ(row.acts(*copier), row.whileTargetLocked) << target->id;
    target->SetLocked(false);
    // A locked copier does nothing in any row, even where a locked target would still act.
    copier->SetLocked(true);
    EXPECT_FALSE(row.acts(*copier)) << target->id;
    copier->SetLocked(false);
    // Locking and unlocking either side must leave the link between them as it was.
    EXPECT_EQ(copier->ReflectRune(), target);
  }
}

TEST_F(RuneRules, ChainsResolveToTheFirstRealRuneAndLoopsToNothing) {
  const RunePtr paper = Give(TracingPaper), bell = Give(ShopBell), mirror = Give(HandMirror);
  // The mirror copies the first slot, which is the paper, and the paper copies the rune after it,
  // the bell. GetReflectRune follows the chain to its end, while ReflectRune gives just the next
  // link.
  EXPECT_EQ(mirror->GetReflectRune(), bell);
  EXPECT_TRUE(Contains(mirror->Desc(), paper->Desc_Ori() + "\r\n\r\n" + bell->Desc_Ori()));
  Raise(RuneEvent::刷新商店时, true);
  // The bell acts once for itself and once through each of its two copiers, adding 2 each time: 6.
  EXPECT_EQ(bell->stack_floatVal, 3 * 2);

  // Without the bell, paper and mirror point at each other. The next link still exists, but the
  // chain has no real rune at its end, so triggering yields nothing.
  run.DropRune(bell);
  EXPECT_EQ(paper->ReflectRune(), mirror);
  EXPECT_FALSE(paper->TriggerRune().IsValid());
  EXPECT_FALSE(paper->HaveReflectTarget());
}

TEST_F(RuneRules, TheCrownsBansLastAsLongAsItIsHeld) {
  // The ban can be read in two ways, and both must agree each time it is asked for.
  const auto banned = [this] {
    EXPECT_EQ(game.locks->changeCardLock(), HasFlag(game.locks->LockStatus, LockType::LockRecovery));
    return game.locks->changeCardLock();
  };
  const RunePtr crown = Give(CursedCrown);
  // A mirror that copies the crown comes and goes here; its leaving must not lift the ban of the
  // crown still held.
  run.DropRune(Give(HandMirror));
  EXPECT_TRUE(banned());
  // The crown is locked when it goes, so its clean-up must run for a locked rune too.
  crown->SetLocked(true);
  run.DropRune(crown);
  EXPECT_FALSE(banned());
}

TEST_F(RuneRules, TheGrimoiresLocksOutlastAFightButNotTheGrimoire) {
  const RunePtr grimoire = Give(ForbiddenGrimoire), sling = Give(PebbleSling), trick = Give(SpellShelf);
  // Neither the end of a fight nor the end of a turn may free the sling: clearing one kind of lock
  // leaves the grimoire's own in place.
  game.locks->ClearRuneLock(RuneLockType::stage);
  EXPECT_TRUE(sling->Locked());
  game.locks->AddRuneLock(sling, RuneLockType::turn);
  game.locks->ClearRuneLock(RuneLockType::turn);
  EXPECT_TRUE(sling->Locked());
  EXPECT_FALSE(trick->Locked());
  grimoire->SetLocked(true);
  run.DropRune(grimoire);
  EXPECT_FALSE(sling->Locked());
}

TEST_F(RuneRules, GildingPutsAnAccessoryInTheSlotAndLeavesNothingOfTheOldOne) {
  for (const int id : game.data->id2RuneDataDic.Keys()) game.playerData->runeStateList.push_back({.id = id});
  // The replacement depends on the seed, so twenty seeds are tried, each on a fresh table.
  for (int seed = 0; seed < 20; ++seed) {
    Reset();
    run.oriSeed = seed;

    const RunePtr old = Give(PebbleSling), parrot = Give(Parrot);
    std::make_shared<GiftRune>(static_cast<int>(Potion::GildingElixir), GiftRune::RuneType::药水)->OnGet_Potion();
    EXPECT_EQ(run.nowRuneList[0]->Data().rare, RuneRare::高级);
    EXPECT_EQ(run.nowRuneList[0]->Data().equipType, Korund::RuneType::Artifact);
    // The parrot may copy the new rune or nothing, but must not hold on to the one that left.
    EXPECT_NE(parrot->ReflectRune(), old);
  }
}

TEST_F(RuneRules, ABurrsOwnCardSetsOffNoBurr) {
  for (const Accessory accessory : {ChestnutBurr, HandMirror, FunhouseMirror}) Give(accessory);
  const int before = run.card_all.Count();
  run.AddNewCard(CardElementType::红, CardWeaponType::尖尖);
  // The added card and two that follow from it make 3. If those two set off the burr in turn, the
  // count would go beyond that.
  EXPECT_EQ(run.card_all.Count(), before + 3);
}

TEST_F(RuneRules, ABlessingThatBreaksHidesNoEventFromTheNext) {
  for (int i = 0; i < 2; ++i) game.runeBar->AddGiftRune(static_cast<int>(Blessing::Frenzy));
  for (const GiftRunePtr& blessing : run.nowGiftRuneList) EXPECT_EQ(blessing->CulComboBuff_end().CulStr(), "x3");
  // Both blessings break on this event and leave the list while it is being handled. A walk that
  // skipped the entry after a removed one would leave the second behind.
  Raise(RuneEvent::总伤害处理);
  EXPECT_TRUE(run.nowGiftRuneList.Empty());
}

TEST_F(RuneRules, ARuneThatItsCopierBreaksTooLeavesTheGameRunning) {
  const RunePtr feather = Give(SwanFeather), mirror = Give(HandMirror);
  // At 1 the feather breaks on the next event, once by itself and once through the mirror copying
  // it. The second break must find nothing left to remove, and time must run at normal speed
  // afterwards.
  feather->stack_floatVal = 1;
  Raise(RuneEvent::打出的牌进入牌堆);
  driver.Wait(5);
  EXPECT_EQ(run.nowRuneList, List<RunePtr>{mirror});
  EXPECT_EQ(Time::Get().timeScale, 1);
  EXPECT_TRUE(game.runeBar->runeItemList[0]->icon->IsEnabled());
}

TEST_F(RuneRules, TheTrapdoorOpensForThePairThatItNames) {
  const RunePtr trapdoor = Give(Trapdoor);
  trapdoor->count_intVal = 2;
  // Makes sure that 2 stands for the pair laid below before relying on it.
  ASSERT_TRUE(Contains(trapdoor->Desc(), "Weapon Strike"));
  run.nowFightStageId = "0_1";
  Lay("Rj Yj");
  Raise(RuneEvent::总伤害处理);
  EXPECT_TRUE(game.performance->isHitFly);
}

TEST_F(RuneRules, AClawLocksOnlyDuringItsFight) {
  const RunePtr first = Give(PebbleSling);
  constexpr int kClaw = static_cast<int>(EnemySkill::RightClaw);
  // A preview only describes the rule, so it must not lock anything.
  EXPECT_FALSE(EnemyRune(kClaw, EnemyRune::Use::Preview).Desc().empty());
  EXPECT_FALSE(first->Locked());

  game.locks->enemyRuneList.Add(std::make_shared<EnemyRune>(kClaw));
  const RunePtr second = Give(TinWhistle);
  EXPECT_FALSE(first->Locked());
  EXPECT_TRUE(second->Locked());
  // The test leaves the claw in the list, so it is the end of the fight that must stop it from
  // locking the Brick.
  Raise(RuneEvent::战斗结束, false);
  EXPECT_FALSE(Give(Brick)->Locked());
}

TEST_F(RuneRules, AccessoriesWaitForAWhirlwindToSettle) {
  for (const Accessory accessory : {SteelIngot, SteelThimble, SilverMedal, GildedEdge}) Give(accessory);
  Lay("Rj");
  EnemyRune(static_cast<int>(EnemySkill::Whirlwind)).TriRuneEvent(RuneEvent::出牌后, run.card_played);
  DamagePerformance& performance = *game.performance;
  performance.dpState = DpState::触发饰品;
  for (const bool settled : {false, true}) {
    // One update for each accessory and one more to leave the state: five for these four. In the
    // first round the whirlwind is still moving and the state must hold; after the wait the same
    // number of updates must get past it.
    for (int step = 0; step <= run.nowRuneList.Count(); ++step) performance.UpdateDmgPerform(0);
    EXPECT_EQ(performance.dpState != DpState::触发饰品, settled);
    if (!settled) driver.Wait(10);
  }
}

TEST_F(RuneRules, ADroppedTourniquetStillSetsTheHp) {
  const RunePtr swing = Give(Skill::RecklessSwing);
  run.DropRune(Give(Tourniquet));
  run.charaHp = 10;
  Lay("Rj Yj");
  swing->CulDamageBuff_Skill();
  // The HP is read after the effects have played out, with the Tourniquet already gone before the
  // swing: 10 must end as 1.
  driver.Wait(2);
  EXPECT_EQ(run.charaHp, 1);
}

TEST_F(RuneRules, SecondWindRevivesOnceInAFight) {
  Give(Skill::SecondWind);
  Raise(RuneEvent::战斗开始);
  // The fight starts once, before the loop, so nothing renews the revival. The first death brings
  // back a tenth of the maximum, and the second leaves the HP at 0.
  for (const int revivedWith : {run.CharaHpMax() / 10, 0}) {
    run.charaHp = 0;
    Raise(RuneEvent::死亡时);
    driver.Wait(1);
    EXPECT_EQ(run.charaHp, revivedWith);
  }
}

// A duel's cubes heal as every heal does: the same "+N" in the same colour and place as any other heal of as much, and
// neither HP nor a number while a lock on recovery holds.
TEST_F(RuneRules, ADuelHealsThroughTheRuleOfEveryHeal) {
  struct Hint {
    std::string words;
    Color color;
    Vec3 at;
  };
  // Collects the heal numbers now on screen. Nodes in the pool can be inactive, and their old
  // texts must not count.
  const auto hints = [&] {
    List<Hint> found;
    for (const Ref<Node>& node : game.roots->vfx_pool->Children()) {
      const Ref<Text> text = node->TryGet<Text>();
      if (text && node->IsActiveSelf() && text->text.starts_with('+'))
        found.Add({text->text, text->color, node->Position()});
    }
    return found;
  };
  const RunePtr duel = Give(Skill::LoneDuelist);
  // Plays until the first heal moves the HP off 50, so the caller has to set it to 50 beforehand.
  // At one chance in two, forty misses in a row come about once in a million million runs.
  const auto duelUntilHealed = [&](int tries) {
    for (int i = 0; i < tries && run.charaHp == 50; ++i) {
      Lay("Rf");
      duel->CulDamageBuff_Skill();
    }
  };
  run.charaHp = 50;
  duelUntilHealed(40);
  const int healed = run.charaHp - 50;
  ASSERT_GT(healed, 0) << "a cube heals half the time";
  const List<Hint> byDuel = hints();
  // The duel's number has to be gone first, or the list taken after AddHp would hold both.
  driver.Wait(3);
  ASSERT_TRUE(hints().Empty());
  run.charaHp = 50;
  game.heroHp->AddHp(healed);
  const List<Hint> byRule = hints();
  ASSERT_EQ(byDuel.Count(), 1);
  ASSERT_EQ(byRule.Count(), 1);
  EXPECT_EQ(byDuel[0].words, byRule[0].words);
  EXPECT_EQ(byDuel[0].words, "+" + std::to_string(healed));
  EXPECT_EQ(byDuel[0].color, byRule[0].color);
  EXPECT_NEAR(glm::distance(byDuel[0].at, byRule[0].at), 0, 0.01f);
  driver.Wait(3);

  SetFlag(game.locks->LockStatus, LockType::LockRecovery, true);
  run.charaHp = 50;
  // With recovery locked the HP stays at 50, so all forty tries run; a single heal would end the
  // loop early and fail the check below.
  duelUntilHealed(40);
  EXPECT_EQ(run.charaHp, 50) << "no heal under a lock on recovery";
  EXPECT_TRUE(hints().Empty());
}

}  // namespace
}  // namespace quennet
