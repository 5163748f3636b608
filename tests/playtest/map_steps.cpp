/*
 * Moves over the hex map and through its events by reading the live game state and tapping through
 * the driver. A tap on a tile rests on TapPointOf, which projects spots of the tile to the screen
 * and keeps the first that TileTappedAt leads back to the same tile; TapTile and WalkIntoReach
 * build on that once WaitForMap has seen the map idle. In an event, ReadLine taps on after
 * WaitForLine has seen the line stand and had the box checked. The functions that begin with
 * Expect just measure what is on the screen.
 */
#include "playtest/map_steps.h"

#include <algorithm>
#include <deque>
#include <limits>

#include <fmt/core.h>

#include "base/json.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/stage_camera.h"
#include "game/core/tuning.h"
#include "game/data/localization.h"
#include "game/events/event_choices.h"
#include "game/events/event_flow.h"
#include "game/events/event_view.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_notes.h"

namespace quennet {
namespace {

/// As far as the map's own taps reach.
constexpr float kRayLength = 100;
/// Where a tile may be tapped, from its middle outwards, in parts of the spacing of its row and of the rows. A figure
/// that stands in front of a tile can cover its middle.
constexpr std::array<Vec2, 13> kTileSpots = {{{0, 0},
                                              {-0.2f, 0},
                                              {0.2f, 0},
                                              {0, 0.25f},
                                              {0, -0.25f},
                                              {-0.2f, 0.2f},
                                              {0.2f, 0.2f},
                                              {-0.2f, -0.2f},
                                              {0.2f, -0.2f},
                                              {-0.35f, 0},
                                              {0.35f, 0},
                                              {0, 0.4f},
                                              {0, -0.4f}}};

}  // namespace

// A map without tiles is not ready, and testing that first also keeps begin() from being read on
// an empty map. One tile's box stands for them all.
bool IsMapReady() {
  const GameMain& game = Game();
  const auto& tiles = game.mapConfig->hex2TileDic;
  return !tiles.Empty() && tiles.begin()->second->Box()->IsActiveAndEnabled() && !game.map->clickBlock &&
         !game.mapHero->IsWalking() && !game.events->IsOpen();
}

void WaitForMap(Driver& driver) { driver.WaitUntil("the map", IsMapReady); }

// Looks at the tile's middle alone and not at what stands in front of it, so a tile in view may
// still take no tap there; CanTapTile answers that.
bool IsTileInView(HexPoint point) {
  const Vec2 onScreen = Game().roots->stageCam->WorldToScreenPoint(Game().mapConfig->GetPointPos(point));
  return Screen::Get().SafeArea().Contains(onScreen) && !GameMain::IsPointerOverUIObject(onScreen);
}

void WaitForCamera(Driver& driver) {
  const Camera& camera = *Game().roots->stageCam;
  // A glide that turns as the hero stops stands still on its way, and comes back over where it stood a moment before:
  // at rest, it has kept within a tremble far below a pixel all through a sixth of a second, not only at its ends.
  constexpr int kFrames = 10;
  constexpr float kTremble = 0.002f;
  std::deque<Vec3> seen{camera.node->Position()};
  driver.Step();
  driver.WaitUntil("the camera to come to rest", [&] {
    seen.push_back(camera.node->Position());
    // The first position is there before the wait, so the tenth check brings an eleventh and drops
    // the oldest. From then on the last ten must all lie within kTremble of the newest, and a
    // camera that never moved still takes those ten checks.
    if (seen.size() <= kFrames) return false;
    seen.pop_front();
    return std::ranges::all_of(seen, [&](Vec3 at) { return glm::distance(at, seen.back()) < kTremble; });
  });
}

// Casts 40 * 60 = 2400 rays through the view and returns the share that meet no tile which
// `counts` accepts: 60 misses give 0.025. `among` holds the lowest and the highest row of the
// screen to look at, as x and y. A map without tiles is off altogether.
float ShareOfViewOff(const std::function<bool(const TilePtr&)>& counts, std::optional<Vec2> among) {
  const GameMain& game = Game();
  const Camera& camera = *game.roots->stageCam;
  const MapConfig& map = *game.mapConfig;
  if (map.hex2TileDic.Empty()) return 1;
  const Vec2 screen = Screen::Get().Size(), rows = among.value_or(game.camera->ClearRows());
  const float groundY = map.hex2TileDic.Values()[0]->WorldPos().y;
  // Nothing moves while it looks.
  const List<TilePtr> tiles = map.hex2TileDic.Values();
  std::vector<Vec3> places;
  for (const TilePtr& tile : tiles) places.push_back(tile->WorldPos());
  // The cells lie in rows of bricks, each half a gap from its neighbours either way.
  constexpr int kAcross = 40, kUp = 60;
  int off = 0;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) {
      // Each ray goes through the middle of its sample cell: on a screen 720 px wide, the first
      // column lies at 0.5 * 720 / 40 = 9 px.
      const Ray ray =
          camera.ScreenPointToRay({(i + 0.5f) * screen.x / kAcross, rows.x + (j + 0.5f) * (rows.y - rows.x) / kUp});
      // A level or rising ray never comes down to the ground, and dividing by a y near zero would
      // throw the hit far out. Such a sample counts as off.
      const bool ground = ray.direction.y < -1e-4f;
      const Vec3 hit = ground ? ray.At((groundY - ray.origin.y) / ray.direction.y) : Vec3(0);
      bool on = false;
      for (size_t k = 0; ground && !on && k < places.size(); ++k) {
        const Vec3& at = places[k];
        // A tile is taken as a box of one gap by one gap around its middle, which fills the brick
        // rows without holes. `counts` is asked last, so it runs just for tiles that the ray
        // meets.
        on = std::abs(hit.x - at.x) <= HexGrid::gridGap.x / 2 && std::abs(hit.z - at.z) <= HexGrid::gridGap.y / 2 &&
             counts(tiles[static_cast<int>(k)]);
      }
      off += on ? 0 : 1;
    }
  }
  return static_cast<float>(off) / (kAcross * kUp);
}

