#include "game/collection/runes/rune_bag_detail.h"

#include <algorithm>

#include "engine/services/resources.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/layout.h"
#include "framework/acting/npc_act_player.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/runes/rune.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_views.h"
#include "game/shell/shared_popups.h"
#include "game/shell/widgets/effect_widgets.h"

namespace quennet {
namespace {

constexpr int kResonanceCost = 1;
constexpr Color kDisabledText{0.76f, 0.78f, 0.86f};
/// Stars before and after: signs and numbers, the same in every language. The star is drawn large and in the stars'
/// gold, bold on the paper, as the count is what the tap did.
constexpr const char* kStarGain = "<b><size=160%><color=#d98e1f>★</color></size> {0} → {1}</b>";
/// Between the detail and the count of stars it gained; the count rises a little as it leaves.
constexpr float kStarGainGap = 0.5f;
/// As the rune library weighs a shop's draw: each star past the first adds a quarter of the rune's own weight.
constexpr int kPercentPerStar = 25;

/// How much more often than at one star the shops offer a rune with those stars.
int ShopShare(int stars) { return kPercentPerStar * (std::clamp(stars, 1, RuneInventory::kMaxStars) - 1); }

/// The look sets no word smaller than this, in units of the interface, and the steps by which the count's words shrink
/// towards it.
constexpr float kLeastWordUnits = 0.38f;
constexpr float kShrinkStep = 0.02f;

/// Gives the count's box the width of the detail and, where that is not enough, smaller words, down to the least size,
/// until it is no taller than `room`. False where even that leaves it taller.
bool FitInto(const Ref<Node>& toast, float room, float widest) {
  const Ref<Node> box = toast->Child(0);
  Text& words = *box->Get<Text>("text");
  const float rim = box->sizeDelta.x - words.node->sizeDelta.x;
  // As it rests: it pops in from nothing.
  const float units = toast->Parent()->WorldScale().y / Game().roots->uiRoot->WorldScale().y;
  if (box->sizeDelta.y <= room) return true;
  if (widest > box->sizeDelta.x) {
    box->sizeDelta.x = widest;
    words.node->sizeDelta.x = widest - rim;
    RebuildLayout(toast);
  }
  while (box->sizeDelta.y > room && (words.fontSize - kShrinkStep) * units >= kLeastWordUnits - 1e-4f) {
    words.fontSize -= kShrinkStep;
    RebuildLayout(toast);
  }
  return box->sizeDelta.y <= room;
}

/// Over the detail, where the window leaves room above it to rise. Beside it on a window too low for that and wide
/// enough, as a wide one. Else over the detail's own words, its foot just above the rune's level and its buttons: the
/// runes of the list and the bag's controls stay clear for the moment that it shows. A count too long for that room
/// first takes the detail's width, then smaller words; and only where the least of them is still too tall does it
/// stand under the list's heading, over the runes, rather than over the buttons and the stars that it speaks of.
void PlaceBeside(const Ref<Node>& toast, const Node& detail, const Node& controls, const Node& heading) {
  RebuildLayout(toast);
  const Node& layer = *toast->Parent();
  const Rect space = layer.LocalRect(), card = detail.BoundsIn(layer);
  Vec2 half = toast->Child(0)->sizeDelta * 0.5f;
  Vec2 at{space.Center().x, card.Max().y + kStarGainGap + half.y};
  if (at.y + half.y + ToastMotion::kRise > space.Max().y) {
    const float right = card.Max().x + kStarGainGap + half.x;
    if (right + half.x <= space.Max().x) {
      at = {right, card.Center().y};
    } else {
      const float foot = controls.BoundsIn(layer).Max().y + kStarGainGap, roof = space.Max().y - kStarGainGap;
      const bool fits = FitInto(toast, roof - foot, std::min(card.size.x, space.size.x - 2 * kStarGainGap));
      half = toast->Child(0)->sizeDelta * 0.5f;
      at = {space.Center().x, fits ? foot + half.y : heading.BoundsIn(layer).min.y - kStarGainGap - half.y};
    }
  }
  toast->anchoredPosition = at - space.Center();
}

}  // namespace

void RecordRuneGrowth(int runeId) {
  StatisticsCollector::PushAddRecord(CommonStatisticsEventKeyEnum::LevelUpRune + std::to_string(runeId), 1);
}

RuneBagDetail::RuneBagDetail(GameMain& game, Ref<Node> window)
    : Topic(game), window(window), resonanceBtn(window->Find("bottom_rect/btm_rect/resonance_btn")) {
  OnClick(resonanceBtn, "", [this] { Resonate(); });
  OnClick(window, "bottom_rect/top_rect/side/go_gacha_btn", [this, &game] {
    if (game.roots->s_blockInput) return;
    game.sound->PlayClick();
    CloseStarGain();
    game.navigation->OpenTargetUI(UIType::RuneGacha);
  });
  OnClick(window, "bottom_rect/btm_rect/side/hint_btn", [&game] {
    game.sound->PlayClick();
    Inform(Tr("ui_popwin_help"), Tr("ui_runeReso_desc", kResonanceCost));
  });
  Hide();
}

void RuneBagDetail::Hide() {
  window->SetActive(false);
  CloseStarGain();
}

void RuneBagDetail::CloseStarGain() {
  // The toasts are pooled: the one that counted the stars may be saying something else by now.
  if (starGain && starGain->IsActiveSelf() && starGain->Get<Text>("bg/text")->text == starGainText)
    starGain->SetActive(false);
  starGain = nullptr;
}

void RuneBagDetail::HoldButtonAfterChange() {
  if (const Ref<Button> button = window->Find("bottom_rect/rect/btn")->TryGet<Button>()) button->TakePlaceOfAnother();
}

bool RuneBagDetail::IsShowing(int runeId) const { return runeId == shownId && window->IsActiveSelf(); }

void RuneBagDetail::Open(int runeId, bool forTeam) {
  shownId = runeId;
  const RuneData& data = *game.data->id2RuneDataDic[runeId];
  window->SetActive(true);
  DoJump(window, 1, 1.1f, 0.15f);

  const Ref<Node> frame = window->Find("top_rect/left_rect/icon_bg");
  SetSprite(frame, "", RarityFrame(data.rare));
  SetSprite(frame, "rare", GetRareTag(data.rare));
  SetSprite(frame, "icon", data.img);

  WriteWords();
  const Ref<Node> texts = window->Find("top_rect/right_rect");
  const bool hasTag = Korund::GetInfo(runeId).GetTagIdx() > 0;
  SetSprite(texts, "title_rect/type", hasTag ? game.runeDetail->GetRuneTagSprite(runeId) : nullptr)->SetEnabled(hasTag);

  Show(frame, "level", forTeam);
  Show(window, "bottom_rect/rect", forTeam);
  Show(window, "bottom_rect/top_rect", !forTeam);
  Show(window, "bottom_rect/btm_rect", !forTeam && game.runeInventory->IsRareClass(runeId));
}

void RuneBagDetail::OpenForTeam(int runeId, std::string buttonKey, bool takesBack, Action action) {
  Open(runeId, true);
  WriteTeamLevel();
  const Ref<Node> button = window->Find("bottom_rect/rect/btn");
  SetKeyText(button, "text", std::move(buttonKey));
  SetSprite(button, "", Resources::Get().LoadSprite(takesBack ? "UI/button_blue" : "UI/button_green"));
  OnClick(button, "", [button, action] {
    PressBounce(button);
    action();
  });
}

void RuneBagDetail::WriteWords() {
  const RuneData& data = *game.data->id2RuneDataDic[shownId];
  SetText(window, "top_rect/left_rect/icon_bg/rareName/tmp", StaticConfig::GetNameStr(data.rare));
  const Ref<Node> texts = window->Find("top_rect/right_rect");
  SetText(texts, "title_rect/type/name", Tr(data.title));
  SetText(texts, "desc_rect/desc", KeepLastAsideWhole(Rune(shownId, RuneType::通用饰品).Desc()));
}

void RuneBagDetail::WriteTeamLevel() {
  const int level = game.runeInventory->playerOwnedRuneLevel[shownId];
  SetText(window, "top_rect/left_rect/icon_bg/level", LevelText(level, {.number = 0.5f, .stacked = true}));
}

void RuneBagDetail::RefreshWords() {
  if (!window->IsActiveSelf() || shownId < 0) return;
  WriteWords();
  window->Find("bottom_rect/top_rect")->IsActiveSelf() ? ShowExperience() : WriteTeamLevel();
}

void RuneBagDetail::OpenForBrowsing(int runeId) {
  Open(runeId, false);
  ShowExperience();
  if (!game.runeInventory->IsRareClass(runeId)) return;
  ShowStars();
  RefreshResonanceButton();
}

void RuneBagDetail::ShowExperience() {
  const RuneInventory& inventory = *game.runeInventory;
  const Ref<Node> row = window->Find("bottom_rect/top_rect");
  const int level = inventory.playerOwnedRuneLevel[shownId];
  const std::string progress =
      Fraction(inventory.playerOwnedRuneExpDict[shownId], inventory.Requirement(shownId, level));
  row->Get<Image>("levelbar_rect/bg")->fillAmount = inventory.ExpRate(shownId);
  const bool atTop = inventory.IsAtMaxLevel(shownId);
  SetText(row, "levelbar_rect/progress_txt", atTop ? "MAX" : progress);
  SetText(row, "level_tmp", LevelText(level, {.number = 0.8f, .stacked = true}));
  // The way to the machine, whose copies raise the level: a rune at its top can take no more, so it is not offered.
  Show(row, "side/go_gacha_btn", !atTop);
}

void RuneBagDetail::ShowStars() {
  const Ref<Node> row = resonanceBtn->Find("star_rect/star_panel");
  const int stars = game.runeInventory->playerOwnedRuneStarLevel[shownId];
  for (int i = 0; i < row->ChildCount(); ++i)
    row->Child(i)->Get<Skeleton>()->Play(i < stars ? "Idle-2" : "Idle-1", true);
}

bool RuneBagDetail::CanResonate() const {
  return game.runeInventory->playerOwnedRuneStarLevel[shownId] < RuneInventory::kMaxStars &&
         game.playerData->GetItemNum(Item::kRuneMaterial) >= kResonanceCost;
}

void RuneBagDetail::RefreshResonanceButton() {
  const bool canResonance = CanResonate();
  SetInteractable(resonanceBtn, canResonance);
  resonanceBtn->Get<Text>("text_rect/tmp")->color = canResonance ? kWhite : kDisabledText;
  SetSprite(resonanceBtn, "", Resources::Get().LoadSprite(canResonance ? "UI/button_purple" : "UI/button_grey"));
  // What the player holds, as every purse shows it: a star's price is told by the help beside the button.
  SetText(window, "bottom_rect/btm_rect/material/tmp",
          std::to_string(game.playerData->GetItemNum(Item::kRuneMaterial)));
  canResonance ? ReplayAct(resonanceBtn) : CutAct(resonanceBtn);
}

void RuneBagDetail::Resonate() {
  if (game.roots->s_blockInput || !CanResonate()) return;
  PlaySfx("event:/sfx/stage/inventory/runeInvt_craft");
  game.roots->s_blockInput = true;
  const int gainedStar = game.runeInventory->playerOwnedRuneStarLevel[shownId]++;
  game.playerData->AddItem(Item::kRuneMaterial, -kResonanceCost);
  game.playerData->SaveAllToLocal();
  RecordRuneGrowth(shownId);
  // The stars light one by one, and the count before and after says what this one did, with its price and what the
  // stars now do.
  const std::string said = Format(kStarGain, gainedStar, gainedStar + 1) + "\n" +
                           Tr("bag_starGain", ShopShare(gainedStar + 1), kResonanceCost);
  starGain = game.sharedPopups->CallHintPopText(said);
  starGainText = said;
  PlaceBeside(starGain, *window, *window->Find("bottom_rect"),
              *game.RuneBagCtn->root_runeBag->Find("item_scrollView/rank_type/subtitle"));

  const Ref<NpcActPlayer> player = resonanceBtn->Get<NpcActPlayer>();
  player->SwitchConfig(ActNamed("Acts/resonance_pressed"));
  player->EndInvoke = [player] { player->SwitchConfig(ActNamed("Acts/resonance_idle")); };
  player->Action();

  const Ref<Skeleton> star = resonanceBtn->Get<Skeleton>(Format("star_rect/star_panel/star{0}", gainedStar));
  star->PlayThenLoop("Tap", "Idle-2")->onComplete.Add([this] {
    game.roots->s_blockInput = false;
    RefreshResonanceButton();
  });
}

}  // namespace quennet
