// The camera that sees the world: on the map it follows the hero, and anywhere it can shake.
#pragma once

#include <functional>
#include <map>

#include "game/core/topic.h"
#include "game/core/tuning.h"
#include "game/map/hex_grid.h"
#include "game/map/hex_point.h"

namespace quennet {

class StageCamera : public Topic {
 public:
  explicit StageCamera(GameMain& game);

  void UpdateCam();

  /// The position without the shake.
  Vec3 StageCamPos() const { return _stageCamCurrPos; }
  void SetStageCamPos(Vec3 position);
  /// Changes the distance from what is followed; a half-life of 0 or less jumps.
  void ZoomStageCam(float zoom, float halflife, bool relative);
  /// Makes the shake at least that strong.
  void SetStageCamShake(float intensity);
  void SetMapCamFollowHalflife(float halflife);
  /// Whether the camera is still on its way to what it follows.
  bool Gliding() const { return glm::length(_mapCamFollowSpeed) > kGlidingSpeed; }
  /// Where to look in place of the hero, so that the land fills as much of the view as it can with the hero well
  /// inside it.
  Vec3 FramedWithLand(Vec3 hero) const { return FramedWithLand(hero, FramingDistance()); }
  /// The same, for the camera standing that far from what it follows. On a map the view moves a little further for the
  /// figures near the hero to keep clear of the bars; the water's measure leaves that move out (`clearOfBars`).
  Vec3 FramedWithLand(Vec3 hero, float distance, bool clearOfBars = true) const;
  /// Whether each lit figure within a few cells of the hero that he stops beside shows whole across the screen with the
  /// camera looking at that point from that far; with `orBeyond`, or lies wholly beyond a side of it.
  bool FiguresBesideWhole(Vec3 hero, Vec3 looked, float distance, bool orBeyond = false) const;
  /// Of the rows between the bars, the share that would show water with the camera looking at that point from that
  /// far; on a map, with `fogAsWater`, the cells under the fog count with the water.
  float WaterSeen(Vec3 looked, float distance, bool fogAsWater = true) const;
  /// How far the camera stands from what it follows: on the map never further than `_mapCamDis`, and nearer where a
  /// small or slanted map would show with water all round the hero; in town, where the whole town shows on a wide
  /// window, and nearer on a tall one, where the whole town would be an island in the water.
  float FramingDistance() const;
  /// Where the camera goes to frame the hero with the land.
  Vec3 FramedCamPos(Vec3 hero) const;
  /// How far the camera comes to stand from the hero once he stands on the cell he stops on; it keeps to that stand
  /// while he stands there.
  float RestingDistance();
  /// Where the camera comes to rest with the hero standing there, that far from him; where it follows something else,
  /// where it is.
  Vec3 RestingCamPos(Vec3 hero, float distance) const;
  /// Where the camera is on its way to as it follows now, at the stand that it glides to: around the hero where he
  /// stands or walks, or around a point followed in his place.
  Vec3 GlidingTo();
  /// Where to look in place of a point followed in place of the hero, so that an open lesson box, which the hero's
  /// framing keeps clear of, leaves it in the middle of the rest of the view, with what stands around it.
  Vec3 ClearOfLessonBox(Vec3 point) const;
  /// Where the camera goes to follow a point in place of the hero: at `FramingDistance` with the point in the middle of
  /// the rows beside an open lesson box, unless the hero, nearer than the point, would stand lower than his framing
  /// keeps him; then moved back as little as keeps him in those rows, or, where both do not fit in them from that far,
  /// just as far back as shows the point high in those rows and him low in them, the land between.
  Vec3 FramedWithHero(Vec3 point) const;
  /// Measures afresh how far the camera stands back for the land around the hero standing at `hero`, and stands there
  /// at once; following glides there. It is measured from over him at the usual distance, with nothing kept of the
  /// view before, so that a map's first view is its own whatever the screen before it showed.
  void RefreshStandBack(Vec3 hero);

  Ref<Node> mapCamFollow;
  /// Followed in its place while set.
  Ref<Node> mapCamFollowOverride;
  /// Above this speed, in units a second, the camera is still gliding.
  static constexpr float kGlidingSpeed = 0.05f;
  /// From what is followed towards the camera, and how far.
  const Vec3 _mapCamDir{0, 0.78260106f, -0.62252355f};
  float _mapCamDis = DefaultMapCamDis;