// Every tile is accepted here, so what is left is the part of the view over no tile at all.
float WaterShare(std::optional<Vec2> among) {
  return ShareOfViewOff([](const TilePtr&) { return true; }, among);
}

std::optional<HexPoint> TileTappedAt(Vec2 screen) {
  const GameMain& game = Game();
  // The figure is asked first because it can stand in front of another tile: its own tile then
  // wins over the one the ray would hit.
  TilePtr tile = game.mapHero->TileOfFigureAt(screen);
  if (!tile) {
    const List<RaycastHit> hits = RaycastAll(game.roots->stageCam->ScreenPointToRay(screen), kRayLength);
    // Just the first hit is looked up. If that node belongs to no tile, the answer is none,
    // whatever lies behind it.
    if (!hits.Empty()) tile = game.mapConfig->transform2TileDic.GetOr(hits[0].node);
  }
  return tile ? std::optional(tile->hexPoint) : std::nullopt;
}

// Spots are tried in the order of kTileSpots, so the middle is used whenever it works. The offsets
// lie on the ground, with a spot's y going along z, and are projected one by one. The last test
// asks which tile a tap there would really go to, which passes over a spot covered by another
// tile's figure.
std::optional<Vec2> TapPointOf(HexPoint point) {
  const Camera& camera = *Game().roots->stageCam;
  const Vec3 middle = Game().mapConfig->GetPointPos(point);
  for (const Vec2& spot : kTileSpots) {
    const Vec2 onScreen =
        camera.WorldToScreenPoint(middle + Vec3(spot.x * HexGrid::gridGap.x, 0, spot.y * HexGrid::gridGap.y));
    if (Screen::Get().SafeArea().Contains(onScreen) && !GameMain::IsPointerOverUIObject(onScreen) &&
        TileTappedAt(onScreen) == point) {
      return onScreen;
    }
  }
  return std::nullopt;
}

bool CanTapTile(HexPoint point) { return TapPointOf(point).has_value(); }

