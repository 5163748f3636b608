/*
 * Runs the panel where the player picks a hero, looks over the chosen runes and sets off for a
 * map. Open stores the target, listens to the tutorial, and fills the panel; Go closes it and
 * teleports. Background, title and destination follow the same three cases: the abyss while its
 * prepare panel exists, a plain map when _chapter is empty, and otherwise a map of that chapter.
 * While a lesson shows, MakeRoomForLesson and MakeRoomForBox shrink the hero, working from design
 * values stored at their first call so that repeated calls do not add up.
 */
#include "game/collection/team_select_panel.h"

#include <algorithm>

#include "base/format.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "framework/resources/res_mgr.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/abyss/abyss_prepare.h"
#include "game/collection/heroes/chara_browser.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/collection/stage_select.h"
#include "game/core/actor_assets.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/stage_camera.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_views.h"
#include "game/shell/tutorial.h"

namespace quennet {
namespace {

constexpr const char* kUseTutorial = "Tutorial_MainCut_0_2";
constexpr const char* kBanTutorial = "Tutorial_MainCut_0_7";

/// How far to the side the hero is out of sight, and how far down the list of heroes.
constexpr float kOffStage = 10;
constexpr float kListAway = -8;
constexpr float kMaskAlpha = 0.7f;
constexpr Color kBannedTint{0.6156863f, 0.08627451f, 0};
/// The rune panel's width, and a margin at each side of it.
constexpr float kContentWidth = 11.8f;
/// From the foot of the row under the hero to the top of his ears, above which the stage's name stands; what a
/// lesson's label takes from it comes off the hero's group as it shrinks towards that top.
constexpr float kHeroReach = 8.5f;
// The height of his ears in the units of the hero's group. It is the point that stays in place as
// the group shrinks, and the top from which MakeRoomForBox measures him.
constexpr float kHeroTop = 6;
/// Around a lesson's words, their plate and the room kept round that.
constexpr float kLessonRim = 0.4f;
/// How long the hero's group takes to make room for a lesson's words, or to take its place again.
constexpr float kHeroRoomSeconds = 0.35f;
/// The least, of his size, that the hero and his stage shrink to below a lesson's box.
constexpr float kLeastFigureShare = 0.35f;

}  // namespace

TeamSelectPanel::TeamSelectPanel(GameMain& game) : Topic(game) {
  Bind(root, "teamSelectPanel");
  chara_spine = root->Get<Skeleton>("hero/chara_spine");
  OnClick(root, "activateBtn", [this] { Go(); });
  OnClick(root, "hero/replaceBtn", [this] { SlideHeroList(true); });
  OnClick(root, "selectionMask", [this] { SlideHeroList(false); });
  OnClick(root, "heroBtnRoot/btn_close", [this] { SlideHeroList(false); });
  OnClick(root, "returnBtn", [this] {
    Close(false);
    // The constructor's parameter hides the member of the same name, and the handler captures only
    // `this`, so the member has to be reached through it.
    this->game.map->clickBlock = false;
  });
}

// With isOpen false it only stores the map and closes, and the chapter keeps its value. Opening
// again while the panel is up is allowed: the handlers are replaced, and hero, background, title
// and runes are written anew.
void TeamSelectPanel::Open(bool isOpen, int charaId, int mapId, bool toBattle, const std::string& chapter) {
  _targetMapId = mapId;
  if (!isOpen) return Close(toBattle);

  _chapter = chapter;
  // A lesson on the rare runes speaks of the slots: its words stand between them and the hero's row.
  game.tutorial->onPointAt.Remove(this);
  // The handlers are added under `this` as their key and removed by it first, so each event holds
  // one of them however often the panel opens.
  game.tutorial->onPointAt.Add(
      [this](Ref<Node> element) {
        const Ref<Node> slots = root->TryFind("runes/use");
        const bool over = root->IsActiveInHierarchy() && slots && (element == slots || element->IsWithin(*slots));
        // A step that points has closed the box.
        const bool hadBox = std::exchange(lessonBoxHeight, std::nullopt).has_value();
        // The exchange stores the new flag and returns the old one, so room is made only on a
        // change. It stands before hadBox because || would skip it after a true left side and
        // leave the old flag in place.
        if (std::exchange(lessonOverRunes, over) != over || hadBox) MakeRoomForLesson(true);
      },
      this);
  // The box takes its place by what it finds: the room is made at once, as the hero comes onto his stage.
  game.tutorial->onBoxOver.Remove(this);
  game.tutorial->onBoxOver.Add(
      [this](Ref<Node> panel, float height) {
        if (panel != root || !root->IsActiveInHierarchy()) return;
        // Brought into the panel's own units: a height of 6 on a panel scaled to 0.75 counts as 8.
        lessonBoxHeight = height / root->localScale.y;
        MakeRoomForLesson(false);
      },
      this);
  game.tutorial->onClosed.Remove(this);
  game.tutorial->onClosed.Add(
      [this] {
        const bool hadBox = std::exchange(lessonBoxHeight, std::nullopt).has_value();
        if (std::exchange(lessonOverRunes, false) || hadBox) MakeRoomForLesson(true);
      },
      this);
  // Whatever an earlier lesson left is cleared and the hero put back at once, before StartTutorial
  // can bring up a new lesson.
  lessonOverRunes = false;
  lessonBoxHeight.reset();
  MakeRoomForLesson(false);
  StartTutorial();
  PlaySfx("event:/sfx/stage/abyss/levelEnter");
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::charaSelect);
  game.camera->ZoomStageCam(2, 0.2f, false);
  // Close turns interactable off at once but hides the root only when its fade ends, so a panel
  // that is still fading out has to appear anew as well.
  if (!root->IsActiveSelf() || !root->Get<CanvasGroup>()->interactable) Appear();
  SetChara(charaId);
  ShowBackground();
  ShowStageName();
  RefreshHeroButtons();
  // Comes before the slots are drawn, so that they show the choices that are left; a save follows
  // only if something was dropped.
  if (game.runeInventory->DropSurplusChoices()) game.playerData->SaveAllToLocal();
  _refresh_rune_configs();
  game.localization->RefreshLocalization(root);
}

