#include "playtest/opening.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "game/battle/card_item_ui.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_view.h"
#include "game/battle/hand.h"
#include "game/battle/hero_hp.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/data/local_string.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/status_bars.h"
#include "game/map/treasure_panel.h"
#include "game/runes/rune_bar.h"
#include "game/shell/image_inner_clip.h"
#include "game/shell/tutorial.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/start.h"
#include "playtest/tactics.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// Where a tap lands on the interface but on nothing that takes it, if anywhere: it ends a highlight and does no more.
std::optional<Vec2> IdlePoint() {
  constexpr int kColumns = 10, kRows = 20;
  const Vec2 size = Screen::Get().Size();
  const PointerRouter& router = PointerRouter::Get();
  for (int row = 1; row < kRows; ++row) {
    for (int column = 1; column < kColumns; ++column) {
      const Vec2 point = size * Vec2(static_cast<float>(column) / kColumns, static_cast<float>(row) / kRows);
      if (router.GraphicAt(point) && !router.PressTargetAt(point)) return point;
    }
  }
  return std::nullopt;
}

/// How long a player looks at a step or a line before tapping.
constexpr float kGlance = 0.9f;
/// In units: how far a lesson's hand and label may drift from what they point at when the window changes its shape.
constexpr float kPointerDrift = 0.3f;
/// From the end of a fight until the cards left in the hand are out of sight.
constexpr float kPutAwaySeconds = 3;

bool InTutorial() { return Game().tutorial->IsTutorialOpen(); }

/// The lower left and upper right corners of its rectangle, in the interface's space.
std::pair<Vec2, Vec2> UiBounds(const Node& node) {
  const Node& ui = *Game().roots->uiRoot;
  const Rect rect = node.LocalRect();
  const auto at = [&](Vec2 fraction) {
    return Vec2(ui.InverseTransformPoint(node.TransformPoint({rect.At(fraction), 0})));
  };
  return {at({0, 0}), at({1, 1})};
}

/// The lesson's box leaves the hero's HP bar in sight, with its heart, also while it grows as it opens.
void ExpectHeroBarUncovered() {
  const SceneRoots& roots = *Game().roots;
  const HeroHp& hp = *Game().heroHp;
  const Ref<Node> box = roots.uiRoot->Find("tutorial_textWithBg");
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (!box->IsActiveInHierarchy() || panelOpen || !roots.stage_fight) return;
  if (!hp.root_playerHp->IsActiveInHierarchy() || hp.root_playerHp->Get<CanvasGroup>()->alpha <= 0) return;
  const auto [boxLow, boxHigh] = UiBounds(*box);
  for (const Ref<Node>& part : {hp.slider_playerHp->node, hp.slider_playerHp->node->Find("heart")}) {
    const auto [barLow, barHigh] = UiBounds(*part);
    const bool apart = boxHigh.x <= barLow.x || barHigh.x <= boxLow.x || boxHigh.y <= barLow.y || barHigh.y <= boxLow.y;
    Expect(apart, fmt::format("the lesson's box to leave the hero's HP and its {} in sight (its top {:.2f}, the {}'s "
                              "foot {:.2f})",
                              part->name, boxHigh.y, part->name, barLow.y));
  }
}

/// In every frame, the lesson's box over a panel leaves in sight what stays beside the hero there: his stars and his
/// level in his hall, whose lessons go on to speak of them, and the button that sets off on a run ("Deine seltenen
/// Runen sind scheu" over the stars of the hall and over Start at 540x1080). The words of a lesson over a turn button
/// leave that button in sight.
void ExpectLessonLeavesItsScreenInSight() {
  const SceneRoots& roots = *Game().roots;
  const auto apart = [](const std::pair<Vec2, Vec2>& a, const std::pair<Vec2, Vec2>& b) {
    return a.second.x <= b.first.x || b.second.x <= a.first.x || a.second.y <= b.first.y || b.second.y <= a.first.y;
  };
  if (const Ref<Node> box = Game().tutorial->OpenTextBox()) {
    for (const Ref<Node>& panel : roots.popPanelRoot->Children()) {
      if (!panel->IsActiveSelf()) continue;
      for (const std::string_view path : {"profile/stars", "ctn_lv/progress", "ctn_lv/btn_lvUp", "activateBtn"}) {
        const std::function<void(const Node&)> look = [&](const Node& node) {
          if (const Ref<Node> kept = node.TryFind(std::string(path)); kept && kept->IsActiveInHierarchy())
            Expect(apart(UiBounds(*box), UiBounds(*kept)),
                   fmt::format("the lesson's box to leave {} in sight", kept->FullPath()));
          for (const Ref<Node>& child : node.Children()) {
            if (child->IsActiveSelf()) look(*child);
          }
        };
        look(*panel);
      }
    }
  }
  const Tutorial& tutorial = *Game().tutorial;
  const Ref<Node> plate = roots.uiRoot->Find("TutorialHint/highlightBg");
  const Ref<Node> face = tutorial.tutorial_clip->innerTrans;
  const bool overButton = tutorial._lastTutorial == TutorialType::出牌 || tutorial._lastTutorial == TutorialType::换牌;
  if (overButton && face && plate->IsActiveInHierarchy())
    Expect(
        apart(UiBounds(*plate), UiBounds(*face)),
        fmt::format("the lesson's words \"{}\" to leave {} in sight",
                    roots.uiRoot->Find("TutorialHint/highlightTmp")->Get<Text>()->PlainText(), face->Parent()->name));
}

/// In a fight the lesson's box leaves the hero in sight, down to his feet, his HP, and the cards of the hand, which
/// the lessons of the first fight teach.
void ExpectHeroBarClear() {
  const SceneRoots& roots = *Game().roots;
  const Ref<Node> box = roots.uiRoot->Find("tutorial_textWithBg");
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (!box->IsActiveInHierarchy() || panelOpen || !roots.stage_fight) return;
  const auto [boxLow, boxHigh] = UiBounds(*box);
  const Vec2 feet = roots.uiRoot->InverseTransformPoint(
      roots.uiCam->ScreenToWorldPoint(roots.stageCam->WorldToScreenPoint(roots.map_player->Position())));
  // A text too long for the room below him goes above his head, under the enemy's bar, which it leaves in sight.
  const Rect figure = FigureOnScreen(*roots.stageCam, *Game().mapHero->map_player_spine());
  const float head =
      roots.uiRoot->InverseTransformPoint(roots.uiCam->ScreenToWorldPoint({figure.Center().x, figure.Max().y, 0})).y;
  const bool overHim = boxLow.y < head;
  Expect(feet.x < boxLow.x || feet.x > boxHigh.x || feet.y > boxHigh.y || !overHim,
         fmt::format("the lesson's box to stand below the hero's feet or above his head, not over him (its top "
                     "{:.2f} and foot {:.2f}, his feet {:.2f} and head {:.2f})",
                     boxHigh.y, boxLow.y, feet.y, head));
  if (const Ref<Node> enemyBar = Game().enemy->slider_enemyHp->node; enemyBar->IsActiveInHierarchy()) {
    const auto [barLow, barHigh] = UiBounds(*enemyBar);
    Expect(boxHigh.y <= barLow.y || barHigh.y <= boxLow.y || boxHigh.x <= barLow.x || barHigh.x <= boxLow.x,
           "the lesson's box to leave the enemy's HP in sight");
  }
  for (const int card : Game().run->card_inHand) {
    const CardItemUI* view = Game().cardViews->GetHandCardItemWithId(card);
    if (!view || !view->transform->IsActiveInHierarchy()) continue;
    const auto [cardLow, cardHigh] = UiBounds(*view->transform->Find("fit"));
    const bool clear =
        boxHigh.x <= cardLow.x || cardHigh.x <= boxLow.x || boxHigh.y <= cardLow.y || cardHigh.y <= boxLow.y;
    Expect(clear, fmt::format("the lesson's box \"{}\" to leave the hand's card {} in sight (its foot {:.2f}, the "
                              "card's top {:.2f})",
                              box->Find("tmp")->Get<Text>()->PlainText(), card, boxLow.y, cardHigh.y));
  }
  ExpectHeroBarUncovered();
}