void TapTile(Driver& driver, HexPoint point) {
  WaitForMap(driver);
  // A player aims at a figure that stays under the finger: one that the view carries under it takes no tap. Nor does
  // the map take one where a box has just gone from under the finger, as a double tap's second.
  const TilePtr tile = Game().mapConfig->hex2TileDic.GetOr(point);
  std::optional<Vec2> spot;
  driver.WaitUntil("a spot of the tile " + point.ToString() + " that a tap reaches, kept under the finger", [&] {
    // Sought anew on each check, since the view or the figures may have moved. The spot tapped
    // below is therefore the one that passed the last check, not one from an earlier view.
    spot = TapPointOf(point);
    return spot.has_value() && (!tile || !Game().mapHero->SlidUnderFinger(tile, *spot)) &&
           !Game().mapHero->MeantForPanelGone(*spot);
  });
  if (spot) driver.TapAt(*spot);
}

/// How many taps on the tiles in view may bring a figure from off the view up to where it can be tapped.
constexpr int kMostTapsToReach = 6;

// Returns an empty string once the target can be tapped, else the reason why not, so the caller
// has to look at the result. It does not tap the target itself.
std::string WalkIntoReach(Driver& driver, HexPoint target) {
  MapConfig& map = *Game().mapConfig;
  for (int taps = 0; taps < kMostTapsToReach; ++taps) {
    WaitForMap(driver);
    WaitForCamera(driver);
    if (CanTapTile(target)) return {};
    const HexPoint at = Game().mapHero->path_playerNowPoint;
    std::optional<HexPoint> nearest;
    // Starting from the hero's own distance means that a tile must be strictly nearer to be
    // chosen, so the taps cannot lead back and forth. From 7 away, tiles at 8, 5, 5 and 4 are
    // taken in turn as no, yes, no and yes, and the one at 4 is tapped.
    int steps = at.Distance(target);
    for (const HexPoint point : map.hex2TileDic.Keys()) {
      if (point == at || map.IsBlocked(point) || Game().mapHero->StopsBeside(point) || !CanTapTile(point) ||
          map.FindPath(at, point).Empty())
        continue;
      if (const int away = point.Distance(target); away < steps) steps = away, nearest = point;
    }
    if (!nearest) return fmt::format("no tile in view from {} leads nearer to it", at.ToString());
    TapTile(driver, *nearest);
    // Gives the walk time to begin; otherwise the next WaitForMap could find the map still idle
    // and the hero not yet on his way.
    driver.Step(2);
  }
  return fmt::format("it is still out of reach of a tap after {} taps", kMostTapsToReach);
}

void StartRunOn(Driver& driver, std::string_view plainMapText) {
  constexpr int kSeed = 1000;
  WaitForMap(driver);
  Game().map->mapToLoad = MapText::Parse(plainMapText).ToStored();
  Game().map->InitMap();
  WaitForMap(driver);
  // Set after InitMap and the wait, so the run goes on from this seed whatever loading the map did
  // to it.
  Game().run->oriSeed = kSeed;
}

DecorationsSeen SeeDecorations() {
  const Camera& camera = *Game().roots->stageCam;
  const float bar = Game().camera->ClearRows().y;
  DecorationsSeen seen;
  for (const Ref<Node>& decoration : Game().mapConfig->mapObjRoot->Children()) {
    for (const Ref<SpriteRenderer>& picture : decoration->AllInTree<SpriteRenderer>(Search::ActiveOnly)) {
      const Rect bounds = picture->LocalBounds();
      float low = std::numeric_limits<float>::max(), top = std::numeric_limits<float>::lowest();
      for (const Vec2& corner : {bounds.min, bounds.Max()}) {
        const float y = camera.WorldToScreenPoint(picture->node->TransformPoint({corner, 0})).y;
        low = std::min(low, y);
        top = std::max(top, y);
      }
      // The two alphas multiply: 0.1 and 0.1 give 0.01, which is too faint to count as seen. A
      // picture whose lower end is at or above the window's top is hidden too. One that is neither
      // is reported as soon as its top passes the bar's lower edge, even if most of it is below.
      if (picture->color.a * picture->tint.a < 0.02f || low >= Screen::Get().Size().y) {
        ++seen.hidden;
      } else if (top > bar) {
        seen.underTopBar.Add(
            fmt::format("{} from {:.0f} to {:.0f} px up, the bar from {:.0f}", decoration->name, low, top, bar));
      }
    }
  }
  return seen;
}

