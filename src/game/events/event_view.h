// The event window: its backdrop, dialogue box, black page and love bar.
#pragma once

#include <optional>
#include <string>

#include "game/core/topic.h"

namespace quennet {

class EventView : public Topic {
 public:
  explicit EventView(GameMain& game);

  /// Clears the window and fades it in.
  void FadeInBlank(Action onEnd);
  void SpreadShade(Action onEnd);
  /// Takes the texts, the box and the pictures away in turn, and hides the window.
  void FadeOutAll(Action onEnd);

  /// `onEnd` runs at once when the box is in that state already.
  void ShowDialog(bool show, Action onEnd = {});
  /// The box is open, or opening.
  bool DialogShown() const { return event_DialogActive; }
  /// Opens or closes the box together with its texts.
  void SetDialogActive(bool active);
  void ShowEventInfo(const std::string& info);
  void ShowMarker(bool show);
  /// Slides the box down to make room for an item, or back.
  void MoveBoxForItem(bool down);
  void BindBoxToBone(const std::string& bone);
  /// What carries the box and its motions.
  Ref<Node> BoxHolder() const;
  /// Lays the box out for the window's width at its full size, so that its words keep theirs: a window narrower than
  /// the designed one takes off the box's sides, and its lines wrap sooner. The tap-to-continue marker takes `scale`.
  void FitToWidth(float screenWidth, float scale);
  /// Makes the backdrop at least as tall as the screen, so that what lies behind the event never shows below it.
  void FitBackdrop(float screenHeight);
  /// The box shows its name ribbon only while a name shows on it.
  void RefreshRibbon();

  void SetBackground(const std::string& suffix);
  void SetShade(bool on);
  void SetBlackPage(bool on);
  void AddLove();

  Ref<Node> root_event;
  Ref<Image> event_bgImg;
  Ref<Text> event_tmp_name;
  Ref<Text> event_tmp_info;
  /// The tap-to-continue marker.
  Ref<Node> event_hintClick;
  Ref<Button> event_btn_click;
  /// An animated backdrop, which the close fades in place of the picture.
  Ref<Skeleton> event_bg_temp;

 private:
  void FadeOutPictures(Action onEnd);
  void FadeTexts(float to);
  void BounceBox();
  void DismissLoveBar();
  /// Keeps the tap-to-continue marker at the box's corner, at its scale: the lower one where the lines end, the left
  /// one in a language read from the right. The lines keep clear of its arrow.
  void FitMarker();
  /// The box grows upwards, its foot staying above the choices, for as much of a long line as its lines' room lacks.
  void FitBoxToLines();

  Ref<Image> event_bgShade;
  Ref<Image> event_info_bg;
  Ref<BoneFollower> event_info_dialogBoneFollow;
  Ref<Node> event_loveRoot;
  Ref<Node> event_full_root;
  Ref<Image> event_full_bg;
  Ref<Text> event_full_tmp;

  bool event_DialogActive = false;
  /// The box is opening by command, and will fade its texts in itself.
  bool event_waitingDialogActive = false;
  bool eventTabMoving = false;
  bool inFullBlack = false;
  /// The box is down for an item, and its name is faded out.
  bool itemShown = false;
  /// Where the marker was drawn to stand, for the box at full size.
  std::optional<Vec3> markerDesign;
  float markerScale = 1;
  /// The box's size and upright pivot as drawn.
  std::optional<Vec3> boxDesign;
  std::optional<float> nameWidthDesign;
  /// The lines' insets from the box's sides as drawn: left and right.
  std::optional<Vec2> linesSidesDesign;
  std::optional<float> backdropDesign;
  /// The lines' place and height in the box, as a named line has them.
  std::optional<Vec2> linesDesign;
};

}  // namespace quennet
