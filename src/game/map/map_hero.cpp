#include "game/map/map_hero.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "base/numbers.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/acting/npc_act_player.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/status_bars.h"
#include "game/map/tile_events.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

constexpr float kRayLength = 100;
/// From the click to the first step.
constexpr float kSetOffSeconds = 0.1f;
/// A press that lifts within this many unscaled seconds, no further than this share of the screen's height from where
/// it went down, is a tap.
constexpr double kTapSeconds = 0.5;
constexpr float kTapSlop = 0.012f;
/// A press this near where one on a panel lifted, as a share of the screen's height, this soon after the panel went
/// from there and after the finger lifted, in unscaled seconds, is the second tap of a double tap: it was meant for the
/// panel.
constexpr float kSecondTapReach = 0.04f;
constexpr double kSecondTapSeconds = 0.5;
constexpr double kSecondTapAfterLiftSeconds = 1;
/// What is drawn at least this opaque hides what lies behind it; a clear catcher or a veil that dims lets it show.
constexpr float kOpaque = 0.9f;
constexpr const char* kIdle = "Idle-1";
constexpr const char* kWalk = "Walk-1";
constexpr const char* kRun = "Walk-2";
/// Where the hero may stand on his cell when he stops beside a figure, as shares of the way from its middle to its
/// edge across the screen, either way, and to its corner towards the viewer. He is drawn over every figure behind him,
/// and every figure in front of him over him, so he takes the place where his figure covers the least of theirs while
/// those in front leave most of him in view, and the nearest of those.
constexpr std::array kAcross{0.f,   0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, 0.4f, -0.4f, 0.5f,
                             -0.5f, 0.6f, -0.6f, 0.7f, -0.7f, 0.8f, -0.8f, 0.9f, -0.9f};
constexpr std::array kForward{0.f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f};
/// In town he may also step back from its middle, up the screen, where what he came to stands a row nearer and its
/// roof or a caller's mark reaches up over his feet, and what stands behind him leaves him room.
constexpr std::array kBackInTown{-0.1f, -0.2f, -0.3f, -0.4f, -0.5f, -0.6f, -0.7f};
/// Stepped back, what he came to hides no more of him than this.
constexpr float kSteppedMetHides = 0.03f;
/// His feet keep nearer the middle of his own cell than this share of their way to the next one's, so that he
/// stands on it and not on the line to another.
constexpr float kOnOwnCell = 0.9f;
/// What he covers of a figure beyond this share of it counts this many times more.
constexpr float kCoverFree = 0.1f;
constexpr float kCoverBeyondWeight = 5;
/// Beyond this share, so much that the figure would be hard to make out, many times more again.
constexpr float kCoverMuch = 0.11f;
constexpr float kCoverMuchWeight = 20;
/// Beyond this share of a figure on a run's map, other than scenery, even its outline over him leaves it hard to make
/// out: this many times more again.
constexpr float kCoverMost = 0.4f;
constexpr float kCoverMostWeight = 40;
/// Stepped back, he stands nearer what stands behind him, and no nearer than leaves the top of a figure there in view,
/// its roof, its sign or a caller's face, this share of its height, and most of the rest: what he covers of its top,
/// and of it beyond the second share, counts many times more than being lost behind a house.
constexpr float kTopPart = 0.6f, kCoverMostStepped = 0.15f, kCoverSteppedWeight = 1000;
/// What covering a tree or a barrel counts for, against a building or a sign.
constexpr float kSceneryWeight = 0.3f;
/// He may stand behind a figure in front of him up to this share of his own, as one stands behind a barrel; what it
/// hides of him beyond that counts as much as covering the whole of a building.
constexpr float kHiddenFree = 0.25f;
constexpr float kHiddenWeight = 1;
/// What hides more of him than this share of his figure, so that he is hard to find, counts this many times more;
/// stepped back, behind the figures of his own row too, beyond the second share many times more again.
constexpr float kHiddenMuch = 0.35f;
constexpr float kHiddenMuchWeight = 5;
constexpr float kHiddenMostStepped = 0.3f, kHiddenSteppedWeight = 100;
/// What he stops beside, in front of him, as a pineapple a row nearer, may hide no more of him than this share before
/// it weighs, and then many times more than other figures: there it would hide the hand and sword he holds out to it,
/// and they would read as drawn over it. He does not step up behind it to stand clear of scenery behind him.
constexpr float kMetHidesFree = 0.01f;
constexpr float kMetHidesWeight = 60;
/// How many moments of his idle his figure is measured at, as he stands.
constexpr int kIdleLooks = 8;
/// Across and up his figure, the points at which it is looked whether a figure in front hides him; in town, where what
/// he came to stands a row nearer with a caller's mark or a roof that reaches up over him, more finely, or a hand's
/// breadth between the looks would have him choose a stand behind it.
constexpr int kLooksAcross = 8, kLooksUp = 12;
constexpr int kTownLooksAcross = 12, kTownLooksUp = 16;
/// Across and up a figure near him, the points at which it is looked what of its picture he covers.
constexpr int kArtLooks = 16;
/// How far off, in cells, a figure behind him may stand and still show through him: a chest two rows up, straight
/// behind his head, stands as close on the screen as one on the cell beside him.
constexpr int kSeenThroughReach = 2;
/// How much nearer the viewer than the figure in front of it a figure's copy is drawn: more than the stage's sorting
/// tells apart.
constexpr float kGhostAhead = 0.003f;
/// Within this depth of his, a figure stands in his row.
constexpr float kSameRow = 1e-3f;
/// His silhouette shows through a figure in front of him once it hides more than this share of his art: more than the
/// hand, arm and sword that he holds out to what he stops beside, a tenth of him at most, whose outline would read as a
/// sword drawn through it. A figure to tap shows through one in front of it that hides more than this share of its
/// art.
constexpr float kHidesHim = 0.15f, kHidesFigure = 0.2f;
/// Where two or more in front of him hide more than that share of him together, his silhouette shows through each of
/// them that hides more than this share.
constexpr float kHidesPartOfHim = 0.12f;
/// It shows too through a figure in front of him that hides more than this share of his legs and feet, the lowest part
/// of his figure, as a gate's post, a tree or a brazier a row nearer may.
constexpr float kLegsOfHim = 0.3f, kHidesLegs = 0.3f;
/// What shows of him through what stands in front of him, and of a figure behind him over him where he hides much of
/// it: the outline of its pieces, this many pixels wide, in a light warm colour, so that what is drawn over it keeps
/// its own picture whole within and reads as standing in front of it, and what is hidden can still be found.
constexpr Color kSilhouette{1.f, 0.86f, 0.6f, 0.85f};
constexpr float kSilhouetteOutline = 2.5f;
/// Over his fur and clothes, the outline of a figure behind him is lighter and wider than his own over a figure in
/// front, so that it reads on his orange and green at every shape.
constexpr Color kOutlineOverHim{1.f, 0.96f, 0.84f, 1.f};
constexpr float kOutlineOverHimWidth = 4.f;
/// A figure behind him shows through him only where he still hides more than this share of its art.
constexpr float kCoversFigure = 0.2f;
/// How often it is looked which figures to tap are hidden.
constexpr float kXrayRecheckSeconds = 0.25f;
/// How many rows nearer the viewer a figure may stand and still reach up over him.
constexpr int kInFrontReach = 3;
/// Across and up what may be hidden, the points looked at.
constexpr int kFadeLooksAcross = 16, kFadeLooksUp = 20;

/// A piece's mask tells its art from the air around it at this many pixels to a unit, at most this many a side; fainter
/// than this is air.
constexpr float kMaskPixelsPerUnit = 24;
constexpr int kLargestMask = 256;
constexpr uint32_t kSolidAlpha = 0x40;

/// In pixels.
Rect ScreenRect(const Camera& camera, const Node& node, Rect local) {
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec2& corner :
       {local.min, local.Max(), Vec2(local.min.x, local.Max().y), Vec2(local.Max().x, local.min.y)}) {
    const Vec2 at(camera.WorldToScreenPoint(node.TransformPoint({corner, 0})));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return {low, high - low};
}

/// The figure's picture holds the point within its box, and art somewhere straight below it.
bool ArtBelow(const SpriteRenderer& icon, Vec2 local) {
  constexpr int kLooks = 16;
  const Rect bounds = icon.LocalBounds();
  if (!bounds.Contains(local)) return false;
  for (int i = 1; i <= kLooks; ++i) {
    if (icon.IsHit({local.x, local.y + (bounds.min.y - local.y) * static_cast<float>(i) / kLooks})) return true;
  }
  return false;
}

