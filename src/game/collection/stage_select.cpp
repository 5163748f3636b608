/*
 * Lists the stages of one chapter at a time and leads from a tapped stage to the choice of a team.
 * OpenStageSelect builds the panel if needed and loads the first chapter; a tab loads another
 * through LoadChapterList, which has ShowStage fill each row. A row is locked by the finish key of
 * the stage that StageBefore names. The shown chapter is remembered so that RefreshWords can fill
 * the same rows again.
 */
#include "game/collection/stage_select.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/ui/scroll_view.h"
#include "framework/resources/res_mgr.h"
#include "game/collection/panel_kit.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"

namespace quennet {
namespace {

constexpr int kFirstChapter = 1;

// Takes a stage's name apart: "1_3_2" gives folder "1_3", folderNumber 3 and mapId 2. The name
// needs three parts, with numbers in the last two.
struct StageName {
  explicit StageName(const std::string& name) {
    const List<std::string> parts = Split(name, '_');
    folder = parts[0] + "_" + parts[1];
    folderNumber = ParseInt(parts[1]);
    mapId = ParseInt(parts[2]);
  }

  std::string folder;
  /// Runs on across the chapters.
  int folderNumber;
  int mapId;
};

}  // namespace

// Within a folder it is the map before: "1_3_2" follows "1_3_1". A folder's first map follows the
// last listed stage of the folder numbered one lower, whatever its chapter, so "2_4_1" may follow
// "1_3_5". This relies on allStages holding a folder's maps in order. The first folder's first map
// has none before it.
std::optional<std::string> StageBefore(const std::string& stage, const List<std::string>& allStages) {
  const StageName name(stage);
  if (name.mapId > 1) return Format("{0}_{1}", name.folder, name.mapId - 1);
  const List<std::string> folderBefore =
      allStages.Where([&](const std::string& other) { return StageName(other).folderNumber == name.folderNumber - 1; });
  if (name.folderNumber <= 1 || folderBefore.Empty()) return std::nullopt;
  return folderBefore.Last();
}

void StageSelect::OpenStageSelect(bool open) {
  if (!root_stageSelect) InitStageSelect();
  if (!open) return FadeOutAndDestroy(root_stageSelect);
  LoadChapterList(kFirstChapter);
  FadeInLocked(root_stageSelect);
}

void StageSelect::InitStageSelect() {
  const Ref<Node> root = root_stageSelect = BuildPanel("StageSelect");
  FitPanel(root);
  OnClick(root, "btn_close", [this, root] {
    PressBounce(root->Find("btn_close"));
    OpenStageSelect(false);
  });

  const List<int> chapters = game.mapConfig->library.Chapter2WholeMapList().Keys();
  FillList(root->Find("ctn/chapter"), chapters.Count(), [&](Ref<Node> tab, int index) {
    // The chapter is copied into the handler, since the list it comes from is gone by the time of
    // a tap.
    OnClick(tab, "", [this, tab, chapter = chapters[index]] {
      BounceLocked(tab, {});
      LoadChapterList(chapter);
    });
  });
  WriteChapterTabs();
}

void StageSelect::WriteChapterTabs() {
  const List<int> chapters = game.mapConfig->library.Chapter2WholeMapList().Keys();
  FillList(root_stageSelect->Find("ctn/chapter"), chapters.Count(),
           [&](Ref<Node> tab, int index) { SetText(tab, "tmp", Tr("ui_ss_chapter", chapters[index])); });
}

void StageSelect::RefreshWords() {
  if (!root_stageSelect) return;
  WriteChapterTabs();
  FillStages(game.mapConfig->library.Chapter2WholeMapList().GetOr(shownChapter));
}

void StageSelect::FillStages(const List<std::string>& stages) {
  FillList(root_stageSelect->Find("ctn/mapItems/group"), stages.Count(),
           [&](Ref<Node> row, int index) { ShowStage(row, index, stages[index]); });
}

// Keeps the whole panel from taking a second press until the bounce has ended, and only then runs
// onEnd. The tabs pass an empty one, as they load their chapter without waiting for the bounce.
void StageSelect::BounceLocked(Ref<Node> button, Action onEnd) {
  game.sound->PlayClick();
  SetInteractable(root_stageSelect, false);
  PressBounce(button, WhileAlive(button, [this, onEnd] {
                SetInteractable(root_stageSelect, true);
                Invoke(onEnd);
              }));
}

void StageSelect::LoadChapterList(int chapter) {
  MapLibrary& maps = game.mapConfig->library;
  const List<std::string> stages = maps.Chapter2WholeMapList().GetOr(chapter);
  // A chapter without stages leaves the panel as it is; the picture below is taken from the first
  // stage.
  if (stages.Empty()) return;

  const Ref<Node> root = root_stageSelect;
  // The tabs stand in the order of these keys, so a chapter's place among them is its tab's place
  // among its siblings.
  const int shownTab = maps.Chapter2WholeMapList().Keys().IndexOf(chapter);
  for (const Ref<Node>& tab : root->Find("ctn/chapter")->Children()) Show(tab, "on", tab->SiblingIndex() == shownTab);
  const std::string& picture = maps.Chapter2MapDic()[stages[0]].bgInfo;
  if (!picture.empty()) SetSprite(root, "img/img", ResMgr::Instance()->LoadSprite(picture));
  shownChapter = chapter;
  FillStages(stages);
  root->Get<ScrollView>("ctn/mapItems")->ScrollToTop();
}

// A stage's name takes its row up to what stands at the row's right end, the chest's pill, the tick or the padlock,
// so that "Lilywater Crossing" keeps to one line on a locked row, where no pill stands.
void StageSelect::FitStageName(Ref<Node> row) {
  constexpr float kRoomBeforeTheEnd = 0.35f;
  float end = row->LocalRect().Max().x;
  for (const char* part : {"treasure/icon", "treasure", "icon", "mask/lock"}) {
    const Ref<Node> shown = row->Find(part);
    // The parent is checked too, because the pill's icon may be active itself while the pill
    // around it is hidden.
    if (shown->IsActiveSelf() && shown->Parent()->IsActiveSelf()) end = std::min(end, shown->BoundsIn(*row).min.x);
  }
  Node& name = *row->Find("tmp");
  // Measured from the name as it stands now, so filling a row again does not widen it twice. With
  // the end at 5 and the name reaching to 3, it grows by 1.65; a negative value narrows it.
  const float widen = end - kRoomBeforeTheEnd - name.BoundsIn(*row).Max().x;
  name.sizeDelta.x += widen;
  // Growth spreads to both sides of the pivot, and this shift keeps the left edge in place: with a
  // pivot of 0.5, a growth of 1.65 moves it by 0.825.
  name.anchoredPosition.x += widen * name.pivot.x;
}

void StageSelect::ShowStage(Ref<Node> row, int index, const std::string& stage) {
  const MapData& map = *game.data->id2MapDataDic[stage];
  const std::optional<std::string> before = StageBefore(stage, game.mapConfig->library.Chapter2MapDic().Keys());
  const bool isOpen = !before || IsFinished(*before);
  const int found = map.box.CountIf([this](const std::string& key) { return game.playerData->HasGameKey(key); });
  SetText(row, "tmp", Format("{0}. {1}", index + 1, map.Title()));
  SetText(row, "treasure/tmp", Fraction(found, map.box.Count()));
  Show(row, "treasure", isOpen && !map.box.Empty());
  Show(row, "icon", isOpen && IsFinished(stage));
  Show(row, "mask", !isOpen);
  // Comes after the parts are shown or hidden, since the room for the name depends on which of
  // them are active.
  FitStageName(row);
  // A stage with none before it is open, so `before` holds a value in this branch.
  if (!isOpen) {
    // A locked stage says which one opens it.
    const std::string opener = game.data->id2MapDataDic[*before]->Title();
    OnClick(row, "", [row, opener] {
      PressBounce(row);
      ShowToast(Tr("ui_ss_locked", opener));
    });
    return;
  }
  OnClick(row, "", [this, row, name = StageName(stage)] {
    BounceLocked(row, [this, name] { game.navigation->OpenDungeonTeamSelectPanel(true, name.mapId, name.folder); });
  });
}

bool StageSelect::IsFinished(const std::string& stage) const {
  return game.playerData->HasGameKey("stage_" + stage + "_finish");
}

}  // namespace quennet