/// The cards left in the hand have gone below the screen, whole.
void ExpectHandPutAway(Driver& driver, std::string_view fight) {
  const auto away = [] {
    return Game().run->card_inHand.All([](int card) {
      const CardItemUI* view = Game().cardViews->GetHandCardItemWithId(card);
      const Node& face = *view->transform->Find("fit");
      return Game().roots->uiCam->WorldToScreenPoint(face.TransformPoint({face.LocalRect().At({0.5f, 1}), 0})).y < 0;
    });
  };
  driver.WaitUntil(fmt::format("the hand's cards to be put away below the screen once the fight is {}", fight), away,
                   kPutAwaySeconds);
}

void TakeLesson(Driver& driver) {
  driver.WaitUntil("a lesson", InTutorial);
  PassTutorial(driver);
}

/// Takes the left one of any choices.
void HearEvent(Driver& driver) {
  const EventFlow& flow = *Game().events;
  driver.WaitUntil("an event", [&] { return flow.IsOpen(); });
  while (true) {
    driver.WaitUntil("the event to go on",
                     [&] { return !flow.IsOpen() || flow.event_clickable || driver.CanTap("Event/btn_left"); });
    if (!flow.IsOpen()) return;
    driver.Wait(kGlance);
    ExpectBoxLooksRight();
    driver.Shot("event");
    driver.Tap(driver.CanTap("Event/btn_left") ? "Event/btn_left" : "Event/btn_click");
    driver.Step();
  }
}

void WaitForFreeMap(Driver& driver) {
  driver.WaitUntil("the cut-scene to end", [] { return !CutSceneMgr::Instance()->Playing(); });
  WaitForMap(driver);
  driver.Wait(kGlance);
}

bool CanWalkTo(HexPoint point) {
  const MapConfig& map = *Game().mapConfig;
  return CanTapTile(point) && map.hex2TileDic[point]->Ground()->IsEnabled() &&
         map.FindPath(Game().mapHero->path_playerNowPoint, point).Count() > 1;
}

/// Of the view between the bars, the most that water may fill on the opening's maps, where the player is to see the
/// land around the hero rather than the whole of a slanted map; on the second, a bridge of single cells across the
/// water, more; and on a window wider than it is tall, where the land is a column, none where the camera stands as
/// near as it comes.
constexpr float kMostWater = 0.4f, kMostWaterOnTheBridge = 0.75f, kNearestStand = 0.56f;
/// Where a lesson frames a cell ahead with the hero, the land between them slants across the rows that its box leaves:
/// a little more of them may show water.
constexpr float kMostWaterBesideALesson = 0.5f;
constexpr int kBridgeMap = 2;

/// Land, not water, fills the view around the hero, and his figure stands whole between the bars.
void ExpectLandAround(std::string_view moment) {
  const GameMain& game = Game();
  const StageCamera& stage = *game.camera;
  const std::string map = fmt::format("map {} {}", game.mapConfig->nowMapId, moment);
  const float water = WaterShare();
  const float most = game.mapConfig->nowMapId == kBridgeMap ? kMostWaterOnTheBridge : kMostWater;
  const bool wide = Screen::Get().Size().x > Screen::Get().Size().y;
  // The town shows whole, for its buildings are tapped from anywhere in it.
  Expect(game.map->InTown() || water <= most || (wide && stage.FramingDistance() <= kNearestStand * stage._mapCamDis),
         fmt::format("land to fill the view around the hero on {}: water fills {:.0f} % of it, the camera {:.2f} times "
                     "its usual distance away",
                     map, water * 100, stage.FramingDistance() / stage._mapCamDis));
  const Vec2 rows = stage.HeroRows();
  const Rect hero = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  Expect(hero.min.y >= rows.x && hero.Max().y <= rows.y && hero.min.x >= 0 && hero.Max().x <= Screen::Get().Size().x,
         fmt::format("the hero's figure whole between the bars on {}: from {:.0f} to {:.0f} px up, {:.0f} to {:.0f} "
                     "across, the rows between {:.0f} and {:.0f}",
                     map, hero.min.y, hero.Max().y, hero.min.x, hero.Max().x, rows.x, rows.y));
}

/// On the map, land fills the view around the hero while a lesson shows, as it does where the camera rests; a lesson
/// that points at a cell has the camera frame that cell with the hero instead, and the cell shows between the bars and
/// clear of the lesson's box, with land, as far as the map has it, in the rows that the box leaves.
void ExpectLessonFramed() {
  const GameMain& game = Game();
  if (!game.roots->map_player->IsActiveInHierarchy() || game.roots->battleCtn->IsActiveInHierarchy() ||
      game.map->InTown() || game.events->IsOpen()) {
    return;
  }
  const Ref<Node> target = game.camera->mapCamFollowOverride;
  if (!target) return ExpectLandAround("while a lesson shows");
  const Vec2 rows = game.camera->HeroRows();
  const Vec3 seen = game.roots->stageCam->WorldToScreenPoint(target->Position());
  Expect(seen.x >= 0 && seen.x <= Screen::Get().Size().x && seen.y >= rows.x && seen.y <= rows.y,
         fmt::format("the cell that the lesson points at in view, clear of its box: at {:.0f}, {:.0f} px, the rows "
                     "between {:.0f} and {:.0f}",
                     seen.x, seen.y, rows.x, rows.y));
  const Rect hero = FigureOnScreen(*game.roots->stageCam, *game.mapHero->map_player_spine());
  Expect(
      hero.min.y >= rows.x && hero.Max().y <= rows.y && hero.min.x >= 0 && hero.Max().x <= Screen::Get().Size().x,
      fmt::format("the hero's figure whole beside the lesson's box as it frames a cell: from {:.0f} to {:.0f} px up, "
                  "{:.0f} to {:.0f} across, the rows between {:.0f} and {:.0f}",
                  hero.min.y, hero.Max().y, hero.min.x, hero.Max().x, rows.x, rows.y));
  // On a window wider than it is tall the land is a column, and the rows beside the box show water on either side of
  // it wherever the camera stands: there it only keeps from standing back further than its usual distance.
  const bool wide = Screen::Get().Size().x > Screen::Get().Size().y;
  const float water = WaterShare(rows);
  const float back = (game.roots->stageCam->node->Position().y - target->Position().y) /
                     (game.camera->_mapCamDir.y * DefaultMapCamDis);
  Expect(wide ? back <= 1 : water <= kMostWaterBesideALesson,
         fmt::format("land to fill the rows beside the lesson's box on map {}, as it frames a cell: water fills {:.0f} "
                     "% of them, the camera {:.2f} times as high as at its usual distance",
                     game.mapConfig->nowMapId, water * 100, back));
}

/// While the target is under the fog or off the screen, the hero heads for the nearest empty tile.
void WalkTo(Driver& driver, HexPoint target) {
  WaitForFreeMap(driver);
  // Judged where the camera comes to rest, as it glides on after an arrival.
  const Camera& camera = *Game().roots->stageCam;
  Vec3 last = camera.node->Position();
  driver.Step();
  driver.WaitUntil("the camera to come to rest", [&] {
    const bool still =
        glm::distance(camera.node->Position(), last) < 0.002f && camera.fieldOfView == Game().map->mapFieldOfView;
    last = camera.node->Position();
    return still;
  });
  ExpectLandAround("where the camera rests");
  for (int leg = 0; !CanWalkTo(target); ++leg) {
    // A player whose first tap finds nothing to walk to looks again a moment later.
    List<MapTilePtr> stops;
    driver.WaitUntil("a way to " + target.ToString(), [&] {
      stops = Game().mapConfig->tile2MapData.Values().Where(
          [](const MapTilePtr& tile) { return tile->type == MapEventType::无 && CanWalkTo(tile->hexPoint); });
      return CanWalkTo(target) || !stops.Empty();
    });
    if (CanWalkTo(target)) break;
    Expect(leg < 10, "a way to " + target.ToString());
    const auto distance = [&](const MapTilePtr& tile) { return tile->hexPoint.Distance(target); };
    TapTile(driver, std::ranges::min(stops, {}, distance)->hexPoint);
    WaitForFreeMap(driver);
  }
  driver.Shot("map");
  TapTile(driver, target);
}

MapTilePtr FindTile(const std::function<bool(const MapTilePtr&)>& matches) {
  return Game().mapConfig->tile2MapData.Values().Find(matches);
}

/// To the map's one tile of that type, or to the one with that text.
void GoTo(Driver& driver, MapEventType type, const std::optional<std::string>& text = {}) {
  const MapTilePtr tile =
      FindTile([&](const MapTilePtr& each) { return each->type == type && (!text || each->Info() == text); });
  Expect(tile != nullptr, fmt::format("a tile of type {}", Number(type)));
  WalkTo(driver, tile->hexPoint);
}

