/*
 * Runs the map editor's scene: it sets up the tools that share it and turns pointer, wheel and
 * keys into actions on the cell under the pointer. Each frame moves the camera, stops if the
 * pointer is over the interface, and otherwise finds a tile by ray; while the button is held, the
 * tile's record goes to `ActOn`, which picks a panel or `Paint`. Loading and resizing both end in
 * `OnGridChanged`, which redraws the fog and shuts panels whose records may be gone.
 */
#include "game/editor/map_edit.h"

#include "base/numbers.h"
#include "engine/input/input.h"
#include "engine/input/pointer.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/time.h"
#include "framework/resources/res_mgr.h"
#include "framework/tween/tweens.h"
#include "game/core/ui_helpers.h"
#include "game/editor/actor_details.h"
#include "game/editor/brush.h"
#include "game/editor/brush_palette.h"
#include "game/editor/key_layers.h"
#include "game/editor/map_browser.h"
#include "game/editor/type_details.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

constexpr float kRayLength = 100;
constexpr float kDragPixelsPerUnit = 100;
constexpr float kNarrowestView = 5;
constexpr float kWidestView = 120;
constexpr float kCameraDistance = 16;
constexpr float kEmptyCellAlpha = 0.4f;

}  // namespace

// Defined here, where the tools held by `unique_ptr` are complete types; the header only declares
// them.
MapEdit::MapEdit() = default;
MapEdit::~MapEdit() = default;

void MapEdit::OnStart() {
  // The maps' backgrounds are in bundles.
  ResMgr::Instance()->OnInit();
  stage_cam = node->Get<Camera>("../stageCam");
  stage_hover = node->Find("../hover");
  uiRoot = node->Find("../uiRoot");
  mapConfig = std::make_unique<MapConfig>(node->Find("../mapGridRoot"), node->Find("../mapObjRoot"));
  OnClick(uiRoot, "notice/btn_closeWarning", [this] { Show(uiRoot, "notice", false); });

  // The tools read `uiRoot`, `stage_cam` and `mapConfig` from the editor while they are
  // constructed, so those have to be set first.
  details = std::make_unique<TypeDetails>(*this);
  actors = std::make_unique<ActorDetails>(*this);
  brush = std::make_unique<Brush>(*mapConfig, uiRoot->Find("rightCtn/preview"));
  palette = std::make_unique<BrushPalette>(*this);
  browser = std::make_unique<MapBrowser>(*this);
  keys = std::make_unique<KeyLayers>(*this);
  WireGridSize();
}

void MapEdit::WireGridSize() {
  const auto resize = [this](const char* button, HexPoint step) {
    OnClick(uiRoot->Find("gridSize"), button, [this, step] {
      mapConfig->mapSize = mapConfig->mapSize + step;
      mapConfig->RefreshGridSize();
      OnGridChanged();
    });
  };
  resize("btn_xPlus", {1, 0});
  resize("btn_xMinus", {-1, 0});
  resize("btn_yPlus", {0, 1});
  resize("btn_yMinus", {0, -1});
}

void MapEdit::OnGridChanged() {
  // The fog goes beneath the ground, where it marks the empty cells.
  for (const auto& [point, tile] : mapConfig->hex2TileDic) {
    tile->spr->color = kWhite.WithAlpha(kEmptyCellAlpha);
    tile->spr->sortingOrder = tile->Ground()->sortingOrder - 1;
  }
  SetText(uiRoot, "gridSize/tmp", Format("{0} x {1}", mapConfig->mapSize.x, mapConfig->mapSize.y));
  // An open panel may be about a cell that is gone.
  details->Forget();
  actors->Forget();
  keys->OnGridChanged();
}

void MapEdit::LookAtMap() {
  // For a 9 x 7 map the far corner is cell (8, 6), and half its position is the middle, given that
  // cell (0, 0) lies at the local origin. Stepping back along the view direction keeps that point
  // at the centre of the picture.
  const Vec3 farCorner = HexGrid::LocalPosOf(mapConfig->mapSize - HexPoint{1, 1});
  const Vec3 middle = mapConfig->mapGridRoot->TransformPoint(farCorner * 0.5f);
  stage_cam->node->SetPosition(middle - stage_cam->node->Forward() * kCameraDistance);
}

void MapEdit::ShowNotice(const std::string& title, const std::string& info) {
  const Ref<Node> box = Show(uiRoot, "notice");
  SetText(box, "title", title);
  SetText(box, "tmp", info);
}

