#include "game/collection/runes/rune_upgrade_hint.h"

#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/scroll_view.h"
#include "framework/acting/npc_act_player.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_views.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

/// How many runes fit the window, and get a glow.
constexpr int stage1Count = 12;
/// The narrowest the list's frame gets, so that one rune still sits in a panel rather than a tile.
constexpr float kNarrowest = 6;
/// Between the list's frame and the Continue button under it.
constexpr float kButtonGap = 0.6f;

}  // namespace

RuneUpgradeHint::RuneUpgradeHint(GameMain& game, Ref<Node> root)
    : Topic(game),
      root(root),
      runeSetRect(root->Find("scrollPanel/View/itemSet")),
      lightGlowT(root->Find("scrollPanel/lightGlowPanel")) {
  const Ref<Node> frame = root->Find("scrollPanel");
  fullFrame = frame->Size();
  frameMargins = fullFrame - frame->Find("View")->Size();
  bannerHeight = root->Find("spine_upgrade")->anchoredPosition.y;
  frameTop = frame->anchoredPosition.y + fullFrame.y / 2;
  maxColumns = std::max(runeSetRect->Get<LayoutGroup>()->columns, 1);
  ChainActs();
  OnClick(root, "continue_btn", [this] { Continue(); });
  root->SetActive(false);
}

// Cutting a player also calls its end, so the ends look at the stage.
void RuneUpgradeHint::ChainActs() {
  const auto bannerText = root->Get<NpcActPlayer>("spine_upgrade/text");
  const auto list = root->Get<NpcActPlayer>("scrollPanel");
  const auto continueButton = root->Get<NpcActPlayer>("continue_btn");
  root->Get<NpcActPlayer>("spine_upgrade")->OnHandleInvoke = [bannerText] { bannerText->Action(); };
  bannerText->OnHandleInvoke = [list] { list->Action(); };
  list->OnHandleInvoke = [continueButton] { continueButton->Action(); };
  list->EndInvoke = [this] {
    if (currStage == Stage::Opening) OnListShown();
  };
  continueButton->EndInvoke = [this] {
    if (currStage == Stage::ShowingRune) currStage = Stage::End;
  };
}

void RuneUpgradeHint::OpenUpgradeHintPanel(const List<int>& runeIds, const Dictionary<int, int>& levelsBefore) {
  currStage = Stage::none;
  for (const char* actor : {"spine_upgrade/text", "scrollPanel", "continue_btn"}) CutAct(root->Find(actor));
  root->SetActive(true);
  root->Get<CanvasGroup>()->alpha = 1;
  PlaySfx("event:/sfx/stage/inventory/runeInvt_oneClickUpdate");
  currStage = Stage::Opening;
  currCount = runeIds.Count();

  const bool overflows = currCount > stage1Count;
  root->Get<ScrollView>("scrollPanel")->SetEnabled(overflows);
  runeSetRect->pivot = runeSetRect->anchorMin = runeSetRect->anchorMax = {0.5f, overflows ? 1 : 0.5f};
  runeSetRect->anchoredPosition = {0, 0};
  FitFrame(overflows);
  FillList(runeSetRect, currCount,
           [&](Ref<Node> item, int index) { ShowItem(item, runeIds[index], levelsBefore.GetOr(runeIds[index], 1)); });
  FillList(lightGlowT, std::min(currCount, stage1Count), [](Ref<Node> glow, int) { CutAct(glow); });
  // Replaying puts the banner back where its act began, so it follows the frame afterwards.
  const Ref<Node> banner = root->Find("spine_upgrade");
  ReplayAct(banner);
  banner->anchoredPosition.y = bannerHeight - drop;
}

