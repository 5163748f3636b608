// One option of the card select on the screen.
#pragma once

#include <string_view>

#include "engine/fwd.h"
#include "game/data/fwd.h"

namespace quennet {

class CardSelectItemUI {
 public:
  CardSelectItemUI(Ref<Node> transform, Action onPointDown);

  /// A kind of card, with the badge of a card rune unless that is 0; one to be made prints its damage on its band.
  void SetInfo(CardElementType element, CardWeaponType weapon, int cardRuneId, bool asNewCard);
  void SetInfo(PairsType pairType);
  /// The selected one also shows its next level.
  void RefreshPairTypeTmp(PairsType pairType, bool selected);

  void SetNormal();
  void SetHover();
  void SetDarken();

  Ref<Node> transform;

 private:
  void ShowFace(CardElementType element, bool isCard);
  void Light(bool highlighted);

  Ref<Skeleton> spine_card;
  /// The frame, which everything else follows.
  Ref<Skeleton> spine_skill;
  Ref<Image> bg_hold;
  /// The highlight.
  Ref<Image> bg_show;
  Ref<Image> icon;
  Ref<Text> tmp;
  bool inDark = false;
};

}  // namespace quennet
