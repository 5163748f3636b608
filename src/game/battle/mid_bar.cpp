/*
 * Carries a turn's two actions from the click to the point where the fight or the hand takes over.
 * Both work on the cards in `card_played`, and both block the hand through `drawingCard` and
 * `canClickOnCard`, which nothing here sets back. A play marks the damage performance as begun at
 * once, but moves its state on only when the play button has slid out. A change pays for itself
 * first, then sends the cards off and draws new ones in the callback. The rest keeps the labels,
 * the lock mask and the icons in step with the run, the locks and the shown pair.
 */
#include "game/battle/mid_bar.h"

#include <utility>

#include "base/format.h"
#include "engine/render/sprite.h"
#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/anchor_button.h"
#include "game/battle/card_looks.h"
#include "game/battle/card_views.h"
#include "game/battle/card_widgets.h"
#include "game/battle/damage_performance.h"
#include "game/battle/fight.h"
#include "game/battle/fight_moves.h"
#include "game/battle/hand.h"
#include "game/battle/locks.h"
#include "game/battle/pair_rules.h"
#include "game/battle/pairs.h"
#include "game/battle/score_board.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/screen_fit.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/card_types.h"
#include "game/data/local_string.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// Icons of these types say nothing of the element.
bool IgnoresElement(PairsType type) { return type == PairsType::四重揍 || type == PairsType::同武器牌; }

}  // namespace

MidBar::MidBar(GameMain& game) : Topic(game) {
  Bind(btn_playCard, "btn_playCard");
  Bind(btn_changeCard, "btn_changeCard");
  Bind(root_pairType_playBtn, "root_pairType_playBtn");
  Bind(tmp_playCard, "tmp_playCard");
  Bind(tmp_changeCard, "tmp_changeCard");
  Bind(mask_changeCardLock, "mask_changeCardLock");
}

// Meant to run once, since the handlers are added to the buttons and a second call would make each
// click count twice.
void MidBar::InitMidBar() {
  btn_playCard->onClick.Add([this] { OnClickPlay(); });
  btn_changeCard->onClick.Add([this] { OnClickChange(); });
  RefreshChangeCardTmp();
}

void MidBar::Reset() {
  changeCardBlockFirstHinted = false;
  // A play fades this button, and a fade cut short would otherwise leave it faint in the next
  // fight.
  btn_playCard->node->Get<CanvasGroup>()->alpha = 1;
  SetAnchorBtnShow(btn_playCard->node, false);
  SetAnchorBtnShow(btn_changeCard->node, false);
  RefreshChangeCardTmp();
}

void MidBar::Show(bool show) {
  // Whatever an interrupted bounce left behind must not become the buttons' size.
  for (const Ref<Node>& button : {btn_changeCard->node, btn_playCard->node}) {
    button->SetScale(game.screenFit->ScreenScale());
    DoAnchorBtnShowAni(button, show);
  }
  // The flag is exchanged last, so it is used up only when the buttons come in while changing is
  // locked. A lock that arrives later in the fight still gets its one hint.
  if (show && game.locks->changeCardLock() && !std::exchange(changeCardBlockFirstHinted, true)) {
    DoDelay(game.node, 0.25f, [this] { LockCross()->PlayThenLoop("Start", "Idle"); });
  }
}

void MidBar::OnClickPlay() {
  if (game.run->card_played.Empty() || game.performance->IsInDmgPerformace()) return;
  game.hand->drawingCard = true;
  game.hand->canClickOnCard = false;
  game.cardViews->OpenCardDesc(0);
  // OnClickChange looks at this flag, so it must be set before the change button starts to slide
  // away.
  game.performance->inDmgPerformProgress = true;
  game.performance->dpState = DpState::在排队了;
  game.fight->extraTurn = false;
  game.achieve->AddAchieveData(AchieveType::累计出牌次数达到X次, 1);

  // Stays off until the slide-out ends, in the innermost callback below.
  btn_playCard->interactable = false;
  PlaySfx("event:/sfx/sfx_battle_fight_go");
  DoAnchorBtnShowAni(btn_changeCard->node, false);
  DoAnchorButtonClickAni(btn_playCard->node, [this] {
    const Ref<CanvasGroup> group = btn_playCard->node->Get<CanvasGroup>();
    // The fade runs alongside the slide. Its end puts the alpha back to 1, or the button would
    // come in invisible next turn.
    DoCanvasAlpha(group, 1, 0, 0.5f, kEaseOut, [group] { group->alpha = 1; });
    DoAnchorBtnShowAni(btn_playCard->node, false, true, [this] {
      btn_playCard->interactable = true;
      game.performance->dpState = DpState::布置ui;
    });
  });
}

void MidBar::OnClickChange() {
  // The button can still be hit while it slides away from a play.
  if (game.performance->inDmgPerformProgress) return;
  RunState& run = *game.run;
  game.cardViews->OpenCardDesc(0);
  // Three reasons to refuse: changing is locked, no changes are left, or nothing is selected.
  // Nothing has been spent yet at this point.
  if (game.locks->changeCardLock() || run.changeCardNum <= 0 || run.card_played.Empty()) return RefuseChange();

  game.fightMoves->CameraReset();
  game.hand->drawingCard = true;
  game.hand->canClickOnCard = false;
  --run.changeCardNum;
  RefreshChangeCardTmp();
  game.achieve->AddAchieveData(AchieveType::累计换牌次数达到X次, 1);
  // Counts cards, while the achievement above counts changes: swapping three cards adds 3 here and
  // 1 there.
  run.totalValDic[TotalVal::当前章节换牌数量] += run.card_played.Count();
  PlaySfx("event:/sfx/sfx_ui_click_swap");
  Show(false);
  game.hand->RefreshRuneLight(false);

  // `changed` is a copy made now for the runes' event. The selection is cleared only after that
  // event, and the draw comes last, when the old cards are out of `card_played`.
  game.hand->PlayedCardsGoDeck(true, [this, changed = run.card_played] {
    game.hand->card_preDraw.Clear();
    game.runes->TriRuneEvent(RuneEvent::换掉的卡进入弃牌堆后, changed);
    game.run->card_played.Clear();
    game.hand->DrawCard();
  });
}

