// The two actions of a turn: the play and change buttons, and what they show.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class MidBar : public Topic {
 public:
  explicit MidBar(GameMain& game);

  void InitMidBar();
  /// Takes both buttons off the screen for a new fight.
  void Reset();
  /// Slides both buttons in or out.
  void Show(bool show);

  void RefreshChangeCardTmp();
  /// The play button's preview of the shown pair.
  void RefreshPlayCardBtnTmp();
  /// Draws the shown pair's icons on the play button or, for any other root, under its child "icons".
  void RefreshPairsTypeVisual(Ref<Node> root);
  /// Both the preview and the icons of the play button.
  void RefreshPlayButton();

  Ref<Button> btn_playCard;
  Ref<Button> btn_changeCard;
  Ref<Node> root_pairType_playBtn;

 private:
  void OnClickPlay();
  void OnClickChange();
  void RefuseChange();
  Ref<Skeleton> LockCross() const;

  Ref<Text> tmp_playCard;
  Ref<Text> tmp_changeCard;
  Ref<Node> mask_changeCardLock;
  bool changeCardBlockFirstHinted = false;
};

}  // namespace quennet