// Starts one lesson at most in an opening. The lesson on bans waits until the key of the one on
// rare runes is set and there is a ban to speak of.
void TeamSelectPanel::StartTutorial() {
  if (game.playerData->HasGameKey(kUseTutorial)) {
    if (game.runeInventory->NormBanCount() > 0) PlayTutorialOnce(kBanTutorial, "MainCut_0_7");
  } else if (game.runeInventory->HasRareRune()) {
    PlayTutorialOnce(kUseTutorial, "MainCut_0_2");
  }
}

void TeamSelectPanel::FitToScreen() { FitPanel(root, kContentWidth); }

void TeamSelectPanel::MakeRoomForLesson(bool glide) {
  const Ref<Node> hero = root->Find("hero");
  // Stored once, while the hero still has his designed place: x holds his height and y his scale.
  // MakeRoomForBox reads it too, so this must come before that call.
  if (!heroDesign) heroDesign = Vec2(hero->anchoredPosition.y, hero->localScale.x);
  float scale = heroDesign->y;
  if (lessonOverRunes && game.tutorial->IsTutorialOpen()) {
    // The label's words are measured in units of the interface, and the panel may be scaled to the window.
    const float room = (game.tutorial->LabelWordsHeight() / root->localScale.y + kLessonRim) * heroDesign->y;
    // Words 2.1 high, with the panel and the hero at scale 1, take 2.5 with their rim, which
    // leaves 1 - 2.5 / 8.5, about 0.71. However high the words are, he keeps half his designed
    // scale.
    scale = heroDesign->y * std::max(0.5f, 1 - room / kHeroReach);
  }
  MakeRoomForBox(glide);
  // Both are stopped even when the hero is placed at once, or a running glide would go on moving
  // him away from there.
  Stop(_heroRoomScaleTask);
  Stop(_heroRoomMoveTask);
  // The group rises by as much as its top would sink: from scale 1 to 0.7 that is 6 * 0.3 = 1.8.
  const Vec2 place{hero->anchoredPosition.x, heroDesign->x + kHeroTop * (heroDesign->y - scale)};
  if (!glide || !root->IsActiveInHierarchy()) {
    hero->SetScale(scale);
    hero->anchoredPosition = place;
    return;
  }
  _heroRoomScaleTask = DoScale(hero, Vec2(hero->localScale), Vec2(scale), kHeroRoomSeconds, EaseType::Decelerate);
  _heroRoomMoveTask = DoMoveAnchor(hero, hero->anchoredPosition, place, kHeroRoomSeconds, EaseType::Decelerate);
}