float OverlapArea(Rect a, Rect b) {
  const Vec2 size = glm::max(glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min), Vec2(0));
  return size.x * size.y;
}

/// What places a node in the world: its own placement, and that of each node above it.
List<float> PlacementOf(const Node& node) {
  List<float> placement;
  for (const Node* at = &node; at; at = at->Parent().Get()) {
    for (const Vec2& each : {at->anchoredPosition, at->sizeDelta, at->pivot, at->anchorMin, at->anchorMax})
      placement.AddRange({each.x, each.y});
    const Quat turn = at->localRotation;
    placement.AddRange(
        {at->localZ, turn.x, turn.y, turn.z, turn.w, at->localScale.x, at->localScale.y, at->localScale.z});
  }
  return placement;
}

/// A cell of the map with an event of its own, or a building of the town: not plain ground, where an open gate may
/// stand, nor scenery.
bool HasSomethingToMeet(const MapTileData& record) {
  using enum MapEventType;
  return record.type != 无 && record.type != 障碍 && record.type != 起点;
}

void Dress(Ref<Skeleton> skeleton, SkeletonData* rig) {
  skeleton->SetRig(rig);
  skeleton->Play(kIdle, true);
}

/// The corners of each piece of the figure but its shadow, in the world.
using PieceCorners = std::array<Vec3, 4>;
List<PieceCorners> FigurePieceCorners(Skeleton& figure) {
  List<PieceCorners> pieces;
  if (!figure.Rig()) return pieces;
  for (const auto& bone : figure.Rig()->bones) {
    const std::optional<PlacedBone> placed = figure.Bone(bone.name);
    if (!placed || !placed->sprite || placed->sprite->name.find("shadow") != std::string::npos) continue;
    const Rect bounds = placed->sprite->bounds;
    PieceCorners corners;
    int i = 0;
    for (const Vec2& corner :
         {bounds.min, bounds.Max(), Vec2(bounds.min.x, bounds.Max().y), Vec2(bounds.Max().x, bounds.min.y)}) {
      corners[i++] = figure.node->TransformPoint({Vec2(placed->transform * Vec3(corner, 1)), 0});
    }
    pieces.Add(corners);
  }
  return pieces;
}

/// The box on the screen of a piece moved that far through the world.
Rect PieceOnScreen(const Camera& camera, const PieceCorners& corners, Vec3 moved = Vec3(0)) {
  Vec2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
  for (const Vec3& corner : corners) {
    const Vec2 at(camera.WorldToScreenPoint(corner + moved));
    low = glm::min(low, at);
    high = glm::max(high, at);
  }
  return {low, high - low};
}

}  // namespace

List<Rect> FigurePartsOnScreen(const Camera& camera, Skeleton& figure) {
  List<Rect> parts;
  for (const PieceCorners& corners : FigurePieceCorners(figure)) parts.Add(PieceOnScreen(camera, corners));
  return parts;
}

FigureArt::FigureArt(const Camera& camera, Skeleton& figure, PieceMasks& masks) : camera(camera), node(figure.node) {
  if (!figure.Rig()) return;
  for (const auto& bone : figure.Rig()->bones) {
    const std::optional<PlacedBone> placed = figure.Bone(bone.name);
    if (!placed || !placed->sprite || placed->color.a <= 0 || placed->sprite->name.find("shadow") != std::string::npos)
      continue;
    const Sprite& sprite = *placed->sprite;
    auto mask = masks.find(&sprite);
    if (mask == masks.end()) {
      const auto side = [](float units) { return std::clamp(CeilToInt(units * kMaskPixelsPerUnit), 1, kLargestMask); };
      mask =
          masks
              .emplace(&sprite, SpritePicture(sprite).Rasterize(side(sprite.bounds.size.x), side(sprite.bounds.size.y)))
              .first;
    }
    pieces.Add({glm::inverse(placed->transform), &sprite, &mask->second});
  }
}

bool FigureArt::At(Vec2 screen) const {
  if (pieces.Empty()) return false;
  const std::optional<Vec2> local = camera.ScreenToLocalPoint(*node, screen);
  if (!local) return false;
  return pieces.Any([&](const Piece& piece) {
    const Vec2 at(piece.fromFigure * Vec3(*local, 1));
    const Rect bounds = piece.sprite->bounds;
    if (!bounds.Contains(at) || piece.mask->width <= 0 || piece.mask->height <= 0) return false;
    // The mask's rows run from the top.
    const Vec2 fraction = (at - bounds.min) / bounds.size;
    const int x = std::min(TruncateToInt(fraction.x * static_cast<float>(piece.mask->width)), piece.mask->width - 1);
    const int y =
        std::min(TruncateToInt((1 - fraction.y) * static_cast<float>(piece.mask->height)), piece.mask->height - 1);
    return piece.mask->pixels[static_cast<size_t>(y) * piece.mask->width + x] >> 24 >= kSolidAlpha;
  });
}

namespace {

/// The box around the pieces.
Rect AroundParts(const List<Rect>& parts) {
  if (parts.Empty()) return {};
  Vec2 low = parts[0].min, high = parts[0].Max();
  for (const Rect& part : parts) {
    low = glm::min(low, part.min);
    high = glm::max(high, part.Max());
  }
  return {low, high - low};
}

}  // namespace

Rect FigureOnScreen(const Camera& camera, Skeleton& figure) { return AroundParts(FigurePartsOnScreen(camera, figure)); }

MapHero::MapHero(GameMain& game) : Topic(game) {
  Bind(spine, "map_player_spine");
  Bind(map_playerButterfly_spine, "map_playerButterfly_spine");
  Bind(map_player_point, "map_player_point");
  Bind(map_end_point, "map_end_point");
  Bind(markers, "map_markers");
  Bind(heroScale_map, "heroScale_map");
  Bind(heroScale_fight, "heroScale_fight");
  Bind(heroScale_town, "heroScale_town");
}

Ref<Skeleton> MapHero::map_player_spine() const { return spine; }

float MapHero::OnLandScale() const { return game.map->InTown() ? heroScale_town : heroScale_map; }

Vec3 MapHero::CamMapGridOffset() const { return game.camera->_mapCamDir * game.camera->_mapCamDis; }

void MapHero::PrepareForNewMap() {
  pathList.Clear();
  playerMoveTime = 0;
  SetStandAside(Vec3(0));
  // The rig's art may be another's now, and a bundle's sprites go with it.
  pieceMasks.clear();
  Dress(spine, LoadCharaSpine(game.run->nowCharaId, false));
  Dress(game.statusBars->dungeon_charaProfile->Get<Skeleton>("profile/spine"),
        LoadCharaSpine(game.run->nowCharaId, true));
  for (const Ref<Node>& node : {game.roots->map_player, map_player_point, map_end_point}) node->SetActive(false);
}

void MapHero::AppearAt(const Tile& tile) {
  for (const Ref<Node>& node : {game.roots->map_player, map_player_point}) {
    node->SetActive(true);
    node->SetPosition(tile.WorldPos());
  }
  spine->node->Parent()->SetScale(OnLandScale());
  spine->Play(kIdle, true);
  path_playerNowPoint = tile.hexPoint;
  game.mapConfig->LightUpFromPoint(tile.hexPoint, game.run->charaSighDistance);
  // A map's first view follows nothing that the player saw before it.
  lastSeenView.reset();
  hiddenView.reset();
  // The view is measured for the land and the figures that he will see from there, with the cells around him lit.
  game.camera->RefreshStandBack(tile.WorldPos());
  game.camera->SetStageCamPos(game.camera->FramedCamPos(tile.WorldPos()));
  // Where a map begins or a run goes on, beside the figure he last met, he stands clear of it as where he stops.
  StandClear();
  // He keeps the way he faced as he walked into the map before, for which his figure has just stood aside: turned
  // round as he shows, it would stand on the other side of his cell from his ring.
  const float facing = game.roots->map_player->localScale.x < 0 ? -1 : 1;
  DoTweenConfig::DoScale(game.roots->map_player, Vec2(0), Vec2(facing, 1), DoTweenConfig::kTime, EaseType::Overshoot);
}

