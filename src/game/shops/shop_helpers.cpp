#include "game/shops/shop_helpers.h"

#include <cmath>

#include "base/numbers.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/floating_texts.h"
#include "game/battle/locks.h"
#include "game/core/game_main.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/tile_events.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

/// Remembers where its node rests, so that a shake that interrupts another does not leave the node displaced.
class Shaker : public Component {
 public:
  void Start(Action onEnd) {
    constexpr float kRange = 0.1f;
    if (!IsRunning(task)) rest = node->LocalPosition();
    Stop(task);
    task = DoShake(node, kRange, rest, kTime, std::move(onEnd));
  }

 private:
  Tween task;
  Vec3 rest{0};
};

}  // namespace

Ref<Node> MakeShopPanel(GameMain& game, std::string_view templatePath) {
  const Ref<Node> panel = Instantiate(Resources::Get().LoadTemplate(templatePath), game.roots->popPanelRoot);
  game.localization->RefreshLocalization(panel);
  return panel;
}

void SetClickable(Ref<Node> panel, bool clickable) { panel->Get<CanvasGroup>()->interactable = clickable; }

int ShopSubStage(const GameMain& game) {
  const ShopData* row = game.runeShop->nowShopData;
  return row ? TryParseInt(row->id).value_or(0) : 0;
}

void ResetDrawPile(GameMain& game) {
  game.run->card_inHand.Clear();
  game.locks->card_showBack.Clear();
  game.run->card_deck = game.run->card_all;
}

void ConsumeShopTile(GameMain& game) {
  // Forgotten first, as a key may open an event with a tile of its own.
  const MapTilePtr tile = std::exchange(game.map->nowNpcGridData, nullptr);
  if (!tile) return;
  // Stored before the key turns: what a key reveals reaches the map over a while, and a save taken meanwhile would
  // find it missing. The cleared cell still holds the key, for the hero to step on.
  if (!game.events->IsOpen()) game.runSave->SaveBattleFileUsingUp("商店后", tile);
  game.tileEvents->TriMapPointKeyEvent(tile, false);
  game.mapConfig->ClearMapEvent(tile, false);
}

void SaveShopUse(GameMain& game) {
  if (game.events->IsOpen()) return;
  const MapTilePtr& tile = game.map->nowNpcGridData;
  const ShopData* row = game.runeShop->nowShopData;
  const bool keepsStock = !row || row->shopType == ShopData::ShopType::商店;
  if (tile && tile->type == MapEventType::商店 && !keepsStock) {
    game.runSave->SaveBattleFileUsingUp("商店交易", tile);
  } else {
    game.runSave->SaveBattleFile("商店交易");
  }
}

std::string PriceText(int price) { return Format("{0}<sprite=6>", price); }

void ShowPayment(GameMain& game, Ref<Node> purse, int price) {
  game.runeShopPanel->MakeShopMoneyFontVfx(*purse, Format("-{0}", price), kRed);
}

const Node& PillOf(const Node& purse) { return purse.Parent() ? *purse.Parent() : purse; }

Vec3 BesidePurse(const Node& purse) {
  constexpr float kBeside = 0.2f;
  const Node& pill = PillOf(purse);
  return pill.TransformPoint({pill.LocalRect().At({1, 0.5f}) + Vec2(kBeside, 0), 0});
}

void ShowHintAbove(GameMain& game, Ref<Node> node, const std::string& text) {
  game.floatingTexts->MakeShopHintFont(Vec2(node->Position()) + Vec2(0, 0.5f), text, kRed);
}

void Refuse(GameMain& game, Ref<Node> node, std::string_view hintKey) {
  ShowHintAbove(game, node, Tr(hintKey));
  PlaySfx(game.sound->sfx_ui_purchase_fail);
}

void Shake(Ref<Node> node, Action onEnd) { node->GetOrAdd<Shaker>()->Start(std::move(onEnd)); }

void ShakeButton(Ref<Button> button) {
  button->interactable = false;
  Shake(button->node, [button] {
    if (button) button->interactable = true;
  });
}

void FitShopParts(Ref<Node> shop, float scale) {
  const Ref<Node> keeper = shop->Find("bg/boss");
  // The offers at rest stand at the keeper's scale.
  const float before = keeper->localScale.x;
  for (const char* path : {"bg/boss", "Ani_Get"}) shop->Find(path)->SetScale(scale);
  for (const Ref<Node>& slot : shop->Find("ItemGroup")->Children())
    if (std::abs(slot->localScale.x - before) < 1e-4f) slot->SetScale(scale);
}

void ShrinkAway(Ref<Node> node) {
  DoScale(node, node->localScale, {0, 0}, kTime, kEaseOut, [node] {
    if (node) node->SetActive(false);
  });
}

const char* PickGesture(const char* first, const char* second) {
  return Random::Get().Range(0, 10) > 5 ? first : second;
}

}  // namespace quennet