// Shrinks the hero and his pedestal inside their group to clear a lesson's box under the stage's
// name. Without a box the share is 1, which brings both back to their design.
void TeamSelectPanel::MakeRoomForBox(bool glide) {
  const Ref<Node> hero = root->Find("hero");
  // The order matters: figureDesign keeps each part's height in x and scale in y at the same
  // index, and the feet are read from index 1, the skeleton.
  const List<Ref<Node>> parts = {hero->Find("pedestal"), chara_spine->node};
  if (figureDesign.Empty()) {
    for (const Ref<Node>& part : parts) figureDesign.Add({part->anchoredPosition.y, part->localScale.x});
  }
  // His feet stay where they are, and the top of his ears comes down towards them.
  const float feet = figureDesign[1].x;
  float share = 1;
  // A lesson over the runes is left out, as MakeRoomForLesson already shrinks the whole group for
  // it.
  if (lessonBoxHeight && !lessonOverRunes && game.tutorial->IsTutorialOpen()) {
    const float nameFoot = root->Find("stage")->BoundsIn(*root).min.y;
    const float room = nameFoot - 2 * kLessonRim - *lessonBoxHeight - heroDesign->x;
    // The share of his height that fits between feet and box. With the name's foot at 5, a box 3
    // high, the group at -2 with scale 1 and the feet at -1, the room is 3.2 and the share (3.2 +
    // 1) / (6 + 1) = 0.6.
    share = std::clamp((room / heroDesign->y - feet) / (kHeroTop - feet), kLeastFigureShare, 1.f);
  }
  Stop(_figureRoomTask);
  List<Vec2> from, to;
  for (int i = 0; i < parts.Count(); ++i) {
    from.Add({parts[i]->anchoredPosition.y, parts[i]->localScale.x});
    // Distances from the feet shrink with the sizes, so the skeleton keeps its height and the
    // pedestal draws nearer to it.
    to.Add({feet + (figureDesign[i].x - feet) * share, figureDesign[i].y * share});
  }
  // Only their heights and sizes: the hero comes onto his stage from the side as they change.
  const auto setAt = [parts, from, to](float progress) {
    for (int i = 0; i < parts.Count(); ++i) {
      if (!parts[i]) continue;
      const Vec2 now = from[i] + (to[i] - from[i]) * progress;
      parts[i]->anchoredPosition.y = now.x;
      parts[i]->SetScale(now.y);
    }
  };
  // A progress of 1 puts the parts straight at their goal, as nothing needs to be seen moving.
  if (!glide || !root->IsActiveInHierarchy()) return setAt(1);
  _figureRoomTask = DoUpdate(
      hero, [setAt](const DoTweenClip& clip) { setAt(Ease(EaseType::Decelerate, clip.Progress())); }, kHeroRoomSeconds);
}

void TeamSelectPanel::Appear() {
  root->SetActive(true);
  FitToScreen();
  SetInteractable(root, true);
  // Go leaves the button stretched, so each appearance sets it back.
  root->Find("activateBtn")->SetScale(1);
  const Ref<Node> hero = chara_spine->node;
  // He waits out of sight at the right and slides to the middle only when the panel's fade has
  // ended.
  hero->anchoredPosition.x = kOffStage;
  Stop(_fadeCanvasTask);
  _fadeCanvasTask = DoCanvasAlpha(root->Get<CanvasGroup>(), 0, 1, 0.5f, EaseType::AccelerateStrongly, [hero] {
    DoMoveAnchor(hero, hero->anchoredPosition, {0, hero->anchoredPosition.y}, kTime, EaseType::Decelerate);
  });
}