void TapAfterShot(Driver& driver, std::string_view button, std::string_view shot) {
  driver.WaitUntil(button, [&] { return driver.CanTap(button); });
  driver.Wait(kGlance);
  driver.Shot(shot);
  driver.Tap(button);
}

/// The rewards of a fight or a chest stand in the middle of the screen, and their frame, ribbon and chest leave the
/// hero in sight above his feet where the screen is tall enough for them to stand over his head or under his feet with
/// the run's bars; on a shorter one the panel rises as far as its chest may.
void ExpectRewardsClearOfTheHero() {
  constexpr float kTopRoom = 1.2f, kBarRoom = 0.3f, kFigureSlack = 0.25f, kHigh = 0.05f;
  const SceneRoots& roots = *Game().roots;
  const Ref<Node> frame = roots.uiRoot->Find("TreasureBox/ctn/bg");
  if (!roots.map_player->IsActiveInHierarchy() || !frame->IsActiveInHierarchy()) return;
  const Rect hero = FigureOnScreen(*roots.stageCam, *Game().mapHero->map_player_spine());
  if (hero.size.y <= 0) return;
  const Vec2 screen = Screen::Get().Size(), ui = roots.uiRoot->Size();
  const Vec2 heroLow = (hero.min / screen - 0.5f) * ui + kFigureSlack;
  const Vec2 heroHigh = (hero.Max() / screen - 0.5f) * ui - kFigureSlack;
  const auto [low, high] = UiBounds(*frame);
  const float chestTop = UiBounds(*roots.uiRoot->Find("TreasureBox/ctn/chest")).second.y;
  std::string met;
  for (const char* part : {"bg", "chest", "titleBg"}) {
    const auto [from, to] = UiBounds(*roots.uiRoot->Find(std::string("TreasureBox/ctn/") + part));
    if (from.x < heroHigh.x && heroLow.x < to.x && from.y < heroHigh.y && heroLow.y < to.y)
      met += part + std::string(" ");
  }
  // Or as low: the button at the run's bar.
  const float takeLow = UiBounds(*roots.uiRoot->Find("TreasureBox/btn_take")).first.y;
  const float barHigh = UiBounds(*Game().statusBars->dungeon_charaProfile).second.y;
  // In the middle of the screen, at every shape, over him or not.
  Expect(std::abs((low.x + high.x) / 2) < 0.01f,
         fmt::format("the rewards to stand in the middle of the screen: their frame from {:.2f} to {:.2f} across",
                     low.x, high.x));
  Expect(met.empty() || chestTop >= ui.y / 2 - kTopRoom - kHigh || takeLow <= barHigh + kBarRoom + kHigh,
         fmt::format("the rewards to stand clear of the hero, from {:.2f} to {:.2f}, or as high or as low as the "
                     "screen lets them: their frame from {:.2f} to {:.2f}, their chest's top at {:.2f}, their button's "
                     "foot at {:.2f} over the bar's top at {:.2f}; over him: {}",
                     heroLow.y, heroHigh.y, low.y, high.y, chestTop, takeLow, barHigh, met));
}

void OpenChest(Driver& driver) {
  GoTo(driver, MapEventType::奖励);
  driver.WaitUntil("the rewards", [&] { return driver.CanTap("TreasureBox/btn_take"); });
  ExpectRewardsClearOfTheHero();
  TapAfterShot(driver, "TreasureBox/btn_take", "chest");
}

void TakePortal(Driver& driver, int mapId) {
  GoTo(driver, MapEventType::传送);
  driver.WaitUntil("the next map", [=] { return Game().mapConfig->nowMapId == mapId; });
}

void BuyRune(Driver& driver) {
  TapAfterShot(driver, "Shop/shopRune/Runes/item/btn_buy", "shop");
  driver.Wait(1.5f);
}

void LeaveShop(Driver& driver) {
  TapAfterShot(driver, "Shop/downBtnCtn/Btn_ExitShop", "bought");
  driver.Wait(1);
}

List<OpeningFight> fightsWon;
/// How the fights left to the player are played.
Move (*playersMove)() = BestMove;

/// Where `PlayOpeningUntil` is to stop, if anywhere.
std::optional<OpeningMoment> stopAt;
struct StoppedAt {};

/// The opening has come to `moment`.
void Reached(OpeningMoment moment) {
  if (stopAt == moment) throw StoppedAt{};
}

void WinFight(Driver& driver) {
  const RunState& run = *Game().run;
  OpeningFight fight{run.NowStageId()};
  // The heroes' skills come with the hero tent, after the opening: what a turn costs here is the enemy's blow alone.
  Expect(run.charaSkillList.Empty(), "the opening's fights to be fought without the hero's skills");
  while (WaitForTurn(driver)) {
    const Move move = playersMove();
    const int hp = run.charaHp;
    move.change ? ChangeCards(driver, move.cards) : PlayCards(driver, move.cards);
    if (!move.change) ++fight.plays;
    // A rune bought on the way may heal during the play, before the blow.
    int healed = 0, seen = run.charaHp;
    WaitForTurn(driver, [&] {
      healed += std::max(0, run.charaHp - seen);
      seen = run.charaHp;
    });
    if (!move.change && run.enemyHp > 0 && run.charaHp <= hp) {
      Expect(hp + healed - run.charaHp == run.enemyDmg,
             fmt::format("a turn of fight {} to cost the enemy's blow of {} HP, not {}", fight.stage, run.enemyDmg,
                         hp + healed - run.charaHp));
    }
    if (Game().events->IsOpen()) HearEvent(driver);
  }
  fight.hpLeft = Game().run->charaHp;
  driver.Tap("btn_enemyDrop");
  driver.WaitUntil("the rewards", [&] { return driver.CanTap("btn_take") || !Game().roots->stage_fight; });
  ExpectRewardsClearOfTheHero();
  if (Game().roots->stage_fight) driver.Tap("btn_take");
  driver.WaitUntil("the map", [] { return !Game().roots->stage_fight; });
  driver.Wait(1);
  fightsWon.Add(fight);
}

/// Whether a lesson has been seen to answer a tap on a card that it does not ask for.
bool refusalSeen = false;

void TellStory(Driver& driver) {
  TakeLesson(driver);
  driver.Wait(2.5f);
  driver.Shot("feather");
  // No hand is dealt yet: nothing of the fight's screen, waiting above its place, darkens the stage's foot, where the
  // hand's cards will stand.
  const Vec2 foot(Screen::Get().Size().x / 2, Screen::Get().Size().y * 0.1f);
  for (const Ref<Image>& image : Game().roots->battleCtn->AllInTree<Image>(Search::ActiveOnly)) {
    Expect(image->color.a < 0.1f || !ScreenRectOf(*image->node, image->node->LocalRect()).Contains(foot),
           fmt::format("the stage's foot to be clear of {} while the story is told, with no hand dealt",
                       image->node->name));
  }
  // The story is told before the fight's bars slide in, and a window that changes its shape meanwhile keeps them away.
  Screen& screen = Screen::Get();
  const int width = screen.width;
  screen.width = width * 9 / 10;
  driver.Step(2);
  screen.width = width;
  driver.Step(2);
  Expect(Game().runeBar->root_rune->anchoredPosition.y > 0,
         "the rune slots to wait above the screen through the story");
  Reached(OpeningMoment::FirstFight);
}

void WinFirstFight(Driver& driver) {
  while (!driver.TryFind("btn_enemyDrop")) TakeLesson(driver);
  Expect(refusalSeen, "a lesson of the first fight that asks for one card to be tried with a tap on another");
  ExpectHandPutAway(driver, "won");
  const std::string hpBefore = Game().heroHp->tmp_playerHp->text;
  TapAfterShot(driver, "btn_enemyDrop", "drops");
  // The rewards heal the hero at once, but the bar under him, which shows beneath them, counts it on Take.
  driver.WaitUntil("the rewards", [&] { return driver.CanTap("TreasureBox/btn_take"); });
  ExpectRewardsClearOfTheHero();
  Expect(Game().heroHp->tmp_playerHp->text == hpBefore, "the hero's bar to wait for Take");
  TapAfterShot(driver, "TreasureBox/btn_take", "rewards");
  Expect(Game().heroHp->tmp_playerHp->text == std::to_string(Game().run->charaHp),
         "the hero's bar to count the healing on Take");
  // And the healing's number rises over him as it does, on the screen and not under the panel: the story's box that
  // follows lets it show.
  const std::string healing = fmt::format("+{}", Game().run->charaHp - ParseInt(hpBefore));
  const auto numberShows = [&] {
    const Rect screen{{0, 0}, Screen::Get().Size()};
    return Game().roots->uiRoot->AllInTree<Text>(Search::ActiveOnly).Any([&](const Ref<Text>& text) {
      const Rect on = ScreenRectOf(*text->node, text->node->LocalRect());
      return text->PlainText() == healing && text->color.a > 0.5f && screen.Contains(on.Center()) &&
             !Game().treasure->root_TreasureBox->IsActiveInHierarchy();
    });
  };
  driver.WaitUntil("the healing's number over the hero as the bar counts it", numberShows, 1);
  driver.Shot("healed");
  Reached(OpeningMoment::FirstRewards);
}

