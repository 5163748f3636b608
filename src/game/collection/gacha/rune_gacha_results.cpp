/*
 * Shows a granted draw as five chests and moves through GachaState: None while hidden, ShowAllRare
 * until the fade-in ends, Break while chests may be opened, End when all are open. Each chest also
 * has its own ChestState, and taps on a slot, the background or the skip button all open chests
 * through DoOpenRuneResult. The last chest to finish calls ShowProgress, which lifts the input
 * block of the draw and shows the levels; the next background tap hides everything and calls
 * onClosed.
 */
#include "game/collection/gacha/rune_gacha_results.h"

#include "base/numbers.h"
#include "base/text.h"
#include "game/collection/gacha/rune_chest.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/runes/rune_data.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

constexpr float kOpeningSeconds = 0.5f;
constexpr float kBackgroundAlpha = 0.5f;

}  // namespace

RuneGachaResults::RuneGachaResults(GameMain& game, Ref<Node> root, Action onClosed)
    : Topic(game), root(root), onClosed(std::move(onClosed)) {
  OnClick(root, "BlackImg", [this] { OnTapBackground(); });
  for (int i = 0; i < kRunesPerDraw; ++i) OnClick(Slot(i), "", [this, i] { OnTapSlot(i); });
  OnTap(root, "btn_skip", [this] { OpenTheRest(); });
  Hide();
}

// Node names count from 1, so index 0 is chests/ResultObj_1 and index 4 is chests/ResultObj_5.
Ref<Node> RuneGachaResults::Slot(int index) const { return root->Find(Format("chests/ResultObj_{0}", index + 1)); }

bool RuneGachaResults::IsRare(int index) const { return game.runeInventory->IsRareClass(runes[index].runeID); }

void RuneGachaResults::Hide() {
  gachaState = GachaState::None;
  Show(root, "rarities", false);
  root->SetActive(false);
}

void RuneGachaResults::FitToScreen(float scale) { root->Find("chests")->SetScale(scale); }

void RuneGachaResults::Gacha(List<DrawnRune> drawn) {
  runes = std::move(drawn);
  gachaState = GachaState::ShowAllRare;
  runeGachaResultState = List<ChestState>::Filled(kRunesPerDraw, ChestState::Closed);
  root->SetActive(true);
  Show(root, "btn_skip");
  FitToScreen(game.screenFit->CappedScale());
  for (int i = 0; i < kRunesPerDraw; ++i) {
    PresentChest(Slot(i), *game.data->id2RuneDataDic[runes[i].runeID], runes[i].isNew);
    if (IsRare(i)) PlaySfx("event:/gacha/epicEffect");
  }

  const Ref<Image> background = root->Get<Image>("BlackImg");
  background->SetAlpha(0);
  FadeGroup(root, 0, 1, 0.01f, [this, background] {
    DoGraphicAlpha(background, 0, kBackgroundAlpha, 0.5f);
    gachaState = GachaState::Break;
  });
}

void RuneGachaResults::OnTapBackground() {
  if (gachaState == GachaState::End) {
    Hide();
    onClosed();
  } else if (const int closed = runeGachaResultState.IndexOf(ChestState::Closed); closed >= 0) {
    DoOpenRuneResult(closed);
  }
}

void RuneGachaResults::OnTapSlot(int index) {
  // A chest that is still opening no longer counts as closed, so a tap on it shows the rune's hint
  // and does not start it again.
  if (runeGachaResultState[index] == ChestState::Closed) return DoOpenRuneResult(index);
  game.sharedPopups->CallRuneHintPopwindow(runes[index].runeID);
}

void RuneGachaResults::DoOpenRuneResult(int index) {
  // Refuses taps during the fade-in and after the end; the slots are wired from construction on.
  if (gachaState != GachaState::Break) return;
  // Marked at once, so that a second background tap within the half second moves on to the next
  // closed chest.
  runeGachaResultState[index] = ChestState::Opening;
  OpenChest(Slot(index));
  PlaySfx(IsRare(index) ? "event:/gacha/showReward_epic" : "event:/gacha/showReward");
  After(root, kOpeningSeconds, [this, index] {
    runeGachaResultState[index] = ChestState::Open;
    // After a skip several chests are Opening together. Each timer marks its own chest, and only
    // the one that finds no other closed or opening ends the show, so ShowProgress runs once per
    // draw.
    if (runeGachaResultState.All([](ChestState state) { return state == ChestState::Open; })) ShowProgress();
  });
}

void RuneGachaResults::OpenTheRest() {
  for (int i = 0; i < kRunesPerDraw; ++i) {
    if (runeGachaResultState[i] == ChestState::Closed) DoOpenRuneResult(i);
  }
  Show(root, "btn_skip", false);
}

void RuneGachaResults::ShowProgress() {
  Show(root, "btn_skip", false);
  gachaState = GachaState::End;
  game.roots->s_blockInput = false;
  const RuneInventory& inventory = *game.runeInventory;
  List<RuneRare> drawnRarities;
  for (const DrawnRune& rune : runes) {
    const RuneRare rare = game.data->id2RuneDataDic[rune.runeID]->rare;
    // Five runes of two rarities give two keys: duplicates are left out here, then the rest is
    // ordered by the rarity's number.
    if (!drawnRarities.Contains(rare)) drawnRarities.Add(rare);
  }
  drawnRarities.Sort([](RuneRare a, RuneRare b) { return Number(a) < Number(b); });
  List<std::string> keys;
  // A line breaks only between two keys, never between a letter and its name.
  for (const RuneRare rare : drawnRarities) keys.Add(Replace(RarityKey(rare), " ", "\u00A0"));
  SetText(Show(root, "rarities"), "", Join(keys, "   "));
  for (int i = 0; i < kRunesPerDraw; ++i) {
    const int id = runes[i].runeID;
    // A new rune has its Progress node shown but the bar inside it hidden; the value and text are
    // set all the same.
    const Ref<Node> bar = Show(Show(Slot(i), "Progress"), "ProgressBar", !runes[i].isNew)->Find("bar");
    bar->Get<Slider>()->SetValue(inventory.ExpRate(id));
    // The bar fills towards the next level, and its words say which level that is from, as the rune bag does.
    const std::string level = LevelText(inventory.playerOwnedRuneLevel[id]);
    SetText(bar, "exp", inventory.IsAtMaxLevel(id) ? "MAX" : level);
  }
}

}  // namespace quennet
