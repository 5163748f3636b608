// How the hero gains and loses HP, the bar that follows him in a fight, and the warning when little is left.
#pragma once

#include <optional>

#include "framework/tween/do_tween_task.h"
#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class SkeletonData;

class HeroHp : public Topic {
 public:
  explicit HeroHp(GameMain& game);

  /// Heals or hurts, with a hint over the hero and the rune event. Healing may be refused.
  void AddHp(int add, Vec2 hintOffset = {0, 0}, float fontScale = 1, const std::string& prefix = "");
  /// The hint names the cause before the number, when it is given.
  void PlayerGetHit(int damage, const std::string& cause = "");
  /// A reward panel has let the hero's bars count again: the healing that came under it shows its number now, once the
  /// scene switch that may follow has lifted.
  void ShowHeldGain();

  void ShowLowHp();
  void ShowLowHpVfx(bool show);

  void RefreshPlayerHpBarPos();
  void FadeBar(float from, float to, float seconds);
  /// Where hints about the hero go, in the interface.
  Vec3 PlayerUiPos() const;
  /// On the map, outside a fight, a hint of that text size about him goes at least as high as starts it clear above
  /// his head: his figure there stands taller than the step above his feet at which such hints are placed.
  Vec2 ClearOfHisHead(Vec2 at, float textScale = 1) const;
  /// Once the camera and the hero have moved in a frame: the numbers of his changes keep over him.
  void PlaceRisingNumbers();

  /// It has a canvas group.
  Ref<Node> root_playerHp;
  Ref<Text> tmp_playerHp;
  /// Beside the bar's number, what the latest loss took, for a moment.
  Ref<Text> tmp_playerHpLoss;
  Ref<Slider> slider_playerHp;

 private:
  /// The bar tells a loss as a number too: the one over his head rises while the camera and the score hold the eye.
  void ShowLossAtTheBar(int add);
  /// While a play hides the bar, a change of HP shows it for a moment, with its new number.
  void PeekBar();
  void ShowGain(int add, Vec2 hintOffset, float fontScale, const std::string& prefix);
  Routine ShowGainOnceInSight(int add, std::string prefix);

  /// Keeps the number of a change, placed at `at`, over the hero and inside the window while it shows.
  void KeepOverHim(const Ref<Text>& number, Vec2 at);
  /// Keeps the low-HP warning clear of the number of the loss that brought it, while that number still rises.
  void PlaceWarning(Node& warning);
  /// In a fight, how far above the point of hints about him a number starts clear of his head.
  float OverHisHead() const;
  /// Where the camera shows the point at that height over his feet, upright to the camera, in the interface.
  Vec2 UpOnHim(float height) const;
  /// The height on the screen of the top of his figure, given as it stands now, as he stands idle.
  float HeadOnScreen(const Rect& figure);
  /// How far below his feet the top of his bar hangs at rest, in screen pixels.
  float ClearanceOnScreen() const;
  /// Whether that rectangle of the interface meets a piece of the hero's figure or of the enemy's.
  bool MeetsFigures(const Rect& placed) const;

  Ref<Image> img_getHitEffect;
  Vec2 barRestPos{0, 0};
  /// How high his figure stands over his feet, in his own units, when he last stood idle.
  std::optional<float> headHeight;
  /// The figure that height was measured on.
  const SkeletonData* headOf = nullptr;
  /// The number of the latest loss, while it shows.
  Ref<Node> lossNumber;
  struct RisingNumber {
    Ref<Text> number;
    /// How far beside him it was placed.
    float besideHim = 0;
    /// In a fight: where it began its rise, how far that was beside him, at what height on him, how far it has
    /// risen, and where it was last placed.
    std::optional<Vec2> start;
    float besideHisFeet = 0;
    float onHim = 0;
    float risen = 0;
    Vec2 placed{0, 0};
  };
  List<RisingNumber> risingNumbers;
  /// Where the design puts the low-HP warning.
  std::optional<Vec2> warningRestPos;
  /// Once the warning has made way for a figure, it keeps under the hero's bar while it shows.
  bool warningBelowBar = false;
  Tween barPeek;
  Tween lossFade;
  /// Healing that came while a reward panel held the hero's bars, and the cause that its number names.
  int heldGain = 0;
  std::string heldGainCause;
};

}  // namespace quennet