/// A short list stands in even rows, centred, in a frame sized to them, with the banner over it and the Continue button
/// under it, the three as one centred on the screen; a list that scrolls keeps the whole frame.
void RuneUpgradeHint::FitFrame(bool overflows) {
  LayoutGroup& grid = *runeSetRect->Get<LayoutGroup>();
  const int columns = EvenColumns(currCount, maxColumns);
  const int rows = (std::max(currCount, 1) + columns - 1) / columns;
  grid.columns = columns;
  grid.gatherShortRow = true;

  const Ref<Node> frame = root->Find("scrollPanel");
  Vec2 size = fullFrame;
  if (!overflows) {
    const Vec2 cell = runeSetRect->Child(0)->Size();
    const Vec2 needed(static_cast<float>(columns) * cell.x + static_cast<float>(columns - 1) * grid.spacing.x,
                      static_cast<float>(rows) * cell.y + static_cast<float>(rows - 1) * grid.spacing.y);
    size = Vec2(std::clamp(needed.x + frameMargins.x + 1.f, kNarrowest, fullFrame.x),
                std::min(needed.y + frameMargins.y + 0.6f, fullFrame.y));
  }
  // What the frame gives up of its height, the three come down by half, to stay centred.
  drop = (fullFrame.y - size.y) / 2;
  frame->SetSize(size);
  const Ref<Node> button = root->Find("continue_btn");
  const float top = frameTop - drop;
  frame->anchoredPosition.y = top - size.y / 2;
  button->anchoredPosition.y = top - size.y - kButtonGap - button->Size().y / 2;
}

// Copies that raised no level still filled the rune's bar, so each rune says what it gained: the level it rose from and
// to, and under it the bar as the rune's own panel shows it.
void RuneUpgradeHint::ShowItem(Ref<Node> item, int runeId, int levelBefore) {
  const RuneData& data = *game.data->id2RuneDataDic[runeId];
  const RuneInventory& inventory = *game.runeInventory;
  const int level = inventory.playerOwnedRuneLevel[runeId];
  SetSprite(item, "bg", RarityFrame(data.rare));
  SetSprite(item, "icon", data.img);
  // The language's word for a level stands once, before or after the two numbers: "Lv.1 → 2".
  SetText(item, "lv/text",
          level > levelBefore ? Tr(LevelLook{}.form, Format("{0} → {1}", levelBefore, level)) : LevelText(level));
  item->Get<Image>("exp/bg")->fillAmount = inventory.ExpRate(runeId);
  SetText(item, "exp/text",
          inventory.IsAtMaxLevel(runeId)
              ? "MAX"
              : Fraction(inventory.playerOwnedRuneExpDict[runeId], inventory.Requirement(runeId, level)));
  item->Get<CanvasGroup>()->alpha = 0;
  OnClick(item, "", [this, runeId] {
    if (currStage == Stage::End) game.sharedPopups->CallRuneHintPopwindow(runeId);
    if (currStage == Stage::ShowingRune) Continue();
  });
}

void RuneUpgradeHint::OnListShown() {
  currStage = Stage::ShowingRune;
  game.StartRoutine(StartGlowing());
  lightGlowT->Child(0)->Get<NpcActPlayer>()->Action();
}

Routine RuneUpgradeHint::StartGlowing() {
  for (int i = 0; i < currCount; ++i) {
    runeSetRect->Child(i)->Get<CanvasGroup>()->alpha = 1;
    if (i >= stage1Count) continue;
    PrepareGlow(i);
    co_yield NextFrame();
  }
}

void RuneUpgradeHint::PrepareGlow(int index) {
  const Ref<Node> glow = lightGlowT->Child(index);
  glow->SetPosition(runeSetRect->Child(index)->Position());
  glow->Get<NpcActPlayer>()->OnHandleInvoke = [this, glow, index] {
    ReplayAct(glow->Find("glow"));
    if (index + 1 < std::min(currCount, stage1Count)) lightGlowT->Child(index + 1)->Get<NpcActPlayer>()->Action();
  };
}

void RuneUpgradeHint::Continue() {
  if (currStage == Stage::End) Close();
  if (currStage == Stage::ShowingRune) currStage = Stage::End;
}

void RuneUpgradeHint::Close() {
  currStage = Stage::none;
  FadeGroup(root, 1, 0, kTime, [this] { root->SetActive(false); });
}

}  // namespace quennet
