#include "game/core/screen_fit.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "game/battle/anchor_button.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/battle/score_board.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/heroes/chara_skill_list.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/town_bars.h"
#include "game/events/common_event_panel.h"
#include "game/events/event_choices.h"
#include "game/events/event_view.h"
#include "game/map/map_flow.h"
#include "game/map/status_bars.h"
#include "game/map/treasure_panel.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/shell/config_window.h"
#include "game/shell/widgets/layout_widgets.h"
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

constexpr int kHeightInUnits = 23;
constexpr float kDesignedWidth = 12.5f;
constexpr float kLargestScale = 1.25f;
constexpr float kBarScalePerUnit = 0.0625f;
constexpr float kLargestBarScale = 0.75f;
/// The rune bar's distance from the left edge, on the map.
constexpr float kRuneBarMargin = 0.25f;
/// How far below the top of the screen the rune bar rests on the map, in units of the bar's scale.
constexpr float kMapRuneRowDepth = 0.3f;
/// Where the fight's rune slots begin on a screen of the designed width, in units from its left.
constexpr float kFightRuneRowX = 2.2f;
/// Between the fight's rune slots and the settings button at rest, and as much again as the button comes past its place
/// as it slides back in, by an eighth of its two units, at the fight's start and after each strike.
constexpr float kGearRoom = 0.3f + 0.27f;
/// Between the map's last talisman slot and the settings button, in units of the bar before it is scaled.
constexpr float kTalismanGearRoom = 0.6f;
constexpr float kTownBarContentWidth = 10.47f;
constexpr float kAwayTolerance = 1e-3f;

void Scale(std::initializer_list<Ref<Node>> nodes, float scale) {
  for (const Ref<Node>& node : nodes) node->SetScale(scale);
}

/// Where the rune bar rests on the map, as its anchored height.
float MapRuneRowY(const ScreenMetrics& metrics) { return metrics.barScale * -kMapRuneRowDepth - metrics.safeUnits; }

}  // namespace

ScreenMetrics::ScreenMetrics(int width, int height, float safeHeight, float narrowestAspect) {
  auto unitPx = static_cast<float>(std::max(height / kHeightInUnits, 1));
  // The panels are drawn for the narrowest phone at least: a narrower window gives them its width and more height.
  const float narrowest = narrowestAspect * static_cast<float>(kHeightInUnits);
  if (static_cast<float>(width) / unitPx < narrowest) unitPx = std::max(static_cast<float>(width) / narrowest, 1.f);
  uiWidth = static_cast<float>(width) / unitPx;
  uiHeight = static_cast<float>(kHeightInUnits) *
             std::max(1.f, narrowestAspect * static_cast<float>(height) / static_cast<float>(std::max(width, 1)));
  screenScale = std::min(uiWidth / kDesignedWidth, kLargestScale);
  capped = std::min(screenScale, 1.f);
  safeUnits = (static_cast<float>(height) - safeHeight) / unitPx;
  barScale = std::min(uiWidth * kBarScalePerUnit, kLargestBarScale);
}

void ScreenFit::UpdateScreenFit() {
  if (Screen::Get().Size() != lastScreenSize) RefreshScreenFit();
}