void MapHero::SetInFight(bool inFight) {
  game.roots->map_player->Get<BoxCollider>()->SetEnabled(inFight);
  SetStandAside(Vec3(0));
  spine->node->Parent()->SetScale(inFight ? heroScale_fight : OnLandScale());
  markers->SetActive(!inFight);
}

void MapHero::Map_ClickMapGrid(bool isClickDown) {
  if (isClickDown) press.reset();
  if (game.map->clickBlock || CutSceneMgr::Instance()->Playing()) return;
  const Vec2 pointer = Input::Get().pointerPosition;
  if (GameMain::IsPointerOverUIObject(pointer)) return;
  // A press that went down on a panel, held on as the panel goes, or one that comes down where a panel has just gone
  // from under the finger, was meant for the panel: it acts on nothing in the world.
  if ((panelPress && panelPress->held) || (press && press->refused)) return;
  if (isClickDown && MeantForPanelGone(pointer)) {
    press = Press{.screen = pointer, .time = Time::Get().unscaledTime, .refused = true};
    return;
  }
  // As he sets off the view may glide after him, and carry other cells under a finger that has not moved: while the
  // press is young and rests where it went down, its repeats mean what it went down on.
  if (!isClickDown && RestsWherePressed()) {
    if (press->tile && WalkTo(*press->tile, true)) press->repeated = true;
    return;
  }
  if (press && !RestsWherePressed()) press.reset();
  const TilePtr tile = TileUnderPointer();
  if (isClickDown) press = Press{tile, pointer, Time::Get().unscaledTime};
  if (tile) Map_ClickMapGrid_AtTile(*tile, !isClickDown);
}

void MapHero::LiftFromMap() {
  const std::optional<Press> lifted = std::exchange(press, std::nullopt);
  if (!lifted || !lifted->repeated || !lifted->tile) return;
  press = lifted;
  const bool tap = RestsWherePressed();
  press.reset();
  if (!tap || game.map->clickBlock || CutSceneMgr::Instance()->Playing() ||
      GameMain::IsPointerOverUIObject(Input::Get().pointerPosition))
    return;
  // The tap sounded as the press went down.
  WalkTo(*lifted->tile, false);
}

bool MapHero::RestsWherePressed() const {
  if (!press || Time::Get().unscaledTime - press->time >= kTapSeconds) return false;
  return glm::distance(Input::Get().pointerPosition, press->screen) < kTapSlop * Screen::Get().Size().y;
}

TilePtr MapHero::TileUnderPointer() const {
  // A figure rises over the cells behind it, and a tap on it means its own cell.
  TilePtr tile = TileOfFigureAt(Input::Get().pointerPosition);
  if (!tile) tile = game.mapConfig->transform2TileDic.GetOr(Map_RayGetTarget());
  // A tap or a held press acts only on what has stayed under the finger for a moment, however the view glides: not on
  // what the view has just carried there.
  if (tile && SlidUnderFinger(tile, Input::Get().pointerPosition)) return nullptr;
  return tile;
}

bool MapHero::SlidUnderFinger(const TilePtr& tile, Vec2 screen) const {
  const MapTilePtr record = game.mapConfig->tile2MapData.GetOr(tile);
  const Ref<SpriteRenderer> icon = tile->Icon();
  if (!game.camera || !record || !record->lighted || !StopsBeside(tile->hexPoint) || !icon ||
      !icon->IsActiveAndEnabled() || !icon->sprite)
    return false;
  const Camera& camera = *game.roots->stageCam;
  const Rect local = icon->LocalBounds();
  const Rect seen = ScreenRect(camera, *icon->node, local);
  const float side = std::min(seen.size.x, seen.size.y);
  // From where the camera stood, a point of the world showed where the point as far off the other way shows now.
  const Vec3 middle = icon->node->TransformPoint({local.Center(), 0});
  const Vec2 now(camera.WorldToScreenPoint(middle));
  const Vec3 eye = camera.node->Position();
  const auto slidFrom = [&](Vec3 place) {
    const Vec2 shift = Vec2(camera.WorldToScreenPoint(middle + eye - place)) - now;
    // A bob is no move; a glide that kept the figure under the point all along is one the player followed.
    return Control::MovedAway(glm::length(shift), side) && !Rect{seen.min + shift, seen.size}.Contains(screen);
  };
  const double time = Time::Get().unscaledTime;
  // What the view did behind a panel the player sees only as it goes, and he takes in the new view from then on, as he
  // does a list that changed behind one.
  if (hiddenView && hiddenView->shownAgain && time - *hiddenView->shownAgain < Control::kSeenSeconds &&
      slidFrom(hiddenView->seen))
    return true;
  const double since = time - Control::kSettleSeconds;
  return std::ranges::any_of(viewPlaces,
                             [&](const auto& place) { return place.first >= since && slidFrom(place.second); });
}

bool MapHero::PanelOverView() {
  const Ref<Graphic> top = PointerRouter::Get().GraphicAt(0.5f * Screen::Get().Size());
  if (!top) return false;
  float alpha = top->color.a * top->tint.a;
  for (Ref<Node> above = top->node; above; above = above->Parent()) {
    if (const Ref<CanvasGroup> group = above->TryGet<CanvasGroup>(); group && group->IsEnabled()) alpha *= group->alpha;
  }
  return alpha >= kOpaque;
}

void MapHero::RememberView() {
  const double now = Time::Get().unscaledTime;
  const Vec3 eye = game.roots->stageCam->node->Position();
  // In a fight the camera looks at the fight's stage.
  const bool hidden = game.roots->stage_fight || PanelOverView();
  if (game.roots->stage_fight) {
    lastSeenView.reset();
    hiddenView.reset();
  } else if (hidden && lastSeenView && (!hiddenView || hiddenView->shownAgain)) {
    hiddenView = HiddenView{*lastSeenView, std::nullopt};
  } else if (!hidden && hiddenView && !hiddenView->shownAgain) {
    hiddenView->shownAgain = now;
  }
  if (!hidden) lastSeenView = eye;
  viewPlaces.emplace_back(now, eye);
  while (viewPlaces.front().first < now - Control::kSettleSeconds - 0.1) viewPlaces.pop_front();
}

void MapHero::WatchPanelPress() {
  WatchWayOut();
  const Input& input = Input::Get();
  const double now = Time::Get().unscaledTime;
  if (input.WentDown() && GameMain::IsPointerOverUIObject(input.pointerPosition))
    panelPress = PanelPress{input.pointerPosition, now, true, std::nullopt};
  if (!panelPress) return;
  if (panelPress->held) {
    // It follows the finger over the panel, and holds where the panel went from under it.
    if (!panelPress->gone) panelPress->screen = input.pointerPosition;
    panelPress->time = now;
    panelPress->held = input.IsHeld() && !input.WentUp();
  }
  if (!panelPress->gone && !GameMain::IsPointerOverUIObject(panelPress->screen)) panelPress->gone = now;
  if (!panelPress->held && !MightBeSecondTap()) panelPress.reset();
}

void MapHero::HoldWayOut(const Ref<Node>& control) {
  if (control) wayOut = WayOut{control, ScreenRect(CanvasCameraOf(*control), *control, control->LocalRect())};
}

void MapHero::WatchWayOut() {
  if (!wayOut) return;
  const double now = Time::Get().unscaledTime;
  if (!wayOut->gone && wayOut->control && wayOut->control->IsActiveInHierarchy()) {
    wayOut->screen = ScreenRect(CanvasCameraOf(*wayOut->control), *wayOut->control, wayOut->control->LocalRect());
  } else if (!wayOut->gone) {
    wayOut->gone = now;
  } else if (now - *wayOut->gone > Control::kSeenSeconds) {
    wayOut.reset();
  }
}

bool MapHero::MightBeSecondTap() const {
  const double now = Time::Get().unscaledTime;
  return panelPress && now - panelPress->time <= kSecondTapAfterLiftSeconds &&
         (!panelPress->gone || now - *panelPress->gone <= kSecondTapSeconds);
}

bool MapHero::MeantForPanelGone(Vec2 screen) const {
  // Where the box went by itself, the player who had not seen it go took the way out that it showed, for as long as a
  // list's control that changed behind a panel waits before it takes a press.
  if (wayOut && wayOut->screen.Contains(screen)) return true;
  return MightBeSecondTap() && panelPress->gone && !panelPress->held &&
         glm::distance(screen, panelPress->screen) < kSecondTapReach * Screen::Get().Size().y;
}

