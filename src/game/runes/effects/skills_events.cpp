// What character skills do at the events of a run and of a fight.
#include "engine/skeleton/skeleton.h"
#include "game/battle/hand.h"
#include "game/map/map_flow.h"
#include "game/runes/effects/skill_effects.h"
#include "game/runes/rune_bar.h"
#include "game/shops/card_select.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

constexpr Color kCyan{0, 1, 1};
constexpr int kTravelingSmithChance = 30;
constexpr int kWishingCoinMoney = 30;

}  // namespace

using enum Skill;

void SkillEffects::OnGet() const {
  switch (id) {
    // The flag makes the mace pair available. OnDrop clears it again, and is the one place here
    // that undoes an OnGet.
    case SpikedMace: SetFlag(run.exPairFlags, ExPairType::狼牙锤击, true); break;
    case Fletcher:
      game.cardSelect->shopCardRuneList.AddRange(List<int>::Filled(3, Number(Enchantment::Arrowhead)));
      break;
    case HeavierBlade:
      // Sets the stack instead of adding to it, so growth gathered before is overwritten. With no
      // such skill held, nothing happens.
      for (const RunePtr& skill : SkillsNamed(0)) skill->stack_floatVal = static_cast<float>(Int(1));
      break;
    default: break;
  }
}

void SkillEffects::OnDrop() const {
  if (id == SpikedMace) SetFlag(run.exPairFlags, ExPairType::狼牙锤击, false);
}

void SkillEffects::OnAfterEnterMap() const {
  if (id != ShiftingStones) return;
  // Four red spike cards join the run: one with an Anchor Stone and three with Whim Stones.
  run.AddNewCard(red, spike, false, Number(Enchantment::AnchorStone));
  for (int i = 0; i < 3; ++i) run.AddNewCard(red, spike, false, Number(Enchantment::WhimStone));
}

void SkillEffects::OnEnterPool() const {
  switch (id) {
    case SpringTraining: Build(single).LvUp(); break;
    case SecondWind: Heal(ShareOfMaxHp(0)); break;
    // Returns rather than breaks, so that skills with nothing to do here show no popup.
    default: return;
  }
  Popup(0, 0);
}

// Dividing by 100.0 keeps the fraction until the rounding: 25 percent of 70 HP is 17.5 here, where
// integer division would already have cut it to 17.
int SkillEffects::ShareOfMaxHp(int argument) const { return RoundToInt(Percent(argument) * run.CharaHpMax() / 100.0); }

void SkillEffects::OnStartFight() const {
  // "0" means not yet warmed up; Boil moves the note on from there. The stack below is Second
  // Wind's single revival for the fight, which OnDead spends.
  if (id == BoilingPoint) SetNote("0");
  if (id == SecondWind) stack = 1;
}

void SkillEffects::AfterChangeCardGoDeck(const Cards& changed) const {
  if (id == LitFuse) LightFuse(changed);
  if (id == AnchorCall && run.changeCardNum == 0) {
    const Cards anchors = Of(deck, Enchantment::AnchorStone);
    // Equal counts mean that every anchor of the run still lies in the draw pile. With two in the
    // run and one in the pile, the skill stays silent.
    if (anchors.Empty() || anchors.Count() != Count(pile, Enchantment::AnchorStone)) return;
    game.hand->AddPreDraw(anchors[0]);
    Popup(0, kOverBoards);
    Act("Ready-1");
  }
}

/// The skill's note is the factor of the next Big Bang: its own for one round, the Double Fuse's for two.
void SkillEffects::LightFuse(const Cards& changed) const {
  const RunePtr doubleFuse = Held(Accessory::DoubleFuse);
  const std::string doubled = doubleFuse ? doubleFuse->Data().args[0] : "";
  // Counts the rounds already burning: none when unlit, two when the note equals the Double Fuse's
  // factor, otherwise one. Without the Double Fuse a lit fuse counts as one, which is also the
  // limit then.
  const int burning = !IsFuseLit() ? 0 : doubleFuse && Note() == doubled ? 2 : 1;
  const Cards rounds = Of(changed, round);
  // Takes no more rounds than there is room for. With the Double Fuse, one round burning and three
  // changed, min(3, 2 - 1) deletes one card and leaves the other two.
  const int added = std::min(rounds.Count(), (doubleFuse ? 2 : 1) - burning);
  if (added <= 0) return;

  for (int i = 0; i < added; ++i) run.DeleteCard(rounds[i]);
  // Two rounds are possible only while the Double Fuse is held, so doubled and doubleFuse are both
  // valid wherever this is true.
  const bool isDouble = burning + added == 2;
  SetNote(isDouble ? doubled : Text(0));
  Popup(self, NearHero(0, 0), isDouble ? "x2" : "");
  if (isDouble) Flash(doubleFuse);
  Hero()->Play("Ready-1", true);
}

