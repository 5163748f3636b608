#include "game/map/map_notes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/core/stage_camera.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"

namespace quennet {
namespace {

/// In the layer's units: the room kept between a note and the hero or a figure, and between a note and a bar or the
/// screen's side.
constexpr float kGap = 0.2f, kMargin = 0.25f;
/// The steps in which places are tried, upwards and across.
constexpr float kStep = 0.2f;
/// What the hero hidden weighs against a figure hidden, area for area.
constexpr float kHeroWeight = 20;
/// What each unit of the way from the usual place weighs, against a square unit hidden: only enough to choose the
/// nearest of the places that leave as much in sight.
constexpr float kWayWeight = 1e-3f;
/// What a place below the hero's head weighs against one above it: a note stands over his head where it can, as the
/// player reads down from the note to him, and else under his feet.
constexpr float kBelowWeight = 0.05f;
/// A place that leaves this little hidden is as good as any.
constexpr float kHidesNothing = 1e-3f;
/// How small a note may shrink, against its own size, to leave the hero and the figures in sight, and by what steps.
constexpr float kLeastNoteScale = 0.8f, kShrinkStep = 0.05f;

float OverlapArea(Rect a, Rect b) {
  const Vec2 size = glm::max(glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min), Vec2(0));
  return size.x * size.y;
}

Rect Grown(Rect rect, float by) { return {rect.min - by, rect.size + 2 * by}; }

/// A note's way to the place that hides the least of the hero and the figures around him, and how much it hides there.
struct NotePlace {
  Vec2 move{0};
  float hidden = 0;
};

/// None where the map is not what the note stands over, or where it hides nothing as it stands.
std::optional<NotePlace> LeastHidingPlace(GameMain& game, const Node& layer, Rect box, float rise, Vec2 usual) {
  const SceneRoots& roots = *game.roots;
  if (!game.map || !game.mapHero || !roots.map_player->IsActiveInHierarchy() || roots.stage_fight || game.map->InTown())
    return std::nullopt;
  if (roots.popPanelRoot->Children().Any([](const Ref<Node>& panel) { return panel->IsActiveSelf(); }))
    return std::nullopt;
  // From the screen's pixels to the layer, which fills the screen.
  const Rect space = layer.LocalRect();
  const Vec2 screen = Screen::Get().Size();
  const auto toLayer = [&](Rect pixels) {
    return Rect{space.min + pixels.min / screen * space.size, pixels.size / screen * space.size};
  };
  // The hero and the figures as they show now, and as they will show once the view has come to rest: it glides on
  // after his steps, and comes nearer as it goes, while the note shows. A place clear of both stays clear all the way.
  struct Seen {
    Rect hero;
    List<Rect> figures;
  };
  const auto seen = [&] {
    Seen now{Grown(toLayer(FigureOnScreen(*roots.stageCam, *game.mapHero->map_player_spine())), kGap), {}};
    for (const Rect& figure : game.mapHero->FiguresAround(kNoteKeepsClearReach))
      now.figures.Add(Grown(toLayer(figure), kGap));
    return now;
  };
  List<Seen> views{seen()};
  if (views[0].hero.size.y <= 2 * kGap) return std::nullopt;
  if (game.camera) {
    Camera& camera = *roots.stageCam;
    const Vec3 gliding = camera.node->Position();
    const float lens = camera.fieldOfView;
    camera.fieldOfView = game.map->mapFieldOfView;
    camera.node->SetPosition(game.camera->GlidingTo());
    views.Add(seen());
    camera.node->SetPosition(gliding);
    camera.fieldOfView = lens;
  }
  const Rect& heroSeen = views[0].hero;

  // The note as it stands and as it rises.
  const auto reach = [&](Vec2 middle) {
    const Vec2 half = box.size * 0.5f;
    return Rect{middle - half, {box.size.x, box.size.y + rise}};
  };
  const auto hides = [&](Vec2 middle) {
    const Rect note = reach(middle);
    float hidden = 0;
    for (const Seen& view : views) {
      hidden += kHeroWeight * OverlapArea(note, view.hero);
      for (const Rect& figure : view.figures) hidden += OverlapArea(note, figure);
    }
    return hidden;
  };
  const Vec2 now = box.Center();
  const float hiddenNow = hides(now);
  if (hiddenNow <= kHidesNothing) return std::nullopt;
  const NotePlace stays{Vec2(0), hiddenNow};

  const Vec2 rows = game.camera->ClearRows();
  const float floor = space.min.y + rows.x / screen.y * space.size.y + kMargin;
  const float ceiling = space.min.y + rows.y / screen.y * space.size.y - kMargin;
  const Vec2 half = box.size * 0.5f;
  const float lowest = floor + half.y, highest = ceiling - half.y - rise;
  const float leftmost = space.min.x + kMargin + half.x, rightmost = space.Max().x - kMargin - half.x;
  if (lowest > highest) return stays;

  const auto way = [&](Vec2 middle) {
    return kWayWeight * glm::length(middle - usual) + (middle.y - half.y < heroSeen.Max().y ? kBelowWeight : 0);
  };
  Vec2 best = now;
  float bestCost = hiddenNow + way(now);
  const int ups = static_cast<int>(std::floor((highest - lowest) / kStep));
  const int acrosses = leftmost < rightmost ? static_cast<int>(std::floor((rightmost - leftmost) / kStep)) : 0;
  for (int i = 0; i <= acrosses; ++i) {
    const float x = acrosses > 0 ? leftmost + static_cast<float>(i) * kStep : usual.x;
    for (int j = 0; j <= ups; ++j) {
      const Vec2 middle(x, lowest + static_cast<float>(j) * kStep);
      const float cost = hides(middle) + way(middle);
      if (cost < bestCost) {
        bestCost = cost;
        best = middle;
      }
    }
  }
  // A place hardly better than the present one is not worth the jump.
  const float hiddenThere = bestCost - way(best);
  if (hiddenNow - hiddenThere <= kHidesNothing) return stays;
  return NotePlace{best - now, hiddenThere};
}

/// The box of a note scaled by `by` about its pivot at `pivot`.
Rect ScaledAbout(Rect box, Vec2 pivot, float by) { return {pivot + (box.min - pivot) * by, box.size * by}; }

}  // namespace

