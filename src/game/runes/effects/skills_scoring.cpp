// What character skills do while a play is scored.
#include "engine/skeleton/skeleton.h"
#include "game/battle/fight.h"
#include "game/battle/hero_hp.h"
#include "game/battle/score_board.h"
#include "game/core/sound.h"
#include "game/runes/effects/skill_effects.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {
namespace {

constexpr Color kLeafGreen{0.5686275f, 1, 0.2784314f};
constexpr int kLuckySparkChance = 20, kCherryBombChance = 10;

/// A skill's own cost or gain, labelled as such over the hero, and just clear of the skill's big title above it.
void ChangeHp(GameMain& game, int amount) {
  constexpr float kUnderTheTitle = 1.2f;
  game.heroHp->AddHp(amount, {0, 2.2f - kUnderTheTitle}, 1.1f, "HP");
}

/// Tells Long Memory that Boiling Point has acted in this play.
std::string BoiledKey() { return "P" + PlayContext::Key(Skill::BoilingPoint); }

}  // namespace

using enum Skill;

void SkillEffects::Act(std::string_view animation) const { Hero()->PlayThenLoop(animation, "Idle-1"); }

void SkillEffects::IdleAfter(float seconds) const {
  After(seconds, [*this] {
    // Some skills speed the skeleton up, and the idle animation would otherwise keep that speed.
    Hero()->timeScale = 1;
    Hero()->Play("Idle-1", true);
  });
}

// Sends the skill's key to the other runes, which answer in hooks such as OnAnswerAnnounce.
void SkillEffects::Announce() const { game.fight->TriRuneAnnounce(Key(id)); }

void SkillEffects::Damage(const CulReturn& change) const { game.scoreBoard->DoRuneCulTmp(true, change); }

void SkillEffects::Combo(const CulReturn& change) const { game.scoreBoard->DoRuneCulTmp(false, change); }

void SkillEffects::Later(Action change) const {
  // Changes run in the order they are queued, 1.5 seconds apart. From a wait of 1, the first lands
  // at 1.5 seconds and moves the wait to 2.5, and the second lands at 3. The order matters where
  // additions and multiplications mix.
  After(performance.performExDelayTime + 0.5f, std::move(change));
  performance.performExDelayTime += 1.5f;
}

void SkillEffects::BeforePairCul() const {
  // Reset before the pair is checked, so that a "1" from an earlier play does not survive a play
  // without a mace.
  if (id == SharpSpikes) SetNote("0");
  if (!PairIs(mace)) return;
  const int spikes = Count(scored, spike);
  const int rounds = Count(scored, round);
  // A tie serves both skills. With an argument of 5, three spikes and three rounds, Sharp Spikes
  // adds 15 damage and Heavy Ball adds 15 combo.
  if (id == SharpSpikes && spikes >= rounds) {
    Announce();
    SetNote("1");
    Build(mace).ex_dmg += Int(0) * spikes;
    Popup(-3.6f, 7.7f);
  }
  if (id == HeavyBall && rounds >= spikes) {
    Announce();
    Build(mace).ex_combo += static_cast<float>(Int(0) * rounds);
    Popup(3.6f, 7.7f);
  }
}

CulReturn SkillEffects::CulDamageBuff() const {
  switch (id) {
    // The note is cleared for other pairs as well, so it does not keep the damage of an earlier
    // swing.
    case RecklessSwing: SetNote("0"); return PairIs(sameWeapon) ? SwingRecklessly() : CulReturn();
    case SpikedMace:
      // Gives no bonus of its own: the case announces the mace and performs it, then falls out to
      // the empty result.
      if (!PairIs(mace)) break;
      Announce();
      performance.performExDelayTime = 0.5f;
      Hero()->timeScale = 1;
      Hero()->Play("Skill-1");
      PlaySfx("event:/character/03/skill_01");
      IdleAfter(2);
      break;
    // This is the damage half. CulComboBuff doubles the combo under the same condition, without a
    // second announcement or popup.
    case PerfectBalance:
      if (!IsBalancedMace()) break;
      Announce();
      Popup(0, kOverBoards);
      return CulReturn::Mul(2);
    case SparkAndDrop: return ReleaseSparks();
    case LoneDuelist:
      if (PairIs(single)) Duel();
      break;
    case QuickStep:
      if (Roll() > Int(0)) break;
      game.fight->GetExtraTurn();
      game.runeBar->AddGiftRune(Number(Blessing::WingedBoots));
      Popup(0, 0);
      break;
    default: break;
  }
  return {};
}

