/*
 * Builds, fades, shakes and scales the collection's panels and words its notices, as free
 * functions that reach the game's services through Game(). Callbacks handed to a fade, shake or
 * delay go through WhileAlive, since the node may be gone before they run. Where taps are locked
 * during a motion, such a callback unlocks them at its end.
 */
#include "game/collection/panel_kit.h"

#include "engine/services/resources.h"
#include "framework/acting/npc_act_player.h"
#include "game/collection/items.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/data/game_data.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/shell/shared_popups.h"

namespace quennet {

Ref<Node> BuildPanel(std::string_view name) {
  const Ref<Node> original = Resources::Get().LoadTemplate(Format("UI/Panel/{0}", name));
  const Ref<Node> panel = Instantiate(original, Game().roots->popPanelRoot);
  Game().localization->RefreshLocalization(panel);
  return panel;
}

Action WhileAlive(Ref<Node> node, Action action) {
  // The node is tested when the wrapped action runs, not when it is made.
  return [node, action = std::move(action)] {
    if (node) Invoke(action);
  };
}

void After(Ref<Node> node, float seconds, Action action) {
  DoDelay(node, seconds, WhileAlive(node, std::move(action)));
}

void SetInteractable(Ref<Node> node, bool interactable) {
  if (const Ref<Button> button = node->TryGet<Button>()) {
    button->interactable = interactable;
  } else {
    node->Get<CanvasGroup>()->interactable = interactable;
  }
}

void FadeInLocked(Ref<Node> panel) {
  FadeIn(panel, WhileAlive(panel, [panel] { SetInteractable(panel, true); }));
  // Lasts until the callback above runs at the end of the fade.
  SetInteractable(panel, false);
}

void FadeGroup(Ref<Node> node, float from, float to, float seconds, Action onEnd) {
  DoCanvasAlpha(node->Get<CanvasGroup>(), from, to, seconds, kEaseOut, WhileAlive(node, std::move(onEnd)));
}

void ShakeRefusal(Ref<Node> button, Ref<Node> shaken, float range) {
  // Locked first, so that another tap on the button cannot begin a second shake midway, which
  // would take the displaced position for the place of rest.
  SetInteractable(button, false);
  DoShake(shaken, range, shaken->LocalPosition(), kTime,
          WhileAlive(button, [button] { SetInteractable(button, true); }));
}

// Multiplies the scale that the node has now, so call it once for each fresh node: at a factor of
// 0.8, a scale of 1 becomes 0.8, and a second call makes it 0.64.
void FitToWidth(Ref<Node> node) { node->SetScale(node->localScale.x * Game().screenFit->CappedScale()); }

void FitPanel(Ref<Node> panel, float contentWidth) { Game().screenFit->FitPanel(panel, contentWidth); }

void ReplayAct(Ref<Node> node) {
  CutAct(node);
  node->Get<NpcActPlayer>()->Action();
}

void CutAct(Ref<Node> node) { node->Get<NpcActPlayer>()->Cut(); }

Ref<NPCActConfig> ActNamed(std::string_view path) { return Resources::Get().LoadTemplate(path)->Get<NPCActConfig>(); }

void ShowToast(const std::string& text) { Game().sharedPopups->CallHintPopText(text); }

void Inform(std::string title, std::string text) {
  Game().popups->CallHintPopwindow({.title = std::move(title), .descBefore = std::move(text)});
}

void InformOfItem(const std::string& itemId) {
  // The id must be in the item table, as its entry is dereferenced at once.
  const ItemData& item = *Game().data->id2ItemDataDic[itemId];
  const int held = Game().playerData->GetItemNum(itemId);
  // With none held, the other text is chosen, which is given no number.
  Inform(Tr(item.title), held > 0 ? Tr("ui_item_detail", Tr(ItemDescKey(item)), held)
                                  : Tr("ui_item_detail_none", Tr(ItemDescKey(item))));
}

std::string ItemDescKey(const ItemData& item) {
  if (item.id == Item::kHeroTicket && Game().playerData->HasGameKey(kTentUpKey)) return "item_5_desc_tentUp";
  return item.desc.key;
}

void PlayTutorialOnce(const std::string& key, const std::string& cut) {
  // A cut "a" is sought at "Cuts/MainChapter/a"; the key is passed on as it is.
  Game().navigation->TutorialTri(key, "Cuts/MainChapter/" + cut);
}

std::string Fraction(int part, int whole) { return Format("{0}/{1}", part, whole); }

}  // namespace quennet