// Opens an event from rows written in the test, each with its index as its id. What stands before
// the first line break is the text and the rest is the config, so "Hello\nX" gives "Hello" and
// "\nX", line break included. A row without a break is all text, with an empty config.
void OpenScript(int eventId, const List<std::string>& rows) {
  Localization& texts = *Game().localization;
  const std::string sheet = EventData::SheetName(eventId);
  Json json = Json::array();
  for (int id = 0; id < rows.Count(); ++id) {
    const std::string text = rows[id].substr(0, rows[id].find('\n'));
    json.push_back({{"id", id}, {"desc", text}, {"config", rows[id].substr(text.size())}});
    // The text is also entered under its key for the current language, so a lookup by key finds
    // the same line as the sheet holds.
    texts.Texts(texts.localizationType).Set(EventData::TextKey(sheet, id), text);
  }
  Game().events->Open(eventId, EventData(json, sheet));
}

List<Ref<Button>> OfferedButtons() {
  const EventChoices& choices = *Game().eventChoices;
  // The order is fixed but hidden or disabled buttons drop out, so an index is no fixed place:
  // with the left one hidden, the first entry is the right one.
  const List<Ref<Button>> all = {choices.event_btn_left, choices.event_btn_right, choices.event_btn_mid};
  return all.Where(
      [](const Ref<Button>& button) { return button->node->IsActiveInHierarchy() && button->interactable; });
}

// False during a script's own pause even if the event is clickable by then, so a tap is not sent
// into the pause.
bool AwaitsTap() {
  const EventFlow& flow = *Game().events;
  return flow.event_clickable && !flow.eventDelaying && Game().eventView->event_hintClick->IsActiveInHierarchy();
}

void ExpectMarkerOn(const Ref<Node>& box, const Ref<Node>& marker, std::string_view what) {
  const List<Ref<Skeleton>> rigs = marker->AllInTree<Skeleton>();
  Expect(!rigs.Empty(), fmt::format("{} to show its arrow", what));
  const Ref<Skeleton>& rig = rigs[0];
  const std::optional<PlacedBone> arrow = rig->Bone("arrow");
  Expect(arrow && arrow->sprite, fmt::format("{} to show its arrow", what));
  const Rect drawn = arrow->sprite->bounds;
  const Rect onBox = box->LocalRect();
  // The bone's transform may turn the sprite, so two opposite corners would not bound it. With all
  // four inside the box, the whole picture is.
  for (const Vec2& corner :
       {drawn.min, drawn.Max(), Vec2(drawn.min.x, drawn.Max().y), Vec2(drawn.Max().x, drawn.min.y)}) {
    // The third coordinate of 1 lets the transform's shift apply. From the rig's space the corner
    // then goes to the world and on into the box's own space, where it can be compared with onBox.
    const glm::vec3 local = arrow->transform * glm::vec3(corner, 1);
    const Vec2 at(box->InverseTransformPoint(rig->node->TransformPoint({local.x, local.y, 0})));
    Expect(onBox.Contains(at), fmt::format("{} to stand whole on its box", what));
  }
}

namespace {

/// A node's box on the screen with that of each of its parts that stands out of it, as a message's badge and OK.
Rect WithItsParts(const Node& node) {
  Rect box = ScreenRectOf(node, node.LocalRect());
  for (const Ref<Node>& part : node.Children()) {
    if (!part->IsActiveInHierarchy()) continue;
    const Rect more = ScreenRectOf(*part, part->LocalRect());
    // The box grows to hold both: one from 0 to 100 with a badge from 90 to 120 becomes 0 to 120.
    // Children of children are not looked at.
    const Vec2 low = glm::min(box.min, more.min), high = glm::max(box.Max(), more.Max());
    box = {low, high - low};
  }
  return box;
}

}  // namespace

