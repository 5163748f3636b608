// The window before a run: the hero, the runes in use and the banned ones, and the button that sets off.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/core/topic.h"

namespace quennet {

class DoTweenTask;

class TeamSelectPanel : public Topic {
 public:
  explicit TeamSelectPanel(GameMain& game);

  /// The target is a main map when `chapter` is empty, and the abyss while its entry panel is open.
  void Open(bool isOpen, int charaId, int mapId, bool toBattle, const std::string& chapter);
  /// Shows the hero and makes it the one in use.
  void SetChara(int charaId);
  void _refresh_rune_configs();
  /// Scales the open screen to the window's width, keeping a margin beside its rune panel; a resize fits it again.
  void FitToScreen();
  /// After a change of language: the name of the stage that the run sets off to.
  void RefreshWords();

  Ref<Node> root;

 private:
  void Close(bool toBattle);
  void StartTutorial();
  void Appear();
  void ShowBackground();
  void ShowStageName();
  /// The hero's level, as the language writes it.
  void ShowLevel();
  void RefreshHeroButtons();
  void RefreshSlots(Ref<Node> row, bool rareClass);
  void SlideHeroList(bool in);
  void Go();
  /// While a lesson points at the rare runes, the hero, his stage and the row under him shrink a little towards the
  /// top of the screen, so that the lesson's words stand between that row and the slots, beside what they speak of.
  /// While the panel shows, they glide there and back, rather than jump under the player's eyes.
  void MakeRoomForLesson(bool glide);
  /// While a lesson's box shows, the hero and his stage shrink towards his feet, above the row under him, so that the
  /// box stands between the stage's name and his ears, clear of every word of the panel.
  void MakeRoomForBox(bool glide);

  Ref<Skeleton> chara_spine;
  /// The hero's group as the template lays it out: its height and scale.
  std::optional<Vec2> heroDesign;
  bool lessonOverRunes = false;
  /// The height of the lesson's box over the panel while it shows, in the panel's units.
  std::optional<float> lessonBoxHeight;
  /// The stage's and the hero's heights and sizes as the template lays them out.
  List<Vec2> figureDesign;
  std::shared_ptr<DoTweenTask> _figureRoomTask;
  std::string _chapter;
  int _targetMapId = 0;
  std::shared_ptr<DoTweenTask> _moveHeroPanelTask;
  std::shared_ptr<DoTweenTask> _fadeCanvasTask;
  std::shared_ptr<DoTweenTask> _heroRoomScaleTask;
  std::shared_ptr<DoTweenTask> _heroRoomMoveTask;
};

}  // namespace quennet