TilePtr MapHero::TileOfFigureAt(Vec2 screen) const {
  const Camera& camera = *game.roots->stageCam;
  const MapConfig& map = *game.mapConfig;
  const Mat4 viewProjection = camera.ViewProjection();
  // The stage draws its figures by sorting order, then from far to near, and at one depth in the order of the tree,
  // so the last one met in that order at the point is the one the player sees there. A tree or a rock seen there
  // hides the figures behind it, and the tap goes to the ground.
  TilePtr seen;
  std::pair<int, float> seenOrder;
  // Where no figure is drawn at the point, the air within an event's figure above its art, as among a spring's wisps
  // of steam, is still the figure's: a tap there means it, and not the cell behind it.
  TilePtr over;
  std::pair<int, float> overOrder;
  for (const Ref<Node>& cell : map.mapGridRoot->Children()) {
    const TilePtr tile = map.transform2TileDic.GetOr(cell);
    const MapTilePtr record = tile ? map.tile2MapData.GetOr(tile) : nullptr;
    if (!record || !record->lighted) continue;
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon->IsActiveAndEnabled()) continue;
    const auto orderOf = [&](const SpriteRenderer& art) {
      const float depth = (viewProjection * glm::vec4(art.node->Position(), 1)).w;
      return std::pair<int, float>(art.sortingOrder, -std::round(depth * 1000));
    };
    // Where a figure to tap shows through one in front of it, its copy is drawn over that one, and a tap on the copy
    // means the figure that the player sees there.
    const Ref<Node> xrayNode = icon->node->TryFind("xray");
    const Ref<SpriteRenderer> xray = xrayNode ? xrayNode->TryGet<SpriteRenderer>() : nullptr;
    if (xray && xray->sprite) {
      const std::optional<Vec2> onCopy = camera.ScreenToLocalPoint(*xray->node, screen);
      if (onCopy && xray->IsHit(*onCopy) && (!seen || orderOf(*xray) >= seenOrder)) {
        seen = tile;
        seenOrder = orderOf(*xray);
      }
    }
    const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon->node, screen);
    if (!local) continue;
    const std::pair<int, float> order = orderOf(*icon);
    if (!icon->IsHit(*local)) {
      if ((!over || order > overOrder) && StopsBeside(tile->hexPoint) && ArtBelow(*icon, *local)) {
        over = tile;
        overOrder = order;
      }
      continue;
    }
    if (seen && order < seenOrder) continue;
    seen = tile;
    seenOrder = order;
  }
  if (!seen) return over;
  return StopsBeside(seen->hexPoint) ? seen : nullptr;
}

Ref<Node> MapHero::Map_RayGetTarget() const {
  const List<RaycastHit> hits =
      RaycastAll(game.roots->stageCam->ScreenPointToRay(Input::Get().pointerPosition), kRayLength);
  return hits.Empty() ? nullptr : hits[0].node;
}

void MapHero::Map_ClickMapGrid_AtHexPoint(HexPoint hp) {
  const TilePtr tile = game.mapConfig->hex2TileDic[hp];
  Map_ClickMapGrid_AtTile(*tile, false);
}

void MapHero::Map_ClickMapGrid_AtTile(const Tile& tile, bool isPress) {
  if (!isPress) PlaySfx("event:/sfx/stage/zone_click");
  const bool setsOff = WalkTo(tile, isPress);
  // A portal tapped says where it leads as he sets off for it; one he cannot reach has said there is no way, and keeps
  // its word for when he can.
  const MapTilePtr record = game.mapConfig->GetMapData(tile.hexPoint);
  if (!isPress && setsOff && record && record->lighted && record->type == MapEventType::传送)
    game.tileEvents->TellWhereItLeads(record);
}

bool MapHero::WalkTo(const Tile& tile, bool isPress) {
  const MapConfig& map = *game.mapConfig;
  if (tile.hexPoint == path_playerNowPoint && !IsWalking()) {
    if (!isPress) game.tileEvents->TriMapEvent(map.GetMapData(path_playerNowPoint));
    return false;
  }

  const bool isObstacle = map.GetMapData(tile.hexPoint)->type == MapEventType::障碍;
  const std::optional<HexPoint> target = isObstacle ? map.FindNearestPoint(tile.hexPoint) : tile.hexPoint;
  if (!target) return false;
  List<HexPoint> path = map.FindPath(path_playerNowPoint, *target);
  if (isPress && path.Count() > 1 && StopsBeside(*target)) path.RemoveLast();
  if (path.Empty() && !isPress && !isObstacle) TellNoWayTo(*target);
  if (path.Count() < 2) return false;

  const bool changed = path_endPoint != *target || pathList != path;
  path_endPoint = *target;
  map_end_point->SetActive(true);
  map_end_point->SetPosition(map.GetPointPos(*target));
  pathList = path;
  if (IsWalking()) return changed;
  playerMoveTime = kSetOffSeconds;
  playerMoveFrom = playerMoveTo = game.roots->map_player->Position();
  return true;
}

void MapHero::TellNoWayTo(HexPoint target) const {
  const MapConfig& map = *game.mapConfig;
  // Plain ground and the dark say nothing: the player meant an event he can see, and a cut-scene's walk means none.
  if (!map.GetMapData(target)->lighted || !StopsBeside(target) || CutSceneMgr::Instance()->Playing()) return;
  const auto unwonFight = [](const MapTileData& cell) { return cell.lighted && cell.type == MapEventType::战斗; };
  const bool enemyInTheWay = !map.FindPath(path_playerNowPoint, target, unwonFight).Empty();
  game.sharedPopups->CallHintPopText(Tr(enemyInTheWay ? "map_noWay_enemy" : "map_noWay"));
}

bool MapHero::StopsBeside(HexPoint point) const {
  using enum MapEventType;
  const MapEventType type = game.mapConfig->GetMapData(point)->type;
  return type == 奖励 || type == 战斗 || type == 传送 || type == 商店 || type == 温泉 || type == NPC;
}

void MapHero::Map_UpdatePlayerMove(float dt) {
  if (!IsWalking()) {
    if (!stepAsideTo) return;
    const Ref<Node> hero = game.roots->map_player;
    const Vec3 way = *stepAsideTo - hero->Position();
    const float pace = HexGrid::gridGap.x / StageMoveProgressTime * dt, left = glm::length(way);
    hero->SetPosition(left <= pace ? *stepAsideTo : hero->Position() + way * (pace / left));
    if (left <= pace) stepAsideTo.reset();
    return;
  }
  stepAsideTo.reset();
  // Setting off from where his figure stood aside, it comes back onto his path at his walking pace.
  if (standAside != Vec3(0)) {
    const float back = HexGrid::gridGap.x / StageMoveProgressTime * dt;
    const float aside = glm::length(standAside);
    SetStandAside(aside > back ? standAside * (1 - back / aside) : Vec3(0));
  }
  playerMoveTime -= dt;
  if (!IsWalking()) return EndStep();
  game.roots->map_player->SetPosition(Lerp(playerMoveFrom, playerMoveTo, 1 - playerMoveTime / StageMoveProgressTime));
}

