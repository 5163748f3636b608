// The hero on the map: clicks on tiles, and the walk from one to the next.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "base/list.h"
#include "engine/render/camera.h"
#include "engine/render/picture.h"
#include "game/core/topic.h"
#include "game/map/hex_point.h"

namespace quennet {

class Skeleton;
struct Rect;
struct Tile;
using TilePtr = std::shared_ptr<Tile>;

/// The figure as drawn without its shadow, in screen pixels; empty without a rig.
Rect FigureOnScreen(const Camera& camera, Skeleton& figure);
/// Each of its pieces but its shadow, likewise.
List<Rect> FigurePartsOnScreen(const Camera& camera, Skeleton& figure);

/// The solid part of each piece's picture, painted once for each sprite.
using PieceMasks = std::map<const Sprite*, Bitmap>;

/// Where on the screen the figure's own art is drawn, its shadow left out, as it stands when this is made: not the
/// boxes of its pieces, whose corners hold air around a sword held out or a leg in its stride.
class FigureArt {
 public:
  FigureArt(const Camera& camera, Skeleton& figure, PieceMasks& masks);
  bool At(Vec2 screen) const;

 private:
  struct Piece {
    glm::mat3 fromFigure;
    const Sprite* sprite;
    const Bitmap* mask;
  };
  const Camera& camera;
  Ref<Node> node;
  List<Piece> pieces;
};

class MapHero : public Topic {
 public:
  explicit MapHero(GameMain& game);

  /// A tap when `isClickDown`, else the repeat of a held press. For a moment after it went down, a press that rests
  /// where it went down means what it went down on, however the view glides under it.
  void Map_ClickMapGrid(bool isClickDown);
  /// The press has lifted: one that rested where it went down and lifted soon was a tap on what it went down on,
  /// though its held repeats walked the hero up beside it without opening it.
  void LiftFromMap();
  /// What the pointer points at in the world, or none.
  Ref<Node> Map_RayGetTarget() const;
  /// The cell of the enemy, chest, shop or other event whose figure is seen at that point of the screen: of several,
  /// the one drawn over the others; none where scenery is drawn over them.
  TilePtr TileOfFigureAt(Vec2 screen) const;
  /// Whether the figure to tap on the tile has just slid under that point of the screen as the view glided, so that a
  /// finger that came down there was meant for what stood there before. One that the point has stayed on for a moment
  /// as it glided, as a player's eye follows it, is where he aims. A glide behind a panel is seen only as the panel
  /// goes: for a while after, the figure is judged against where it stood when the panel came over it.
  bool SlidUnderFinger(const TilePtr& tile, Vec2 screen) const;
  /// Whether a press that comes down there now was meant for a panel that has just gone from under the finger, as
  /// the second tap of a double tap on a Take that closed its box, or for the way out of a box that closed by itself.
  bool MeantForPanelGone(Vec2 screen) const;
  /// A box that closes by itself, as the stone shop once its stone is taken, names the way out that it still shows: a
  /// press that comes down on the map on that control's place, until a moment after it has gone, was meant for it.
  void HoldWayOut(const Ref<Node>& control);
  /// Keeps where the view has stood over the last moment, for what slides under a finger, and where it stood when a
  /// panel last hid it: once a frame, after the camera has moved.
  void RememberView();
  /// Follows the last press on the interface until the panel under it has gone and the moment of a second tap there
  /// is over: once a frame, in a fight too, before the map takes its taps.
  void WatchPanelPress();
  /// A held press (`isPress`) walks up to an event without starting it.
  void Map_ClickMapGrid_AtTile(const Tile& tile, bool isPress);
  void Map_ClickMapGrid_AtHexPoint(HexPoint hp);
  void Map_UpdatePlayerMove(float dt);
  /// He is drawn over the figures behind him and beside him in his row: while he stands still, on a run's map and in
  /// town, whatever figure he covers much of there but scenery shows its outline over him.
  void ShowFiguresBehindHim();
  /// Whether that is the figure of one of the cells whose outlines show over him.
  bool IsSeenThrough(const SpriteRenderer& icon) const;
  /// What is nearer the viewer is drawn over what stands behind it, as it is: where a figure in front of him hides
  /// more of his art than the hand and sword that he holds out, or much of his legs and feet, standing or walking, his
  /// silhouette shows through it;
  /// a chest, a caller, a shop or another figure to tap that one in front of it hides much of shows through that one.
  void KeepThemInView(float dt);

  /// Wherever he stops, beside the figure of an event or on open ground, in town and on a run's map, and where he
  /// appears, the hero stands where on his cell his own figure leaves those behind him most in view, and those in
  /// front of him leave him in view. In town, where he has just stepped onto his cell (`stepping`), he goes there at
  /// his walking pace.
  void StandClear(bool stepping = false);
  /// Gives the hero the current character's rig, and hides it until `AppearAt`.
  void PrepareForNewMap();
  /// Pops the hero in on a tile, with the camera on it.
  void AppearAt(const Tile& tile);
  /// In a fight the hero is larger and can be tapped.
  void SetInFight(bool inFight);
  bool IsWalking() const { return playerMoveTime > 0; }
  /// Whether the hero walks up to the event of that cell and stops beside it: a chest, fight, portal, shop, spring or
  /// figure to talk to.
  bool StopsBeside(HexPoint point) const;

  /// Where his figure stands: on a run's map his figure may stand aside from the middle of his cell, where he is.
  Vec3 Feet() const;
  /// The figures of the lit cells within `reach` of his that stand for something to meet, an enemy, a chest, a shop,
  /// a sign or a caller, as their pictures' boxes on the screen, in pixels; not trees or rocks.
  List<Rect> FiguresAround(int reach) const;

