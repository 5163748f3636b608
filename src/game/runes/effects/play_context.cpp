/*
 * Binds the current play to a bundle of references and gives rune effects their queries, visual
 * feedback and delayed actions over it. Everything is reached through the game object, so its run,
 * performance and hand must exist before a context is made. Queries leave the play as it is.
 * Delayed work goes through After, and its callback holds a copy of the context, because the one
 * that queued it may be gone by then.
 */
#include "game/runes/effects/play_context.h"

#include "framework/tween/do_tween_config.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/effects.h"
#include "game/battle/floating_texts.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/battle/pair_rules.h"
#include "game/battle/rune_effects.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_hero.h"

namespace quennet {

// Members initialise in the order of their declaration: game must stay declared before all that
// reads it, run before the card lists, and pair before scored.
PlayContext::PlayContext()
    : game(Game()),
      run(*game.run),
      performance(*game.performance),
      pair(game.hand->nowShowingPair),
      scored(pair.cards),
      lastPair(game.hand->lastShowingPair),
      played(run.card_played),
      hand(run.card_inHand),
      pile(run.card_deck),
      deck(run.card_all),
      accessories(run.nowRuneList) {}

List<Pairs> PlayContext::PairsAmong(const Cards& cards, PairsType type, int minCount) const {
  return game.pairRules->GetAllPairs(cards, minCount).Where([type](const Pairs& p) { return p.pairsType == type; });
}

bool PlayContext::IsBossFight() const {
  // No stage data counts as no boss.
  const auto stage = run.NowStageData();
  return stage && stage->isBoss;
}

List<RunePtr> PlayContext::Tagged(Tag tag) const {
  return accessories.Where([tag](const RunePtr& rune) { return rune->ContainFlag(tag); });
}

void PlayContext::Flash(const RunePtr& other) const { game.runeEffects->MakeRuneGetEffectedVfx(other); }

void PlayContext::Heal(int amount) const { game.heroHp->AddHp(amount); }

void PlayContext::Sparkle(int card) const {
  const CardItemUI* view = game.cardViews->GetHandCardItemWithId(card);
  if (!view) return;
  const Ref<Node> sparkle = game.effects->MakeNormalVfx({0, 0}, game.effects->vfx_cardLvUp);
  sparkle->SetParent(view->transform);
  sparkle->SetLocalPosition({0, -2, 0});
}

void PlayContext::ShowChanged(int card) const {
  // The view takes the card's new data before the effect plays on it. Without a view, both steps
  // do nothing.
  if (CardItemUI* view = game.cardViews->GetHandCardItemWithId(card)) view->SetInfo(card);
  Sparkle(card);
}

Vec2 PlayContext::NearHero(float dx, float dy) const { return Vec2(game.heroHp->PlayerUiPos()) + Vec2(dx, dy); }

void PlayContext::Popup(const RunePtr& skill, Vec2 at, const std::string& extra) const {
  game.effects->MakeSkillGetEffect(at, skill, extra);
}

void PlayContext::ShowTitle(const Rune& other, Vec2 at, Color color, float scale) const {
  game.floatingTexts->MakeShopHintFont(at, Tr(other.Data().title), color, scale);
}

Ref<Skeleton> PlayContext::Hero() const { return game.mapHero->map_player_spine(); }

void PlayContext::After(float seconds, Action action) const {
  DoTweenConfig::DoDelay(game.node, seconds, std::move(action));
}

// Only the call that turns the flag on starts the timer that turns it off, so a call during a play
// leaves the play's own timing alone.
void PlayContext::KeepBusy(float seconds) const {
  // A play clears the flag itself when its turn ends; clearing it sooner would open the hand in mid-performance.
  if (std::exchange(performance.inDmgPerformProgress, true)) return;
  After(seconds, [*this] { performance.inDmgPerformProgress = false; });
}

// The rune must already be owned by a shared pointer. Holding it in self keeps the counters and
// state behind these references alive in delayed copies.
RuneContext::RuneContext(Rune& rune)
    : self(rune.shared_from_this()), stack(rune.stack_floatVal), count(rune.count_intVal), state(rune.runeState) {}

List<RunePtr> RuneContext::SkillsNamed(int index) const {
  const RuneData* named = Named(index);
  // An argument that names no rune gives an empty list, not an error.
  return run.charaSkillList.Where([named](const RunePtr& skill) { return named && skill->id == named->id; });
}

void RuneContext::Pay(int money) const { game.runeEffects->MakeRuneGetMoneyVfx(self, money); }

}  // namespace quennet