void VisitOwl(Driver& driver) {
  TakeLesson(driver);
  TakeLesson(driver);
  BuyRune(driver);
  Expect(Game().run->nowRuneList.Count() == 1, "the first fight to pay for a rune");
  Reached(OpeningMoment::OwlsRune);
  LeaveShop(driver);
  Reached(OpeningMoment::Tour);
  for (int i = 0; i < 3; ++i) {
    driver.Shot("tour");
    driver.Wait(2.5f);
  }
}

void HearWalkLesson(Driver& driver) {
  TakeLesson(driver);
  Reached(OpeningMoment::FirstMap);
}

void FightOnFirstMap(Driver& driver) {
  GoTo(driver, MapEventType::战斗);
  HearEvent(driver);
  driver.WaitUntil("a lesson", InTutorial);
  Reached(OpeningMoment::FightLesson);
  PassTutorial(driver);
  WinFight(driver);
  OpenChest(driver);
}

void ShopOnFirstMap(Driver& driver) {
  GoTo(driver, MapEventType::商店);
  BuyRune(driver);
  Reached(OpeningMoment::ShopOnTheMap);
  LeaveShop(driver);
}

void ToGateMap(Driver& driver) {
  TakePortal(driver, 3);
  Reached(OpeningMoment::SecondMap);
}

void WalkGateMap(Driver& driver) {
  GoTo(driver, MapEventType::NPC, "");
  GoTo(driver, MapEventType::战斗);
  HearEvent(driver);
  TakeLesson(driver);
  driver.Wait(kGlance);
  driver.Shot("enemy-skill");
  driver.Tap("enemyDesc");
  WinFight(driver);
  OpenChest(driver);
  TakePortal(driver, 2);
  Reached(OpeningMoment::Bridge);
}

void LoseOnBridge(Driver& driver) {
  GoTo(driver, MapEventType::NPC);
  HearEvent(driver);
  GoTo(driver, MapEventType::战斗);
  TakeLesson(driver);
  const RunState& run = *Game().run;
  while (run.charaHp > 0) {
    WaitForTurn(driver);
    TakeTurn(driver);
    driver.WaitUntil("the kraken's answer", [&] { return run.charaHp <= 0 || !Game().hand->drawingCard; });
  }
  ExpectHandPutAway(driver, "lost");
  TakeLesson(driver);
  HearEvent(driver);
  WaitForFreeMap(driver);
}

}  // namespace

