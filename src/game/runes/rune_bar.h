// The bar of held runes, with its copy in the shop: showing, selecting, reordering and granting them.
#pragma once

#include "game/core/topic.h"
#include "game/runes/rune_types.h"

namespace quennet {

class GiftRuneItemUI;
class RuneItemUI;

/// The views are in rune_views.h, and the description box is `game.runeDetail`.
class RuneBar : public Topic {
 public:
  explicit RuneBar(GameMain& game);

  void InitRune();
  void UpdateUpBarRune(float dt);
  void RefreshRuneItem();
  void RefreshGiftRuneItem();
  /// Null for a rune that is not held.
  std::shared_ptr<RuneItemUI> GetRuneUiItem(const RunePtr& rune) const;
  std::shared_ptr<GiftRuneItemUI> GetGiftRuneUiItem(const GiftRunePtr& giftRune) const;

  // Selecting and reordering (rune_bar_input.cpp).

  void OnClickRuneItemDown(int index);
  void OnClickRuneItemUp(int index);
  void OnClickRuneItemEnter(int index);
  void OnClickRuneItemDown_Tali(int index);
  void OnClickGiftRune(int index);
  void SwitchRuneDesc(int index);
  /// Closing announces the new order to the runes.
  void OpenRuneEditMode(bool open);
  /// Swaps two accessories without announcing it.
  void SwitchRunePos(int from, int to);

  // Granting and dropping.

  /// The rune flies from a world position to the bar and joins the run when it lands, if there is room; `landed` runs
  /// then.
  Ref<Node> MakeFlyRuneVfx(Vec3 from, int id, RuneType type, Action landed = {});
  /// Gives the blessing of that id.
  bool AddGiftRune(int id);
  void DropGiftRune(GiftRunePtr giftRune, bool refresh);
  void SwitchGiftRune(const GiftRunePtr& giftRune, bool on);
  /// On the potion shop's overlay "Ani_Get".
  void MakePotionEffect(const GiftRunePtr& potion, Action onEnd);

  /// The three rows and their parent.
  Ref<Node> root_runeGroupCtn;
  Ref<Node> root_rune;
  Ref<Node> root_talisman;
  Ref<Node> root_giftRune;
  List<std::shared_ptr<RuneItemUI>> runeItemList;
  List<std::shared_ptr<RuneItemUI>> runeItemList_tali;
  List<std::shared_ptr<GiftRuneItemUI>> giftRuneItemList;
  /// The selection: -1, an accessory slot, or 100 + a blessing's slot.
  int nowShowingRuneIndex = -1;
  bool runeEditMode = false;
  /// The swaps of this reordering, each as from * 1000 + to.
  List<int> runeSwitchList;

 private:
  static constexpr int kGiftSelection = 100;

  /// The part of a slot that moves and the part that takes the pointer, in the bar or in the shop's copy of it.
  struct Handle {
    Ref<Node> body;
    Ref<Node> icon;
    Ref<Graphic> area;
  };

  void AddSlotView(Ref<Node> slot, bool isTali);
  void AddGiftView(Ref<Node> slot);
  void RefreshRow(const List<RunePtr>& runes, int slots, bool isTali);
  void RefreshShopCopy(Ref<Node> shop);
  List<Handle> HandlesOf(int index) const;
  void ClearSelection();
  void FollowPointer();
  void Jitter(float dt);

  Ref<Button> btn_runeEditMask;
  int preShowingRuneIndex = 0;
  /// How long an accessory has been held down, or -1.
  float runePointDownCountingTime = -1;
  float RuneEditModeTime = 0.5f;
  float RuneEditModeShakeFreq = 0;
  float RuneEditModeShakeStrengh = 0;
  float runeShakeCountingTime = 0;
};

}  // namespace quennet