void ExpectNotesClearOfTheFigures() {
  const GameMain& game = Game();
  const SceneRoots& roots = *game.roots;
  // Nothing is checked unless the map itself is what the player sees, with the hero on it and no
  // fight, town, event or panel.
  if (!roots.map_player->IsActiveInHierarchy() || roots.stage_fight || game.map->InTown() || game.events->IsOpen() ||
      roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); }))
    return;
  List<std::pair<std::string, Rect>> notes;
  if (const Ref<Node> face = game.popups->TempPopHintFace(); face && face->FirstInParents<CanvasGroup>()->alpha >= 0.5f)
    notes.Add({face->Get<Text>("ctn/tmp")->text, WithItsParts(*face)});
  // A toast less than half opaque is on its way in or out and is left out, as the hint above is.
  for (const Ref<Node>& toast : roots.PopoutWindowLayer->Children()) {
    if (!toast->IsActiveSelf() || !toast->name.starts_with("hint_popText") || toast->Get<CanvasGroup>()->alpha < 0.5f)
      continue;
    const Ref<Node> bubble = toast->Find("bg");
    notes.Add({bubble->Get<Text>("text")->text, ScreenRectOf(*bubble, bubble->LocalRect())});
  }
  if (notes.Empty()) return;
  // A piece's box, and a figure's picture, hold a little empty room around what they show.
  const float slack = 0.25f * Screen::Get().Size().y / roots.uiRoot->Size().y;
  // Takes the slack off every side. With a slack of 25 px, a rectangle 40 px wide would come to
  // -10, so it is held at 0, and `meet` lets an empty rectangle touch nothing. Edges that just
  // touch do not count as meeting either.
  const auto shrunk = [slack](Rect rect) { return Rect{rect.min + slack, glm::max(rect.size - 2 * slack, Vec2(0))}; };
  const auto meet = [](Rect a, Rect b) {
    return a.size.x > 0 && a.size.y > 0 && b.size.x > 0 && b.size.y > 0 && a.min.x < b.Max().x && b.min.x < a.Max().x &&
           a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  List<std::pair<std::string, Rect>> kept;
  for (const Rect& part : FigurePartsOnScreen(*roots.stageCam, *game.mapHero->map_player_spine()))
    kept.Add({"the hero", shrunk(part)});
  for (const Rect& figure : game.mapHero->FiguresAround(kNoteKeepsClearReach))
    kept.Add({"a figure near him", shrunk(figure)});
  for (const auto& [words, note] : notes) {
    for (const auto& [who, rect] : kept) {
      Expect(!meet(note, rect),
             fmt::format("the note \"{}\" to leave {} in sight: it stands from {:.0f} to {:.0f} px up and {:.0f} to "
                         "{:.0f} across, {} from {:.0f} to {:.0f} up and {:.0f} to {:.0f} across",
                         words.substr(0, 40), who, note.min.y, note.Max().y, note.min.x, note.Max().x, who, rect.min.y,
                         rect.Max().y, rect.min.x, rect.Max().x));
    }
  }
}