namespace {

bool pointerResized = false;

/// A window that changes its shape during a lesson moves what the lesson points at, and its hand and label go along.
void ExpectPointerFollowsResize(Driver& driver) {
  const Ref<Node> label = driver.TryFind("TutorialHint/highlightTmp");
  const Ref<Node> hand = driver.TryFind("TutorialHint/spine");
  const Ref<Node> target = Game().tutorial->tutorial_clip->innerTrans;
  if (pointerResized || !label || !hand || !target) return;
  pointerResized = true;
  const Camera& camera = *Game().roots->uiCam;
  const auto at = [&](const Node& node) {
    const Rect rect = node.LocalRect();
    return Vec2(camera.WorldToScreenPoint(node.TransformPoint({rect.At({0.5f, 0.5f}), 0})));
  };
  // From the target to the hand and from the hand to the label, in units.
  const auto offsets = [&] {
    const float unit = Screen::Get().Size().y / Game().roots->uiRoot->sizeDelta.y;
    return std::pair((at(*hand) - at(*target)) / unit, (at(*label) - at(*hand)) / unit);
  };
  const auto [toHand, toLabel] = offsets();
  Screen& screen = Screen::Get();
  const int width = screen.width;
  screen.width = width * 17 / 20;
  driver.Wait(1);
  const auto [toHandNow, toLabelNow] = offsets();
  screen.width = width;
  driver.Wait(1);
  Expect(
      glm::distance(toHand, toHandNow) < kPointerDrift && glm::distance(toLabel, toLabelNow) < kPointerDrift,
      fmt::format("the lesson's hand and label to follow what they point at in a narrower window, not drift by {:.2f} "
                  "and {:.2f} units",
                  glm::distance(toHand, toHandNow), glm::distance(toLabel, toLabelNow)));
}

/// A lesson that points at Play or Change leaves the numbers on the button in sight: its hand touches the button
/// below them.
void ExpectHandBelowButtonWords() {
  const Ref<Node> hand = Game().roots->uiRoot->Find("TutorialHint/spine");
  const Ref<Node> hole = Game().tutorial->tutorial_clip->innerTrans;
  if (!hand || !hand->IsActiveInHierarchy() || !hole || hole->name != "bg") return;
  const Ref<Node> words = hole->Parent()->Find("textIcon/tmp");
  if (!words) return;
  const float tip = Vec2(Game().roots->uiRoot->InverseTransformPoint(hand->Position())).y;
  const float wordsLow = UiBounds(*words).first.y;
  Expect(tip <= wordsLow, fmt::format("the lesson's hand to touch {} below its numbers, at {:.2f}, not at {:.2f}",
                                      hole->Parent()->name, wordsLow, tip));
}

/// The words of a lesson stand next to what it points at, above, below or beside it, however long they are in the
/// language: within about their own height of it, not across the screen by something else ("And the other" by the
/// Attack button while the hand points at a card of the hand, the hero's level words over his figure while the button
/// is at the foot of the screen).
void ExpectLabelBesideItsElement(const Driver& driver) {
  // About as high as the words: a little further where nothing nearer is clear.
  constexpr float kNear = 1.2f, kSlack = 0.5f;
  const Tutorial& tutorial = *Game().tutorial;
  const Ref<Node> plate = Game().roots->uiRoot->Find("TutorialHint/highlightBg");
  Ref<Node> element = tutorial.tutorial_clip->innerTrans;
  // A card's label stands over the card as a whole, whose face is larger than the part that takes the tap.
  if (tutorial._lastTutorial == TutorialType::选牌 &&
      Game().run->card_inHand.HasIndex(tutorial.tutorial_cardSelectionIdx))
    element = Game().cardViews->ViewOf(Game().run->card_inHand[tutorial.tutorial_cardSelectionIdx]).transform;
  if (!element || !plate->IsActiveInHierarchy()) return;
  const auto [plateLow, plateHigh] = UiBounds(*plate);
  const auto [low, high] = UiBounds(*element);
  const Vec2 gap = glm::max(glm::max(low - plateHigh, plateLow - high), Vec2(0));
  const float farthest = std::max(kNear, plateHigh.y - plateLow.y) + kSlack;
  Expect(std::max(gap.x, gap.y) <= farthest,
         fmt::format("the lesson's words \"{}\" to stand next to {}, within {:.2f} units, not {:.2f} units from it",
                     driver.TryFind("TutorialHint/highlightTmp")->Get<Text>()->PlainText(), element->name, farthest,
                     std::max(gap.x, gap.y)));
}

/// In a fight the words of a lesson leave the hero, his HP and the enemy's in sight wherever they stand, and words
/// that a label's usual width takes on one line keep to two at most ("And the other" on three lines over the hero's
/// HP beside a raised card; "Now attack" over his tail).
void ExpectLabelClearOfTheFight(const Driver& driver) {
  constexpr float kLabelWidth = 5;
  const SceneRoots& roots = *Game().roots;
  const Ref<Node> plate = roots.uiRoot->Find("TutorialHint/highlightBg");
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (!roots.stage_fight || !roots.battleCtn->IsActiveInHierarchy() || panelOpen || !plate->IsActiveInHierarchy())
    return;
  const Ref<Text> label = driver.TryFind("TutorialHint/highlightTmp")->Get<Text>();
  const std::string words = label->PlainText();
  const auto [low, high] = UiBounds(*plate);
  const auto meets = [&](Vec2 otherLow, Vec2 otherHigh) {
    return low.x < otherHigh.x && otherLow.x < high.x && low.y < otherHigh.y && otherLow.y < high.y;
  };
  List<std::pair<std::string, std::pair<Vec2, Vec2>>> kept;
  if (const Ref<Node> bar = Game().heroHp->slider_playerHp->node; bar->IsActiveInHierarchy())
    kept.Add({"the hero's HP", UiBounds(*bar)});
  if (const Ref<Node> bar = Game().enemy->slider_enemyHp->node; bar->IsActiveInHierarchy())
    kept.Add({"the enemy's HP", UiBounds(*bar)});
  // Each piece of his figure, as his sword and tail, and not the empty corners of the box around them all.
  for (const Rect& part : FigurePartsOnScreen(*roots.stageCam, *Game().mapHero->map_player_spine())) {
    const Vec2 screen = Screen::Get().Size(), ui = roots.uiRoot->Size();
    kept.Add({"the hero", {(part.min / screen - 0.5f) * ui, (part.Max() / screen - 0.5f) * ui}});
  }
  // A piece's box holds a little empty room around what it shows.
  constexpr float kFigureSlack = 0.25f;
  for (auto& [what, bounds] : kept) {
    if (what == "the hero") bounds = {bounds.first + kFigureSlack, bounds.second - kFigureSlack};
    Expect(!meets(bounds.first, bounds.second),
           fmt::format("the lesson's words \"{}\" clear of {}: its plate from ({:.2f}, {:.2f}) to ({:.2f}, {:.2f}), "
                       "it from ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})",
                       words, what, low.x, low.y, high.x, high.y, bounds.first.x, bounds.first.y, bounds.second.x,
                       bounds.second.y));
  }
  // A card's words have the row to slide along; a turn button's keep over their button, and wrap to keep off the
  // hero's sword or tail beside it, a little smaller first rather than in a column of words.
  const size_t lines = label->LineTexts().size();
  const bool overCard = Game().tutorial->_lastTutorial == TutorialType::选牌;
  Expect(lines <= 2 || !overCard || label->PreferredWidth() > kLabelWidth,
         fmt::format("the lesson's words \"{}\" on one or two lines, as they fit on one at the label's width, not {}",
                     words, lines));
  // A turn button's words take fewer lines than they have words. A label beside the hero's HP keeps the lesson's
  // width, where a script that spaces phrases rather than words may take as many lines as phrases, a long phrase
  // wrapping ("នេះជា HP របស់អ្នក។ …" on four): it is judged only not to stand in a column of a word a line, in a
  // script that spaces its words.
  const bool overButton =
      Game().tutorial->_lastTutorial == TutorialType::出牌 || Game().tutorial->_lastTutorial == TutorialType::换牌;
  const size_t spaced = Split(label->PlainText(), ' ').Count();
  Expect(!overButton || spaced < 3 || lines < spaced,
         fmt::format("the lesson's words \"{}\" over a turn button in fewer lines than words, not {}", words, lines));
  // The look sets no word smaller than 0.38 units; and a turn button's label makes room for the hero at one of its
  // own sizes, the least of them 0.74 of its own, never at a width narrower than one of its words, which shrank it
  // below the others ("Change / them" at 0.417 of 0.6).
  constexpr float kLeastUnits = 0.38f, kLeastShare = 0.74f;
  const float unit = Screen::Get().Size().y / roots.uiRoot->sizeDelta.y;
  const float units = ScreenRectOf(*label->node, {{0, 0}, Vec2(label->ShownSize())}).size.y / unit;
  Expect(units >= kLeastUnits - 1e-3f,
         fmt::format("the lesson's words \"{}\" at 0.38 units or more, not {:.3f}", words, units));
  Expect(!overButton || label->ShownSize() >= kLeastShare * label->fontSize - 1e-3f,
         fmt::format("the lesson's words \"{}\" over a turn button at {:.2f} of their size {:.3f} or more, not "
                     "shrunk to {:.3f}",
                     words, kLeastShare, label->fontSize, label->ShownSize()));
  const std::vector<std::string> lineTexts = label->LineTexts();
  const bool column =
      spaced >= 3 && lineTexts.size() >= 3 && std::ranges::none_of(lineTexts, [](const std::string& line) {
        // A line keeps the space it broke at.
        return Split(line, ' ').Where([](const std::string& word) { return !word.empty(); }).Count() > 1;
      });
  Expect(overCard || !column,
         fmt::format("the lesson's words \"{}\" not in a column of a word a line, as on {} lines", words, lines));
}

/// Where the plate's lower left corner would stand, moved next to the element at its own size (above, below or beside
/// it, slid along its sides, no further off than its height), to hide nothing, or nothing that `counts`, if anywhere.
/// The plate is put back.
std::optional<Vec2> ClearPlaceNextTo(const Driver& driver, Node& plate, const Node& overlay, const Node& element,
                                     const std::function<bool(const Node&)>& counts = {}) {
  constexpr float kStep = 0.25f;
  const Node& ui = *Game().roots->uiRoot;
  const Vec3 rest = plate.Position();
  const auto [low, high] = UiBounds(plate);
  const auto [elementLow, elementHigh] = UiBounds(element);
  const Vec2 size = high - low;
  const Vec2 half = ui.sizeDelta / 2.f;
  const float reach = std::max(1.2f, size.y);
  const Vec2 at(ui.InverseTransformPoint(rest));
  // As the game keeps its labels, a little inside the screen's sides, and with room around the plate: a place that only
  // grazes what is beside it does not count as clear.
  constexpr float kEdge = 0.3f, kRoom = 0.35f;
  const auto clearAt = [&](Vec2 corner) {
    if (corner.x < kEdge - half.x || corner.y < kEdge - half.y || corner.x + size.x > half.x - kEdge ||
        corner.y + size.y > half.y - kEdge)
      return false;
    const Vec2 cornerHigh = corner + size;
    const bool meets = corner.x < elementHigh.x && elementLow.x < cornerHigh.x && corner.y < elementHigh.y &&
                       elementLow.y < cornerHigh.y;
    if (meets) return false;
    plate.SetPosition(ui.TransformPoint({at + corner - low, 0}));
    plate.sizeDelta += Vec2(2 * kRoom);
    const bool clear = !driver.CoveredBeneath(plate, overlay, element).Any([&](const Ref<Node>& node) {
      return !counts || counts(*node);
    });
    plate.sizeDelta -= Vec2(2 * kRoom);
    return clear;
  };
  std::optional<Vec2> found;
  const auto tryAt = [&](Vec2 corner) {
    if (clearAt(corner)) found = corner;
    return found.has_value();
  };
  for (float away = kStep; away <= reach && !found; away += kStep) {
    for (float along = -(size.x + reach); along <= elementHigh.x - elementLow.x + reach && !found; along += 2 * kStep) {
      tryAt({elementLow.x + along, elementHigh.y + away}) ||
          tryAt({elementLow.x + along, elementLow.y - away - size.y});
    }
    for (float along = -(size.y + reach); along <= elementHigh.y - elementLow.y + reach && !found; along += 2 * kStep) {
      tryAt({elementLow.x - away - size.x, elementLow.y + along}) ||
          tryAt({elementHigh.x + away, elementLow.y + along});
    }
  }
  plate.SetPosition(rest);
  return found;
}

/// The plate of a lesson's words that points at an element of a panel leaves that element in sight, which its veil
/// keeps lit, and every text and control around it that its veil dims where a place next to the element leaves them
/// all: words over the very slots or buttons that they speak of hide them. Where no place next to it is clear, the
/// words may hide what is dimmed, but never a card of the hand, nor words, of a control or on their own, where a place
/// hides none ("Choose them here." over the hero's level, "No hurry." over the words of Free Draw).
void ExpectLabelClearOfWhatItTeaches(Driver& driver) {
  const Tutorial& tutorial = *Game().tutorial;
  const Ref<Node> overlay = Game().roots->uiRoot->Find("TutorialHint");
  const Ref<Node> plate = overlay->Find("highlightBg");
  const Ref<Node> element = tutorial.tutorial_clip->innerTrans;
  const bool pointsAtElement =
      tutorial._lastTutorial == TutorialType::高亮UI || tutorial._lastTutorial == TutorialType::点按UI;
  if (!pointsAtElement || !element || !plate->IsActiveInHierarchy()) return;
  const std::string words = driver.TryFind("TutorialHint/highlightTmp")->Get<Text>()->PlainText();
  const Rect on = ScreenRectOf(*plate, plate->LocalRect());
  const Rect it = ScreenRectOf(*element, element->LocalRect());
  const bool meets =
      on.min.x < it.Max().x - 1 && it.min.x < on.Max().x - 1 && on.min.y < it.Max().y - 1 && it.min.y < on.Max().y - 1;
  Expect(!meets, fmt::format("the lesson's words \"{}\" beside {}, not over it", words, element->name));
  const List<Ref<Node>> covered = driver.CoveredBeneath(*plate, *overlay, *element);
  if (covered.Empty()) return;
  const Node& hand = *Game().cardViews->cardItemRoot;
  // Words, or a control whose words lie under the plate where it stands.
  const auto wordsUnder = [&](const Node& node) -> Ref<Text> {
    const Rect at = ScreenRectOf(*plate, plate->LocalRect());
    for (const Ref<Text>& text : node.AllInTree<Text>(Search::ActiveOnly)) {
      if (!text->IsEnabled() || text->text.empty() || text->color.a < 0.5f) continue;
      const Rect lines = ScreenRectOf(*text->node, text->ShownRect());
      if (lines.min.x < at.Max().x && at.min.x < lines.Max().x && lines.min.y < at.Max().y && at.min.y < lines.Max().y)
        return text;
    }
    return nullptr;
  };
  const std::optional<Vec2> placeLeft = ClearPlaceNextTo(driver, *plate, *overlay, *element);
  const bool hidesWords = covered.Any([&](const Ref<Node>& node) { return static_cast<bool>(wordsUnder(*node)); });
  const std::optional<Vec2> wordsLeft =
      placeLeft || !hidesWords ? placeLeft
                               : ClearPlaceNextTo(driver, *plate, *overlay, *element, [&](const Node& node) {
                                   return static_cast<bool>(wordsUnder(node));
                                 });
  for (const Ref<Node>& node : covered) {
    const bool card = node->IsWithin(hand);
    const Ref<Text> text = wordsUnder(*node);
    const std::optional<Vec2> place = placeLeft ? placeLeft : text ? wordsLeft : std::nullopt;
    if (!card && !place) continue;
    Expect(false, fmt::format("the lesson's words \"{}\" clear of {}{}{}", words, node->FullPath(),
                              text ? fmt::format(" \"{}\"", text->PlainText()) : "",
                              card        ? std::string(", a card of the hand")
                              : placeLeft ? fmt::format(", as a place next to {} leaves it, from ({:.2f}, {:.2f})",
                                                        element->name, place->x, place->y)
                                          : fmt::format(", as a place next to {} that hides no words leaves them, "
                                                        "from ({:.2f}, {:.2f})",
                                                        element->name, place->x, place->y)));
  }
}

/// A lesson that asks for one card of the hand refuses a tap on another, and says so without words: the card tapped
/// shakes where it lies and the hand nudges toward its own card again, while the lesson and the picks stay as they
/// were.
void ExpectRefusedTapShown(Driver& driver) {
  const Tutorial& tutorial = *Game().tutorial;
  if (refusalSeen || tutorial._lastTutorial != TutorialType::选牌) return;
  const RunState& run = *Game().run;
  const Ref<Node> hole = tutorial.tutorial_clip->innerTrans;
  const Ref<Node> hand = driver.TryFind("TutorialHint/spine");
  CardItemUI* other = nullptr;
  for (const int id : run.card_inHand) {
    CardItemUI* view = Game().cardViews->GetHandCardItemWithId(id);
    if (view && !run.card_played.Contains(id) && view->transform->Find("fit/clickArea") != hole) other = view;
  }
  if (!other || !hand) return;
  refusalSeen = true;
  const Node& area = *other->transform->Find("fit/clickArea");
  const Camera& camera = *Game().roots->uiCam;
  const Vec2 point(camera.WorldToScreenPoint(area.TransformPoint({area.LocalRect().Center(), 0})));
  const int step = tutorial.TutorialIndex;
  const List<int> picked = run.card_played;
  const Vec3 handRest = hand->LocalPosition();
  const Ref<Text> words = driver.TryFind("TutorialHint/highlightTmp")->Get<Text>();
  const Color wordsColor = words->color;
  const std::string stepWords = words->text;
  driver.TapAt(point);
  driver.Step(3);
  driver.Shot("refused-tap");
  Expect(words->text == Tr("tut_thisOneFirst"),
         fmt::format("the lesson's words to say why the card was refused, not \"{}\"", words->PlainText()));
  const bool cardShakes = glm::distance(Vec2(other->transform->LocalPosition()), other->toPos) > 1e-3f;
  const bool handNudges = glm::distance(hand->LocalPosition(), handRest) > 1e-3f;
  Expect(cardShakes && handNudges,
         fmt::format("a tap on a card that the lesson does not ask for to shake it ({}) and to nudge the hand ({})",
                     cardShakes, handNudges));
  // Still plain to see a third of a second on, where a glance at the screen catches it: the card stands well off its
  // place in one frame or another, the hand is still on its way back, and the words are still reddened.
  driver.Wait(0.3f);
  float cardOff = 0, handOff = 0;
  for (int frame = 0; frame < 6; ++frame, driver.Step(1)) {
    cardOff = std::max(cardOff, glm::distance(Vec2(other->transform->LocalPosition()), other->toPos));
    handOff = std::max(handOff, glm::distance(hand->LocalPosition(), handRest));
  }
  const float wordsFlush = wordsColor.g - words->color.g;
  Expect(cardOff > 0.1f && handOff > 0.1f && wordsFlush > 0.15f,
         fmt::format("a refused tap to show for longer than a blink: a third of a second on, the card {:.2f} units off "
                     "its place, the hand {:.2f} units off its own, and the words {:.2f} redder",
                     cardOff, handOff, wordsFlush));
  driver.Wait(1);
  Expect(tutorial.TutorialIndex == step && run.card_played == picked,
         "a refused tap to leave the lesson at its step and the picks as they were");
  Expect(glm::distance(Vec2(other->transform->LocalPosition()), other->toPos) < 1e-3f &&
             glm::distance(hand->LocalPosition(), handRest) < 1e-3f && words->color == wordsColor &&
             words->text == stepWords,
         "the refused card, the lesson's hand and its words to come back to rest");
}

/// Where the story's box stands across the middle of the screen, it leaves in sight what the next step points at, of
/// which its words speak ("these slots").
void ExpectStoryBoxClearOfWhatItSpeaksOf() {
  const Ref<Node> box = Game().tutorial->OpenTextBox();
  const Ref<Node> next = Game().tutorial->NextStepsElement();
  if (!box || !next || Game().roots->stage_fight) return;
  const auto [boxLow, boxHigh] = UiBounds(*box);
  const auto [low, high] = UiBounds(*next);
  const bool apart = boxHigh.x <= low.x || high.x <= boxLow.x || boxHigh.y <= low.y || high.y <= boxLow.y;
  Expect(apart, fmt::format("the story's box to leave {} in sight, which the next step points at", next->name));
}

/// Over a panel, the story's box leaves the panel's words and controls in sight, and the hero, where some height on the
/// screen would leave them all, its words at their size or a little smaller: the owl's lesson on runes over the offers
/// that it speaks of hides them, and the hall's first lesson over the rune grid. The figures of a shop's scene, its
/// keeper and the hero who visits her, may give way to them in part, but not the most of either: where the place that
/// leaves the words in sight would hide that much, the box keeps them in sight and may stand over some words instead.
void ExpectStoryBoxClearOfThePanel(const Driver& driver) {
  constexpr float kStep = 0.25f, kStoryBoxInset = 0.6f;
  const SceneRoots& roots = *Game().roots;
  const Ref<Node> box = Game().tutorial->OpenTextBox();
  // The fight lays its box out between the hero and the hand, unless a shop opens over it.
  const bool panelOpen =
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); });
  if (roots.stage_fight && roots.battleCtn->IsActiveInHierarchy() && !panelOpen) return;
  // The panel of what the next step points at, or else the one open on top.
  Ref<Node> panel = Game().tutorial->NextStepsElement();
  while (panel && panel->Parent() && panel->Parent() != roots.uiRoot && panel->Parent() != roots.popPanelRoot)
    panel = panel->Parent();
  for (const Ref<Node>& child : roots.popPanelRoot->Children()) {
    if (child->IsActiveSelf() && !panel) panel = child;
  }
  if (!box || !panel) return;
  const auto ofPanel = [&] {
    return driver.CoveredBeneath(*box, *box, *box).Where([&](const Ref<Node>& node) { return node->IsWithin(*panel); });
  };
  // The hero is kept in sight as the panel's words are: a piece's box holds a little empty room around what it shows.
  constexpr float kFigureSlack = 0.25f;
  List<std::pair<std::string, std::pair<Vec2, Vec2>>> figures;
  for (const Ref<Skeleton>& figure : panel->AllInTree<Skeleton>(Search::ActiveOnly)) {
    const SkeletonData* rig = figure->Rig();
    if (!rig || !rig->name.starts_with("Character_")) continue;
    const Rect drawn = FigureOnScreen(*roots.uiCam, *figure);
    const Vec2 screen = Screen::Get().Size(), ui = roots.uiRoot->Size();
    if (drawn.size.y > 0)
      figures.Add(
          {figure->node->FullPath(),
           {(drawn.min / screen - 0.5f) * ui + kFigureSlack, (drawn.Max() / screen - 0.5f) * ui - kFigureSlack}});
  }
  // A place counts as clear of him where it also leaves the room that his idle lifts his ears by.
  constexpr float kIdleRise = 0.3f;
  const auto hiddenFigures = [&](float rise = 0) {
    const auto [boxLow, boxHigh] = UiBounds(*box);
    return figures.Where([&](const auto& figure) {
      const auto& [low, high] = figure.second;
      return boxLow.x < high.x && low.x < boxHigh.x && boxLow.y < high.y + rise && low.y < boxHigh.y;
    });
  };
  // The keeper of a shop and her visitor, and whether the box hides the most of either.
  constexpr float kMostOfAFigure = 0.5f;
  List<std::pair<std::string, Rect>> shopFigures;
  for (const Ref<Skeleton>& figure : panel->AllInTree<Skeleton>(Search::ActiveOnly)) {
    const SkeletonData* rig = figure->Rig();
    if (!rig || !(rig->name.starts_with("Keeper_") || rig->name.starts_with("Hero_"))) continue;
    const Rect drawn = FigureOnScreen(*roots.uiCam, *figure);
    const Vec2 screen = Screen::Get().Size(), ui = roots.uiRoot->Size();
    const Vec2 low = (drawn.min / screen - 0.5f) * ui + kFigureSlack,
               high = (drawn.Max() / screen - 0.5f) * ui - kFigureSlack;
    if (drawn.size.y > 0) shopFigures.Add({figure->node->FullPath(), Rect{low, high - low}});
  }
  const auto mostOfAShopFigure = [&]() -> std::optional<std::string> {
    const auto [boxLow, boxHigh] = UiBounds(*box);
    for (const auto& [path, rect] : shopFigures) {
      const Vec2 size = glm::min(boxHigh, rect.Max()) - glm::max(boxLow, rect.min);
      if (size.x > 0 && size.y > 0 && size.x * size.y > kMostOfAFigure * rect.size.x * rect.size.y) return path;
    }
    return std::nullopt;
  };
  const List<Ref<Node>> covered = ofPanel();
  const auto figuresCovered = hiddenFigures();
  const std::optional<std::string> shopFigureHidden = mostOfAShopFigure();
  if (covered.Empty() && figuresCovered.Empty() && !shopFigureHidden) return;
  const Node& ui = *roots.uiRoot;
  const Vec3 rest = box->Position();
  const float restHeight = box->sizeDelta.y;
  const float half = ui.sizeDelta.y / 2;
  // What the next step points at stays in sight, with a little room, whatever the box hides instead.
  constexpr float kNextRoom = 0.6f;
  const Ref<Node> next = Game().tutorial->NextStepsElement();
  const std::optional<std::pair<Vec2, Vec2>> nextBounds = next ? std::optional(UiBounds(*next)) : std::nullopt;
  // Stands the box, at that height, at each place from the screen's foot up, keeping as far inside the screen's top
  // and foot as it does from its sides, until `until` holds there; gives the foot of that place.
  const auto heights = [&](float tall, const std::function<bool()>& until) -> std::optional<float> {
    box->sizeDelta.y = tall;
    std::optional<float> found;
    for (float y = kStoryBoxInset - half; y + tall <= half - kStoryBoxInset; y += kStep) {
      if (nextBounds && y < nextBounds->second.y + kNextRoom && nextBounds->first.y - kNextRoom < y + tall) continue;
      box->SetPosition(rest);
      const float low = UiBounds(*box).first.y;
      const Vec2 at(ui.InverseTransformPoint(rest));
      box->SetPosition(ui.TransformPoint({at.x, at.y + y - low, 0}));
      if (until()) {
        found = y;
        break;
      }
    }
    box->sizeDelta.y = restHeight;
    box->SetPosition(rest);
    return found;
  };
  const auto allShow = [&] { return hiddenFigures(kIdleRise).Empty() && ofPanel().Empty(); };
  // Words may shrink a little rather than hide what the lesson speaks of: a box whose words stand at 0.8 of their
  // size, with the room above and below them that it keeps.
  constexpr float kShrunk = 0.8f, kStoryBoxPads = 2.5f;
  Text& words = *box->Find("tmp")->Get<Text>();
  const float fullSize = words.fontSize;
  words.fontSize = fullSize * kShrunk;
  const float shrunk = std::min(words.PreferredHeight() + kStoryBoxPads, restHeight);
  words.fontSize = fullSize;
  std::optional<float> clear = heights(restHeight, allShow);
  const bool shrinks = !clear;
  if (!clear) clear = heights(shrunk, allShow);
  // Where every place that leaves the words in sight at their size hides the most of the keeper or her visitor, the
  // box may stand over words, and leaves them in sight wherever some place does.
  const auto allAndShopShow = [&] { return allShow() && !mostOfAShopFigure(); };
  const auto keepsShop = [&] { return hiddenFigures(kIdleRise).Empty() && !mostOfAShopFigure(); };
  const bool shopGivesWay = !heights(restHeight, allAndShopShow);
  if (clear && !shopFigures.Empty() && shopGivesWay) {
    std::optional<float> shopClear = heights(restHeight, keepsShop);
    if (!shopClear) shopClear = heights(shrunk, keepsShop);
    if (!shopClear) return;
    Expect(!shopFigureHidden, fmt::format("the story's box to leave the most of {} in sight, as it does with its foot "
                                          "at {:.2f}",
                                          shopFigureHidden.value_or(""), *shopClear));
    for (const auto& figure : figuresCovered)
      Expect(false, fmt::format("the story's box to leave {} in sight, as it does with its foot at {:.2f}",
                                figure.first, *shopClear));
    return;
  }
  Expect(!shopFigureHidden || shopGivesWay,
         fmt::format("the story's box to leave the most of {} in sight, as some place clear of the words does",
                     shopFigureHidden.value_or("")));
  if (clear) {
    for (const auto& figure : figuresCovered) {
      Expect(false, fmt::format("the story's box to leave {} in sight, as it does with its foot at {:.2f}{}",
                                figure.first, *clear, shrinks ? ", its words at 0.8 of their size" : ""));
    }
    for (const Ref<Node>& node : covered) {
      const Ref<Text> text = node->TryGet<Text>();
      Expect(false, fmt::format("the story's box clear of {}{}, as it is with its foot at {:.2f}{}", node->FullPath(),
                                text ? fmt::format(" \"{}\"", text->PlainText()) : "", *clear,
                                shrinks ? ", its words at 0.8 of their size" : ""));
    }
    return;
  }
  // Where nothing leaves all in sight, the hero still shows wherever some place leaves him.
  std::optional<float> heroClear = heights(restHeight, [&] { return hiddenFigures(kIdleRise).Empty(); });
  if (!heroClear) heroClear = heights(shrunk, [&] { return hiddenFigures(kIdleRise).Empty(); });
  if (!heroClear) return;
  for (const auto& figure : figuresCovered)
    Expect(false, fmt::format("the story's box to leave {} in sight, as it does with its foot at {:.2f}", figure.first,
                              *heroClear));
}