// The sound and the camera's move come even if the panel is hidden; toBattle decides only how far
// the camera goes. An open abyss prepare panel is closed along with this one.
void TeamSelectPanel::Close(bool toBattle) {
  PlaySfx("event:/sfx/stage/abyss/levelBegin");
  game.camera->ZoomStageCam(toBattle ? 0.5f : DefaultMapCamDis, 0.35f, false);
  if (!root->IsActiveSelf()) return;

  const Ref<Node> hero = chara_spine->node;
  DoMoveAnchor(hero, hero->anchoredPosition, {-kOffStage, hero->anchoredPosition.y}, kTime, EaseType::Accelerate);
  const Ref<CanvasGroup> group = root->Get<CanvasGroup>();
  group->interactable = false;
  Stop(_fadeCanvasTask);
  // Starts from the present alpha, so closing in the middle of the opening fade makes no jump.
  _fadeCanvasTask =
      DoCanvasAlpha(group, group->alpha, 0, 0.35f, EaseType::AcDecelerate, [this] { root->SetActive(false); });
  if (game.abyssPrepare->root_AbyssPrepare) game.abyssPrepare->OpenAbyssPrepare(false);
}

void TeamSelectPanel::ShowBackground() {
  // The longer side is used both ways, so the mask covers the panel in a wide window and in a tall
  // one.
  const Vec2 square(std::max(root->Size().x, root->Size().y));
  root->Find("selectionMask")->sizeDelta = square;

  MapLibrary& maps = game.mapConfig->library;
  const MapDataObj& map = game.abyssPrepare->root_AbyssPrepare ? maps.Id2MapData_absStart()[1]
                          : _chapter.empty()                   ? maps.Id2MapData_map()[_targetMapId]
                                                               : maps.GetChapterMap(_chapter, _targetMapId);
  // A map without a picture keeps the one shown before.
  if (!map.bgInfo.empty()) SetSprite(root, "bgPanel", ResMgr::Instance()->LoadSprite(map.bgInfo));
}

void TeamSelectPanel::RefreshWords() {
  if (!root->IsActiveSelf()) return;
  ShowStageName();
  ShowLevel();
}

void TeamSelectPanel::ShowLevel() {
  SetText(root, "hero/level/lvl_tmp",
          LevelText(game.playerData->GetTrainCharaInfo(game.run->nowCharaId)->lv, {.word = 0.7f}));
}

void TeamSelectPanel::ShowStageName() {
  SetText(root, "stage/tmp",
          game.abyssPrepare->root_AbyssPrepare ? Format("{0}-{1}", Tr("term_93"), game.abyss->nowAbyssLevel)
          : _chapter.empty()                   ? Tr(Format("map_{0}_title", _targetMapId))
                                               : Tr(Format("map_{0}_{1}_title", _chapter, _targetMapId)));
}

void TeamSelectPanel::SetChara(int charaId) {
  const auto training = game.playerData->GetTrainCharaInfo(charaId);
  chara_spine->SetRig(LoadCharaSpine(charaId, true));
  chara_spine->Play("Idle-1", true);
  LightStars(root->Find("hero/stars"), training->star);
  // Has to come before ShowLevel, which reads the level of the run's present hero and not of
  // charaId.
  UseChara(game, charaId);
  ShowLevel();
}

void TeamSelectPanel::RefreshHeroButtons() {
  const Dictionary<int, const Sprite*> chara_icons = GetSpriteDic("Headshot", 1);
  // A hero counts as owned from level 1 on.
  const List<int> owned =
      game.data->id2CharaDic.Keys().Where([this](int id) { return game.playerData->GetTrainCharaInfo(id)->lv >= 1; });
  FillList(root->Find("heroBtnRoot/heroes"), owned.Count(), [&](Ref<Node> button, int index) {
    const int charaId = owned[index];
    const auto training = game.playerData->GetTrainCharaInfo(charaId);
    SetSprite(button, "icon", chara_icons.GetOr(charaId));
    SetText(button, "level/lvl_tmp", std::to_string(training->lv));
    // The number of stars is all that matters here, so there is nothing to write into each.
    FillList(button->Find("stars"), training->star, [](Ref<Node>, int) {});
    OnTap(button, "", [this, charaId] {
      SetChara(charaId);
      game.playerData->SaveAllToLocal();
    });
  });
}