  /// The rows of the screen between the run's top bar (with the blessings that hang from it) and its bottom one, or
  /// below the town's bar on a tall window, in pixels upwards: the whole screen where they do not show.
  Vec2 ClearRows() const;
  /// The rows where the hero may be framed: the clear rows, less those of an open lesson box that crosses the middle
  /// of the screen, so that the box never stands over him.
  Vec2 HeroRows() const;
  /// The map's decorations, a boat or a rock out in the water, fade out as the view carries them up under the top
  /// bar, so that nothing of the map stands among its slots. The land and its figures pass under its shade.
  void FadeDecorationsUnderTopBar() const;
  /// A figure that calls the hero has its bubble at its right; where that would leave the screen at the right, the
  /// figure turns round and holds the bubble at its left.
  void TurnCallersBubblesOnScreen() const;

 private:
  /// `FramedWithHero` before its lean across towards the land.
  Vec3 FramedAboveHero(Vec3 point) const;
  /// Beside an open lesson box, how far across the camera standing at `at` moves for the land to fill as much of the
  /// rows beside the box as it can, the point and the hero kept whole inside the sides of the screen: a followed cell
  /// at the end of a strip of land that slants across the view is seen with the land beside it rather than the water.
  float LeanTowardsLand(Vec3 point, Vec3 at) const;
  /// `WaterSeen` over these rows of the screen, in pixels upwards.
  float WaterSeenIn(Vec3 looked, float distance, Vec2 rows, bool fogAsWater) const;
  /// The lean that `LeanTowardsLand` chose, and what it chose it for: the point, the hero's feet, the window, the
  /// camera's height over the point and the rows beside the box. Kept while they stay, as the camera glides there.
  struct Lean {
    Vec3 point;
    Vec3 feet;
    Vec2 screen;
    float height;
    Vec2 rows;
    float lean;
  };
  mutable std::optional<Lean> _lean;

