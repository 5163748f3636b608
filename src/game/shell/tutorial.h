// The overlay that walks the player through a list of steps, each pointing at one thing or showing a text.
#pragma once

#include <optional>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/event.h"
#include "engine/maths.h"
#include "game/core/topic.h"

namespace quennet {

class Camera;
class CardItemUI;
class DoTweenTask;
class ImageInnerClip;
class Skeleton;

/// Scripts name a step's type by number or by member. The comments list the fields that follow it.
enum class TutorialType {
  None = 0,
  选牌 = 1,           // select a hand card: its letters, a label
  出牌 = 2,           // press the play button: a label
  换牌 = 3,           // press the change button: a label
  全屏文字 = 4,       // full-screen text: the text, a type to point with, card letters
  手牌区 = 5,         // the hand area
  背底文字 = 6,       // text in a box: the text
  慢速背底文字 = 7,   // the same, slowly
  英雄角色 = 8,       // the hero
  场景物品 = 9,       // an object of the scene: its name or path
  黑屏背底文字 = 10,  // text in a box on a dark screen: the text
  屏蔽操作 = 11,      // block all input: seconds
  点按UI = 12,        // tap a control: its path, with "&1" for its first child; a label
  高亮UI = 13,        // highlight an element: its path, a label
};

/// Where a figure shows on the screen, in pixels, all through the loop that it plays.
Rect FigureThroughItsLoop(const Camera& camera, Skeleton& figure);

/// `None`, with an error in the log, for what is neither a number nor a member.
TutorialType ParseTutorialType(const std::string& field);

class Tutorial : public Topic {
 public:
  using Topic::Topic;

  void InitTutorial();
  /// Once a frame: runs down the time of a blocking step.
  void Update(float unscaledDeltaTime);

  /// `info` holds the steps between '#', and their fields between '$'.
  void OpenTutorialHighlight(bool open, const std::string& info = {});
  /// Performs the tap that the step asks for, and goes on to the next.
  void DoNextTutorial();
  void SetTutorialCanFullClick(bool toClickable);
  /// A press on the mask, away from what the step points at: a card of the hand that it lands on gives the shake of
  /// a refused card, and the hand nudges toward what it points at again.
  void RefuseTap(Vec2 screenPoint);
  bool IsTutorialOpen() const;
  /// The story's box while it is open or opening; null while it closes or is closed.
  Ref<Node> OpenTextBox() const;
  /// What the step after this one points at, when it points at an element of the interface that is on show.
  Ref<Node> NextStepsElement() const;

  TutorialType _lastTutorial = TutorialType::None;
  int TutorialIndex = 0;
  /// The hand position of the card that the step points at.
  int tutorial_cardSelectionIdx = -1;
  Ref<ImageInnerClip> tutorial_clip;
  /// Hears of each element of the interface that a step points at, before its label is placed, so that its panel can
  /// first show what the step speaks of. The label already holds the step's words.
  Event<Ref<Node>> onPointAt;
  /// In units of the interface: the height of the lines that the label's words take at its width.
  float LabelWordsHeight() const;
  /// Hears that the lesson has closed, so that a panel that made room for its label can take that room back.
  Event<> onClosed;
  /// Hears of the panel that the lesson's box is about to stand over, with the box's height in units of the interface,
  /// so that the panel can first make room for it, as for a label; of none where it stands beside the panels.
  Event<Ref<Node>, float> onBoxOver;
  /// The height of the lesson's box as it is kept tight over a panel, its words at their size: what a panel that makes
  /// room for it at the least needs to give.
  float TightBoxHeight() const;

 private:
  using Fields = List<std::string>;