void ScreenFit::RefreshScreenFit() {
  const Screen& screen = Screen::Get();
  const ScreenMetrics metrics(screen.width, screen.height, screen.SafeArea().size.y,
                              game.roots->uiCam->narrowestAspect);
  lastScreenSize = screen.Size();
  screenScale = metrics.screenScale;
  // The canvas follows the screen only later in the frame, and the pictures below are sized by it. Its width is the
  // exact one: that of the metrics, in whole pixels per unit, would overhang a small window.
  game.roots->uiRoot->sizeDelta = lastScreenSize / lastScreenSize.y * metrics.uiHeight;
  if (!design) {
    const RuneBar& bar = *game.runeBar;
    design = Design{bar.root_rune->anchoredPosition.y, bar.root_talisman->anchoredPosition.x,
                    bar.root_giftRune->anchoredPosition.x, game.statusBars->dungeonCtn_upBar->sizeDelta.y,
                    game.townBars->mainTownCtn_upBar->sizeDelta.y};
  }

  ScalePanels(metrics);
  PlaceRuneBars(metrics);
  PlaceTopBars(metrics);
  for (const Ref<SizeFitImg>& picture : Scene::Get().FindAll<SizeFitImg>()) picture->RefreshSize();
  game.map->FitBackground();
  // The open panels that cover the screen, among them the screen before a run, cover the new one and keep their
  // sides inside it.
  ForgetClosedPanels();
  for (const auto& [panel, contentWidth] : std::vector(fittedPanels))
    if (panel && panel->IsActiveInHierarchy()) FitPanel(panel, contentWidth);
  if (const Ref<Node> summary = game.summary->root_summary; summary && summary->IsActiveInHierarchy())
    game.summary->FitToScreen();
  if (const Ref<Node> hint = game.abyssHint->root_abyssBossHint; hint && hint->IsActiveInHierarchy())
    game.abyssHint->FitToScreen();
  CommonEventPanel::FollowWindow();
  game.enemy->FollowWindow();
  game.charaDetail->FollowWindow();
  game.charaSkills->FollowWindow();
  game.runeTree->FollowWindow();
  if (const Ref<Node> machine = game.runeGacha->root_runeGachaPanel; machine && machine->IsActiveInHierarchy())
    game.runeGacha->FitToScreen();
  // An open rune bag keeps its detail over its lists at the new height.
  if (const Ref<Node> bag = game.RuneBagCtn->root_runeBag; bag && bag->IsActiveInHierarchy())
    game.RuneBagCtn->PlaceDetail();
}

void ScreenFit::ForgetClosedPanels() {
  std::erase_if(fittedPanels, [](const auto& fitted) { return !fitted.first; });
}

void ScreenFit::FitPanel(Ref<Node> panel, float contentWidth) {
  const Vec2 screen = game.roots->uiRoot->Size();
  const float scale = std::min(screen.x / contentWidth, 1.f);
  panel->SetScale(scale);
  panel->SetSize(screen / scale);
  const auto known = std::ranges::find(fittedPanels, panel, &std::pair<Ref<Node>, float>::first);
  if (known == fittedPanels.end()) {
    // Panels built anew each time they open leave their old handles behind.
    ForgetClosedPanels();
    fittedPanels.emplace_back(panel, contentWidth);
  } else {
    known->second = contentWidth;
  }
}

