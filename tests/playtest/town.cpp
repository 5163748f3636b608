#include "playtest/town.h"

#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_hero.h"
#include "playtest/map_steps.h"

namespace quennet {
namespace {

/// The share of the picture of any building, caller or sign behind him that his figure's picture may cover (trees and
/// barrels may be stood over): its foot, as the abyss gate's threshold and the foot of its swirl under his head and
/// shoulders, its arch and horns whole (14 % of it at most). Beyond a fifth of it the game draws its outline over him,
/// as over what he hides much of.
constexpr float kMostCovered = 0.2f;
/// Of the same, in its upper part: he may stand before a door, not over a roof or a sign.
constexpr float kUpperPart = 0.6f;
constexpr float kMostCoveredAbove = 0.02f;
/// The most of the picture of a building, caller or sign that another one standing in front of it may hide: a bird
/// before a guard's legs and shield reads as one figure over another by mistake.
constexpr float kMostHiddenByFigure = 0.05f;

/// The share of a figure's art that a round button of the town may cover: the tip of a flag or a leaf, not a face.
constexpr float kMostUnderButton = 0.02f;

float OverlapArea(Rect a, Rect b) {
  const Vec2 size = glm::max(glm::min(a.Max(), b.Max()) - glm::max(a.min, b.min), Vec2(0));
  return size.x * size.y;
}

/// His outline shows through a figure in front of him only where it hides more than this share of his art, about the
/// hand, arm and sword that he holds out to it, looked at more finely than the game does; and the outline of a figure
/// behind him over him only where he covers more than this share of its art.
constexpr float kLeastHiddenForOutline = 0.1f;
constexpr float kLeastCoveredForOutline = 0.1f;
/// His legs and feet: this lowest share of the box around his figure. An outline through what hides no more than this
/// share of them is over little too.
constexpr float kLegsOfHim = 0.3f;
constexpr float kLeastLegsHiddenForOutline = 0.2f;
/// Through a figure in front of him that hides more than this share of his art, or more than this share of his legs
/// and feet, his outline shows: looked at more finely than the game does, with room for the difference.
constexpr float kMostHiddenUnseen = 0.2f;
constexpr float kMostLegsHiddenUnseen = 0.4f;

/// Of the points of `box` where `inside` holds, the share where `over` holds too.
float ShareWhere(Rect box, const auto& inside, const auto& over) {
  constexpr int kAcross = 32, kUp = 40;
  int shown = 0, both = 0;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) {
      const Vec2 point = box.min + box.size * Vec2((i + 0.5f) / kAcross, (j + 0.5f) / kUp);
      if (!inside(point)) continue;
      ++shown;
      both += over(point);
    }
  }
  return shown > 0 ? static_cast<float>(both) / static_cast<float>(shown) : 0.f;
}

bool Hits(const SpriteRenderer& icon, Vec2 point) {
  const std::optional<Vec2> local = Game().roots->stageCam->ScreenToLocalPoint(*icon.node, point);
  return local && icon.IsHit(*local);
}

/// The lowest part of the box around his figure, where his legs and feet are.
Rect LegsOf(Rect him) { return {him.min, {him.size.x, him.size.y * kLegsOfHim}}; }

/// In pixels, as the stage camera shows it.
Rect InWorldOnScreen(const Node& node, Rect local) {
  const Camera& camera = *Game().roots->stageCam;
  const Vec2 low(camera.WorldToScreenPoint(node.TransformPoint({local.min, 0})));
  const Vec2 high(camera.WorldToScreenPoint(node.TransformPoint({local.Max(), 0})));
  const Vec2 min = glm::min(low, high);
  return {min, glm::max(low, high) - min};
}

/// The first node of that name under `root`, nearest first.
Ref<Node> FindNamed(const Node& root, std::string_view name) {
  for (const Ref<Node>& child : root.Children())
    if (child->name == name) return child;
  for (const Ref<Node>& child : root.Children())
    if (const Ref<Node> found = FindNamed(*child, name)) return found;
  return {};
}

}  // namespace

List<std::string> PanelTutorialKeys() {
  return {"Tutorial_MainCut_0_2",
          "Tutorial_MainCut_0_3",
          "Tutorial_MainCut_0_4",
          "Tutorial_MainCut_0_6",
          "Tutorial_MainCut_0_7",
          "MainCut_Charintf",
          "0_2",
          "0_6",
          "0_8",
          "0_9"};
}