// The points looked at, and where each meets the figure's plane, follow from the camera's rays and the figure's
// placement alone, and whether its picture is there from its picture: what it was, it is while none of them changes.
// Measured afresh, the points under his pieces are looked at first: where he covers none of its art, or so much that
// the rest could not bring the share down to `share`, those are not looked at.
bool MapHero::CoversMuchOf(const Camera& camera, const Camera::Rays& rays, const SpriteRenderer& icon,
                           const List<Rect>& parts, const FigureArt& art, float share, List<ArtSeen>& seen) {
  constexpr int kLooks = 32;
  // His art lies within the boxes of his pieces: a point outside them is not looked at for it.
  const auto under = [&](Vec2 at) { return parts.Any([at](const Rect& part) { return part.Contains(at); }); };
  const auto covers = [&](Vec2 at) { return under(at) && art.At(at); };
  const auto beyond = [share](int covered, int art) {
    return art > 0 && static_cast<float>(covered) / static_cast<float>(art) > share;
  };
  List<float> placement = PlacementOf(*icon.node);
  const auto same = [&](const ArtSeen& each) {
    return each.icon == &icon && each.rays == rays && each.sprite == icon.sprite && each.size == icon.size &&
           each.flipX == icon.flipX && each.flipY == icon.flipY && each.placement == placement;
  };
  if (const int kept = artSeen.FindIndex(same); kept >= 0) {
    seen.Add(artSeen[kept]);
    const List<Vec2>& figure = artSeen[kept].art;
    return beyond(static_cast<int>(std::ranges::count_if(figure.Items(), covers)), figure.Count());
  }
  ArtSeen looked{&icon, rays, icon.sprite, icon.size, icon.flipX, icon.flipY, std::move(placement), {}};
  const Rect box = ScreenRect(camera, *icon.node, icon.LocalBounds());
  const auto hit = [&](Vec2 at) {
    const std::optional<Vec2> local = Camera::PointOnRectPlane(icon.node->RayInside(rays.Through(at)));
    return local && icon.IsHit(*local);
  };
  // The points under his pieces first: where his art covers none of the figure's there, or so much that the rest of
  // it could not bring the share down, the rest is not looked at.
  List<Vec2> elsewhere;
  int covered = 0;
  for (int i = 0; i < kLooks; ++i) {
    for (int j = 0; j < kLooks; ++j) {
      const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / kLooks, (j + 0.5f) / kLooks);
      if (!under(at)) {
        elsewhere.Add(at);
      } else if (hit(at)) {
        looked.art.Add(at);
        covered += art.At(at);
      }
    }
  }
  if (covered == 0) return false;
  if (beyond(covered, looked.art.Count() + elsewhere.Count())) return true;
  for (const Vec2& at : elsewhere)
    if (hit(at)) looked.art.Add(at);
  const bool much = beyond(covered, looked.art.Count());
  seen.Add(std::move(looked));
  return much;
}

void MapHero::ShowFiguresBehindHim() {
  const MapConfig* map = game.mapConfig.get();
  const auto outlineOf = [map](HexPoint point) -> Ref<Silhouette> {
    const TilePtr tile = map ? map->hex2TileDic.GetOr(point) : nullptr;
    return tile ? tile->Icon()->node->TryGet<Silhouette>() : nullptr;
  };
  for (const HexPoint point : seenThrough) {
    if (const Ref<Silhouette> outline = outlineOf(point)) outline->SetEnabled(false);
  }
  seenThrough.Clear();
  spine->showsSilhouettes = false;
  const Ref<Node> hero = game.roots->map_player;
  if (!map || map->hex2TileDic.Empty() || IsWalking() || !hero->IsActiveInHierarchy() ||
      game.roots->battleCtn->IsActiveInHierarchy())
    return;
  const Camera& camera = *game.roots->stageCam;
  const List<Rect> parts = FigurePartsOnScreen(camera, *spine);
  const Rect standing = AroundParts(parts);
  if (standing.size.x <= 0) return;
  const FigureArt art(camera, *spine, pieceMasks);
  const Camera::Rays rays(camera);
  // What is looked at now is kept for the next frame.
  List<ArtSeen> seen;
  for (const HexPoint point : map->GetAllNeighbor(path_playerNowPoint, kSeenThroughReach)) {
    const TilePtr tile = map->hex2TileDic.GetOr(point);
    const MapTilePtr record = tile ? map->tile2MapData.GetOr(tile) : nullptr;
    // He is drawn over the figures of his own row as well, as over a lever or a chest beside him. He stands aside from
    // them where he stops; what he still hides much of shows, a light tower or a building of the town as much as an
    // event; trees and rocks may be stood over, and so may what stands on open ground, as an open gate's posts, which
    // would otherwise be drawn across his face. He stands within what stands on his own cell, as in a gateway.
    if (!record || !record->lighted || !HasSomethingToMeet(*record) || point == path_playerNowPoint ||
        tile->WorldPos().z < Feet().z - kSameRow)
      continue;
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon->IsActiveAndEnabled() || !icon->sprite) continue;
    if (OverlapArea(standing, ScreenRect(camera, *icon->node, icon->LocalBounds())) <= 0) continue;
    if (!CoversMuchOf(camera, rays, *icon, parts, art, kCoversFigure, seen)) continue;
    // He stands in front of it and is drawn whole over it; where he hides it, its outline is drawn over him, so that
    // it can be found and does not read as lying on him, as a copy of it drawn over him would.
    Ref<Silhouette> outline = icon->node->TryGet<Silhouette>();
    if (!outline) outline = icon->node->Add<Silhouette>();
    outline->color = kOutlineOverHim;
    outline->outline = kOutlineOverHimWidth;
    outline->SetEnabled(true);
    spine->showsSilhouettes = true;
    seenThrough.Add(point);
  }
  artSeen = std::move(seen);
}

bool MapHero::IsSeenThrough(const SpriteRenderer& icon) const {
  const MapConfig* map = game.mapConfig.get();
  return map && seenThrough.Any([&](HexPoint point) {
    const TilePtr tile = map->hex2TileDic.GetOr(point);
    return tile && tile->Icon().Get() == &icon;
  });
}