  /// The hero's rig, on the map and in a fight.
  Ref<Skeleton> map_player_spine() const;
  /// From what the map camera follows to the camera.
  Vec3 CamMapGridOffset() const;

  /// Where the hero stands, or the tile being walked onto.
  HexPoint path_playerNowPoint;
  HexPoint path_endPoint;
  /// The rest of the walk, from the tile being walked onto.
  List<HexPoint> pathList;
  /// Seconds for one step.
  float StageMoveProgressTime = 0.25f;

  /// The companion.
  Ref<Skeleton> map_playerButterfly_spine;
  /// The markers under the hero and on the target.
  Ref<Node> map_player_point;
  Ref<Node> map_end_point;

 private:
  void EndStep();
  void BeginStep();
  void StopWalking();
  void Face(Vec3 target);
  /// Moves his figure by that much from where he is, in the world.
  void SetStandAside(Vec3 offset);
  /// A tap on an event that the hero sees but has no way to yet is dropped, and says why.
  void TellNoWayTo(HexPoint target) const;
  /// `Map_ClickMapGrid_AtTile` without its sound: whether it set him on a new way.
  bool WalkTo(const Tile& tile, bool isPress);
  /// What the pointer is over, of what a press or a held press may act on.
  TilePtr TileUnderPointer() const;
  /// Whether the press under way still means what it went down on.
  bool RestsWherePressed() const;

  /// Whether a panel hides the middle of the view: what takes a tap there is drawn nearly opaque, as a panel's
  /// backdrop is; a panel on its way out takes no taps there, and lets the view show again.
  static bool PanelOverView();
  /// Whether a second tap of the last press on the interface may still come.
  bool MightBeSecondTap() const;
  /// Follows the way out of a box that closes by itself to where it stands until it goes, and forgets it a moment
  /// after.
  void WatchWayOut();

  /// The press under way on the map: what it went down on, where and when, and whether a held repeat has changed the
  /// hero's way since. One that came down on the map where a panel had just gone is `refused`: held on or lifted,
  /// it acts on nothing in the world.
  struct Press {
    TilePtr tile;
    Vec2 screen{0};
    double time = 0;
    bool repeated = false;
    bool refused = false;
  };
  std::optional<Press> press;
  /// The stage camera's places over the last moment, with the unscaled time of each.
  std::deque<std::pair<double, Vec3>> viewPlaces;
  /// Where the camera stood when the player last saw the view, since the map first showed.
  std::optional<Vec3> lastSeenView;
  /// The last time that a panel came over the middle of the view: where the camera stood as it was last seen before,
  /// and when the panel went, once it has.
  struct HiddenView {
    Vec3 seen;
    std::optional<double> shownAgain;
  };
  std::optional<HiddenView> hiddenView;
  /// The last press on the interface: where the finger was on it, when it was last there, whether it is still held,
  /// and when the interface there went and showed the world, once it has.
  struct PanelPress {
    Vec2 screen;
    double time;
    bool held;
    std::optional<double> gone;
  };
  std::optional<PanelPress> panelPress;
  /// The way out of a box that is closing by itself: where it showed, and when it went, once it has.
  struct WayOut {
    Ref<Node> control;
    Rect screen;
    std::optional<double> gone;
  };
  std::optional<WayOut> wayOut;

  Ref<Skeleton> spine;
  Ref<Node> markers;
  /// The cells whose figures' outlines show over him.
  List<HexPoint> seenThrough;
  /// The figures in front of him that his silhouette shows through.
  List<Ref<SpriteRenderer>> inFrontOfHim;
  /// The figures to tap that show through one in front of them, with the nearest of those; looked for again when
  /// `xrayRecheck` runs out, and placed on every frame.
  List<std::pair<Ref<SpriteRenderer>, Ref<SpriteRenderer>>> shownThrough;
  float xrayRecheck = 0;
  /// Of his pieces, for what is drawn over him and what he is drawn over.
  PieceMasks pieceMasks;
  /// Where on the screen the art of a figure behind him lies, among the points at which it is looked what of it he
  /// covers, and what that follows from: the camera's rays, the figure's picture, and the placement of its node and
  /// of each node above it. While the view rests and the figure stands, only his idle changes what he covers.
  struct ArtSeen {
    const SpriteRenderer* icon;
    Camera::Rays rays;
    const void* sprite;
    Vec2 size;
    bool flipX, flipY;
    List<float> placement;
    List<Vec2> art;
  };
  List<ArtSeen> artSeen;
  /// Whether more than `share` of the figure's art lies under the art of the hero, `art`, which lies within the boxes
  /// of his pieces, `parts`; what was looked at in full is added to `seen`.
  bool CoversMuchOf(const Camera& camera, const Camera::Rays& rays, const SpriteRenderer& icon, const List<Rect>& parts,
                    const FigureArt& art, float share, List<ArtSeen>& seen);
  /// Of the figure on the land: the town's buildings are drawn smaller than the figures of a map, and he is sized with
  /// them.
  float OnLandScale() const;

  /// How far his figure stands aside on a run's map, and where its node stands when it does not.
  Vec3 standAside{0};
  std::optional<Vec3> standBase;
  /// In town, where he steps aside to on his cell once he has stopped there: he goes at his walking pace, not at once.
  std::optional<Vec3> stepAsideTo;

  float heroScale_map = 1;
  float heroScale_fight = 1;
  float heroScale_town = 1;
  /// What is left of the current step.
  float playerMoveTime = 0;
  Vec3 playerMoveFrom{0};
  Vec3 playerMoveTo{0};
};

}  // namespace quennet
