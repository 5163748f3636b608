/*
 * Builds the code window on demand, fades it in, and trades a typed code for a treasure. The
 * profile's flags are the record of use: a code that the table knows and the profile has not
 * flagged is flagged, paid out and saved, in that order; any other ends in a hint.
 */
#include "game/shell/gift_code.h"

#include "base/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/localization.h"
#include "game/map/treasure_panel.h"

namespace quennet {

void GiftCode::OpenGiftCode(bool open) {
  if (!root_giftCode) {
    root_giftCode = Instantiate(LoadResource("UI/Panel/GiftCode"), game.roots->popPanelRoot);
    OnClick(root_giftCode, "btn", [this] { Redeem(); });
    OnClick(root_giftCode, "bgMask", [this] { OpenGiftCode(false); });
    OnClick(root_giftCode, "btn_close", [this] {
      PressBounce(root_giftCode->Find("btn_close"));
      OpenGiftCode(false);
    });
    game.localization->RefreshLocalization(root_giftCode);
  }
  if (!open) return FadeOutAndDestroy(root_giftCode);

  const Ref<CanvasGroup> group = root_giftCode->Get<CanvasGroup>();
  FadeIn(root_giftCode, [group] { group->interactable = true; });
  // Presses count only from the end of the fade, whose callback turns this on again.
  group->interactable = false;
}

void GiftCode::Redeem() {
  const Ref<Button> button = root_giftCode->Get<Button>("btn");
  button->interactable = false;
  PressBounce(button->node, [button] {
    if (button) button->interactable = true;
  });

  // Lower case serves both the lookup and the flag: "ABC" and "abc" are one code, flagged as
  // "giftCode=abc".
  const std::string code = ToLower(root_giftCode->Get<InputField>("ctn/InputField")->Value());
  const std::string flag = "giftCode=" + code;
  const List<std::string>* rewards = game.data->id2giftCode.Find(code);
  if (!rewards || game.playerData->HasGameKey(flag)) {
    // `rewards` set here means a known code that was used before; null means an unknown one.
    game.popups->CallHintPopwindow({.descBefore = Tr(rewards ? "ui_giftCodeEnd" : "ui_giftCodeFail")});
    return;
  }
  game.playerData->savedGameKey.Set(flag, true);
  game.treasure->OpenTreasure(true, *rewards);
  game.playerData->SaveAllToLocal();
}

}  // namespace quennet
