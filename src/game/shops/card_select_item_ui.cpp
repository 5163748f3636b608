#include "game/shops/card_select_item_ui.h"

#include "base/numbers.h"
#include "engine/scene/properties.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/image.h"
#include "game/battle/card_widgets.h"
#include "game/battle/pair_rules.h"
#include "game/battle/pairs.h"
#include "game/core/game_main.h"
#include "game/core/run_state.h"
#include "game/core/ui_helpers.h"
#include "game/data/card_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/data/static_config.h"
#include "game/runes/card_rune.h"

namespace quennet {
namespace {

/// By element; the last is for pair types.
constexpr std::array kColourNames{"red", "yellow", "green", "blue", "purple", "pink", "grey"};
/// Where a forged card's number and its mark share the lower band.
constexpr float kMarkBesideNumber = -0.85f;
constexpr float kNumberBesideMark = 0.45f;

}  // namespace

CardSelectItemUI::CardSelectItemUI(Ref<Node> transform, Action onPointDown)
    : transform(transform),
      spine_card(transform->Get<Skeleton>("boneFollow/spine_card")),
      spine_skill(transform->Get<Skeleton>("spine_skill")),
      bg_hold(transform->Get<Image>("boneFollow/hold")),
      bg_show(transform->Get<Image>("boneFollow/show")),
      icon(transform->Get<Image>("boneFollow/icon")),
      tmp(transform->Get<Text>("tmp")) {
  transform->Get<CardBtn>()->onPointDown = std::move(onPointDown);
  transform->Get<BoneFollower>("boneFollow")->Initialize();
}

void CardSelectItemUI::ShowFace(CardElementType element, bool isCard) {
  const std::string colour = kColourNames.at(Number(element));
  bg_hold->sprite = Resources::Get().LoadSprite("Card/frame_" + colour);
  bg_show->color = ParseColor(colour + ".light");
  spine_card->color = ParseColor(colour);
  SetSprite(transform, "boneFollow/emblem", Resources::Get().LoadSprite("UI/emblem_" + colour))
      ->node->SetActive(isCard);
  spine_card->node->SetActive(isCard);
  icon->node->SetActive(!isCard);
  transform->Find("boneFollow/power")->SetActive(!isCard);
  transform->Find("boneFollow/number")->SetActive(false);
  transform->Find("after")->SetActive(false);
}

void CardSelectItemUI::SetInfo(CardElementType element, CardWeaponType weapon, int cardRuneId, bool asNewCard) {
  ShowFace(element, true);
  spine_card->SetSkin(Format("E{0}-A0", Number(weapon) + 1));
  const Ref<Node> badge = Show(transform, "boneFollow/cardRunes", cardRuneId > 0);
  if (cardRuneId > 0) badge->Get<CardRunesContainer>()->DisplayCardData(cardRuneId);
  badge->anchoredPosition.x = 0;
  tmp->text.clear();
  if (!asNewCard) return;
  // A card still to be made prints what it will deal on its lower band, as the hand prints it, beside its mark when it
  // has one; its kind is named above the cards once it is chosen.
  CardData made(0, weapon, element);
  if (cardRuneId > 0) made.AddCardRune(std::make_shared<CardRune>(cardRuneId));
  if (!made.Pairable()) return;
  const Ref<Text> number =
      SetText(Show(transform, "boneFollow/number"), "", Format("{0}<sprite=26>", made.dmg + made.ExDmg()));
  number->node->anchoredPosition.x = cardRuneId > 0 ? kNumberBesideMark : 0;
  if (cardRuneId > 0) badge->anchoredPosition.x = kMarkBesideNumber;
}

void CardSelectItemUI::SetInfo(PairsType pairType) {
  ShowFace(CardElementType::length, false);
  Show(transform, "boneFollow/cardRunes", false);
  icon->sprite = Resources::Get().LoadSprite(Format("Shop/strike_{0}", Number(pairType)));
  RefreshPairTypeTmp(pairType, false);
}

void CardSelectItemUI::RefreshPairTypeTmp(PairsType pairType, bool selected) {
  const PairsBuild& build = *Game().run->pairTypeBuildDic[pairType];
  const int level = build.lv;
  tmp->text = StaticConfig::GetNameStr(pairType) + "\r\n" + LevelText(level);
  if (selected) tmp->text += Format("<color=#42c5e6>→{0}</color>", level + 1);

  // As the turn's play button shows it, on the card's lower band, which holds one line. What the training makes of a
  // chosen strike stands under its name and the level that it goes to, at their size.
  constexpr std::string_view kPower =
      "<sprite=26><color=#4FC0FF>{0}</color><color=#FFFFFF> x </color><sprite=27><color=#FFEB00>{1}</color>";
  SetText(transform, "boneFollow/power",
          Format(kPower, Game().pairRules->BaseDamage(pairType), Game().pairRules->BaseCombo(pairType)));
  const PairData* row = Game().pairRules->GetPairData(pairType);
  const Ref<Node> after = transform->Find("after");
  after->SetActive(selected && row);
  if (!selected || !row) return;
  SetText(after, "",
          "<color=#42c5e6>→</color>" + Format(kPower, row->RealDamage(level + 1) + build.ex_dmg,
                                              build.ex_combo + static_cast<float>(row->RealCombo(level + 1))));
  after->anchoredPosition.y = tmp->node->anchoredPosition.y - tmp->PreferredHeight();
}

void CardSelectItemUI::Light(bool highlighted) {
  inDark = false;
  bg_show->node->SetActive(highlighted);
  spine_card->Play("Idle-3", true);
}

void CardSelectItemUI::SetNormal() {
  Light(false);
  spine_skill->Play("Idle-3", true);
}

void CardSelectItemUI::SetHover() {
  Light(true);
  spine_skill->PlayThenLoop("Tap", "Idle-2");
}

void CardSelectItemUI::SetDarken() {
  bg_show->node->SetActive(false);
  if (std::exchange(inDark, true)) return;
  for (const Ref<Skeleton>& part : {spine_card, spine_skill}) part->PlayThenLoop("Darken", "Idle-Darken");
}

}  // namespace quennet
