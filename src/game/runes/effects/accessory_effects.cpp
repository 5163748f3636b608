/*
 * Carries out the small actions that the accessory hooks are written in, such as growing counters,
 * counting down, breaking, paying and recolouring. Growth, countdowns and breaks go through
 * `runeEffects`, which animates them for this rune. Payment for a broken card waits until the
 * break reports its position. Triggers are tallied on the held Cocoon, which spends them when the
 * enemy strikes.
 */
#include "game/runes/effects/accessory_effects.h"

#include "base/format.h"
#include "engine/text/text.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_break.h"
#include "game/battle/floating_texts.h"
#include "game/battle/hand.h"
#include "game/battle/rune_effects.h"

namespace quennet {
namespace {

/// Rises and fades in real time, as the game is paused while a card breaks.
void ShowPayment(FloatingTexts& texts, Vec2 at, int money) {
  using namespace DoTweenConfig;
  constexpr float kSeconds = 2;
  const Ref<Text> label = texts.MakeTempFont(at, Format("+{0}<sprite=6>", money));
  const Ref<Node> node = label->node;
  label->color = kMoneyColor;
  SwitchRealTimeUpdate(DoGraphicAlpha(label, 1, 0, kSeconds, EaseType::Linear));
  SwitchRealTimeUpdate(
      DoMove(node, Vec3(at, 0), Vec3(at.x, at.y + 1, 0), kSeconds, EaseType::Linear, [node] { Destroy(node); }));
}

}  // namespace

int DrawCardKind(const PlayContext& play) {
  // Drawn in a statement of its own, since the operands of + may be evaluated in either order.
  const int element = Number(play.DrawElement());
  return element * 10 + Number(play.DrawWeapon());
}

void AccessoryEffects::Grow(int damage, float combo, float factor) const {
  game.runeEffects->MakeRuneAni_upExVal(self, damage, combo, factor);
}

bool AccessoryEffects::CountDown(bool stayAtZero) const {
  return game.runeEffects->MakeRuneAni_refreshEnableTurn(self, true, stayAtZero);
}

void AccessoryEffects::WearDown() const {
  if (state.disableTurn > 0) game.runeEffects->MakeRuneAni_refreshDisableTurn(self, true);
}

void AccessoryEffects::Break() const { game.runeEffects->RuneBreakVFX(self); }

void AccessoryEffects::BreakCardForMoney(int card, int argument) const {
  game.cardBreak->CardBreakVfx(card, [*this, argument](Vec2 at) {
    // Worked out when the card breaks, not when the break is asked for; the sum shown is the sum
    // added.
    const int money = LiveInt(argument);
    run.AddMoney(money);
    ShowPayment(*game.floatingTexts, at, money);
  });
}

void AccessoryEffects::Tally() const {
  if (const RunePtr cocoon = Held(Accessory::Cocoon)) ++cocoon->count_intVal;
}

List<RunePtr> AccessoryEffects::OtherAccessories() const {
  return accessories.Where([this](const RunePtr& other) { return other != self; });
}

PlayContext::Cards AccessoryEffects::FirstScored() const {
  // Goes by the order of play, not the order in scored.
  const int index = played.FindIndex([this](int card) { return scored.Contains(card); });
  return index < 0 ? Cards() : Cards{played[index]};
}

CulReturn AccessoryEffects::IfMet(bool condition, int index) const {
  // An unmet condition returns before the tally, so Cocoon doesn't count it as a trigger.
  if (!Meets(condition)) return {};
  Tally();
  return Effect(index);
}

void AccessoryEffects::ShuffleInAsPink(const Cards& cards) const {
  Flash();
  for (const int card : cards) Card(card).ChangeElement(pink);
  pile.AddRange(cards);
  game.hand->MixmizeDeck();
}

}  // namespace quennet
