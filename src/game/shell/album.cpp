/*
 * Builds the album's panel, with a tile for each collectable, a detail view to leaf through them,
 * and the current collection quest. Ownership is read from the player's item counts, so the album
 * keeps no list of its own. Tiles and arrows both lead to `OpenCollection_Detail`, which remembers
 * the index shown. The quest's area is not filled on building: `CollectionRefreshQuest` does that,
 * and needs the panel to exist.
 */
#include "game/shell/album.h"

#include "engine/ui/controls.h"
#include "game/core/actor_assets.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

constexpr const char* kWhereFound = "collection_hint";

}  // namespace

void Album::InitCollection() {
  root_collection = Instantiate(LoadResource("UI/Panel/Collection"), game.roots->popPanelRoot);
  OnTap(root_collection, "down/btn_exit", [this] { game.navigation->OpenCollection(false); });
  FillList(root_collection->Find("ctn"), game.data->allCollectionList.Count(),
           [this](Ref<Node> tile, int index) { ShowTile(tile, index); });

  const Ref<Node> detail = root_collection->Find("ctn_detail");
  // The index is read at the press, so these two handlers, set once, step from whichever item is
  // then on view.
  OnClick(detail, "btn_last", [this] { OpenCollection_Detail(true, nowCollectionIndex - 1); });
  OnClick(detail, "btn_next", [this] { OpenCollection_Detail(true, nowCollectionIndex + 1); });
  OnClick(detail, "btn_exit", [this] { OpenCollection_Detail(false); });
  OnClick(root_collection, "quest", [this] { ClaimQuest(); });
  // A locked tile answers no tap; the panel says once for all of them where curios are found.
  SetText(Show(root_collection, "hint"), "", Tr(kWhereFound));
}

bool Album::IsOwned(int index) const {
  return game.playerData->GetItemNum(game.data->allCollectionList[index]->id) > 0;
}

void Album::ShowTile(Ref<Node> tile, int index) {
  const bool owned = IsOwned(index);
  Show(tile, "hide", !owned);
  Show(tile, "show", owned);
  SetSprite(tile, owned ? "show/icon" : "hide/icon", game.data->allCollectionList[index]->img);
  OnClick(tile, "", [this, tile, index] {
    // Asked again at the tap, since the player may have gained the item after the tile was drawn.
    if (!IsOwned(index)) return;
    PressBounce(tile);
    OpenCollection_Detail(true, index);
  });
}

void Album::OpenCollection_Detail(bool open, int index) {
  const Ref<Node> detail = root_collection->Find("ctn_detail");
  if (!open) return FadeOut(detail);
  // Stepping from item to item finds the view already open, and must not fade it in again.
  if (!detail->IsActiveInHierarchy()) FadeIn(detail);

  nowCollectionIndex = index;
  const auto& items = game.data->allCollectionList;
  SetSprite(detail, "ctn/img/icon", items[index]->img);
  SetText(detail, "ctn/tmp_title", Tr(items[index]->title));
  SetText(detail, "ctn/tmp_desc", Tr(items[index]->desc));
  // Each arrow shows only where it has an item to lead to: of five items, index 0 hides `btn_last`
  // and index 4 hides `btn_next`. This keeps the arrows' indices within the list.
  Show(detail, "btn_last", items.HasIndex(index - 1));
  Show(detail, "btn_next", items.HasIndex(index + 1));
}

// More than a lookup: while no quest is open or done, it makes the first one active and returns
// it. Once any quest is done it starts none, and returns null if none is open.
TaskPtr Album::CollectionGetNowQuest() {
  const List<TaskPtr> quests = TaskMgr::Instance()->GetOrderedTaskList(TaskType::Collection, true);
  const TaskPtr open = quests.Find(
      [](const TaskPtr& task) { return task->status == TaskStatus::Active || task->status == TaskStatus::Completed; });
  if (open || quests.Empty() || quests.Any([](const TaskPtr& task) { return task->IsDone(); })) return open;
  quests[0]->status = TaskStatus::Active;
  return quests[0];
}

void Album::CollectionRefreshQuest() {
  const TaskPtr quest = CollectionGetNowQuest();
  const Ref<Node> area = Show(root_collection, "quest", quest != nullptr);
  if (!quest) return;

  Show(area, "show", quest->CheckComplete());
  const int progress = quest->conditionList[0];
  const int required = quest->Target().requiredValue;
  SetText(area, "tmp_title", quest->GetTitle());
  SetText(area, "tmp_aim", Format("({0}/{1})", progress, required));
  // The floor of 1 avoids a division by zero; 3 of 10 fills the bar to 0.3.
  area->Get<Slider>("progress")->SetValue(static_cast<float>(progress) / static_cast<float>(std::max(required, 1)));
  const TaskReward& reward = quest->config.rewards[0];
  SetSprite(area, "icon", game.data->id2ItemDataDic[reward.itemID]->img);
  SetText(area, "tmp_item", std::to_string(reward.count));
}

void Album::ClaimQuest() {
  const TaskPtr quest = CollectionGetNowQuest();
  if (!quest || !quest->CheckComplete()) return;
  PressBounce(root_collection->Find("quest"));
  game.sound->PlayClick();
  TaskMgr::Instance()->GetReward(quest->id);
  // Claiming changes the quest's state, so the area looks up the current quest anew, and hides if
  // there is none.
  CollectionRefreshQuest();
}

}  // namespace quennet
