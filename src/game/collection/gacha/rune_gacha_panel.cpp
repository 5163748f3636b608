/*
 * Runs a five-rune draw from the button to the chests. A tap leads to an ad offer or to a
 * confirmation, which may end in a soul exchange instead of a draw; RequestDraw then blocks input
 * and asks the server. OnDrawn grants and saves the runes before the machine starts, and
 * RuneGachaResults shows them. The block is lifted on a failed or unusable reply, or by the
 * results once the last chest is open. InitRuneGachaPanel has to run before the panel is opened,
 * since it creates the results.
 */
#include "game/collection/gacha/rune_gacha_panel.h"

#include "base/log.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "game/collection/gacha/common_rune_gocha_panel.h"
#include "game/collection/gacha/rune_gacha_results.h"
#include "game/collection/gacha/soul_exchange.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/data/game_data.h"
#include "game/online/account/user_mgr.h"
#include "game/online/data/crystal_data.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

/// In diamonds.
constexpr int kPrice = 5;
/// Time for the confirmation to leave the screen.
constexpr float kConfirmPause = 0.2f;
constexpr float kMachineSeconds = 4;

// Only x follows the scale; y stays as given. At scale 0.8 the close button moves from x -5.1 to
// -4.08 and keeps y -9.3.
void Place(Ref<Node> button, float scale, float x, float y) {
  button->SetScale(scale);
  button->SetLocalPosition({x * scale, y, 0});
}

}  // namespace

RuneGachaPanel::RuneGachaPanel(GameMain& game) : Topic(game) {
  Bind(root_runeGachaPanel, "RuneGochaPanel");
  runeGachaSpine = root_runeGachaPanel->Get<Skeleton>("Spine");
}

RuneGachaPanel::~RuneGachaPanel() = default;

void RuneGachaPanel::InitRuneGachaPanel() {
  const Ref<Node> root = root_runeGachaPanel;
  game.commonRuneGochaPanel->InitData();
  results = std::make_unique<RuneGachaResults>(game, root->Find("ResultPanel"), [this] { OnResultsClosed(); });
  OnClick(root, "btn_close", [this] { OpenRuneGachaPanel(false); });
  OnClick(root, "SoulTip", [] { InformOfItem(Item::kSoul); });
  OnClick(root, "CoinTip", [] { InformOfItem(Item::kDiamond); });
  InitChest();
}

void RuneGachaPanel::InitChest() {
  SetText(root_runeGachaPanel, "SummonBtn/Num", std::to_string(kPrice));
  for (const bool fromAd : {false, true}) {
    OnClick(root_runeGachaPanel, fromAd ? "SummonAdBtn" : "SummonBtn", [this, fromAd] {
      // Login is checked on each tap, ahead of both ways to pay, so neither the ad nor the diamond
      // box opens without it.
      if (!YorvuUserMgr::HasLoggedIn()) return ShowToast(Tr("ui_hint_login"));
      fromAd ? OfferAdDraw() : onSummonRuneCallback(false);
    });
  }
}

void RuneGachaPanel::OpenRuneGachaPanel(bool open) {
  const Ref<Node> root = root_runeGachaPanel;
  if (!open) {
    // A draw holds the input block from the request until the last chest opens, so the panel
    // cannot leave the stack halfway through the show.
    if (game.roots->s_blockInput) return;
    root->SetActive(false);
    return game.navigation->PopUI();
  }

  FitToScreen();
  ShowControls(true);
  results->Hide();
  PlaySfx("event:/gacha/runeGacha_intf");
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::runeGacha);
  FadeIn(root);
  runeGachaSpine->ClearTracks();
  runeGachaSpine->Play("Idle-1", true);
  PlayTutorialOnce("Tutorial_MainCut_0_3", "MainCut_0_3");
}

void RuneGachaPanel::FitToScreen() {
  const Ref<Node> root = root_runeGachaPanel;
  const float scale = game.screenFit->CappedScale();
  Place(root->Find("SummonBtn"), scale, 1, -9.3f);
  Place(root->Find("btn_close"), scale, -5.1f, -9.3f);
  Place(root->Find("SummonAdBtn"), scale, 1, -7);
  results->FitToScreen(scale);
}