void ScreenFit::ScalePanels(const ScreenMetrics& metrics) {
  const SceneRoots& roots = *game.roots;
  ScoreBoard& board = *game.scoreBoard;
  const Ref<Node> treasure = game.treasure->root_TreasureBox;

  // Change and Play, and the draw pile, stand at the sides of a column of the designed shape at the buttons' scale: up
  // to that width the screen's sides, and in a wider window beside the hand, not out at the window's far edges.
  const float width = std::max(roots.uiRoot->sizeDelta.x, 1e-3f);
  float columnSide = std::max(0.f, 0.5f - kDesignedWidth * metrics.screenScale / (2 * width));
  // Where the column is the screen's width but for rounding, they stay exactly on its sides.
  if (columnSide * width < kAwayTolerance) columnSide = 0;
  const auto toColumn = [&](const Ref<Node>& side, float scale) {
    // One that waits off the screen must stay off it when a wider window makes it larger or moves its side inwards.
    const bool away = std::abs(side->anchoredPosition.x) >= side->localScale.x * side->Size().x - kAwayTolerance;
    side->SetScale(scale);
    side->anchorMin.x = side->anchorMax.x = AnchorSide(*side) > 0 ? 1 - columnSide : columnSide;
    if (away) SetAnchorBtnShow(side, false);
  };
  for (const Ref<Node>& button : roots.battleCtn->Find("midBar")->Children()) toColumn(button, metrics.screenScale);
  // The pile keeps its own size and slides out of the column's side by its own width, as it does out of a phone's:
  // the column clips it there, so that in a wide window it never crosses the field to the window's edge.
  const Ref<Node> pileColumn = game.hand->drawCardRoot_ctn;
  pileColumn->anchorMin.x = columnSide;
  pileColumn->anchorMax.x = 1 - columnSide;
  Scale({board.root_dp_dmg, board.root_dp_combo, board.dp_mulSign, roots.mainTownCtn->Find("upBar/btns")},
        metrics.screenScale);
  Scale({game.config->root_config->Find("content"), game.enemy->slider_enemyHp->node,
         game.statusBars->dungeon_charaProfile, game.runeDetail->root_runeDesc, treasure->Find("hintPlate"),
         treasure->Find("ctn/titleBg"), game.eventView->event_hintClick, game.eventChoices->event_btn_right->node,
         game.eventChoices->event_btn_left->node, game.roots->battleCtn->Find("enemyDesc/box"),
         game.cardViews->cardDesc_root},
        metrics.capped);
  Scale({game.runeBar->root_rune, game.runeBar->root_talisman, roots.btn_config}, metrics.barScale);

  game.eventView->FitToWidth(width, metrics.capped);
  game.eventView->FitBackdrop(metrics.uiHeight);
  game.cardViews->FitToScreen(metrics.capped);
  game.treasure->FitToScreen();

  board.root_pairType->sizeDelta.x = board.root_pairType_tmpMaxWidth = metrics.capped * kDesignedWidth;
  if (game.runeShopPanel->root_shop) game.runeShopPanel->_refreshRootShopFit(metrics.capped);
  game.weaponShop->FitToScreen();
  game.potionShop->FitToScreen();
  game.stoneShop->FitToScreen();
  game.cardSelect->FitToScreen();
}

void ScreenFit::PlaceRuneBars(const ScreenMetrics& metrics) {
  const auto below = [&](float depth) { return metrics.barScale * -depth - metrics.safeUnits; };
  const bool inFight = static_cast<bool>(game.roots->stage_fight);
  const Design& designed = *design;  // NOLINT(bugprone-unchecked-optional-access): RefreshScreenFit() records it first.
  // Up to the designed width the row's place grows with the screen, as it does with the enemy's bar below it; on a
  // wider screen the bar keeps its size in the middle, and the row keeps its place above the bar.
  root_rune_targetAP_battle = {
      metrics.uiWidth / 2 - (kDesignedWidth / 2 - kFightRuneRowX) * std::min(metrics.uiWidth / kDesignedWidth, 1.f),
      below(0.7f)};
  designedBattleRuneX = root_rune_targetAP_battle.x;
  if (!inFight) root_rune_targetAP = {kRuneBarMargin, MapRuneRowY(metrics)};
  root_giftRune_targetAP = {designed.giftRuneX, below(2.4f)};
  _battleCtn_config_initialAP = {metrics.barScale * -0.35f, below(0.25f)};
  root_talisman_targetAP = {std::min(metrics.barScale * (designed.talismanX - kRuneBarMargin) + kRuneBarMargin,
                                     GearLeft() - metrics.barScale * (kTalismanGearRoom + TalismanRowWidth())),
                            below(0.3f)};

  // What waits beyond the screen's edge, as the fight's bars do through its opening until they slide in, stays there:
  // a window that changes its shape meanwhile must not show them early.
  const RuneBar& bar = *game.runeBar;
  if (bar.root_rune->anchoredPosition.y <= 0)
    bar.root_rune->anchoredPosition = inFight ? root_rune_targetAP_battle : root_rune_targetAP;
  bar.root_talisman->anchoredPosition = root_talisman_targetAP;
  if (bar.root_giftRune->anchoredPosition.y <= 0) bar.root_giftRune->anchoredPosition = root_giftRune_targetAP;
  // A window that changes its shape during a fight leaves the button in the fight's place.
  if (game.roots->btn_config->anchoredPosition.x <= 0)
    game.roots->btn_config->anchoredPosition = inFight ? FightGearAP() : _battleCtn_config_initialAP;
  KeepRuneRowClearOfGear();

  Vec2& description = game.runeDetail->root_runeDesc->anchoredPosition;
  description.y = root_rune_targetAP.y - metrics.barScale * (bar.root_rune->sizeDelta.y + 0.3f);
  game.runeDetail->root_runeDescAnchor = description;
}