void MapHero::KeepThemInView(float dt) {
  // The marker stays on his cell, where a fight's end puts him back; its ring follows his feet once he stands.
  if (const Ref<Node> ring = map_player_point->TryFind("ring")) {
    const Vec3 cell = map_player_point->Position(), feet = Feet();
    ring->SetPosition(IsWalking() ? cell : Vec3(feet.x, cell.y, feet.z));
  }
  const MapConfig* map = game.mapConfig.get();
  if (!map || map->hex2TileDic.Empty()) {
    if (const Ref<Silhouette> silhouette = spine->node->TryGet<Silhouette>()) silhouette->SetEnabled(false);
    return;
  }
  const Camera& camera = *game.roots->stageCam;
  const Mat4 viewProjection = camera.ViewProjection();
  const auto depthOf = [&](const Node& node) { return (viewProjection * glm::vec4(node.Position(), 1)).w; };
  const auto shown = [](const TilePtr& tile, const MapTilePtr& record) -> Ref<SpriteRenderer> {
    if (!tile || !record || !record->lighted) return nullptr;
    const Ref<SpriteRenderer> icon = tile->Icon();
    return icon && icon->IsActiveAndEnabled() && icon->sprite ? icon : nullptr;
  };
  // One ray through each point looked at serves every figure there.
  const Camera::Rays rays(camera);
  // The figures nearer the viewer than `depth`, a few rows about `point`, whose pictures meet `box`.
  const auto inFront = [&](HexPoint point, float depth, Rect box) {
    List<Ref<SpriteRenderer>> covering;
    for (const HexPoint near : map->GetAllNeighbor(point, kInFrontReach)) {
      const TilePtr tile = map->hex2TileDic.GetOr(near);
      const Ref<SpriteRenderer> icon = tile ? shown(tile, map->tile2MapData.GetOr(tile)) : nullptr;
      if (!icon || tile->WorldPos().z >= depth - kSameRow) continue;
      if (OverlapArea(box, ScreenRect(camera, *icon->node, icon->LocalBounds())) <= 0) continue;
      covering.Add(icon);
    }
    return covering;
  };
  // The rays through the points of `box` that `inside` keeps, told each point and the ray through it.
  const auto looksAt = [&](Rect box, const auto& inside) {
    List<Ray> looks;
    for (int i = 0; i < kFadeLooksAcross; ++i) {
      for (int j = 0; j < kFadeLooksUp; ++j) {
        const Vec2 at = box.min + box.size * Vec2((i + 0.5f) / kFadeLooksAcross, (j + 0.5f) / kFadeLooksUp);
        const Ray ray = rays.Through(at);
        if (inside(at, ray)) looks.Add(ray);
      }
    }
    return looks;
  };
  const auto hits = [](const SpriteRenderer& icon, const Ray& ray) {
    const std::optional<Vec2> local = Camera::PointOnRectPlane(icon.node->RayInside(ray));
    return local && icon.IsHit(*local);
  };
  // Of those, the ones whose art hides more than `share` of the points that `inside` keeps.
  const auto hiding = [&](HexPoint point, float depth, Rect box, float share, const auto& inside) {
    const List<Ref<SpriteRenderer>> covering = inFront(point, depth, box);
    List<Ref<SpriteRenderer>> found;
    if (covering.Empty()) return found;
    const List<Ray> looks = looksAt(box, inside);
    // Each figure is looked at only until it is plain whether it hides enough of them.
    const float enough = share * static_cast<float>(looks.Count());
    for (const Ref<SpriteRenderer>& icon : covering) {
      int count = 0;
      for (int k = 0; k < looks.Count(); ++k) {
        count += hits(*icon, looks[k]);
        if (static_cast<float>(count) > enough || static_cast<float>(count + looks.Count() - k - 1) <= enough) break;
      }
      if (static_cast<float>(count) > enough) found.Add(icon);
    }
    return found;
  };
  // The share of those points that the art of any of them hides.
  const auto hiddenTogether = [&](HexPoint point, float depth, Rect box, const auto& inside) {
    const List<Ref<SpriteRenderer>> covering = inFront(point, depth, box);
    if (covering.Empty()) return 0.f;
    const List<Ray> looks = looksAt(box, inside);
    const auto hidden = std::ranges::count_if(looks, [&](const Ray& ray) {
      return covering.Any([&](const Ref<SpriteRenderer>& icon) { return hits(*icon, ray); });
    });
    return looks.Empty() ? 0.f : static_cast<float>(hidden) / static_cast<float>(looks.Count());
  };

  // What stands in front of him stays as it is, and his silhouette shows through it while it hides him.
  List<Ref<SpriteRenderer>> hidingHim;
  const Ref<Node> hero = game.roots->map_player;
  if (hero->IsActiveInHierarchy() && !game.roots->battleCtn->IsActiveInHierarchy()) {
    // Where his art is, not the boxes of his pieces: the box of the sword that he holds out to what he stops beside
    // is mostly air, and what hides it and the hand would otherwise show his outline, a sword drawn through it.
    const List<Rect> parts = FigurePartsOnScreen(camera, *spine);
    const Rect standing = AroundParts(parts);
    if (standing.size.x > 0) {
      const FigureArt art(camera, *spine, pieceMasks);
      const auto his = [&](Vec2 at, const Ray&) {
        return parts.Any([at](const Rect& part) { return part.Contains(at); }) && art.At(at);
      };
      hidingHim = hiding(path_playerNowPoint, Feet().z, standing, kHidesHim, his);
      // Two in front of him, each hiding less, may hide as much together, as a house and the tree beside it as the
      // view glides: his outline then shows through those of them that hide more than the hand and sword he holds out.
      if (hidingHim.Empty() && hiddenTogether(path_playerNowPoint, Feet().z, standing, his) > kHidesHim)
        hidingHim = hiding(path_playerNowPoint, Feet().z, standing, kHidesPartOfHim, his);
      // What hides his legs and feet hides what he stands on: without them he reads as sunk into the ground or cut
      // off, though it hides little of the rest of him.
      const Rect legs{standing.min, {standing.size.x, standing.size.y * kLegsOfHim}};
      for (const Ref<SpriteRenderer>& icon : hiding(path_playerNowPoint, Feet().z, legs, kHidesLegs, his)) {
        if (!hidingHim.Contains(icon)) hidingHim.Add(icon);
      }
    }
  }
  for (const Ref<SpriteRenderer>& icon : inFrontOfHim) {
    if (icon) icon->showsSilhouettes = false;
  }
  inFrontOfHim = hidingHim;
  for (const Ref<SpriteRenderer>& icon : inFrontOfHim) icon->showsSilhouettes = true;
  Ref<Silhouette> silhouette = spine->node->TryGet<Silhouette>();
  if (!silhouette) {
    silhouette = spine->node->Add<Silhouette>();
    silhouette->color = kSilhouette;
    silhouette->outline = kSilhouetteOutline;
  }
  silhouette->SetEnabled(!inFrontOfHim.Empty());

  // A figure to tap that one in front of it hides much of shows through that one, drawn whole over it, and the outline
  // of the one in front shows over the copy: a chest behind the enemy that guards it reads as a chest, and the enemy
  // as standing before it. Figures seldom move, so which hide which is looked at a few times a second, and the copies
  // follow the camera on every frame.
  const auto xrayOf = [](const SpriteRenderer& icon) -> Ref<SpriteRenderer> {
    const Ref<Node> node = icon.node->TryFind("xray");
    return node ? node->TryGet<SpriteRenderer>() : nullptr;
  };
  xrayRecheck -= dt;
  if (xrayRecheck <= 0) {
    xrayRecheck = kXrayRecheckSeconds;
    for (const auto& [icon, before] : shownThrough) {
      if (const Ref<SpriteRenderer> xray = icon ? xrayOf(*icon) : nullptr) xray->sprite = nullptr;
      if (const Ref<Silhouette> outline =
              before && !IsSeenThrough(*before) ? before->node->TryGet<Silhouette>() : nullptr)
        outline->SetEnabled(false);
    }
    shownThrough.Clear();
    for (const auto& [tile, record] : map->tile2MapData) {
      const Ref<SpriteRenderer> icon = shown(tile, record);
      if (!icon || !StopsBeside(tile->hexPoint) || !xrayOf(*icon)) continue;
      const List<Ref<SpriteRenderer>> before =
          hiding(tile->hexPoint, tile->WorldPos().z, ScreenRect(camera, *icon->node, icon->LocalBounds()), kHidesFigure,
                 [&](Vec2, const Ray& ray) {
                   const std::optional<Vec2> local = Camera::PointOnRectPlane(icon->node->RayInside(ray));
                   return local && icon->IsHit(*local);
                 });
      if (before.Empty()) continue;
      Ref<SpriteRenderer> nearest = before[0];
      for (const Ref<SpriteRenderer>& other : before) {
        if (depthOf(*other->node) < depthOf(*nearest->node)) nearest = other;
      }
      shownThrough.Add({icon, nearest});
    }
  }
  // Where he stands on the screen, found once for all the copies.
  std::optional<Rect> heroBox;
  for (const auto& [icon, before] : shownThrough) {
    const Ref<SpriteRenderer> xray = icon && before ? xrayOf(*icon) : nullptr;
    if (!xray) continue;
    // Where he stands between it and the figure in front and hides much of it, a copy drawn just in front of that one
    // would lie over him as well: it is found by its outline over him instead, and he stays whole.
    if (IsSeenThrough(*icon)) {
      xray->sprite = nullptr;
      if (const Ref<Silhouette> outline = !IsSeenThrough(*before) ? before->node->TryGet<Silhouette>() : nullptr)
        outline->SetEnabled(false);
      continue;
    }
    // Just in front of it, along the line of sight, and grown as it goes so that it covers its figure's picture
    // exactly.
    const Vec3 eye = camera.node->Position(), at = icon->node->Position();
    const float depth = depthOf(*icon->node);
    const float toward = depth > 0 ? (depthOf(*before->node) - kGhostAhead) / depth : 1;
    xray->node->SetPosition(eye + (at - eye) * toward);
    xray->node->localScale = Vec3(toward);
    xray->sprite = icon->sprite;
    xray->flipX = icon->flipX;
    // Drawn whole, with the outline of the figure in front showing through it: half seen, a chest behind the enemy
    // that guards it would read as faded.
    xray->tint.a = icon->color.a;
    xray->showsSilhouettes = true;
    Ref<Silhouette> outline = before->node->TryGet<Silhouette>();
    if (!outline) {
      outline = before->node->Add<Silhouette>();
      outline->color = kSilhouette;
      outline->outline = kSilhouetteOutline;
    }
    // Not where the figure in front lets the hero's outline show through it: it would outline itself; nor where it
    // stands behind him while figures behind him show their outlines over him, as a tree before a chest would show
    // over his head. Where he covers much of it, its outline shows over him anyway.
    if (spine->showsSilhouettes && !heroBox) heroBox = FigureOnScreen(camera, *spine);
    const bool overHim =
        spine->showsSilhouettes && OverlapArea(*heroBox, ScreenRect(camera, *before->node, before->LocalBounds())) > 0;
    if (!IsSeenThrough(*before)) outline->SetEnabled(!before->showsSilhouettes && !overHim);
  }
}