List<std::string> TravelledKeys() {
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange({"stage_1_1_1_finish"});
  return keys;
}

void Visit(Driver& driver, Building building, std::string_view panel) {
  const MapConfig& map = *Game().mapConfig;
  const std::string code = std::to_string(Number(building));
  const MapTilePtr tile = map.tile2MapData.Values().Find([&](const MapTilePtr& each) { return each->Info() == code; });
  Expect(tile != nullptr, "the building " + code + " in town");

  WaitForMap(driver);
  if (!CanTapTile(tile->hexPoint)) {
    const List<HexPoint> way = map.FindPath(Game().mapHero->path_playerNowPoint, tile->hexPoint);
    TapTile(driver, way.Where(CanTapTile).Last());
    WaitForMap(driver);
    driver.Wait(1);
  }
  TapTile(driver, tile->hexPoint);
  driver.WaitFor(panel);
}

Rect HeroOnScreen() { return FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine()); }

List<std::string> FiguresUnderHero() {
  const Rect hero = HeroOnScreen();
  const float heroZ = Game().roots->map_player->Position().z;
  PieceMasks masks;
  const FigureArt art(*Game().roots->stageCam, *Game().mapHero->map_player_spine(), masks);
  List<std::string> faults;
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    // Where it stands behind him, he is drawn over it: whatever it is, its face stays in view.
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || record->type == MapEventType::障碍 ||
        tile->WorldPos().z <= heroZ)
      continue;
    const Rect figure = InWorldOnScreen(*icon->node, icon->LocalBounds());
    if (figure.size.x <= 0 || figure.size.y <= 0 || OverlapArea(hero, figure) <= 0) continue;
    // What his art covers of its art, not of its box: a gate's box is mostly the air between its posts. Screen points
    // run upwards: the upper part of a figure is its roof, its sign or a caller's face.
    constexpr int kAcross = 32, kUp = 40;
    const float upper = figure.Max().y - figure.size.y * kUpperPart;
    int drawn = 0, under = 0, underAbove = 0;
    for (int i = 0; i < kAcross; ++i) {
      for (int j = 0; j < kUp; ++j) {
        const Vec2 point = figure.min + figure.size * Vec2((i + 0.5f) / kAcross, (j + 0.5f) / kUp);
        if (!Hits(*icon, point)) continue;
        ++drawn;
        if (!hero.Contains(point) || !art.At(point)) continue;
        ++under;
        underAbove += point.y >= upper;
      }
    }
    if (drawn == 0) continue;
    const float covered = static_cast<float>(under) / static_cast<float>(drawn);
    const float coveredAbove = static_cast<float>(underAbove) / static_cast<float>(drawn);
    const std::string what = fmt::format("the {} at {}", icon->sprite->name, record->hexPoint.ToString());
    if (coveredAbove > kMostCoveredAbove)
      faults.Add(fmt::format("{}: {:.0f} % of its top under the hero's figure", what, coveredAbove * 100));
    if (covered > kMostCovered)
      faults.Add(fmt::format("{}: {:.0f} % of it under the hero's figure", what, covered * 100));
  }
  return faults;
}

List<std::string> FiguresOutOfDepthOrder(Driver& driver) {
  const std::vector<const Graphic*> order = driver.WorldDrawOrder();
  const auto place = [&](const Graphic* graphic) { return std::ranges::find(order, graphic) - order.begin(); };
  const auto hero = place(Game().mapHero->map_player_spine().Get());
  const Rect heroRect = HeroOnScreen();
  const float feet = Game().roots->map_player->Position().z;
  List<std::string> faults;
  if (hero == std::ssize(order)) return {"the hero is not drawn"};
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite) continue;
    const Camera& camera = *Game().roots->stageCam;
    const Vec2 low(camera.WorldToScreenPoint(icon->node->TransformPoint({icon->LocalBounds().min, 0})));
    const Vec2 high(camera.WorldToScreenPoint(icon->node->TransformPoint({icon->LocalBounds().Max(), 0})));
    const Rect figure{glm::min(low, high), glm::abs(high - low)};
    const bool meet = figure.min.x < heroRect.Max().x && heroRect.min.x < figure.Max().x &&
                      figure.min.y < heroRect.Max().y && heroRect.min.y < figure.Max().y;
    const float base = tile->WorldPos().z;
    if (!meet || std::abs(base - feet) < 0.01f) continue;
    const bool inFront = base < feet;
    if (inFront != (place(icon.Get()) > hero))
      faults.Add(fmt::format("the {} at {}, {} him, is drawn {} him", icon->sprite->name, record->hexPoint.ToString(),
                             inFront ? "in front of" : "behind", inFront ? "under" : "over"));
  }
  return faults;
}

