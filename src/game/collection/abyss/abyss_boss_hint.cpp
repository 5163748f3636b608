/*
 * Presents the boss of the current platform in a pop-up and takes it away again. Opening hides the
 * rune bar's group, builds a new panel, fills it from the abyss state and the enemy tables, and
 * then reveals its parts one after another while input is locked. The button plays its closing
 * animation before the pop-up goes. `root_abyssBossHint` and `fitted` belong to the panel built
 * last, so the build has to come before the filling and the reveal.
 */
#include "game/collection/abyss/abyss_boss_hint.h"

#include "framework/tween/ease.h"
#include "game/battle/number_text.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/panel_kit.h"
#include "game/core/game_main.h"
#include "game/core/screen_fit.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/runes/enemy_rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_data.h"

namespace quennet {
namespace {

const Vec3 kBossRaised{0, 3.5f, 0};

// Unfolds to the width's scale of each moment: a resize before or while it unfolds lays its width out anew, and its
// height follows that width at every step, so that it ends laid out for the window it ends in.
void UnfoldAfter(Ref<Node> node, float seconds) {
  // The proportion is read before the height is zeroed and must be taken from an unfolded node. A
  // part scaled to 0.8 by 0.8 has shape 1, so halfway open its height is 0.8 * 1 * 0.5 = 0.4.
  const float shape = node->localScale.y / node->localScale.x;
  node->localScale.y = 0;
  After(node, seconds, [=] {
    DoUpdate(node, [=](DoTweenClip& clip) {
      // At the end the factor is set to exactly 1, so the final height does not hang on what the
      // easing curve returns there.
      const float opened = clip.Progress() >= 1 ? 1 : Ease(EaseType::Overshoot, clip.Progress());
      node->localScale.y = node->localScale.x * shape * opened;
    });
  });
}

}  // namespace

void AbyssBossHint::OpenAbyssHint(bool open) {
  // Opening over a pop-up that is still up removes the old one at once, without a fade, so that
  // two never overlap.
  if (open && root_abyssBossHint) DestroyNow(root_abyssBossHint);
  game.runeBar->root_runeGroupCtn->SetActive(!open);
  if (!open) {
    if (root_abyssBossHint) FadeOutAndDestroy(root_abyssBossHint);
    return;
  }
  // The order matters: the build scales the parts, and the reveal then folds them, taking their
  // proportions from those scales.
  InitAbyssHint();
  PlaySfx("event:/sfx/stage/abyss/Show_BossSkill");
  ShowBoss();
  Reveal();
}

void AbyssBossHint::InitAbyssHint() {
  const Ref<Node> root = root_abyssBossHint = BuildPanel("AbyssBossHint");
  // The entries left over belong to the previous panel's nodes.
  fitted.Clear();
  for (const char* part : {"infoCtn", "btn", "spine_enemy", "tmp_title", "hint_fight"}) {
    const Ref<Node> node = root->Find(part);
    // The designed scale is noted before the first fit. Taken afterwards it would already hold the
    // window's scale, and a second fit at 0.8 would shrink the part to 0.64.
    fitted.Add({node, node->localScale});
  }
  FitToScreen();
  OnClick(root, "btn", [this, root] {
    // Locked first, so that a second tap cannot restart the closing animation or schedule another
    // close.
    SetInteractable(root, false);
    After(root, root->Get<Skeleton>("btn/visual")->Play("End")->duration, [this] { OpenAbyssHint(false); });
  });
}

void AbyssBossHint::FitToScreen() {
  const float scale = game.screenFit->CappedScale();
  for (const auto& [node, designed] : fitted) {
    if (!node) continue;
    // A part still folded unfolds to its new scale.
    const bool folded = node->localScale.y == 0;
    node->localScale = designed * scale;
    if (folded) node->localScale.y = 0;
  }
}

// Needs a platform of at least 1, because `NowBoss` looks up the entry at `nowPlatform - 1`.
void AbyssBossHint::ShowBoss() {
  const Ref<Node> root = root_abyssBossHint;
  const AbyssConfig& abyss = *game.abyss;
  const AbyssConfig::BossConfig& boss = abyss.NowBoss();
  const EnemyInfoData& enemy = *game.data->id2EnemyDic[boss.info()->enemyId];

  const Ref<Skeleton> figure = root->Get<Skeleton>("spine_enemy");
  figure->SetRig(enemy.SkeletonAsset());
  figure->SetSkin(enemy.skin);
  figure->Play("Idle-1", true);

  // Fights left before the boss, not counting the boss itself. On platform 2 with 3 enemies killed
  // it is 3 * 2 - 3 - 1 = 2, and with 5 killed it is 0.
  const int fightsBefore = AbyssConfig::BossFreq * abyss.nowPlatform - abyss.enemyKilled - 1;
  SetText(root, "hint_fight/tmp", Tr("ui_absHint_fightCount", fightsBefore));
  SetText(root, "infoCtn/hpBar/info/tmp", GetCuledNumStr(abyss.NowBossHp(), true));
  SetText(root, "infoCtn/atkBar/info/tmp", std::to_string(boss.info()->enemyAtk));

  const Ref<Node> skill = Show(root, "infoCtn/skill", boss.skillId != 0);
  // Skill 0 means that the boss has no rune, so the block stays hidden and no rune is made from
  // that id.
  if (boss.skillId == 0) return;
  const EnemyRune rune(boss.skillId, EnemyRune::Use::Preview);
  SetText(skill, "title", Tr(rune.Data().title));
  SetText(skill, "desc", rune.Desc());
  SetSprite(skill, "icon", rune.Data().img);
}

// Times are counted from the opening: the figure's step starts at 0.25 s, the title at 0.75, the
// fight count at 1, the boss's figures at 1.25 and the button at 1.5. Input stays locked until the
// button's "Start" animation has run as well.
void AbyssBossHint::Reveal() {
  const Ref<Node> root = root_abyssBossHint;
  FadeIn(root);
  SetInteractable(root, false);

  const Ref<Skeleton> figure = root->Get<Skeleton>("spine_enemy");
  // Made transparent now, since its fade starts only later and the figure would otherwise stand
  // there in full until then.
  figure->SetAlpha(0);
  After(root, 0.25f, [figure] { DoMove(DoDelay(DoGraphicAlpha(figure, 0, 1), 0.25f), Vec3(0), kBossRaised); });
  UnfoldAfter(root->Find("tmp_title"), 0.75f);
  UnfoldAfter(root->Find("hint_fight"), 1);
  UnfoldAfter(root->Find("infoCtn"), 1.25f);

  Show(root, "btn", false);
  After(root, 1.5f, [root] {
    const float seconds = Show(root, "btn")->Get<Skeleton>("visual")->PlayThenLoop("Start", "Idle")->duration;
    After(root, seconds, [root] { SetInteractable(root, true); });
  });
}

}  // namespace quennet