bool storyResized = false;
/// In units: the least that the story's box keeps from each side of the screen.
constexpr float kStoryBoxMargin = 0.5f;

/// A window that changes its shape while the story's box shows lays the box out again at once: from a wide window to
/// a tall one, it keeps its margin inside the screen's sides before the next line.
void ExpectStoryBoxFollowsResize(Driver& driver) {
  const Ref<Node> box = Game().roots->uiRoot->Find("tutorial_textWithBg");
  if (storyResized || !box->IsActiveInHierarchy() || driver.TryFind("TutorialHint/spine")) return;
  storyResized = true;
  const auto inside = [&] {
    const auto [low, high] = UiBounds(*box);
    const float half = Game().roots->uiRoot->sizeDelta.x / 2;
    return low.x >= kStoryBoxMargin - half && high.x <= half - kStoryBoxMargin;
  };
  Screen& screen = Screen::Get();
  const int width = screen.width;
  const List<int> widths = {screen.height * 16 / 9, screen.height * 445 / 990, width};
  for (const int each : widths) {
    screen.width = each;
    driver.Step(3);
    if (!driver.options.shots.empty()) driver.SavePicture(driver.options.shots / fmt::format("story-box-{}.png", each));
    Expect(inside(), fmt::format("the story's box inside the sides of a window {} px wide", each));
  }
}

}  // namespace

