// The enemy on the stage, its HP bar and the description of its rune.
#pragma once

#include <optional>

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class EnemyInfoData;

class EnemyView : public Topic {
 public:
  /// Where the bar rests.
  static constexpr float kBarY = 7.64f;

  explicit EnemyView(GameMain& game);

  void InitEnemyBar();
  /// Puts the current stage's enemy in its place, with its rune's icon.
  void Dress();
  const EnemyInfoData& Info() const;
  /// Darkens the stage and the enemy while a play is scored, and brightens them one by one.
  void Dim();
  void BrightenEnemy();
  void BrightenStage(Action onEnd);
  void EnemyPlayHitAni();
  /// What cards aim at, in the world.
  Vec3 Chest() const;

  void RefreshEnemyHpBar();
  /// Each frame: the bar of a weak enemy pulses.
  void UpdateEnemyHpBar(float dt);
  void EnemyHpBarShakeAndFlash(double from, double to, float seconds, EaseType ease);
  void OpenEnemyDesc(bool open);
  /// A window of a new shape moves the enemy: an open description finds its place beside it again.
  void FollowWindow();

  /// Its parent is the holder that stands at `EnemyPos_Far` or `EnemyPos_Close`.
  Ref<Skeleton> spine_enemy;
  /// Its node has a canvas group.
  Ref<Slider> slider_enemyHp;
  /// Holds the pulse back while damage is shown.
  bool blockEnemyHpShake = false;

 private:
  float HpShare(double hp) const;
  void PlaceEnemyDesc();

  Ref<Image> img_enemyHp, img_enemyHpHot, img_enemyHpMask;
  Ref<Text> txt_enemyHp, tmp_enemyDesc;
  Ref<Node> stage_blackMask, enemyHpBar_root, root_enemyDesc;
  Ref<Button> btn_enemySkill;
  Color enemyBarColor_img, enemyBarColor_txt, enemyBarColor_hotHp;
  /// The HP number's own edge, which a flash of red trades for a pale one while it lasts.
  Color enemyBarEdge_txt;
  float enemyBarEdgeWidth_txt = 0;
  float countingEnemyHpShake = 0;
  /// Where the description's box hangs in the design.
  std::optional<Vec2> descRestPos;
};

}  // namespace quennet