CulReturn SkillEffects::SwingRecklessly() const {
  // A Tourniquet leaves the HP that a weak hero ends up with on the blackboard, also after it has gone.
  const int hpBefore = run.charaHp;
  const bool isBandaged = hpBefore < Int(2) && !Note(Accessory::Tourniquet).empty();

  float damage = Value(1);
  // The torch counts only once the run's deck has reached the size in its argument 2.
  if (const RunePtr torch = Held(Accessory::PyreTorch); torch && deck.Count() >= RuneContext(*torch).Int(2)) {
    damage += RuneContext(*torch).Value(1);
  }
  // Runes that answer the announcement may rewrite the note.
  SetNote(ToText(damage));
  Announce();

  performance.performExDelayTime = 1.35f;
  After(1, [*this, hpBefore, isBandaged] {
    // When bandaged, the change is the difference to the noted HP: a hero at 4 with a note of 10
    // gains 6. Otherwise it is argument 0 as it stands.
    ChangeHp(game, isBandaged ? ParseInt(Note(Accessory::Tourniquet)) - hpBefore : Int(0));
    if (const RunePtr tourniquet = Held(Accessory::Tourniquet); tourniquet && isBandaged) Flash(tourniquet);
    PlaySfx("event:/character/00/skill_01");
    Hero()->timeScale = 2.5f;
    Hero()->Play("Skill-1");
    Popup(0, kOverHead);
    game.heroHp->RefreshPlayerHpBarPos();
  });
  IdleAfter(2);
  // Reads the note back instead of using damage, so that changes made by answering runes count.
  // This must stay after the announcement.
  return Effect(1).Valued(ParseFloat(Note()));
}

CulReturn SkillEffects::ReleaseSparks() const {
  SetNote("0");
  // The store grows over plays and is not emptied by a release. With an argument of 3, a store of
  // 9 and two red cards, this play adds 15, or 30 with the opal.
  state.ex_dmg += Int(0) * Count(scored, red);
  if (state.ex_dmg < 1) return {};

  // The store grows by cards that count as red, but the opal wants every card printed red.
  const RunePtr opal = AllOwn(scored, red) ? Held(Accessory::FireOpal) : nullptr;
  if (opal) Flash(opal);
  // Marks a release in this play. ReleaseDrops, Boil and Remember read it, so they must run after
  // this.
  SetNote("1");
  performance.performExDelayTime = 1;
  Popup(0, kOverHead);
  PlaySfx("event:/character/04/skill_01");
  Act("Skill-1");
  return CulReturn::Add(static_cast<float>(state.ex_dmg)).Times(opal ? 2 : 1);
}

void SkillEffects::Duel() const {
  const int spikes = Count(scored, spike);
  if (spikes > 0) {
    // Written straight to the boards, because a returned result could change just the damage.
    Damage(Effect(0).Times(spikes));
    Combo(Effect(1).Times(spikes));
  }

  int healed = 0;
  // Each cube rolls for itself, and a roll equal to the chance heals. Three cubes with two
  // successes and a heal of 2 give 4 HP in one number.
  for (int i = 0; i < Count(scored, cube); ++i) healed += Roll() <= Int(2) ? Int(3) : 0;
  // As every heal: its number, glow and event, and none of them under a lock on recovery or for a hero who never heals.
  game.heroHp->AddHp(healed);

  // A play that only heals shows no skill popup and adds no delay.
  if (spikes > 0) {
    Popup(0, 1);
    performance.performExDelayTime = 0.5f;
    Act("Skill-1");
  }
}

CulReturn SkillEffects::CulComboBuff() const {
  switch (id) {
    case PerfectBalance: return IsBalancedMace() ? CulReturn::Mul(2) : CulReturn();
    case SparkAndDrop: ReleaseDrops(); break;
    case RestlessMind:
      // An empty store must not lengthen the performance.
      if (state.ex_combo <= 0) break;
      performance.performExDelayTime += 0.1f;
      return CulReturn::Add(state.ex_combo);
    case FirmResolve:
      if (state.ex_comboMul <= 0) break;
      performance.performExDelayTime += 0.1f;
      return CulReturn::Mul(state.ex_comboMul);
    default: break;
  }
  return {};
}