void MapHero::EndStep() {
  const MapConfig& map = *game.mapConfig;
  const char* gait = Input::Get().IsHeld() ? kRun : kWalk;
  if (spine->CurrentName() != gait) spine->Play(gait, true);
  const Vec3 reached = map.GetPointPos(pathList.RemoveAt(0));
  // He may stand aside on his cell, and he sets off from where he stands, not with a jump to its middle.
  const bool settingOff = playerMoveFrom == playerMoveTo;
  playerMoveFrom = settingOff ? game.roots->map_player->Position() : reached;
  game.roots->map_player->SetPosition(playerMoveFrom);

  // The event also lights the surroundings.
  const bool mustStop = game.tileEvents->TriMapEvent(map.GetMapData(path_playerNowPoint));
  // A portal beside the cell that he has come to says where it leads; the one beside the cell that he sets off from has
  // had its chance.
  if (!settingOff) game.tileEvents->TellOfThePortalBeside(path_playerNowPoint);
  if (mustStop || pathList.Empty()) {
    // A held press brings him up beside an event without entering it, and he stands there as a tap would leave him;
    // on open ground, where a tap or a cut-scene's walk leaves him, he stands clear of the figures around him alike.
    if (!mustStop) StandClear(true);
    return StopWalking();
  }
  if (pathList.Count() > 1 || !StopsBeside(pathList[0])) return BeginStep();

  const HexPoint event = pathList[0];
  path_endPoint = path_playerNowPoint;
  Face(map.GetPointPos(event));
  StandClear(true);
  StopWalking();
  game.tileEvents->TriMapEvent(map.GetMapData(event));
}

void MapHero::BeginStep() {
  path_playerNowPoint = pathList[0];
  playerMoveTime = StageMoveProgressTime;
  playerMoveTo = game.mapConfig->GetPointPos(path_playerNowPoint);
  map_player_point->SetPosition(playerMoveTo);
  Face(playerMoveTo);
  const CharaData& hero = *game.data->id2CharaDic[game.run->nowCharaId];
  PlaySfx(spine->CurrentName() == kRun ? hero.sfx_run : hero.sfx_walk);
}

void MapHero::StopWalking() {
  pathList.Clear();
  map_end_point->SetActive(false);
  spine->Play(kIdle, true);
}