float HeroHiddenShare(const Tile* only) {
  constexpr int kAcross = 12, kUp = 16;
  const Camera& camera = *Game().roots->stageCam;
  const Rect hero = HeroOnScreen();
  const float feet = Game().roots->map_player->Position().z;
  List<Ref<SpriteRenderer>> inFront;
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (only && tile.get() != only) continue;
    // Those of his own row are drawn on either side of him.
    if (icon && icon->IsActiveAndEnabled() && icon->sprite && tile->WorldPos().z < feet - 0.01f) inFront.Add(icon);
  }
  int hidden = 0;
  for (int i = 0; i < kAcross; ++i) {
    for (int j = 0; j < kUp; ++j) {
      const Vec2 point = hero.min + hero.size * Vec2((i + 0.5f) / kAcross, (j + 0.5f) / kUp);
      hidden += inFront.Any([&](const Ref<SpriteRenderer>& icon) {
        const std::optional<Vec2> local = camera.ScreenToLocalPoint(*icon->node, point);
        return local && icon->IsHit(*local);
      });
    }
  }
  return static_cast<float>(hidden) / (kAcross * kUp);
}

List<std::string> OutlinesOverLittle() {
  const Camera& camera = *Game().roots->stageCam;
  Skeleton& hero = *Game().mapHero->map_player_spine();
  const Ref<Silhouette> own = hero.node->TryGet<Silhouette>();
  if (!Game().roots->map_player->IsActiveInHierarchy()) return {};
  PieceMasks masks;
  const FigureArt art(camera, hero, masks);
  const auto his = [&](Vec2 point) { return art.At(point); };
  const Rect him = HeroOnScreen();
  List<std::string> faults;
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite) continue;
    const std::string what = fmt::format("the {} at {}", icon->sprite->name, record->hexPoint.ToString());
    const Ref<Silhouette> outline = icon->node->TryGet<Silhouette>();
    const auto its = [&](Vec2 point) { return Hits(*icon, point); };
    if (own && own->IsEnabled() && icon->showsSilhouettes) {
      const float hidden = ShareWhere(him, his, its), legs = ShareWhere(LegsOf(him), his, its);
      if (hidden <= kLeastHiddenForOutline && legs <= kLeastLegsHiddenForOutline)
        faults.Add(fmt::format("his outline shows through {}, which hides {:.1f} % of him and {:.1f} % of his legs",
                               what, hidden * 100, legs * 100));
    }
    if (outline && outline->IsEnabled() && hero.showsSilhouettes && Game().mapHero->IsSeenThrough(*icon)) {
      const float covered = ShareWhere(InWorldOnScreen(*icon->node, icon->LocalBounds()), its, his);
      if (covered <= kLeastCoveredForOutline)
        faults.Add(fmt::format("the outline of {} shows over him, who covers {:.1f} % of it", what, covered * 100));
    }
  }
  return faults;
}

List<std::string> HiddenWithoutOutline() {
  const Camera& camera = *Game().roots->stageCam;
  Skeleton& hero = *Game().mapHero->map_player_spine();
  if (!Game().roots->map_player->IsActiveInHierarchy()) return {};
  const Ref<Silhouette> own = hero.node->TryGet<Silhouette>();
  PieceMasks masks;
  const FigureArt art(camera, hero, masks);
  const auto his = [&](Vec2 point) { return art.At(point); };
  const Rect him = HeroOnScreen();
  const float feet = Game().mapHero->Feet().z;
  List<std::string> faults;
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    // Those of his own row are drawn on either side of him.
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || tile->WorldPos().z >= feet - 0.01f ||
        (own && own->IsEnabled() && icon->showsSilhouettes))
      continue;
    const auto its = [&](Vec2 point) { return Hits(*icon, point); };
    const float hidden = ShareWhere(him, his, its), legs = ShareWhere(LegsOf(him), his, its);
    if (hidden > kMostHiddenUnseen || legs > kMostLegsHiddenUnseen)
      faults.Add(
          fmt::format("the {} at {} hides {:.0f} % of him and {:.0f} % of his legs, and his outline does not "
                      "show through it",
                      icon->sprite->name, record->hexPoint.ToString(), hidden * 100, legs * 100));
  }
  return faults;
}

