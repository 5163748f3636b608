// The damage and combo boards, the total score and the banner of the pair.
#pragma once

#include "game/battle/pairs.h"
#include "game/core/topic.h"

namespace quennet {

class ScoreBoard : public Topic {
 public:
  explicit ScoreBoard(GameMain& game);

  void InitDamagePerform();

  /// Applies a rune's change to the running damage or combo at once, and shows it on the board a moment later.
  void DoRuneCulTmp(bool isDmg, const CulReturn& cul);
  /// Raises the heat of the boards after the damage (left) or the combo has changed.
  void Dp_MakeCountEffect(bool left);
  /// Writes both running values on their boards.
  void RefreshNumbers();
  /// Shows what one card has just added to a running value.
  void CountUp(bool isDmg);

  /// The next of the rising sounds.
  void PlayScoreAddSfx();
  void DoDpBoardShowAni(Ref<Node> board, bool show, Action onEnd = {});
  void DoDpBoardJumpAni(Ref<Node> board, Action onEnd = {});
  void DoDpBoardTmpJumpAni(Ref<Node> board, bool fromCard, Action onEnd = {});
  void DoAllScoreTmpShow(bool show);

  // The course of one play.
  void PopUp(Action onShown);
  void ShowBanner(const Pairs& pair);
  void MoveDown();
  void BeginRoll();
  /// `remaining` runs down to 0, where the boards are empty and the score is whole.
  void ShowRoll(float remaining);
  void SlideOut();

  Ref<Node> root_dmgPerform;
  Ref<Node> root_dp_dmg, root_dp_combo, dp_mulSign;
  Ref<Text> tmp_dp_dmg, tmp_dp_combo, txt_score;
  Ref<Node> root_pairType;
  float root_pairType_tmpMaxWidth = 12.5f;
  /// Of the numbers that rise from a card.
  Color color_dp_dmg, color_dp_combo, color_dp_comboMul;
  Vec2 dp_dmgTxt_offset{0, 0}, dp_comboTxt_offset{0, 0};

 private:
  void RefreshNumber(bool isDmg);
  /// How far the boards, and the rune changes beside them, stand in from the screen's sides in a wide window.
  float BoardsInset() const;
  /// The strike banner's scale, whole where the screen is wide enough for it.
  float BannerScale() const;

  Ref<Skeleton> spine_dp_dmg, spine_dp_combo, root_pairTypeSpine;
  Ref<Text> txt_dp_runeDmg, txt_dp_runeCombo;
  List<std::string> sfx_score_add;
  Vec2 dp_rootOriPos{0, 0}, dp_scoreOriPos{0, 0};
  int nowScoreSfxIndex = 0;
  int dpVfxLv = 0;
};

}  // namespace quennet