/// A lesson that takes the cards of a strike one by one, each step pointing at one card, says over each which it is:
/// the same words over the next card ("All three triangles") read as "any of these, in any order", and a tap on
/// another one is refused.
void ExpectEachCardStepSaysItsOwn(const Driver& driver, std::optional<std::string>& lastWords) {
  const Tutorial& tutorial = *Game().tutorial;
  const Ref<Node> label = driver.TryFind("TutorialHint/highlightTmp");
  if (tutorial._lastTutorial != TutorialType::选牌 || !label) {
    lastWords.reset();
    return;
  }
  const std::string words = label->Get<Text>()->PlainText();
  Expect(words != lastWords,
         fmt::format("the lesson's words over the next card to say which one it is, not \"{}\" again", words));
  lastWords = words;
}

void PassTutorial(Driver& driver, Highlights highlights) {
  const Tutorial& tutorial = *Game().tutorial;
  std::optional<std::string> cardWords;
  for (int steps = 0; InTutorial(); ++steps) {
    Expect(steps < 30, "the tutorial to end");
    driver.WaitUntil("the tutorial to take taps",
                     [&] { return !InTutorial() || tutorial._lastTutorial != TutorialType::屏蔽操作; });
    if (!InTutorial()) return;
    // The box over a panel stands where it leaves the panel's words and controls in sight: it grows no further as it
    // opens.
    std::optional<std::pair<float, float>> reach;
    driver.afterFrame = [&] {
      ExpectHeroBarUncovered();
      ExpectLessonLeavesItsScreenInSight();
      const Ref<Node> box = Game().tutorial->OpenTextBox();
      if (!box ||
          !Game().roots->popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); }))
        return;
      const auto [low, high] = UiBounds(*box);
      reach =
          reach ? std::pair(std::min(reach->first, low.y), std::max(reach->second, high.y)) : std::pair(low.y, high.y);
    };
    driver.Wait(kGlance);
    driver.afterFrame = nullptr;
    if (const Ref<Node> box = Game().tutorial->OpenTextBox(); box && reach) {
      const auto [low, high] = UiBounds(*box);
      constexpr float kGrazing = 0.01f;
      Expect(reach->first >= low.y - kGrazing && reach->second <= high.y + kGrazing,
             fmt::format("the lesson's box over a panel to grow no further than where it rests, from {:.2f} to {:.2f}, "
                         "as it opens: it reached from {:.2f} to {:.2f}",
                         low.y, high.y, reach->first, reach->second));
    }
    driver.Shot("lesson");
    ExpectHeroBarClear();
    ExpectLessonFramed();
    ExpectPointerFollowsResize(driver);
    ExpectStoryBoxFollowsResize(driver);
    ExpectStoryBoxClearOfWhatItSpeaksOf();
    ExpectStoryBoxClearOfThePanel(driver);
    ExpectHandBelowButtonWords();
    ExpectLabelBesideItsElement(driver);
    ExpectLabelClearOfTheFight(driver);
    ExpectLabelClearOfWhatItTeaches(driver);
    ExpectEachCardStepSaysItsOwn(driver, cardWords);
    ExpectRefusedTapShown(driver);
    // A tap anywhere ends a highlight and does no more: a curious player taps what it shows.
    if (tutorial._lastTutorial == TutorialType::高亮UI) {
      const Ref<Node> shown = tutorial.tutorial_clip->innerTrans;
      const std::optional<Vec2> point =
          highlights == Highlights::TapThem && shown ? driver.ReachablePoint(shown) : IdlePoint();
      if (point) {
        driver.TapAt(*point);
        continue;
      }
    }
    const Ref<Node> hint = driver.TryFind("TutorialHint/spine");
    driver.TapAt(Game().roots->uiCam->WorldToScreenPoint((hint ? hint : Game().roots->uiRoot)->Position()));
  }
}

