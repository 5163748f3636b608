// The panel that shows the heroes one at a time, with their levels, runes and skills.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "game/core/topic.h"

namespace quennet {

class CharaBrowser;
class CharaLevelUp;
class DoTweenTask;

enum class CharaDetailCtn {
  等级,  // the level tab
  技能,  // the skill tab
};

class CharaDetail : public Topic {
 public:
  explicit CharaDetail(GameMain& game);
  ~CharaDetail();

  void OpenCharaDetailV2(bool open);
  /// Lays the open hall out again for the window's new shape.
  void FollowWindow();

  /// Only while the panel is shown.
  Ref<Node> charaDetail_root;
  std::unique_ptr<CharaBrowser> browser;

 private:
  void InitCharaDetailV2();
  void FitToScreen();
  void FitRunesAboveBar();
  void FitSkillsAboveBar();
  float RoomAboveBar(float top) const;
  /// The hero shrinks on his stage, his feet where they stand, so that the lesson's box of that height, or kept tight,
  /// stands between his name and his ears; with none he takes his own size again, gliding there with `glide`.
  void MakeRoomUnderName(std::optional<float> boxHeight, bool glide);
  void ShowLayers(bool shown);
  void PlayCurtain(bool reveal, Action onEnd);
  void CharaDetail_LoadCharaV2(bool withExpAni);
  void ShowSkill(Ref<Node> slot, int index);
  void CharaDetail_setCtnV2(CharaDetailCtn ctn, bool withAni);
  void OpenCharaDetail_runeDetailV2(bool open, int index, bool withAni);
  void CharaDetail_clickSkillItem(int index, Ref<Node> item);

  std::unique_ptr<CharaLevelUp> levelUp;
  CharaDetailCtn charaDetail_nowCtn = CharaDetailCtn::等级;
  int charaDetail_runeIndex = 0;
  /// The rune list as the template lays it out.
  Vec2 designedRuneList;
  int designedColumns = 0;
  /// A skill's row and its description's box as the template sizes them: a row grows by what its words lack.
  float designedSkillsWidth = 0;
  Vec2 designedSkillRow;
  Vec2 designedSkillWords;
  /// The template's scales of the parts that shrink with a narrow window.
  std::array<float, 2> designedScales{1, 1};
  /// Set while a lesson points at a button of the bar: the tabs end a label's height higher, so that its words stand
  /// between them and the bar.
  bool lessonOverBar = false;
  /// The hero's glide back to his size on the tab shown.
  std::shared_ptr<DoTweenTask> heroRoomTask;
};

}  // namespace quennet