  /// The corners of the land on the ground, as x and z.
  struct Land {
    Vec2 low;
    Vec2 high;
    /// The middles of the outer cells of each row, as its z and the x of its two ends.
    std::map<float, Vec2> rows;
  };
  /// A cell of the map, where its middle lies and how its node is placed in the grid, with its record.
  struct LandCell {
    HexPoint point;
    const Tile* tile;
    MapTilePtr record;
    Vec3 at;
    Vec2 anchoredPosition;
    float localZ;
    Quat localRotation;
    Vec3 localScale;
  };
  /// The cells of the map in its order. The land does not move: they are found afresh only as the map, its cells, their
  /// records, their places in the grid or the grid's place in the world change.
  const List<LandCell>& Cells() const;
  /// The land as the camera measures it: its cells' middles, its bounds, and the x of its cells in each row by z.
  struct LandShape {
    List<Vec3> cells;
    std::optional<Land> bounds;
    std::map<float, List<float>> rows;
  };
  /// Measured again only as the cells change or, with `revealed`, as the fog lifts from one.
  const LandShape& Shape(bool revealed) const;
  /// The middles of the cells of the land; on a map, with `revealed`, only those that the fog has left.
  const List<Vec3>& LandCells(bool revealed) const { return Shape(revealed).cells; }
  const std::optional<Land>& LandBounds(bool revealed = false) const { return Shape(revealed).bounds; }
  /// What of its moves for the figures the view makes: none; only the move across for those at the sides, made afresh
  /// and not kept; or all.
  enum class Moves { none, across, all };
  Vec3 Framed(Vec3 hero, float distance, Moves moves) const;
  /// How far back, as z on the ground at that height, the tallest reach of the lit figures that the hero stops beside
  /// is seen from where the camera stands; lowest where there are none.
  float FarthestFigureTop(float groundY) const;
  /// Where a point shows on the screen, in pixels upwards, with the view at a z.
  using Seen = std::function<Vec2(Vec3, float)>;
  /// The view's z that puts `point` on the screen's `row`, the land running from `near` to `far`.
  static float ViewPutting(Vec3 point, float row, const Seen& seen, float near, float far);
  /// The least and the most z of the view that show the points next to the hero between the bars.
  Vec2 BetweenBars(Vec3 hero, const Seen& seen, float near, float far) const;
  /// The run's strip at the foot of the screen, as the least and the most x that it covers, in pixels; none where it
  /// does not show.
  std::optional<Vec2> FootStripAcross() const;
  /// On a map, the view's z, moved as little as it must within `allowed` for each lit figure near the hero that he
  /// stops beside to show with no more than a little of it under a bar, or to lie wholly beyond the screen's edge;
  /// where no view there does that for all of them, the one that hides the fewest, those nearer him first. With it, how
  /// much it leaves hidden: 0 where none.
  std::pair<float, int> ClearOfBars(Vec3 hero, float view, Vec2 allowed, const Seen& seen, float near, float far) const;
  /// The view's z, moved as little as it must for the points next to the hero to show between the bars, where they
  /// all can.
  float KeptBetweenBars(Vec3 hero, float view, const Seen& seen, float near, float far) const;
  /// The row of round buttons that hangs from the town's bar over the land on a tall window, in pixels upwards.
  std::optional<Rect> HangingButton() const;
  /// The view's z, moved as little as it must for no figure to show cut by the edge of that row, and those next to the
  /// hero clear of it.
  float ClearOfHangingButton(Vec3 hero, float view, const Seen& seen, float near, float far) const;
  /// A mark of the lit figures and where they stand, which changes as one comes or goes.
  std::size_t FiguresShown() const;
  /// On a map, how far to move the view across, within `allowed`, for each lit figure near the hero that he stops
  /// beside to show whole, `margin` pixels inside the sides of the screen, or to lie wholly beyond one; where no move
  /// there does that for all of them, the one that cuts the fewest, those nearer him first. `seen` tells where a point
  /// shows on the screen, and how far it moves across it as the view moves one unit right. With it, how much it leaves
  /// cut: 0 where none.
  std::pair<float, int> ClearOfSides(Vec3 hero, Vec2 allowed, float margin,
                                     const std::function<std::pair<Vec2, float>(Vec3)>& seen) const;
  /// The cell that the hero stands on, or is nearest to.
  std::optional<HexPoint> CellUnder(Vec3 hero) const;
  /// What he can walk to next: the near and far ends of the cells beside him, and the top and foot of each lit
  /// figure there that he stops beside.
  List<Vec3> NextToHero(Vec3 hero) const;
  /// The leftmost and rightmost points of each lit figure within `sight` cells of the hero that he stops beside.
  List<std::pair<Vec3, Vec3>> FiguresBeside(Vec3 hero, int sight) const;
  /// How many times `_mapCamDis` the camera stands from what it follows, given how many it stands now: as the land's
  /// width and height alone would have it.
  float StandBackFor(float standing) const;
  /// The same, as near as it must come for the land around the hero to fill the view. With the cell whose middle
  /// `hero` is, the water at each stand tried is measured there once as he walks.
  float StandBackAround(Vec3 hero, float standing, std::optional<HexPoint> cell = std::nullopt) const;
  /// The stand that shows the whole town on a wide window, measured once, and again only as what it is measured with
  /// changes.
  float WideTownStand(float standing) const;
  /// In town on a tall window, the stand for the whole town but its corners: the one that its first view, with the
  /// hero at its start, comes to for the water; measured again only as what the water is measured with changes.
  float TownStand() const;
  /// Tried from the stand that the land's shape asks for, nearer step by step, the first stand where the land fills the
  /// view around the hero.
  float NearestForWater(Vec3 hero, float standing, std::optional<HexPoint> cell, float mostWater) const;
  /// Where the camera is to stand now, around the hero: in town on a tall window, around the middle of the cell that he
  /// stands on or walks over, as when he stops there.
  float StandBackNow() const;
  /// The water that the camera would see with the hero there, at the stand `f` times `_mapCamDis`: on a map with the
  /// view moved for the figures as it would be, and the fog counted with the water unless `fogAsWater` is false;
  /// in town around the middle of a cell, measured once for each stand while he walks.
  float WaterAround(Vec3 hero, float f, std::optional<HexPoint> cell, bool fogAsWater = true) const;
  /// Where the camera is to stand now; where the hero stands still, as it was chosen when he stopped there.
  float HeldStand();
  /// Whether a stand is held for the hero standing still where he stands now, in a window of this shape.
  bool HoldsStand() const;
  /// Holds that stand for him on the cell that he stands on or is stopping on; through the zoom of an arrival, none.
  void HoldStand(float stand);
  void GlideStandBack(float step);
  Ref<Node> FollowTarget() const;
  void Follow(const Node& target, float step);
  Vec3 Shake(float step);

