// The views of single slots: accessories and talismans, blessings, and the slots of the map's hero profile.
#pragma once

#include "engine/input/pointer.h"
#include "game/runes/rune_types.h"

namespace quennet {

class DoTweenTask;

/// Hands a slot's pointer events to whoever set its actions.
class RuneBtn : public Component, public PressHandler, public EnterHandler {
 public:
  void OnPointerDown(const PointerEvent&) override { Invoke(onPointDown); }
  void OnPointerUp(const PointerEvent&) override { Invoke(onPointUp); }
  void OnPointerEnter(const PointerEvent&) override { Invoke(onPointEnter); }

  Action onPointDown;
  Action onPointUp;
  Action onPointEnter;
};

/// The frame that an icon of that rarity is shown on.
const Sprite* RarityFrame(RuneRare rare);

class RuneItemUI {
 public:
  RuneItemUI(Ref<Node> transform, int index);

  /// Cross-fades a copier's icon with its target's.
  void Update();
  void SetInfo(const RunePtr& rune);
  void SetNullInfo();
  /// The badges; none for a null rune.
  void RefreshRuneState(const RunePtr& rune);
  void SetLock(bool on);
  /// Slides the slot down, or back up.
  void Show(bool show);
  void ShowSelect(bool show);
  void ForceEditMode();
  void OpenHintActive(bool open);

  Ref<Node> transform;
  int index;
  /// The slot ignores the pointer.
  bool blockBtn = false;
  Ref<RuneBtn> btn;
  Ref<Image> btnArea;
  /// The part that moves; everything below is on it.
  Ref<Node> bgRoot;
  Ref<Node> hint_active;
  Ref<Image> bg;
  Ref<Node> bg_empty;
  Ref<Image> icon;
  Ref<Image> showBg;
  Ref<Image> reflectImg;
  Ref<Node> lockMask;
  Ref<Image> turnMask;
  Ref<Skeleton> spine_countDisable;
  Ref<Text> tmp_countDisable;
  Ref<Skeleton> spine_countEnable;
  Ref<Text> tmp_countEnable;
  Ref<Skeleton> spine_ex;
  Ref<Text> tmp_exDmg;
  Ref<Text> tmp_exCombo;
  Ref<Skeleton> spine_money;
  Ref<Skeleton> spine_random;

 private:
  std::shared_ptr<DoTweenTask> selectFade;
};

class GiftRuneItemUI {
 public:
  explicit GiftRuneItemUI(Ref<Node> transform);

  void SetInfo(int id);
  void ShowSelect(bool show);

  Ref<Node> transform;
  Ref<Skeleton> icon;
  /// The selection highlight.
  Ref<Image> bg;
};

class CharaProfileRuneItemUI {
 public:
  CharaProfileRuneItemUI(Ref<Node> transform, int index, bool isTali);

  void SetInfo(const RunePtr& rune, bool isTali);

  Ref<Node> transform;
  Ref<Image> icon;
  Ref<Node> bg_empty;
  Ref<Node> bg_fill;
};

}  // namespace quennet
