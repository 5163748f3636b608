// Effects that only show something, and their templates.
#pragma once

#include "engine/audio/audio.h"
#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class Effects : public Topic {
 public:
  explicit Effects(GameMain& game);

  /// In the effect layer of the interface. It is destroyed after `seconds`, when that is above 0.
  Ref<Node> MakeNormalVfx(Vec2 at, Ref<Node> vfx, float seconds = 1);
  /// For a template that stretches over the screen.
  Ref<Node> MakeNormalVfx_cam(Vec2 at, Ref<Node> vfx, float seconds = 1);
  /// A bundled template, on the stage.
  Ref<Node> MakeABVfx(Vec2 at, const std::string& name);

  Ref<Node> MakeTempFlyMoney(Vec2 from, Vec2 to, Action onEnd = {});
  /// A coin falls from that point of the interface. In a fight it stays on the stage, among the drops.
  void MakeMoneyDrop(Vec3 position);
  /// A skill's icon and name.
  void MakeSkillGetEffect(Vec2 at, const std::shared_ptr<Rune>& skill, const std::string& extra = "");

  void ShowRuneEffectOnCard(const Sprite* sprite, const List<int>& cardIds);
  /// These return the card's view; without one they show nothing and return null.
  CardItemUI* MakeRuneEffectOnCard(const Sprite* sprite, int cardId);
  CardItemUI* MakeEnemyRuneEffectOnCard(int cardId);

  /// A sound that the caller can stop.
  SoundInstance PlayTempSfx(const std::string& path);

  Ref<Node> vfx_runeEffected, vfx_runeEffected_L, vfx_runeSell, vfx_runeBuy;
  Ref<Node> vfx_cardDisable, vfx_cardLvUp, vfx_cardBreak, vfx_cam_daze;

 private:
  CardItemUI* MarkCard(const Sprite* sprite, int cardId);
  void LandCoin(Ref<Node> coin);

  Ref<Node> vfx_tempIconImg;
  const Sprite* enemyRuneSpr = nullptr;
};

}  // namespace quennet
