// One offer of the rune shop on the screen.
#pragma once

#include <memory>

#include "engine/fwd.h"
#include "game/runes/rune_types.h"

namespace quennet {

class DoTweenTask;

/// Rare, legendary and mythic offers are unveiled with a flourish.
bool HasRareReveal(RuneRare rare);

class ShopRuneItemUI {
 public:
  explicit ShopRuneItemUI(Ref<Node> transform);

  /// With `doAni`, a rare offer plays its reveal.
  void SetInfo(const Rune& rune, int price, bool doAni);
  void SetSellout() const;
  /// For a plain offer beside a rare one: it stays hidden until that has had its moment.
  void RevealLate(RuneRare rare);

  Ref<Node> transform;
  Ref<CanvasGroup> canvasGroup;
  Ref<Button> btn_buy;
  /// Shades the button while the purse cannot pay.
  Ref<Node> moneyBlock;
  Ref<Image> icon;

 private:
  void EndReveal();
  void ShowTexts(const Rune& rune) const;
  void ShowRarity(RuneRare rare) const;
  void RevealRare(RuneRare rare, bool doAni);
  void Veil() const;
  void UnveilAfter(float seconds);

  Ref<Node> ctn_desc;
  std::shared_ptr<DoTweenTask> reveal;
};

}  // namespace quennet