void MapEdit::OnUpdate() {
  const Input& input = Input::Get();
  Tweens::Instance()->UpdateDoTween(Time::Get().deltaTime);
  browser->ShowPendingBackground();
  DragCamera();
  // Cleared ahead of the early returns, so that letting go over a panel also ends a spent press.
  if (!input.IsHeld()) pressIsSpent = false;
  stage_hover->SetActive(false);
  if (const Ref<Graphic> graphic = PointerRouter::Get().GraphicAt(input.pointerPosition)) {
    return palette->RelayOtherButtons(graphic->node);
  }

  Zoom();
  const TilePtr tile = mapConfig->transform2TileDic.GetOr(RayGetTarget());
  if (!tile) return;
  stage_hover->SetActive(true);
  stage_hover->SetPosition(tile->Object()->Position());
  if (input.IsHeld() && !pressIsSpent) ActOn(mapConfig->tile2MapData[tile]);
}

void MapEdit::DragCamera() {
  const Input& input = Input::Get();
  if (input.WentDown(PointerButton::Middle)) dragFromPos = input.pointerPosition;
  if (!input.IsHeld(PointerButton::Middle)) return;
  // A pointer going from 300 to 350 gives (300 - 350) / 100, so the camera moves by -0.5 in x.
  // Vertical pixels go to z. On the frame of the press the step is zero.
  const Vec2 step = (std::exchange(dragFromPos, input.pointerPosition) - input.pointerPosition) / kDragPixelsPerUnit;
  stage_cam->node->SetPosition(stage_cam->node->Position() + Vec3(step.x, 0, step.y));
}

// Only the wheel's sign counts, so the view changes by 1 per frame however fast it turns.
void MapEdit::Zoom() {
  stage_cam->fieldOfView =
      std::clamp(stage_cam->fieldOfView - glm::sign(Input::Get().wheel), kNarrowestView, kWidestView);
}

Ref<Node> MapEdit::RayGetTarget() const {
  const List<RaycastHit> hits = RaycastAll(stage_cam->ScreenPointToRay(Input::Get().pointerPosition), kRayLength);
  return hits.Empty() ? nullptr : hits[0].node;
}

void MapEdit::ActOn(const MapTilePtr& own) {
  const Input& input = Input::Get();
  const MapTilePtr shown = keys->ShownRecord(own);
  const bool control = input.IsHeld(Key::Control);
  // The order of the tests matters: Alt beats the rest, and Control with Space or A has to come
  // before Control alone. Actions take the shown record, so they edit a key's record where one is
  // displayed; only the tile panel gets the cell's own, which its list starts with.
  if (input.IsHeld(Key::Alt)) {
    brush->Pick(*shown);
  } else if (control && input.IsHeld(Key::Space)) {
    actors->isSetActor = false;
    actors->OpenDetail_Actors(true, shown);
  } else if (control && input.IsHeld(Key('a'))) {
    if (!actors->isSetActor && mapConfig->hex2ActConfigDic.Contains(shown->hexPoint))
      actors->OpenDetail_Player(true, shown);
  } else if (control) {
    details->OpenDetail(true, shown);
  } else if (input.IsHeld(Key::Shift)) {
    keys->OpenDetail_Tile(true, own);
  } else if (actors->isSetActor) {
    actors->OpenDetail_Actors(true, shown);
  } else {
    Paint(shown);
  }
}

void MapEdit::Paint(MapTilePtr record) {
  if (Input::Get().WentDown() && !keys->NowKey().empty()) {
    record = keys->TakeBrush(record->tile);
    pressIsSpent = !record;
    if (!record) return;
    mapConfig->RefreshVisual(record, false);
  }

  // A held button comes here every frame. Returning when nothing differs spares the redraw, and
  // the details open only when the type changes.
  const bool newLook = record->groundId != brush->SelectingGroundId() || record->iconId != brush->SelectingIconId();
  const bool newType = !isDecoMode && record->type != brush->SelectingMapType();
  if (!newLook && !newType) return;
  record->groundId = brush->SelectingGroundId();
  record->iconId = brush->SelectingIconId();
  // Outside deco mode a repainted cell loses its old details, even if only its look changed. This
  // precedes `OpenDetail`, which fills its panel from the record.
  if (!isDecoMode) record->spInfo.reset();
  if (newType) {
    record->type = brush->SelectingMapType();
    details->OpenDetail(true, record);
  }
  mapConfig->RefreshVisual(record, false);
}

}  // namespace quennet