void TeamSelectPanel::_refresh_rune_configs() {
  RefreshSlots(root->Find("runes/use/runes_use"), true);
  RefreshSlots(root->Find("runes/runes_ban"), false);
  // Empty slots are no locked ones: the line under them says what fills them.
  const bool roomLeft = game.runeInventory->Chosen(true).Count() < game.runeInventory->ChoiceLimit(true);
  if (roomLeft) SetText(root, "runes/use/useHint", Tr("team_useHint"));
  Show(root, "runes/use/useHint", roomLeft);
  Show(root, "runes/noBans", game.runeInventory->NormBanCount() < 1);
}

// Draws as many slots as the limit allows, the chosen runes first. With a limit of 3 and one rune
// chosen, two slots get the empty id, which also goes to the bag when such a slot is clicked.
void TeamSelectPanel::RefreshSlots(Ref<Node> row, bool rareClass) {
  const List<int> chosen = game.runeInventory->Chosen(rareClass);
  const int emptyId = rareClass ? RuneInventory::kEmptyUseSlot : RuneInventory::kEmptyBanSlot;
  FillList(row, game.runeInventory->ChoiceLimit(rareClass), [&](Ref<Node> slot, int index) {
    const int runeId = chosen.HasIndex(index) ? chosen[index] : emptyId;
    // An id without rune data gives null here, and the slot is then drawn empty.
    const auto data = game.data->id2RuneDataDic.GetOr(runeId);
    SetSprite(slot, "", data ? RarityFrame(data->rare) : Resources::Get().LoadSprite("Collection/slot_empty"));
    Show(slot, "icon", data != nullptr);
    if (data) SetSprite(slot, "icon", data->img)->color = rareClass ? kWhite : kBannedTint;
    Show(slot, "banFooter", !rareClass);
    OnClick(slot, "", [this, runeId] { game.RuneBagCtn->OpenRuneBag(true, runeId, true); });
  });
}

void TeamSelectPanel::SlideHeroList(bool in) {
  const Ref<Node> list = root->Find("heroBtnRoot");
  // Shown for both directions, because the mask also has to be seen fading out; the end of the
  // slide out hides it.
  const Ref<Image> mask = Show(root, "selectionMask")->Get<Image>();
  Stop(_moveHeroPanelTask);
  _moveHeroPanelTask = in ? DoMoveAnchor(list, list->anchoredPosition, {0, 0}, 0.3f, EaseType::Overshoot)
                          : DoMoveAnchor(list, list->anchoredPosition, {0, kListAway}, 0.15f, kEaseOut,
                                         [mask] { mask->node->SetActive(false); });
  // The mask's alpha follows the progress of the list's own slide, so the two end together. It
  // starts from the present alpha, which lets a slide turn back halfway without a flash.
  _moveHeroPanelTask->clips[0]->invoke = [mask, from = mask->color.a, to = in ? kMaskAlpha : 0](DoTweenClip& slide) {
    mask->SetAlpha(Lerp(from, to, Ease(EaseType::Decelerate, slide.Progress())));
  };
}

void TeamSelectPanel::Go() {
  // Read before Close, which closes the abyss prepare panel that this depends on.
  const bool toAbyss = static_cast<bool>(game.abyssPrepare->root_AbyssPrepare);
  Close(true);
  if (toAbyss) {
    game.map->TpMap(_targetMapId, MapIsland::起始房间);
  } else {
    game.map->TpMap(_targetMapId, _chapter.empty() ? MapIsland::主地图 : MapIsland::章节, false, _chapter);
  }
  if (game.stageSelect->root_stageSelect) game.stageSelect->OpenStageSelect(false);
  const Ref<Node> button = root->Find("activateBtn");
  // Plays on the button while the panel fades out, and stretches it more in width than in height.
  DoScale(button, button->localScale, {1.5f, 1.35f}, 0.45f, EaseType::AnticipateOvershoot);
}

}  // namespace quennet
