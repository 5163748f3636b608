// The view of one card in the hand or in the play row.
#pragma once

#include "engine/fwd.h"
#include "game/battle/battle_types.h"

namespace quennet {

class CardBtn;
class CardRunesContainer;
class GameMain;

/// Views are pooled and live as long as the controller, so callbacks may capture them.
class CardItemUI {
 public:
  enum class Backlight { none, element, weapon };

  /// The seconds that a view takes to reach its slot.
  static constexpr float AniTime = 0.5f;
  /// The id of a free view.
  static constexpr int kNoCard = -1;
  /// How far a selected card stands above its slot, and how much larger it is drawn.
  static constexpr float kSelectedLift = 1.5f;
  static constexpr float kSelectedScale = 1.35f;

  CardItemUI(GameMain& game, Ref<Node> card);

  void Update(float dt);
  bool IsMoving() const { return countingTime > 0; }
  /// Starts the move to a slot.
  void ToPos(Vec2 slot);
  /// Puts the card `lift` units above a new slot at once, as a raised card.
  void PlaceRaised(Vec2 slot, float lift);
  /// Ends the rise of a selection or the fall of a deselection.
  void StopLift();
  CardData& cardData() const;

  void SetInfo(int cardId, bool showCardBack = false);
  void SetLock(bool locked);
  /// Draws the print on the card's foot no smaller than reads at a glance, where the card's view is drawn at
  /// `unitPixels` pixels to its unit: a crowded row on a narrow phone draws the face smaller than its print may be.
  void FitPrint(float unitPixels);
  void SetBackLight(Backlight kind);
  void SetCardBack(bool faceDown);
  bool IsShowingCardBack() const;
  /// Turns a face-down card over, and tells whether it was one.
  bool CheckSwichCardBack();

  void SetNormal();
  void SetHover();
  void SetTailLightAni();
  /// The look of a played card that does not score, and of one that stays in the hand during a play.
  void SetHold();
  void SetHoldInHand();
  void DoDrawSwitchAni();
  void DoExitAni(int number);

  /// Takes the card out of the hand and the selection, and frees the view.
  void GoDeck(bool refreshHandCardPos, int exitAni = 0);
  void ResetToDrawDeck();

  void DoScoreAni() { Jump(ScoreAniTask); }
  void DoRuneAni() { Jump(RuneAniTask); }
  void DoChargeAni() { Jump(ChargeAniTask); }

  Ref<Node> transform;
  Ref<CardBtn> btn;
  Ref<Skeleton> spine;
  int id = kNoCard;
  Vec2 toPos{0, 0};
  /// The slot in the play row.
  int posIndex = 0;
  /// The move of a selection or deselection.
  std::shared_ptr<DoTweenTask> liftTask;
  /// The card took part in the scoring of this play.
  bool activated = false;

 private:
  void ShowCardRune();
  void ShowPrint(bool shown, Color color = kWhite);
  void UpdateBackLight(float dt);
  void SlideBackLight(Vec2 to);
  void Jump(const std::shared_ptr<DoTweenTask>& task);

  GameMain& game;
  Ref<Image> vfx_backLight;
  Ref<Skeleton> spine_trail;
  Ref<BoneFollower> bind_lock;
  Ref<CardRunesContainer> cardRunesContainer;
  Ref<Text> tmp_dmg;
  /// Takes the taps, as large as the face is drawn.
  Ref<Node> clickArea;

  float countingTime = 0;
  Vec2 fromPos{0, 0};
  float countingBgLight = 0;
  Vec2 bgLightFromPos{0, 0}, bgLightToPos{0, 0};
  std::shared_ptr<DoTweenTask> ScoreAniTask, RuneAniTask, ChargeAniTask, nowJumpAniTask;
};

}  // namespace quennet