  void DoTutorial();
  void PerformPendingClick();
  void PrepareOverlay(TutorialType type);
  /// False when the step lacks what it needs.
  bool RunStep(TutorialType type, const Fields& fields);
  bool ShowFullScreenText(const Fields& fields);
  bool PointAtCard(const Fields& fields);
  void PointAtTurnButton(Ref<Button> button, const Fields& fields);
  void PointAtWorld(Ref<Node> object);
  bool PointAtElement(const Fields& fields, bool tap);
  void PlaceElementLabel(Ref<Node> target, const std::string& key);
  void ShowLabel(const std::string& key, Vec2 size);
  /// Answers a refused card in the label's place for a moment.
  void SayThisCardFirst();
  void LiftLabelOverWords(Ref<Node> target);
  void KeepLabelAboveHand(Ref<Node> target);
  void PlaceLabel(Vec3 anchor, Vec2 offset);
  /// Puts the tapping hand on a point of the world, turned so that it stays on the screen.
  void PointHandAt(Vec3 point);
  /// With `clearOfPlay` the label moves out of the way of the cards raised for play and of the turn buttons. With
  /// `labelOver`, the label stands over that in place of `anchor`, no wider than it is on the screen.
  void Follow(Ref<Node> anchor, Vec2 labelOffset, bool clearOfPlay = false, Ref<Node> labelOver = {});
  /// Runs `place` now and while what it places by moves into place, and again whenever the window changes its shape.
  void KeepPlacing(std::function<void()> place);
  void KeepLabelClearOfPlay();
  /// In a fight: the hero's HP bar, the enemy's and each piece of the hero's figure, in the world, which a label
  /// leaves in sight; none elsewhere.
  List<Rect> FightFigures() const;
  /// The label's plate, with a little room around it, in the world.
  Rect LabelPlate() const;
  /// Moves a label placed over a turn button off the hero beside it: in its words' fewest lines, a little smaller
  /// before narrower, or along the button away from him. False where only a width narrower than one of its words
  /// keeps it off him, which shrinks that word.
  bool KeepLabelOffFigures(Vec3 anchor, Vec2 offset, const Rect& over);
  /// Moves a label over a turn button that takes a column of a word a line, more than three lines, or `cramped` words,
  /// under the row of buttons, clear of the hero, the buttons, the cards and the tapping hand, where some place there
  /// is.
  void PlaceLabelUnderRow(const Rect& over, bool cramped);
  CardItemUI* CardViewAt(int handIndex) const;
  Ref<Node> HandArea() const;

  void activate_tutorial_fulLClick(bool toActive, float activateAlpha);
  void activate_tutorial_textWithBg(bool toActive, const std::string& text = {}, bool slow = false);
  /// Sizes and places the lesson's box for its text, clear of what it explains, and returns its height.
  float PlaceTextBox();
  void RefitTextBox();
  void FollowFigures();

  Ref<Node> root_tutorial;
  Ref<Node> tutorial_tapHint;
  Ref<Image> tutorial_fullClick;
  Ref<Text> tutorial_fullClickTmp;
  Ref<Text> tutorial_highlightTmp;
  /// The ground under the label, as large as its words and a margin.
  Ref<Node> tutorial_highlightBg;
  /// The label's size as its step gives it.
  Vec2 labelSize{0, 0};
  /// The size of the label's words as designed, which a label over a turn button may lessen a little.
  std::optional<float> labelWordsSize;
  /// Places the tapping hand and the label of the step on show by what they point at.
  std::function<void()> placeStep;
  Vec2 placedForScreen{0, 0};
  Ref<Image> tutorial_textWithBg_bg;
  /// The size of the interface that the story's box, while it shows, was laid out for.
  std::optional<Vec2> textBoxPlacedFor;
  /// The tallest that the box may grow to as it opens: in a fight, the room between the hero's bar and the hand, or
  /// its own height where it reaches further; over a panel, its own height.
  std::optional<float> boxMost;
  /// Each figure that the box was placed to leave in sight, and where it stood in the world.
  List<std::pair<Ref<Node>, Vec3>> figuresPlacedBy;
  Ref<Text> tutorial_textWithBg;
  Ref<Graphic> tutorial_textWithBg_cp;

  List<std::string> TutorialList;
  /// Counts the steps shown, and holds the count at which a step's tap was last performed.
  int _lastTutorialIdx = 0;
  int _lastTutorialClicked = 0;
  float tutorial_blockInputDuration = 0;
  Ref<Button> _lastTutorialUIBtn;
  std::shared_ptr<DoTweenTask> _dtt_tutorial_fullClickFade;
  std::shared_ptr<DoTweenTask> _dtt_tutorial_textWithBg;
  std::shared_ptr<DoTweenTask> _dtt_tutorial_textWithBg_bg;
  /// The nudge of the hand after a refused tap, and where the hand rests when it ends.
  std::shared_ptr<DoTweenTask> handNudge;
  Vec3 handNudgeRest{0};
  /// The red of a refused tap on the step's words, fading back to their own colour.
  std::shared_ptr<DoTweenTask> labelFlush;
  std::optional<Color> labelColor;
  /// While a refused card is answered in the label's place, the step's own words, and the wait to give them back.
  std::optional<std::string> stepWords;
  std::shared_ptr<DoTweenTask> refusedHint;
};

}  // namespace quennet