float ScreenFit::GearLeft() const {
  const Ref<Node> gear = game.roots->btn_config;
  return game.roots->uiRoot->sizeDelta.x + _battleCtn_config_initialAP.x - gear->localScale.x * gear->Size().x;
}

float ScreenFit::TalismanRowWidth() const {
  // Counted from the slots that a run shows, as the bar makes them only when a run begins.
  const Ref<Node> slot = game.runeBar->root_talisman->Children()[0];
  return static_cast<float>(RunState::RuneAountMax_Tali()) * slot->Size().x;
}

void ScreenFit::KeepRuneRowClearOfGear() {
  const Ref<Node> runes = game.runeBar->root_rune;
  // As wide as its slots now make it, larger in a fight, which the row lays out only at the frame's end and which are
  // drawn larger than the room that it gives them.
  RebuildLayout(runes);
  float right = runes->sizeDelta.x;
  for (const Ref<Node>& slot : runes->Children()) {
    if (slot->IsActiveSelf()) right = std::max(right, slot->BoundsIn(*runes).Max().x);
  }
  const float row = runes->localScale.x * right;
  const float x = std::max(kRuneBarMargin, std::min(designedBattleRuneX, GearLeft() - kGearRoom - row));
  const bool resting = runes->anchoredPosition == root_rune_targetAP_battle;
  root_rune_targetAP_battle.x = x;
  if (resting) runes->anchoredPosition = root_rune_targetAP_battle;
}

void ScreenFit::PlaceTopBars(const ScreenMetrics& metrics) {
  const Design& designed = *design;  // NOLINT(bugprone-unchecked-optional-access): RefreshScreenFit() records it first.
  // As far as the rune bar's resting place on the map is below its designed one, wherever the bar is now. The two bars
  // show only off a fight, where the row rests there: a window that changes its shape during a fight lays them out as
  // a window of that shape does on the map.
  const float lowered = designed.runeY - MapRuneRowY(metrics);
  const Ref<Node> townBar = game.townBars->mainTownCtn_upBar;
  game.statusBars->dungeonCtn_upBar->sizeDelta.y = lowered + designed.dungeonBarHeight - 0.55f;
  townBar->sizeDelta.y = lowered + designed.townBarHeight - 0.1f;
  const Ref<Node> content = townBar->Find("ctn_up");
  content->sizeDelta.x = metrics.screenScale * kTownBarContentWidth;
  // The counters keep to the room beside the portrait: the bar's middle is inset from its sides.
  const Ref<Node> counters = content->Find("mid/resBar");
  const float room = content->sizeDelta.x + counters->Parent()->sizeDelta.x;
  counters->SetScale(std::clamp(room / std::max(counters->sizeDelta.x, 0.01f), 0.f, 1.f));
  // A longer bar leaves the level pill more room.
  game.statusBars->FitLevelPill();
}

void ScreenFit::RefreshUIPlayerRectPos(Ref<Node> targetOverride, float worldUpOffset, float uiYOffset) {
  const SceneRoots& roots = *game.roots;
  const Node& target = targetOverride ? *targetOverride : *roots.map_player;
  const Vec3 up = Normalized(target.InverseTransformVector(roots.stageCam->node->Up()));
  const Vec3 onScreen = roots.stageCam->WorldToScreenPoint(target.TransformPoint(up * worldUpOffset));
  roots.ui_playerRect->SetPosition(roots.uiCam->ScreenToWorldPoint(onScreen) + Vec3(0, uiYOffset, 0));
  roots.ui_playerRect->localZ = 0;
}

}  // namespace quennet
