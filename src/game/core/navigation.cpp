/*
 * Opens and closes the town's panels and keeps a stack of those that can be returned to.
 * OpenTargetUI opens a panel by its type and, for the types that take part, records it through
 * PushUI; PopUI drops the top and sends the one beneath through OpenTargetUI again. The single
 * openers mostly hand over to the panel's own class and leave the stack alone, except that closing
 * the collection ends in PopUI. The settings window and the tutorial cut-scenes work apart from
 * the stack.
 */
#include "game/core/navigation.h"

#include "engine/scene/scene.h"
#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/collection/abyss/abyss_prepare.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/heroes/chara_skill_list.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/collection/stage_select.h"
#include "game/collection/team_select_panel.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_tmp.h"
#include "game/map/map_flow.h"
#include "game/map/map_keys.h"
#include "game/shell/album.h"
#include "game/shell/config_window.h"
#include "game/shell/right_tab.h"
#include "game/shell/tasks/task_panel.h"

namespace quennet {
namespace {

constexpr float kDeckFadeSeconds = 0.2f;

void OpenTasks(GameMain& game, TaskType type) {
  game.universalTaskCtn->OpenTaskPanel(true, type, UniversalTaskPanel::BtnType::Selection1);
}

std::string TabTitleKey(ConfigType type) {
  // The setting case leaves the switch and shares the return below it, which also serves as the
  // fallback.
  switch (type) {
    case ConfigType::skill: return "config_tab_skill";
    case ConfigType::deck: return "config_tab_deck";
    case ConfigType::setting: break;
  }
  return "config_tab_setting";
}

// Each active card skeleton gets an alpha fade of its own, beside the fade of the window that
// holds it.
void FadeOutDeck(Ref<Node> deckTab) {
  for (const Ref<Skeleton>& card : deckTab->AllInTree<Skeleton>(Search::ActiveOnly)) {
    DoTweenConfig::DoGraphicAlpha(card, 1, 0, kDeckFadeSeconds);
  }
}

}  // namespace

Navigation::Navigation(GameMain& game) : Topic(game) { Bind(loadingRotationCtn, "loadingRotationCtn"); }

void Navigation::PushUI(UIType ui) {
  // AddUnique tells whether the type was added. If it was there already, the loop drops what lies
  // above it: pushing RuneBag onto RuneBag, RuneGacha, Collection leaves RuneBag alone. The loop
  // ends because the type is known to be in the stack.
  if (uiStack.AddUnique(ui)) return;
  while (uiStack.Last() != ui) uiStack.RemoveLast();
}

void Navigation::PopUI() {
  if (!uiStack.Empty()) uiStack.RemoveLast();
  // Reopening pushes the type once more, but it is already the top, so the stack stays as it is.
  // With RuneBag beneath Collection, one call leaves just RuneBag, opened again.
  if (!uiStack.Empty()) OpenTargetUI(uiStack.Last());
}

// Cases that return skip the PushUI at the end; those that break reach it. A new panel type must
// therefore choose its group, and one without a case does nothing.
void Navigation::OpenTargetUI(UIType ui) {
  // clang-format off
  switch (ui) {
    // These do not join the stack.
    case UIType::Abyss: return OpenAbyssPrepare(true);
    case UIType::CharaInfo: return OpenCharaDetail(true);
    case UIType::RuneTree: return OpenRuneTree(true);
    case UIType::StageSelect: return OpenStageSelect(true);
    default: return;

    case UIType::RuneBag: game.RuneBagCtn->OpenRuneBag(true); break;
    case UIType::RuneGacha: OpenRuneGachaPanel(true); break;
    case UIType::CharaGacha: game.CharaGachaCtn->OpenCharaGacha(true); break;
    case UIType::SevenDaysTask: OpenTasks(game, TaskType::StageByDate); break;
    case UIType::DailyTask: OpenTasks(game, TaskType::Daily); break;
    case UIType::Collection: OpenCollection(true); break;
    case UIType::CollectionTask: OpenTasks(game, TaskType::Collection); break;
  }
  // clang-format on
  PushUI(ui);
}

void Navigation::OpenAbyssPrepare(bool open) { game.abyssPrepare->OpenAbyssPrepare(open); }

void Navigation::OpenRuneGachaPanel(bool open) { game.runeGacha->OpenRuneGachaPanel(open); }

void Navigation::OpenCharaDetail(bool /*open*/) { game.charaDetail->OpenCharaDetailV2(true); }

void Navigation::OpenRuneTree(bool open) { game.runeTree->OpenRuneTreeV2(open); }

void Navigation::OpenCharaDetail_skill(bool open, int id) { game.charaSkills->OpenCharaDetail_skill(open, id); }

void Navigation::OpenDungeonTeamSelectPanel(bool toOpen, int mapId, const std::string& chapter) {
  // The hero is taken from the run state, not from the caller.
  game.teamSelectPanel->Open(toOpen, game.run->nowCharaId, mapId, false, chapter);
}

void Navigation::OpenStageSelect(bool open) { game.stageSelect->OpenStageSelect(open); }

void Navigation::OpenLoading(bool open) { loadingRotationCtn->SetActive(open); }

void Navigation::OpenCollection(bool open) {
  Album& album = *game.album;
  if (!album.root_collection) album.InitCollection();
  // PopUI is handed over as the fade's callback, so the panel beneath comes back through the stack
  // rather than being opened here.
  if (!open) return FadeOutAndDestroy(album.root_collection, [this] { PopUI(); });
  FadeIn(album.root_collection);
  album.CollectionRefreshQuest();
}

void Navigation::OpenConfig(bool open, ConfigType configType, bool showTop) {
  ConfigWindow& window = *game.config;
  if (!open) {
    // The cards are faded only if the deck page is actually showing.
    if (window.config_deck_ctn->IsActiveInHierarchy()) FadeOutDeck(window.config_deck_ctn);
    game.rightTab->WindowClosing(window.root_config);
    return FadeOut(window.root_config);
  }

  // In town the caller's choice of page and tabs is overruled: OpenConfig(true, ConfigType::deck)
  // shows the setting page there, with the title ribbon in place of the tabs.
  const bool inTown = game.map->InTown();
  window.root_config->SetParent(game.roots->popPanelRoot);
  window.root_config->SetAsLastSibling();
  FadeIn(window.root_config);
  window.SetConfig(inTown ? ConfigType::setting : configType);
  const bool tabs = showTop && !inTown;
  Show(window.root_config, "content/upBar", tabs);
  // Without the tabs, a ribbon names the page that opened.
  Show(window.root_config, "content/title", !tabs);
  const Ref<LocalTmp> title = window.root_config->Get<LocalTmp>("content/title/tmp");
  // The page is read back from the window, since in town it can differ from configType. This has
  // to follow SetConfig.
  title->key = TabTitleKey(window.nowConfigType);
  title->UpdateStrWithKey();
  window.FitFrame();
}

void Navigation::TutorialTri(const std::string& key, const std::string& cutScene) {
  if (game.playerData->HasGameKey(key)) return;
  // The key is added with the "save$" prefix but looked up without it. It is added before the
  // cut-scene starts, not when it ends.
  game.mapKeys->MapAddKey("save$" + key);
  CutSceneMgr::Instance()->playCutScene(cutScene);
}

}  // namespace quennet