void MidBar::RefuseChange() {
  // With nothing selected the button is on its way out, and a shake would leave it standing.
  if (!game.run->card_played.Empty()) {
    btn_changeCard->interactable = false;
    // The shake is given x = 0 as its rest, not the present x, so a button caught out of place
    // does not take that offset for its own.
    const Vec2 rest(0, btn_changeCard->node->anchoredPosition.y);
    DoShakeAnchor(btn_changeCard->node, 0.25f, rest, 0.25f, [this] { btn_changeCard->interactable = true; });
  }
  PlaySfx(game.sound->sfx_ui_purchase_fail);

  // Only the player's own blocking runes are pointed out below. When the enemy's alone block the
  // change, or no changes are left, the sound and the shake are the whole answer.
  if (game.locks->changeCardBlockRune.Empty()) return;
  LockCross()->PlayThenLoop("Tap", "Idle");
  for (const RunePtr& rune : game.locks->changeCardBlockRune) {
    const auto slot = game.runeBar->GetRuneUiItem(rune);
    if (!slot) continue;
    const Ref<Skeleton> block = slot->transform->Get<Skeleton>("bg/ani_block");
    block->node->SetActive(true);
    block->Play("Play");
  }
}

Ref<Skeleton> MidBar::LockCross() const { return mask_changeCardLock->Get<Skeleton>("cross"); }

// Shows changes left over the maximum, such as 2/3. The mask is read from the locks only here, so
// call this too when a blocking rune comes or goes.
void MidBar::RefreshChangeCardTmp() {
  tmp_changeCard->text = Format("{0}/{1}", game.run->changeCardNum, game.run->ChangeCardNumMax());
  mask_changeCardLock->SetActive(game.locks->changeCardLock());
}

void MidBar::RefreshPlayButton() {
  RefreshPlayCardBtnTmp();
  RefreshPairsTypeVisual(root_pairType_playBtn);
}

void MidBar::RefreshPlayCardBtnTmp() {
  const Pairs& pair = game.hand->nowShowingPair;
  // Stays null both when no pair is shown and when the run has no build for its type; either way
  // the badge is hidden and the preview emptied.
  const std::shared_ptr<PairsBuild> build = pair.IsNull() ? nullptr : game.run->pairTypeBuildDic.GetOr(pair.pairsType);
  const Ref<Text> badge = btn_playCard->node->Get<Text>("tmp_lv");
  badge->node->SetActive(build && build->lv > 0);
  if (!build) {
    tmp_playCard->text.clear();
    return;
  }
  const int damage = game.pairRules->BaseDamage(pair.pairsType);
  const float combo = game.pairRules->BaseCombo(pair.pairsType);
  tmp_playCard->text =
      Format("<sprite=26><color=#4FC0FF>{0}</color><color=#FFFFFF> x </color><sprite=27><color=#FFEB00>{1}</color>",
             damage, combo);
  badge->text = LevelText(build->lv);
}

void MidBar::RefreshPairsTypeVisual(Ref<Node> root) {
  const Pairs& pair = game.hand->nowShowingPair;
  root->SetActive(!pair.IsNull() && pair.pairsType != PairsType::无);
  if (!root->IsActiveSelf()) return;

  // On the play button the root is itself the row of icons and has no "back" to stretch; other
  // roots hold both as children.
  const bool onButton = root == root_pairType_playBtn;
  const Ref<Node> row = onButton ? root : root->Find("icons");
  // One face-down card in the selection hides all the icons, as even a partial row would give it
  // away. The row then has width 0 and scale 1.
  const bool secret = game.run->card_played.Any([this](int id) { return game.locks->card_showBack.Contains(id); });
  float width = 0;
  FillList(row, secret ? 0 : pair.cards.Count(), [&](Ref<Node> icon, int index) {
    const auto card = game.run->GetCardData(pair.cards[index]);
    const Ref<Image> image = icon->Get<Image>();
    image->sprite = GetWeaponImg(card->weaponType);
    image->color = IgnoresElement(pair.pairsType) || card->elementType == CardElementType::length
                       ? kGrey
                       : GetPairColor(card->elementType);
    // Keeps the icon's height and takes the width from the sprite's shape: a sprite of 2 by 1 in
    // an icon 0.5 high becomes 1 wide.
    icon->sizeDelta.x = image->sprite->bounds.size.x / image->sprite->bounds.size.y * icon->sizeDelta.y;
    width += icon->sizeDelta.x;
  });
  row->sizeDelta.x = width;

  if (!onButton) root->Find("back")->sizeDelta.x = width + 1;

  const float room = onButton ? tmp_playCard->node->Size().x : game.scoreBoard->root_pairType_tmpMaxWidth;
  // Shrinks a row that is too wide but never enlarges one: a width of 5 in a room of 4 gives 0.8.
  row->SetScale(width > room ? room / width : 1);
}

}  // namespace quennet