void MapHero::StandClear(bool stepping) {
  // He stays on his cell, where the light and the taps around him are measured from, and only his figure stands aside.
  const Ref<Node> hero = game.roots->map_player;
  const Camera& camera = *game.roots->stageCam;
  // From the middle of his cell, wherever on it he set off from.
  const Vec3 at = game.mapConfig->GetPointPos(path_playerNowPoint);
  hero->SetPosition(at);
  stepAsideTo.reset();
  SetStandAside(Vec3(0));
  // He is seen as the view will show him once it has come to rest around him, through the map's own lens: not as it
  // still glides after him from afar or zooms in as a map begins, so that a run that goes on after a restart, whose
  // view comes in from elsewhere, finds him standing as he stood. In town the camera follows him on his cell as well,
  // and moves with him to each place tried.
  const Ref<Node> eye = camera.node;
  struct Back {
    Ref<Node> eye;
    Vec3 gliding;
    Ref<Camera> lens;
    float fieldOfView;
    ~Back() {
      eye->SetPosition(gliding);
      lens->fieldOfView = fieldOfView;
    }
  } back{eye, eye->Position(), game.roots->stageCam, camera.fieldOfView};
  const bool resting = game.camera && !game.roots->battleCtn->IsActiveInHierarchy();
  const bool followed = game.map->InTown() && resting;
  if (resting) game.roots->stageCam->fieldOfView = game.map->mapFieldOfView;
  const float distance = resting ? game.camera->RestingDistance() : 0;
  const auto restingFor = [&](Vec3 place) { return game.camera->RestingCamPos(place, distance); };
  eye->SetPosition(resting ? restingFor(at) : eye->Position());
  // At his full size, as he pops in too.
  const Vec3 scale = hero->localScale;
  // He is measured as he will stand there, not in the step that he stops with: in his idle, all through its loop, as
  // it raises and lowers him, and the pieces of his figure, with which he covers a lever's handle or a gate's posts,
  // as the idle begins. On a run's map he faces the figure that he stops beside but appears facing right, as after a
  // restart: there he is measured facing either way, so that where he stopped from a walk and where he appears he
  // stands alike. In town he walks to his stand, and is measured facing as he does. The idle then blends in from that
  // step as it would have.
  const bool inTown = game.map->InTown();
  const float facingNow = scale.x < 0 ? -1.f : 1.f;
  const std::shared_ptr<TrackEntry> idle = spine->Play(kIdle, true);
  struct Blend {
    std::shared_ptr<TrackEntry> idle;
    float mix;
    ~Blend() {
      idle->time = 0;
      idle->mixDuration = mix;
    }
  } blend{idle, idle->mixDuration};
  idle->mixDuration = 0;
  // Kept as points of the world, not of the screen: moved nearer the viewer he is drawn larger as well as lower, and
  // the head and shoulders with which he covers the foot of a gate behind him reach further up it than the move of his
  // feet alone would carry them.
  List<PieceCorners> pieces;
  // Of all the corners of his pieces, those that lie furthest left, right, down and up on the screen.
  std::array<std::pair<float, Vec3>, 4> reach{
      std::pair(std::numeric_limits<float>::max(), Vec3(0)), std::pair(std::numeric_limits<float>::lowest(), Vec3(0)),
      std::pair(std::numeric_limits<float>::max(), Vec3(0)), std::pair(std::numeric_limits<float>::lowest(), Vec3(0))};
  for (const float facing : {facingNow, -facingNow}) {
    if (inTown && facing != facingNow) continue;
    hero->localScale = Vec3(facing, 1, 1);
    for (int look = 0; look < kIdleLooks; ++look) {
      idle->time = idle->duration * static_cast<float>(look) / kIdleLooks;
      for (const PieceCorners& corners : FigurePieceCorners(*spine)) {
        for (const Vec3& corner : corners) {
          const Vec2 seen(camera.WorldToScreenPoint(corner));
          if (seen.x < reach[0].first) reach[0] = {seen.x, corner};
          if (seen.x > reach[1].first) reach[1] = {seen.x, corner};
          if (seen.y < reach[2].first) reach[2] = {seen.y, corner};
          if (seen.y > reach[3].first) reach[3] = {seen.y, corner};
        }
        if (look == 0) pieces.Add(corners);
      }
    }
  }
  idle->time = 0;
  hero->localScale = scale;
  if (pieces.Empty()) return;
  // His figure and each of its pieces on the screen, moved that far from the middle of his cell.
  const auto standingAt = [&](Vec3 moved) {
    return PieceOnScreen(camera, {reach[0].second, reach[1].second, reach[2].second, reach[3].second}, moved);
  };
  if (standingAt(Vec3(0)).size.x <= 0) return;
  List<Rect> parts;

  // The figures around him, with their places on screen: he is drawn over those behind him, and those in front of him
  // over him.
  struct Figure {
    float z;
    Rect rect;
    float weight;
    Ref<SpriteRenderer> icon;
    /// Points of its picture where it is drawn, not the corners of its box: a gate's posts, a lever's handle; and
    /// the same points in the world, where the view moves with each place tried.
    List<Vec2> art;
    List<Vec3> artInWorld;
    /// An event's figure, which he walks up to and stops beside.
    bool met;
  };
  List<Figure> figures;
  // A figure that is popping in, as the cells around him light up, counts at the size it grows to.
  struct Growing {
    List<std::pair<Ref<Node>, Vec3>> scales;
    ~Growing() {
      for (const auto& [node, scale] : scales) {
        if (node) node->localScale = scale;
      }
    }
  } growing;
  for (const auto& [tile, record] : game.mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    // What stands on his own cell, as an open gate's posts on either side of him, he stands within, and over.
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || tile->hexPoint == path_playerNowPoint) continue;
    if (icon->node->localScale.x < 1 && !icon->node->TryGet<NpcActPlayer>()) {
      growing.scales.Add({icon->node, icon->node->localScale});
      icon->node->localScale = Vec3(1);
    }
    const Rect rect = ScreenRect(camera, *icon->node, icon->LocalBounds());
    // Trees and barrels may be stood over before a building's face or a sign.
    const float weight = record->type == MapEventType::障碍 ? kSceneryWeight : 1;
    if (rect.size.x <= 0 || rect.size.y <= 0) continue;
    List<Vec2> art;
    List<Vec3> artInWorld;
    for (int i = 0; i < kArtLooks; ++i) {
      for (int j = 0; j < kArtLooks; ++j) {
        const Vec2 point = rect.min + rect.size * Vec2((i + 0.5f) / kArtLooks, (j + 0.5f) / kArtLooks);
        const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon->node, point);
        if (!local || !icon->IsHit(*local)) continue;
        art.Add(point);
        artInWorld.Add(icon->node->TransformPoint({*local, 0}));
      }
    }
    if (!art.Empty())
      figures.Add(
          {tile->WorldPos().z, rect, weight, icon, std::move(art), std::move(artInWorld), StopsBeside(tile->hexPoint)});
  }
  // The shares of his figure, drawn there, that the art of those in front of him hides, and of those of them that
  // stand for an event.
  const auto hidden = [&](const Rect& drawn, float z) {
    List<const Figure*> before;
    for (const Figure& other : figures) {
      if (other.z < z && OverlapArea(drawn, other.rect) > 0) before.Add(&other);
    }
    if (before.Empty()) return std::pair(0.f, 0.f);
    const int across = inTown ? kTownLooksAcross : kLooksAcross, up = inTown ? kTownLooksUp : kLooksUp;
    int covered = 0, byMet = 0;
    for (int i = 0; i < across; ++i) {
      for (int j = 0; j < up; ++j) {
        const Vec2 point =
            drawn.min + drawn.size * Vec2((i + 0.5f) / static_cast<float>(across), (j + 0.5f) / static_cast<float>(up));
        bool seen = false, met = false;
        for (const Figure* other : before) {
          if (!other->rect.Contains(point)) continue;
          const std::optional<Vec2> local = camera.ScreenToLocalPoint(*other->icon->node, point);
          if (!local || !other->icon->IsHit(*local)) continue;
          seen = true;
          met = met || other->met;
        }
        covered += seen;
        byMet += met;
      }
    }
    const auto looks = static_cast<float>(across * up);
    return std::pair(static_cast<float>(covered) / looks, static_cast<float>(byMet) / looks);
  };

  // The middles of the cells around his, from the middle of his own: a row's neighbours and the next rows'.
  const Vec2 gap = HexGrid::gridGap;
  const std::array<Vec2, 6> around{Vec2(gap.x, 0),          Vec2(-gap.x, 0),         Vec2(gap.x / 2, gap.y),
                                   Vec2(-gap.x / 2, gap.y), Vec2(gap.x / 2, -gap.y), Vec2(-gap.x / 2, -gap.y)};
  const auto onOwnCell = [&](Vec2 offset) {
    return std::ranges::all_of(
        around, [&](Vec2 other) { return glm::length(offset) < kOnOwnCell * glm::distance(offset, other); });
  };

  Vec3 best = at;
  float leastCover = std::numeric_limits<float>::max(), nearest = std::numeric_limits<float>::max();
  List<float> forwards(kForward.begin(), kForward.end());
  if (inTown) forwards.AddRange(List<float>(kBackInTown.begin(), kBackInTown.end()));
  for (const float forward : forwards) {
    for (const float across : kAcross) {
      const Vec2 offset(across * gap.x / 2, -forward * gap.y * 2 / 3);
      if (!onOwnCell(offset)) continue;
      const Vec3 place = at + Vec3(offset.x, 0, offset.y);
      if (followed) {
        eye->SetPosition(restingFor(place));
        for (Figure& figure : figures) figure.rect = ScreenRect(camera, *figure.icon->node, figure.icon->LocalBounds());
      }
      const Rect drawn = standingAt(place - at);
      // His figure keeps on the screen as the view will show him: a stand that puts it past a side is none.
      if (place != at && (drawn.min.x < 0 || drawn.Max().x > Screen::Get().Size().x)) continue;
      parts.Clear();
      for (const PieceCorners& corners : pieces) parts.Add(PieceOnScreen(camera, corners, place - at));
      float cover = 0;
      // He is drawn over the figures of his own row as over those behind him: on a run's map a lever or a sign beside
      // him counts as one behind him does, and the trees of his row he may stand over.
      for (const Figure& other : figures) {
        const bool beside = !inTown && other.weight >= 1 && std::abs(other.z - place.z) <= kSameRow;
        if ((other.z <= place.z && !beside) || OverlapArea(drawn, other.rect) <= 0) continue;
        // What he covers is weighed by the pieces of his figure over the figure's picture, so that a gate's posts
        // and a lever's handle count and the air between them does not: where the view follows him, as the view
        // there shows it.
        List<Vec2> seenArt;
        if (followed)
          for (const Vec3& point : other.artInWorld) seenArt.Add(Vec2(camera.WorldToScreenPoint(point)));
        const List<Vec2>& art = followed ? seenArt : other.art;
        const int under = static_cast<int>(std::ranges::count_if(
            art, [&](Vec2 point) { return parts.Any([&](const Rect& part) { return part.Contains(point); }); }));
        const float share = static_cast<float>(under) / static_cast<float>(art.Count());
        // Beyond a tenth of it, what he covers of a figure weighs more: a little of two figures before much of one.
        cover += other.weight * (share + kCoverBeyondWeight * std::max(share - kCoverFree, 0.f) +
                                 kCoverMuchWeight * std::max(share - kCoverMuch, 0.f));
        if (!inTown && other.weight >= 1) cover += kCoverMostWeight * std::max(share - kCoverMost, 0.f);
        if (forward < 0 && other.weight >= 1) {
          const float top = other.rect.Max().y - other.rect.size.y * kTopPart;
          const int underTop = static_cast<int>(std::ranges::count_if(art, [&](Vec2 point) {
            return point.y >= top && parts.Any([&](const Rect& part) { return part.Contains(point); });
          }));
          cover += kCoverSteppedWeight * (static_cast<float>(underTop) / static_cast<float>(art.Count()) +
                                          std::max(share - kCoverMostStepped, 0.f));
        }
      }
      // What hides him only adds to that, and here it could not be less than the least yet.
      if (cover >= leastCover + 0.01f) continue;
      const auto [behind, behindMet] = hidden(drawn, place.z);
      // He steps back only where that leaves what he came to clear of him: a stand that still leaves him behind its
      // caller's mark or its roof is no better for the step.
      if (forward < 0 && behindMet > kSteppedMetHides) continue;
      cover += kHiddenWeight * std::max(behind - kHiddenFree, 0.f) +
               kHiddenMuchWeight * std::max(behind - kHiddenMuch, 0.f) +
               kMetHidesWeight * std::max(behindMet - kMetHidesFree, 0.f) +
               (forward < 0 ? kHiddenSteppedWeight * std::max(behind - kHiddenMostStepped, 0.f) : 0.f);
      const float away = glm::distance(place, at);
      // A hair's difference in cover is no reason to walk further.
      if (cover < leastCover - 0.01f || (cover < leastCover + 0.01f && away < nearest)) {
        leastCover = std::min(leastCover, cover);
        nearest = away;
        best = place;
      }
    }
  }
  // In town he stands there; on a run's map he stays on the middle of his cell, where the rules put him and the camera
  // looks, and only his figure stands aside.
  if (inTown && stepping) {
    stepAsideTo = best;
  } else if (inTown) {
    hero->SetPosition(best);
  } else {
    SetStandAside(best - at);
  }
}

Vec3 MapHero::Feet() const { return game.roots->map_player->Position() + standAside; }

List<Rect> MapHero::FiguresAround(int reach) const {
  List<Rect> figures;
  const MapConfig* map = game.mapConfig.get();
  if (!map || map->hex2TileDic.Empty()) return figures;
  const Camera& camera = *game.roots->stageCam;
  for (const HexPoint point : map->GetAllNeighbor(path_playerNowPoint, reach)) {
    const TilePtr tile = map->hex2TileDic.GetOr(point);
    const MapTilePtr record = tile ? map->tile2MapData.GetOr(tile) : nullptr;
    if (!record || !record->lighted || record->type == MapEventType::无 || record->type == MapEventType::障碍 ||
        record->type == MapEventType::起点)
      continue;
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || icon->tint.a <= 0) continue;
    figures.Add(ScreenRect(camera, *icon->node, icon->LocalBounds()));
  }
  return figures;
}

void MapHero::SetStandAside(Vec3 offset) {
  const Ref<Node> hero = game.roots->map_player;
  const Ref<Node> stand = spine->node->Parent();
  if (!standBase) standBase = stand->LocalPosition();
  standAside = offset;
  // The hero's node turns him to face the way he goes by its sign across.
  stand->SetLocalPosition(*standBase + Vec3(hero->localScale.x < 0 ? -offset.x : offset.x, offset.y, offset.z));
}

void MapHero::Face(Vec3 target) {
  game.roots->map_player->localScale.x = target.x < playerMoveFrom.x ? 1 : -1;
  SetStandAside(standAside);
}

}  // namespace quennet