void ExpectBoxLooksRight() {
  const EventView& view = *Game().eventView;
  // A full page has no box to check, and before the line awaits a tap the marker is not up yet, so
  // both pass unchecked.
  if (!AwaitsTap() || view.root_event->Find("full")->IsActiveSelf()) return;
  const Ref<Node> box = view.root_event->Find("ctn/dialog/box");
  ExpectMarkerOn(box, view.event_hintClick, "the next-line marker");
  // At the lower corner where the lines end, in every box: the right one, or the left in a language read from the
  // right.
  const bool fromTheRight = Game().localization->localizationType == LocalizationType::ar;
  const float across = box->InverseTransformPoint(view.event_hintClick->Position()).x - box->LocalRect().Center().x;
  Expect(fromTheRight ? across < 0 : across > 0,
         fmt::format("the next-line marker at the box's {} end, where the lines end: it stands {:.2f} from its middle",
                     fromTheRight ? "left" : "right", across));
  if (view.event_bgImg->color.a > 0) {
    // The backdrop reaches the top and the bottom of the window: what lies behind the event never shows below it.
    const Ref<Node> backdrop = view.event_bgImg->node;
    const Rect drawn = backdrop->LocalRect();
    const Rect screen = view.root_event->LocalRect();
    // Both corners are brought into the event root's own space, because the backdrop may have a
    // scale of its own and its bounds could not be compared with the root's directly.
    const Vec2 low(view.root_event->InverseTransformPoint(backdrop->TransformPoint({drawn.min, 0})));
    const Vec2 high(view.root_event->InverseTransformPoint(backdrop->TransformPoint({drawn.Max(), 0})));
    Expect(low.y <= screen.min.y + 1e-3f && high.y >= screen.Max().y - 1e-3f,
           "the event's backdrop to reach the top and the bottom of the window");
  }
  // The box is laid out for the window's width at its full size, and the marker shrinks with a narrow window.
  Expect(std::abs(view.event_hintClick->localScale.x - Game().screenFit->CappedScale()) < 1e-3f,
         "the next-line marker to take a narrow window's scale");
  const Ref<Node> card = view.root_event->Find("ctn/card");
  const bool itemUp = card->IsActiveInHierarchy() && card->Get<CanvasGroup>()->alpha > 0.99f;
  // While an item's card is up, the plain box is expected even if a name is still set in the text.
  const bool named = !itemUp && !view.event_tmp_name->text.empty();
  const Sprite* shown = box->Get<Image>()->sprite;
  // Sprites are compared by address, which relies on LoadSprite giving the same object for the
  // same name each time.
  Expect(shown == Resources::Get().LoadSprite(named ? "Event/dialogue_box" : "Event/dialogue_box_plain"),
         named ? "a named line's box to show its name ribbon" : "a box with no name to show no name ribbon");
}

std::string WaitForLine(Driver& driver) {
  // The box stands open without words no longer than its opening takes (the wipe across, then the name fading in),
  // the script's own pauses aside.
  constexpr float kOpeningSeconds = (14 + 3) * AniFrameTime + 0.1f;
  const EventView& view = *Game().eventView;
  const Ref<Node> page = view.root_event->Find("full");
  float empty = 0;
  float longestEmpty = 0;
  driver.WaitUntil("a line of the event", [&] {
    const bool open = view.DialogShown() && !page->IsActiveSelf();
    const bool wordless = view.event_tmp_info->text.empty() || view.event_tmp_info->color.a < 0.05f;
    // A script's pause halts the count without clearing it: 0.3 s without words, a pause of 1 s
    // and 0.2 s more make 0.5 s. Words showing, or the box closing, set it back to 0.
    if (!Game().events->eventDelaying) empty = open && wordless ? empty + Time::Get().deltaTime : 0;
    // Kept apart because `empty` is normally back at 0 by the time the line awaits its tap.
    longestEmpty = std::max(longestEmpty, empty);
    return AwaitsTap();
  });
  Expect(longestEmpty <= kOpeningSeconds,
         fmt::format("a dialog box to show its words within {:.2f} s of opening, not {:.2f} s", kOpeningSeconds,
                     longestEmpty));
  ExpectBoxLooksRight();
  // A full page holds its words in a text of its own, so the line is read from whichever of the
  // two is up.
  return (page->IsActiveSelf() ? page->Get<Text>("tmp") : view.event_tmp_info)->PlainText();
}

std::string ReadLine(Driver& driver) {
  // Read before the tap, which moves the event on and may replace the words.
  std::string line = WaitForLine(driver);
  driver.Tap("Event/btn_click");
  return line;
}

// Returns at once if no event is open, so the event must have opened before this is called.
void WaitForEventEnd(Driver& driver) {
  driver.WaitUntil("the end of the event", [] { return !Game().events->IsOpen(); });
}

}  // namespace quennet