std::optional<Vec2> MoveClearOfTheMapFigures(GameMain& game, const Node& layer, Rect box, float rise, Vec2 usual) {
  const std::optional<NotePlace> place = LeastHidingPlace(game, layer, box, rise, usual);
  if (!place || place->move == Vec2(0)) return std::nullopt;
  return place->move;
}

void ClearOfTheMapFigures::Start(Measure how, bool shrinks) {
  measure = std::move(how);
  mayShrink = shrinks;
  ownScale = node->localScale.x;
  usual.reset();
  Place();
}

void ClearOfTheMapFigures::Place() {
  if (!measure) return;
  const auto [box, rise] = measure();
  if (!usual) usual = box.Center();
  const Node& layer = *node->Parent();
  std::optional<NotePlace> place = LeastHidingPlace(Game(), layer, box, rise, *usual);
  // Where every place hides some of them, a note that may shrink does so, a little at a time and no further than it
  // still reads, to the first size that some place leaves them all in sight at.
  if (place && place->hidden > kHidesNothing && mayShrink) {
    const float scale = node->localScale.x;
    const Vec2 pivot(node->LocalPosition());
    for (float smaller = scale - kShrinkStep; smaller >= kLeastNoteScale * ownScale - 1e-4f; smaller -= kShrinkStep) {
      const float by = smaller / scale;
      const std::optional<NotePlace> there =
          LeastHidingPlace(Game(), layer, ScaledAbout(box, pivot, by), rise * by, *usual);
      if (there && there->hidden > kHidesNothing) continue;
      node->SetScale(smaller);
      place = there;
      break;
    }
  }
  if (place && place->move != Vec2(0)) node->anchoredPosition += place->move;
}

}  // namespace quennet
