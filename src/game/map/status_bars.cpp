#include "game/map/status_bars.h"

#include <utility>

#include "base/numbers.h"
#include "engine/scene/scene.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "framework/native/korund.h"
#include "game/battle/fight_drops.h"
#include "game/battle/hero_hp.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/core/town_bars.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"

namespace quennet {
namespace {

/// The rune whose curve is the player's experience table.
constexpr int kPlayerExperienceRune = 275;

float Share(int part, int whole) { return whole > 0 ? static_cast<float>(part) / static_cast<float>(whole) : 0; }

/// How far the bar's fill tucks under the level pill's round end.
constexpr float kUnderPill = 0.15f;
/// The share of the town's bar that shows beyond the level pill in every language, so that it reads as a bar and not a
/// stub beside the pill's long words.
constexpr float kLeastBarShare = 0.45f;
/// The look sets no word smaller than this, in units of the window's height: the pill's words shrink no further.
constexpr float kLeastWordUnits = 0.38f;
constexpr float kWidening = 0.05f;

/// Moves the left edge of a node that fills its parent to that far from the parent's left, keeping its right edge.
void StartAt(Node& node, float left) {
  const float right = node.anchoredPosition.x + node.sizeDelta.x * (1 - node.pivot.x);
  node.sizeDelta.x = right - left;
  node.anchoredPosition.x = left + node.sizeDelta.x * node.pivot.x;
}

}  // namespace

StatusBars::StatusBars(GameMain& game) : Topic(game) {
  Bind(dungeonCtn_upBar, "dungeonCtn_upBar");
  Bind(dungeon_charaProfile, "dungeon_charaProfile");
  dungeon_upMoneyTmp = dungeon_charaProfile->Get<Text>("money/tmp");
  cp_lvTmp = dungeon_charaProfile->Get<Text>("ctn_lv/tmp");
  cp_hpTmp = dungeon_charaProfile->Get<Text>("hp/tmp");
  cp_hpSlider = dungeon_charaProfile->Get<Image>("hp/val");
}

int StatusBars::GetPlayerLvUpExp(int lv) {
  return FloorToInt(Korund::EvalStat(kPlayerExperienceRune, lv, Korund::RuneStatType::charaLvlupExp));
}

void StatusBars::InitDungeonUI() {
  OnClick(dungeon_charaProfile, "btn_bag", [this] {
    PressBounce(dungeon_charaProfile->Find("btn_bag"));
    game.navigation->OpenConfig(true);
  });

  const Ref<Node> collect = game.drops->btn_enemyDrop->node;
  collect->SetActive(false);
  OnClick(collect, "", [this] { game.drops->TakeEnemyDropAndReturnMap(); });

  const Ref<Button> bossHint = dungeonCtn_upBar->Get<Button>("btn_abyssInfo");
  bossHint->onClick.Set([=, this] {
    bossHint->interactable = false;
    game.sound->PlayClick();
    PressBounce(bossHint->node, [=, this] {
      bossHint->interactable = true;
      game.abyssHint->OpenAbyssHint(true);
    });
  });
}

void StatusBars::RefreshMainTownUpBarContent() {
  const TownBars& bars = *game.townBars;
  const int level = game.playerData->PlayerLv();
  const int experience = game.playerData->PlayerExp();
  const int need = GetPlayerLvUpExp(level);
  // Beside the portrait of the hero who sets off next, the player's own level says whose it is.
  bars.mainTownCtn_userLv_tmp->text = LevelText(level, {.form = "ui_playerLvValue"});
  bars.mainTownCtn_userExp_tmp->text = fmt::format("{}/{}", experience, need);
  bars.mainTownCtn_userExp_bar->fillAmount = Share(experience, need);
  FitLevelPill();
}

// The pill grows with its words, which in some languages are long, and the bar's fill and count start where it ends, so
// that it hides none of the player's progress. On a short bar, that of a narrow phone, the longest ("مستوى اللاعب 1")
// left only the count: the pill takes no more of the bar than leaves it a bar's length, its words shrinking to fit,
// down to the least size of words.
void StatusBars::FitLevelPill() {
  const TownBars& bars = *game.townBars;
  const Ref<Text> words = bars.mainTownCtn_userLv_tmp;
  const Ref<Node> pill = words->node->Parent();
  const Ref<Node> bar = pill->Parent();
  const Ref<TextFitter> fitter = pill->Get<TextFitter>();
  const Rect length = bar->LocalRect();
  const float widest = length.Max().x - kLeastBarShare * length.size.x - pill->BoundsIn(*bar).min.x;
  const float natural = fitter->margin.x + words->PreferredWidth();
  fitter->maxSize.x = std::max(widest, natural * kLeastWordUnits / std::max(words->fontSize, 0.01f));
  RebuildLayout(pill);
  while (words->ShownSize() < std::min(kLeastWordUnits, words->fontSize) - 0.001f && fitter->maxSize.x < natural) {
    fitter->maxSize.x += kWidening;
    RebuildLayout(pill);
  }
  const float end = pill->BoundsIn(*bar).Max().x - length.min.x;
  StartAt(*bars.mainTownCtn_userExp_bar->node, end - kUnderPill);
  StartAt(*bars.mainTownCtn_userExp_tmp->node, end);
}

void StatusBars::HoldCounters(bool hold) {
  if (std::exchange(countersHeld, hold) && !hold) {
    game.run->RefreshPlayerHpTmp();
    game.heroHp->ShowHeldGain();
  }
}

void StatusBars::ShowMoney() {
  if (!countersHeld) dungeon_upMoneyTmp->text = std::to_string(game.run->dungeonMoney);
}

void StatusBars::RefreshWords() {
  cp_lvTmp->text = LevelText(charaLevel);
  RefreshMainTownUpBarContent();
}

void StatusBars::CharaProfile_Refresh() {
  if (countersHeld) return;
  const RunState& run = *game.run;
  dungeon_upMoneyTmp->text = std::to_string(run.dungeonMoney);
  charaLevel = game.playerData->GetTrainCharaInfo(run.nowCharaId)->lv;
  cp_lvTmp->text = LevelText(charaLevel);
  cp_hpSlider->fillAmount = Share(run.charaHp, run.CharaHpMax());
  cp_hpTmp->text = fmt::format("{} / {}", run.charaHp, run.CharaHpMax());
}

}  // namespace quennet
