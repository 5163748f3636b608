// Brings maps onto the screen, and moves the game between the town, a run's maps and the fight's stage.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/map/map_records.h"

namespace quennet {

class MapFlow : public Topic {
 public:
  static constexpr int kTownMapId = 0;

  explicit MapFlow(GameMain& game);

  /// The first map of a session: the town, or `mapToLoad`.
  void InitMap();
  /// Changes maps behind the scene switch. For `起始房间` the room is drawn at random and a new abyss begins.
  void TpMap(int mapid, MapIsland island = MapIsland::主地图, bool forceNotReset = false, std::string chapter = "");
  /// Shows the map that is loaded, starting `MapBuildStart` as a routine of the controller. The point (-1, -1) is the
  /// map's own start. The run is reset unless `withAni`, a point or `forceNotReset` is given.
  void MapBuildAni(int targetMapId, bool withAni = false, bool withCam = true, MapIsland mapIsland = MapIsland::主地图,
                   int pointX = -1, int pointY = -1, bool forceNotReset = false, std::string chapter = "");
  Routine MapBuildStart(int targetMapId, bool withAni, bool withCam, MapIsland mapIsland, int pointX, int pointY,
                        bool forceNotReset, std::string chapter);
  void SetDungeonMode(int targetMapID, bool resetTotal, MapIsland mapIsland, const std::string& chapter);
  /// The bundled picture of that name, or the default one.
  void ShowBackground(const std::string& bgInfo);
  /// Grows the backdrop behind the map until it fills the camera's view, however wide the window.
  void FitBackground() const;

  void StartFightWithAni(const std::string& stage, float delay);
  /// Switches the world between the map and the stage "Stage_" + `stageId`.
  void ActiveEnemyStage(bool active, const std::string& stageId = "");
  void CheckActiveAbyssBossHintBtn();

  bool InTown() const;
  /// On an abyss map, in a trial run.
  bool IsSimulate() const;

  /// Map clicks are ignored while it is set.
  bool clickBlock = false;
  /// The tile whose fight, shop or event is running; whatever it opened resets it.
  MapTilePtr nowNpcGridData;
  float mapFieldOfView = 45;
  float fightFieldOfView = 50;
  /// A stored map text to start on in place of the town.
  std::string mapToLoad;
  /// Runs once, when the map that is being built next can be played.
  Action whenReady;

  Ref<Node> stage_map_bg;
  /// The parent of effects in the world.
  Ref<Node> stage_vfxStack;
  /// The town's red dots.
  Ref<Node> stage_redot_root;

 private:
  void SwitchMap(int mapid, MapIsland island, bool forceNotReset, const std::string& chapter);
  void LightStartTowers();
  void BeginRun();
  void ApplySavedKeys();
  /// `runBegins` when the map is the first of a new run.
  void ZoomIn(bool runBegins);
  void OnMapReady(bool runBegins);
  void SetMapClickable(bool clickable);
  void DiveIntoFight(const std::string& stage);
  void LayOutRuneBar(bool forFight);
  bool IsAbyssBossAhead() const;

  const Sprite* mapBg_default = nullptr;
};

}  // namespace quennet