List<std::string> FiguresHiddenByFigures() {
  constexpr int kAcross = 12, kUp = 16;
  const Camera& camera = *Game().roots->stageCam;
  struct Figure {
    Ref<SpriteRenderer> icon;
    float z;
    HexPoint point;
    std::string what;
  };
  List<Figure> figures;
  for (const auto& [tile, record] : Game().mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (icon && icon->IsActiveAndEnabled() && icon->sprite && record->type != MapEventType::障碍 && record->lighted)
      figures.Add({icon, tile->WorldPos().z, record->hexPoint,
                   fmt::format("the {} at {}", icon->sprite->name, record->hexPoint.ToString())});
  }
  const auto hits = [&](const Figure& figure, Vec2 point) {
    const std::optional<Vec2> local = camera.ScreenToLocalPoint(*figure.icon->node, point);
    return local && figure.icon->IsHit(*local);
  };
  List<std::string> faults;
  for (const Figure& behind : figures) {
    const Rect box = InWorldOnScreen(*behind.icon->node, behind.icon->LocalBounds());
    const List<Figure> before = figures.Where([&](const Figure& other) {
      return other.z < behind.z - 0.01f && other.point.Distance(behind.point) == 1 &&
             OverlapArea(box, InWorldOnScreen(*other.icon->node, other.icon->LocalBounds())) > 0;
    });
    for (const Figure& front : before) {
      int shown = 0, hidden = 0;
      for (int i = 0; i < kAcross; ++i) {
        for (int j = 0; j < kUp; ++j) {
          const Vec2 point = box.min + box.size * Vec2((i + 0.5f) / kAcross, (j + 0.5f) / kUp);
          if (!hits(behind, point)) continue;
          ++shown;
          hidden += hits(front, point);
        }
      }
      if (shown > 0 && static_cast<float>(hidden) > kMostHiddenByFigure * static_cast<float>(shown))
        faults.Add(fmt::format("{} hides {:.0f} % of {}", front.what, 100.f * static_cast<float>(hidden) / shown,
                               behind.what));
    }
  }
  return faults;
}

List<std::string> FiguresUnderTownButtons(bool besideOnly) {
  const GameMain& game = Game();
  const Camera& ui = *game.roots->uiCam;
  const Vec2 screen = Screen::Get().Size();
  struct Button {
    const char* name;
    Rect rect;
  };
  List<Button> buttons;
  for (const auto& [path, name] :
       {std::pair{"btn_achieve", "Feats"}, {"btn_longQuest", "Tasks"}, {"btn_quest", "First Week"}}) {
    const Ref<Node> button = FindNamed(*game.roots->mainTownCtn, path);
    if (!button || !button->IsActiveInHierarchy()) continue;
    const Rect local = button->LocalRect();
    const Vec2 low(ui.WorldToScreenPoint(button->TransformPoint({local.min, 0})));
    const Vec2 high(ui.WorldToScreenPoint(button->TransformPoint({local.Max(), 0})));
    buttons.Add({name, {glm::min(low, high), glm::abs(high - low)}});
  }
  const HexPoint at = game.mapHero->path_playerNowPoint;
  List<std::string> faults;
  for (const auto& [tile, record] : game.mapConfig->tile2MapData) {
    const Ref<SpriteRenderer> icon = tile->Icon();
    if (!icon || !icon->IsActiveAndEnabled() || !icon->sprite || !record->lighted ||
        record->type == MapEventType::障碍 || (besideOnly && record->hexPoint.Distance(at) != 1))
      continue;
    const Rect figure = InWorldOnScreen(*icon->node, icon->LocalBounds());
    if (figure.Max().x <= 0 || figure.min.x >= screen.x || figure.Max().y <= 0 || figure.min.y >= screen.y) continue;
    const auto its = [&](Vec2 point) { return Hits(*icon, point); };
    for (const Button& button : buttons) {
      if (OverlapArea(figure, button.rect) <= 0) continue;
      const float covered = ShareWhere(figure, its, [&](Vec2 point) { return button.rect.Contains(point); });
      if (covered > kMostUnderButton)
        faults.Add(fmt::format("the {} at {}, {} off, under {}: {:.0f} % of it", icon->sprite->name,
                               record->hexPoint.ToString(), record->hexPoint.Distance(at), button.name, covered * 100));
    }
  }
  return faults;
}

std::string TextAt(Driver& driver, std::string_view path) { return driver.WaitFor(path)->Get<Text>()->PlainText(); }

}  // namespace quennet