  Vec3 _stageCamCurrPos{0};
  float _mapCamDisTarget = DefaultMapCamDis;
  float _standBack = 1;
  float _standBackSpeed = 0;
  std::optional<HexPoint> _heldStandAt;
  Vec2 _heldStandScreen{0};
  std::size_t _heldStandFigures = 0;
  float _heldStand = 1;
  /// Where `ClearOfBars` moved the view around a point, from that distance in a window of that shape, with those
  /// figures shown; none where it left it. Kept while the point stays, so that figures that bob on their cells do not
  /// carry the view with them.
  struct BarsMove {
    Vec3 point;
    Vec2 screen;
    float distance;
    std::optional<float> view;
    std::size_t figures = 0;
    /// In town, where the button stood: its width follows the language of its words.
    std::optional<Rect> button;
  };
  mutable std::optional<BarsMove> _barsMove;
  /// The same for the move in town that keeps the figures clear of the button that hangs from its bar.
  mutable std::optional<BarsMove> _buttonMove;
  /// Where the town's view looks with the hero standing at a point, and what it was measured with: the distance, the
  /// window, the rows beside a lesson box, the lens, the figures shown and the button that hangs from the bar, while it
  /// shows.
  struct TownLook {
    Vec3 hero;
    float distance;
    Vec2 screen;
    Vec2 heroRows;
    float lens;
    std::size_t figures;
    std::optional<Rect> button;
    Vec3 look;
    bool SameAs(const TownLook& other) const {
      return hero == other.hero && distance == other.distance && screen == other.screen && heroRows == other.heroRows &&
             lens == other.lens && figures == other.figures && (!other.button || button == other.button);
    }
  };
  mutable std::optional<TownLook> _townLook;
  /// The water measured at each stand tried around the middle of a cell of the town as the hero walks, and what it was
  /// measured with: the map, the window, the usual distance, the lens and the rows between the bars and beside a lesson
  /// box. A walk's first frame, or any change of those, measures afresh.
  struct WaterTried {
    HexPoint cell;
    float stand;
    float water;
  };
  struct WaterMeasure {
    const void* map = nullptr;
    Vec2 screen{0};
    float distance = 0;
    float lens = 0;
    Vec2 rows{0};
    Vec2 heroRows{0};
    bool operator==(const WaterMeasure&) const = default;
  };
  mutable List<WaterTried> _waterTried;
  mutable WaterMeasure _waterMeasure;
  mutable std::optional<std::pair<WaterMeasure, float>> _townStand;
  /// How far `ClearOfSides` moved the view across around a point, from that distance through that lens in a window of
  /// that shape, with those figures shown; kept in the same way.
  struct SidesMove {
    Vec3 point;
    Vec2 screen;
    float distance;
    float lens;
    float shift;
    std::size_t figures;
  };
  mutable std::optional<SidesMove> _sidesMove;
  /// What `Cells` found, for that map with its grid where it stood, and how many times it has looked afresh.
  struct CellsFound {
    const void* map = nullptr;
    Vec3 gridAt{0};
    Quat gridTurn{1, 0, 0, 0};
    Vec3 gridScale{0};
    List<LandCell> cells;
    /// The map's records by cell, in its order.
    List<std::pair<const void*, const void*>> records;
    std::size_t generation = 0;
  };
  mutable CellsFound _cells;
  /// What `Shape` measured, the whole land and what the fog has left, from those cells with those of them lit.
  struct ShapeFound {
    std::size_t generation = 0;
    bool revealedOnly = false;
    List<char> lit;
    LandShape shape;
  };
  mutable std::optional<ShapeFound> _wholeShape, _revealedShape;
  float _mapCamZoomSpeed = 0;
  float _mapCamZoomDamp = 0;
  Vec3 _mapCamFollowSpeed{0};
  float _mapCamFollowDamp = 0;
  float _stageCamShakeIntensity = 0;
  float _stageCamShakeIntensityV = 0;
  double _camCumuTime = 0;
};

}  // namespace quennet
