/*
 * Fills the rows of the leaderboard and the detail view that opens when a row is tapped. A row
 * keeps only its position and reads the board from the panel at each refresh, so the panel can
 * swap its data in between. Both classes take the panel in InitData, which must run before
 * RefreshData or SetData.
 */
#include "game/online/rank/rank_views.h"

#include "engine/scene/properties.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "game/battle/number_text.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/screen_fit.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/online/account/user_mgr.h"
#include "game/online/panel_motion.h"
#include "game/online/rank/rank_data.h"
#include "game/online/rank/rank_panel.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_views.h"
#include "game/shell/shared_popups.h"

namespace quennet {
namespace {

void ShowPlayer(Ref<Node> view, const RankServerInfoData& row, const RankPanel& panel) {
  const Sprite* avatar = panel.GetUserIcon(row.rankInfo.userIconIndex);
  // An unknown icon number gives null and disables the image. Enabling it again matters as well,
  // because the same view is filled again for other players.
  SetSprite(view, "Avatar/Mask/Icon", avatar)->SetEnabled(avatar != nullptr);
  SetText(view, "Level", Tr("ui_rank_abyssLevelTip", row.level));
  SetText(view, "Name", YorvuUserMgr::ShownName(row.rankInfo.name));
}

/// Another player's game may know runes that this one does not; their slots stay empty.
void ShowRunes(Ref<Node> list, const List<int>& ids) {
  // A slot's place among its siblings picks the id, so with two ids the third slot and those after
  // it show the empty background.
  for (const Ref<Node>& slot : list->Children()) {
    const int index = slot->SiblingIndex();
    const auto rune = ids.HasIndex(index) ? Game().data->id2RuneDataDic.GetOr(ids[index]) : nullptr;
    Show(slot, "BG_0", !rune);
    const Ref<Node> filled = Show(slot, "BG_1", rune != nullptr);
    if (!rune) continue;
    SetSprite(filled, "", RarityFrame(rune->rare));
    SetSprite(filled, "Icon", rune->img);
    OnTap(filled, "", [id = rune->id] { Game().sharedPopups->CallRuneHintPopwindow(id); });
  }
}

void ShowHero(Ref<Skeleton> heroSpine, int character) {
  const bool known = Game().data->id2CharaDic.Contains(character);
  heroSpine->node->SetActive(known);
  if (!known) return;
  heroSpine->SetRig(LoadCharaSpine(character, true));
  heroSpine->Play("Idle-1", true);
}

}  // namespace

void RankItem::Describe(Properties& properties) { properties.Add("rankTips", rankTips); }

void RankItem::InitData(Ref<RankPanel> panel, int position) {
  rankPanel = panel;
  index = position;
}

void RankItem::RefreshData() {
  const std::shared_ptr<UserRankInfoServerData> board = rankPanel->userRankInfoServerData;
  // The board may be missing or shorter than the list of rows. The active flag set here is the
  // guard for the indexing below.
  node->SetActive(board && board->rankInfoData.HasIndex(index));
  if (!node->IsActiveSelf()) return;

  node->SetScale(Game().screenFit->CappedScale());
  SetRanking(index + 1);
  const bool own = index == board->userInfoIndex;
  Show(node, own ? "State_0" : "State_1", false);
  const Ref<Node> look = Show(node, own ? "State_1" : "State_0");
  const std::shared_ptr<RankServerInfoData> row = board->rankInfoData[index];
  ShowPlayer(look, *row, *rankPanel);
  // The handler shares ownership of the row, so a tap opens the data that was drawn even if the
  // board has been replaced since.
  OnClick(look, "Btn", [panel = rankPanel, row] { panel->rankInfoPanel->SetData(*row); });
}

// Places count from 1. With four markers, place 2 lights marker 1 and shows no number, while place
// 7 is capped to marker 3, the last, and shows "7".
void RankItem::SetRanking(int place) {
  const int marker = std::min(place, rankTips.Count()) - 1;
  for (int i = 0; i < rankTips.Count(); ++i) rankTips[i]->SetActive(i == marker);
  SetText(node, "Ranking", marker == rankTips.Count() - 1 ? std::to_string(place) : "");
}

void RankInfoPanel::InitData(Ref<RankPanel> panel) {
  rankPanel = panel;
  OnClick(node, "CloseBtn", [this] {
    if (!aning) node->SetActive(false);
  });
  node->SetActive(false);
}

void RankInfoPanel::SetData(const RankServerInfoData& row) {
  node->SetActive(true);
  const Ref<Node> content = node->Find("Content");
  RebuildLayout(content->Find("BG/Title"));
  ShowPlayer(content, row, *rankPanel);
  ShowHero(content->Get<Skeleton>("HeroAvatar/Spine"), row.rankInfo.character);
  SetText(content, "Damage", GetCuledNumStr(row.damage, true));
  ShowRunes(content->Find("RuneList"), row.rankInfo.runeList);
  ShowRunes(content->Find("TaliList"), row.rankInfo.taliList);

  // Set before the animation starts, so that the callback's reset always comes later. Until then
  // the close button does nothing.
  aning = true;
  PopIn(content, Game().screenFit->ScreenScale(), [this] { aning = false; });
}

}  // namespace quennet