void SkillEffects::ReleaseDrops() const {
  const auto drops = static_cast<float>(Count(scored, blue));
  state.ex_combo += Float(1) * drops;
  if (const RunePtr cloud = Held(SteamCloud); cloud && drops > 0 && Any(scored, red)) {
    Popup(cloud, NearHero(0, kOverBoards));
    // Needs both a blue and a red card in the play. The multiplier stays in the rune's state, so
    // it goes on growing over later plays.
    state.ex_comboMul += 2;
  }
  if (state.ex_combo <= 0) return;

  float combo = state.ex_combo;
  if (const RunePtr pearl = Held(Accessory::TidePearl); pearl && AllOwn(scored, blue)) {
    // The pearl's extra goes into the local copy, so it counts for this play and not in the store.
    combo += drops;
    Flash(pearl);
  }
  // A reference, so each ++wait below also lengthens the performance.
  float& wait = performance.performExDelayTime;
  // If the sparks were released in this play, the popup, animation and base delay are already set.
  // Otherwise the drops supply them and mark the release themselves.
  if (Note() != "1") {
    SetNote("1");
    wait = 1;
    Popup(0, kOverHead);
    Act("Skill-1");
  }
  // From a wait of 1, the addition lands at 1 second, the multiplier at 2 and the grimoire at 3.
  // Adding first lets the multipliers act on the drops as well.
  After(wait, [*this, combo] { Combo(CulReturn::Add(combo)); });
  if (state.ex_comboMul > 0) After(++wait, [*this] { Combo(CulReturn::Mul(state.ex_comboMul)); });
  if (const RunePtr grimoire = Held(Accessory::ForbiddenGrimoire)) {
    After(++wait, [*this, grimoire] {
      Flash(grimoire);
      Damage(CulReturn::Mul(10));
      Combo(CulReturn::Mul(10));
    });
  }
}

CulReturn SkillEffects::CulRecul() const {
  if (id != DoubleShot && id != Volley) return {};
  // Nested filters keep cards that are both triangle and Arrowhead; naming both kinds in one call
  // would keep cards that are either.
  const Cards arrows = id == Volley ? Of(Of(scored, triangle), Enchantment::Arrowhead) : Of(scored, triangle);
  if (arrows.Empty()) return {};
  if (id == DoubleShot) {
    PlaySfx("event:/character/02/skill_01");
    Hero()->timeScale = 1;
    Hero()->Play("Skill-1", true);
    ShowTitle(*self, NearHero(0, kOverHead), kLeafGreen, 1.6f);
    IdleAfter(0.67f);
  }
  return CulReturn::Again(arrows, 1);
}

void SkillEffects::RuneCulEnd() const {
  switch (id) {
    case BigBang: Explode(); break;
    case BoilingPoint: Boil(); break;
    case LongMemory: Remember(); break;
    default: break;
  }
}

void SkillEffects::Explode() const {
  // One combo is kept back. A combo of 8 gives 7 fuel, which at 5 damage each adds 35 and leaves a
  // combo of 1. At 1 or less nothing explodes.
  const double fuel = performance.dp_comboStack - 1;
  if (fuel <= 0) return;
  // Finer Powder replaces the damage for each point of fuel, while Blast Powder multiplies the
  // total.
  const RunePtr finer = Held(FinerPowder);
  auto damage = static_cast<float>(fuel * (finer ? RuneContext(*finer).Int(0) : Int(0)));
  if (const RunePtr powder = Held(Accessory::BlastPowder)) {
    damage *= static_cast<float>(RuneContext(*powder).Int(0));
    Flash(powder);
  }
  Damage(CulReturn::Add(damage));
  Combo(CulReturn::Add(static_cast<float>(-fuel)));
  // The base that Later counts from, so it must be set before any follow-up is queued.
  performance.performExDelayTime = 1;
  const Vec2 popupAt = NearHero(0, kOverHead);
  Popup(self, popupAt);

  if (Held(LuckySpark)) RollLuckySpark(popupAt);
  if (Held(LitFuse) && IsFuseLit()) BurnFuse(popupAt);
  if (const RunePtr drum = Held(Accessory::ThunderDrum)) {
    Later([*this, drum] {
      Flash(drum);
      Combo(CulReturn::Mul(2));
    });
  }
  // Queued last, so the multipliers of the spark and the fuse do not raise this damage. With 10
  // fuel and a value of 3 it adds 10 / 5 * 3 = 6.
  if (const RunePtr keg = Held(Accessory::PowderKeg)) {
    Later([*this, keg, fuel] {
      Damage(CulReturn::Add(static_cast<float>(fuel) / 5 * RuneContext(*keg).Value(0)));
      Flash(keg);
    });
  }
}