void SkillEffects::AfterPlayCard() const {
  if (id != PerfectBalance || stack == 0 || count == 0) return;
  // Clearing both marks makes the halving below happen once for each time they are set. A stack of
  // 5 becomes 2.5, while a count of 5 becomes 2.
  stack = 0;
  count = 0;
  if (const RunePtr skill = Held(SpikedMace)) {
    skill->stack_floatVal *= 0.5f;
    skill->count_intVal /= 2;
  }
}

void SkillEffects::OnAnswerAnnounce(const std::string& announce) const {
  // Argument 0 must name a rune, as it is read without a null check.
  if (id != FoxFury || announce != Named(0)->AnnounceStr()) return;
  const int step = Int(1);
  for (const RunePtr& skill : SkillsNamed(0)) {
    const float gained = skill->stack_floatVal - Named(0)->baseFloat;
    // Growth of exactly one step is not enough. With a step of 3, a gain of 3 is skipped, a gain
    // of 4 gives 4 / 3 = 1 step and a value of 2, and a gain of 7 gives a value of 3.
    if (gained <= static_cast<float>(step)) continue;
    // A step of 0 would divide by zero, so it counts as no steps and yields a value of 1.
    const int steps = step == 0 ? 0 : RoundToInt(gained) / step;
    performance.Dp_CulCombo(Effect(2).Valued(static_cast<float>(steps + 1)));
  }
}

void SkillEffects::OnDead() const {
  if (id != SecondWind || stack <= 0) return;
  // Spent before the delay, so a second death in the same fight finds no revival left.
  stack = 0;
  // Any HP at all turns the death that raised this event into a revival.
  run.charaHp = 1;
  performance.performExDelayTime = 3;
  After(0.5f, [*this] {
    // Takes back the placeholder point, so that the heal starts from zero and does not come out
    // one too high.
    run.charaHp = 0;
    Heal(ShareOfMaxHp(1));
    // Healing may be banned, and a hero who gets up must have some HP.
    run.charaHp = std::max(run.charaHp, 1);
    run.RefreshPlayerHpTmp();
    ShowTitle(*self, NearHero(0, -1.5f), kCyan, 1);
    Act("Start-1");
  });
}

void SkillEffects::OnRebirth() const {
  // Without a free slot the gift is lost; it is not kept for later.
  if (id != PartingGift || accessories.Count() >= run.RuneAountMax()) return;
  game.runeBar->MakeFlyRuneVfx(Vec3(0), Named(0)->id, Named(0)->runeType);
}

void SkillEffects::OnFinishFight() const {
  // A roll equal to the chance succeeds too: rolls run from 0 to 99, so 0 to 30 open the shop, 31
  // cases in 100.
  if (id != TravelingSmith || Roll() > kTravelingSmithChance) return;
  ShowTitle(*self, NearHero(0, 0.5f), kCyan, 1);
  // Blocks the map until the shop opens. The callback must release it, or the map would stay
  // blocked.
  game.map->clickBlock = true;
  After(0.5f, [*this] {
    game.map->clickBlock = false;
    game.weaponShop->OpenWeaponShop(true);
  });
}

int SkillEffects::TriRuneCul(RuneCul cul, int value) const {
  // Enemy attack becomes 1 whatever it was. Calculations that no skill claims must hand the value
  // back unchanged.
  if (id == LoneDuelist && cul == RuneCul::敌人攻击力) return 1;
  if (id == CharmingSmile && cul == RuneCul::商店刷新金币) return CharmShopkeeper(value);
  return value;
}

int SkillEffects::CharmShopkeeper(int price) const {
  if (!RollAtMost(0)) return price;
  if (const RunePtr coin = Held(Accessory::WishingCoin)) RuneContext(*coin).Pay(kWishingCoinMoney);
  // The shop scene may be absent. Then just the animation and popup are skipped, and the refresh
  // is still free.
  if (const Ref<Node> shop = game.runeShopPanel->root_shop) {
    const Ref<Skeleton> charmer = shop->Get<Skeleton>("bg/bg_shop/bg_ground/chara");
    charmer->PlayThenLoop("Ready-1", "Idle-1");
    Popup(self, Vec2(charmer->node->Position()) + Vec2(0, 2));
  }
  return 0;
}

}  // namespace quennet