namespace {

/// The opening's steps, in their order.
constexpr std::array<void (*)(Driver&), 9> kOpeningSteps = {
    TellStory,      WinFirstFight, VisitOwl,    HearWalkLesson, FightOnFirstMap,
    ShopOnFirstMap, ToGateMap,     WalkGateMap, LoseOnBridge,
};

/// The step that a restart at the moment comes back to.
size_t StepAfterRestart(OpeningMoment moment) {
  switch (moment) {
    case OpeningMoment::FirstFight: return 0;
    case OpeningMoment::FirstRewards: return 2;
    case OpeningMoment::OwlsRune:
    case OpeningMoment::Tour:
    case OpeningMoment::FirstMap: return 3;
    case OpeningMoment::FightLesson: return 4;
    case OpeningMoment::ShopOnTheMap: return 6;
    case OpeningMoment::SecondMap: return 7;
    case OpeningMoment::Bridge: return 8;
  }
  return 0;
}

/// Plays the steps from `first` on, and returns at `until` if it comes.
void PlaySteps(Driver& driver, size_t first, std::optional<OpeningMoment> until) {
  stopAt = until;
  try {
    for (size_t step = first; step < kOpeningSteps.size(); ++step) kOpeningSteps[step](driver);
  } catch (const StoppedAt&) {
    stopAt.reset();
    return;
  }
  stopAt.reset();
  Expect(!until, "the opening to come to the moment asked for");
}

}  // namespace

List<OpeningFight> PlayOpening(Driver& driver, Move (*move)()) {
  fightsWon.Clear();
  playersMove = move;
  pointerResized = false;
  refusalSeen = false;
  storyResized = false;
  PassTitle(driver);
  PlaySteps(driver, 0, {});
  return fightsWon;
}

void PlayOpeningUntil(Driver& driver, OpeningMoment moment) {
  fightsWon.Clear();
  playersMove = BestMove;
  pointerResized = false;
  refusalSeen = false;
  storyResized = false;
  PassTitle(driver);
  PlaySteps(driver, 0, moment);
}

void ResumeOpening(Driver& driver, OpeningMoment restartedAt, std::optional<OpeningMoment> until) {
  const size_t step = StepAfterRestart(restartedAt);
  if (until) return PlaySteps(driver, step, until);
  for (size_t each = step; each < std::min(step + 2, kOpeningSteps.size()); ++each) kOpeningSteps[each](driver);
}

void HearTownNews(Driver& driver) {
  const auto hasNews = [](const MapTilePtr& tile) { return tile->Info().starts_with("Event_"); };
  WaitForFreeMap(driver);
  while (const MapTilePtr caller = FindTile(hasNews)) {
    WalkTo(driver, caller->hexPoint);
    HearEvent(driver);
    // The rune tree's story goes on through two cut-scenes and ends in its panel.
    while (CutSceneMgr::Instance()->Playing()) HearEvent(driver);
    driver.Wait(1);
    const bool runeTree = static_cast<bool>(driver.TryFind("RuneTreeV2"));
    if (runeTree) TapAfterShot(driver, "RuneTreeV2/ctn/ctn_down/btn_close", "rune-tree");
    driver.Wait(1);
    WaitForFreeMap(driver);
    // Where the seed's fall walked him, the figures around him stay in view.
    if (runeTree) {
      for (const std::string& fault : FiguresUnderHero()) Expect(false, fault + " after the rune tree");
    }
  }
}

}  // namespace quennet