void SkillEffects::RollLuckySpark(Vec2 popupAt) const {
  // Only cards that are both red and round count. Two of them raise the chance from 20 to 40, and
  // a roll of exactly 40 still succeeds.
  const int cherries = Held(Accessory::CherryBomb) ? Count(Of(scored, red), round) : 0;
  if (Roll() > kLuckySparkChance + cherries * kCherryBombChance) return;
  // The caller has checked that Lucky Spark is held, so spark is not null here.
  Later([*this, spark = Held(LuckySpark), popupAt] {
    Damage(CulReturn::Mul(static_cast<float>(RuneContext(*spark).Int(0))));
    Popup(spark, popupAt);
  });
  // Reached only after a lucky roll, so the crackers depend on the spark.
  if (const RunePtr crackers = Held(Accessory::Firecrackers)) {
    Later([*this, crackers] {
      Damage(RuneContext(*crackers).Effect(0));
      Flash(crackers);
    });
  }
}

void SkillEffects::BurnFuse(Vec2 popupAt) const {
  // The factor must be read before the next line puts the fuse out. Doing that now, not in the
  // callback, keeps the same fuse from burning twice.
  const auto factor = static_cast<float>(ParseInt(Note(LitFuse)));
  run.SetBlackBoard(Key(LitFuse), "0");
  const RunePtr pointBlank = Held(PointBlank);
  Hero()->PlayThenLoop(pointBlank ? "Skill-2" : "Skill-1", "Ready-1");
  Later([*this, fuse = Held(LitFuse), factor, pointBlank, popupAt] {
    Damage(CulReturn::Mul(factor));
    Popup(fuse, popupAt);
    if (!pointBlank) return;
    // Costs half the current HP, rounded down, so it cannot kill: 7 HP loses 3, and 1 HP loses
    // nothing.
    if (const int burn = run.charaHp / 2; burn > 0) ChangeHp(game, -burn);
    Combo(CulReturn::Add(static_cast<float>(RuneContext(*pointBlank).Int(0))));
  });
}

void SkillEffects::Boil() const {
  // Cleared ahead of the early returns, so that Long Memory does not see the mark of an earlier
  // play. This key is separate from the skill's own note, which tracks the warm-up.
  run.SetBlackBoard(BoiledKey(), "0");
  // A play without a release neither warms it up nor triggers it.
  if (Note(SparkAndDrop) != "1") return;
  // The first such play of a fight only warms it up.
  if (Note() == "0") return SetNote("1");
  run.SetBlackBoard(BoiledKey(), "1");
  performance.performExDelayTime = 1.5f;
  Popup(0, kOverHead);
  Hero()->Play("Ready-1", true);
  SetNote("");
  Combo(CulReturn::Mul(3));
}

void SkillEffects::Remember() const {
  constexpr float kPause = 1.5f;
  const bool boiled = run.GetBlackBoard(BoiledKey()) == "1";
  float& wait = performance.performExDelayTime;
  // After a boil the echo waits behind it: 1.5 seconds become 3. Otherwise the wait is set afresh,
  // to 1.5 after a release and to 0 without one. Boil must have run first in this play for its
  // mark to be seen.
  wait = boiled ? wait + kPause : Note(SparkAndDrop) == "1" ? kPause : 0;
  After(boiled ? kPause : 0, [*this] {
    const RunePtr store = Held(SparkAndDrop);
    if (!store) return;
    const RunePtr crystal = Held(Accessory::MemoryCrystal);
    // Half of what is stored is repeated, or all of it with the crystal: a store of 9 damage adds
    // 4.5 or 9. The store itself is left as it is.
    const float share = crystal ? 1 : 0.5f;
    if (crystal) Flash(crystal);
    Popup(0, kOverHead);
    Act(crystal ? "Skill-5" : "Skill-4");
    Damage(CulReturn::Add(share * static_cast<float>(store->runeState.ex_dmg)));
    Combo(CulReturn::Add(share * store->runeState.ex_combo));
  });
}

}  // namespace quennet