void RuneGachaPanel::ShowControls(bool shown) {
  for (const char* control : {"SummonBtn", "SummonAdBtn", "CoinTip", "SoulTip", "btn_close"})
    Show(root_runeGachaPanel, control, shown);
  SetText(root_runeGachaPanel, "SummonAdBtn/countTip",
          Fraction(game.playerData->GetItemNum(Item::kAdDraw), game.data->gamedata_free5GachaRefresh));
  // Multi-touch goes with the controls: off from the moment the machine starts, on again when the
  // results close.
  Input::Get().multiTouchEnabled = shown;
}

void RuneGachaPanel::OfferAdDraw() {
  if (game.roots->s_blockInput) return;
  if (game.playerData->GetItemNum(Item::kAdDraw) < 1) return ShowToast(Tr("ui_adWin_desc5"));
  game.sharedPopups->RewardedAdPopWindow(
      Tr("ui_adWin_descDraw"), Tr("ui_ad_cancel"), {}, Tr("ui_adReward_get"), [this] { onSummonRuneCallback(true); }, 0,
      AdsPopwin::AdType::奖励);
}

void RuneGachaPanel::onSummonRuneCallback(bool fromAd) {
  if (game.roots->s_blockInput) return;
  game.sound->PlayClick();
  if (fromAd) return RequestDraw(true);
  const int diamonds = game.playerData->GetItemNum(Item::kDiamond);
  game.popups->CallHintPopwindow({.title = Tr("ui_runePool_title"),
                                  .descBefore = Tr("ui_gacha_hint", Tr("ui_item_diamand"), kPrice, diamonds),
                                  .confirmTxt = Tr("ui_confirm"),
                                  .confirmCallback = [this] { PayWithDiamonds(); },
                                  // A way out that shows, beside the tap outside the box.
                                  .cancelCallback = [] {}});
}

void RuneGachaPanel::PayWithDiamonds() {
  // The confirmation box does not block input itself, so the block and the diamonds are read again
  // when the player confirms.
  if (game.roots->s_blockInput) return;
  // With 3 diamonds held, 2 are lacking, which SoulsCover prices at 320 souls. Zero or less means
  // the diamonds suffice.
  const int lackCount = kPrice - game.playerData->GetItemNum(Item::kDiamond);
  if (lackCount <= 0) return RequestDraw(false);
  // Short of the souls that would buy the diamonds too: the player hears so now, not after a trade they cannot make.
  if (!SoulsCover(lackCount)) return RefuseSoulExchange();
  // No onTaken is passed, so after the exchange the player has to press the summon button again.
  OfferSoulExchange(Item::kDiamond, lackCount, "ui_less_hint");
}

void RuneGachaPanel::RequestDraw(bool fromAd) {
  // Set before the request goes out, so that a second tap cannot send another while the reply is
  // awaited.
  game.roots->s_blockInput = true;
  ServerData<CrystalServerPlayerData>()->UseSummonTicket(
      CrystalServerPlayerData::SummonTicketUseWay::NewSummon,
      [this, fromAd](const Json& reply) { OnDrawn(CrystalServerPlayerData::SummonedCards(reply), fromAd); },
      [this](int, const std::string&) { game.roots->s_blockInput = false; }, fromAd);
}

// The runes are saved together with their price, so quitting during the show loses nothing.
void RuneGachaPanel::OnDrawn(const List<int>& runeIds, bool fromAd) {
  const std::optional<List<DrawnRune>> runes = GrantRuneDraw(game, runeIds);
  // GrantRuneDraw has changed nothing when it returns no value, so this way out only has to
  // release the input.
  if (!runes) {
    Log::Warning("The server drew runes that this game does not know");
    game.roots->s_blockInput = false;
    return;
  }
  // The ad draw is counted off only after the runes were granted, and before the save, so that one
  // save holds both.
  if (fromAd) game.playerData->AddItem(Item::kAdDraw, -1);
  game.playerData->SaveAllToLocal();

  // The runes are captured by value because both timers run after this method has returned.
  After(root_runeGachaPanel, fromAd ? 0 : kConfirmPause, [this, runes] {
    ShowControls(false);
    runeGachaSpine->Play("Play");
    PlaySfx("event:/gacha/runeGacha_01");
    After(root_runeGachaPanel, kMachineSeconds, [this, runes] {
      runeGachaSpine->Play("Idle-2", true);
      results->Gacha(*runes);
    });
  });
}

void RuneGachaPanel::OnResultsClosed() {
  ShowControls(true);
  runeGachaSpine->PlayThenLoop("End", "Idle-1");
}

}  // namespace quennet
