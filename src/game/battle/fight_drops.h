// The rewards that a beaten enemy leaves on the stage, and the way back to the map.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class FightDrops : public Topic {
 public:
  explicit FightDrops(GameMain& game);

  void EnemyDropItem();
  /// The action of `btn_enemyDrop`.
  void TakeEnemyDropAndReturnMap();
  /// Switches from the stage to the map or, ending the run, to the town.
  void ReturnMainTown(bool goMainTown);

  /// Lays an item on the stage, to be collected with the rest. `entry` is "id#count".
  Ref<Node> AddDrop(const std::string& entry);

  Ref<Button> btn_enemyDrop;
  List<Ref<Node>> dropItemList;

 private:
  List<std::string> DropList() const;
  void MakeDropItemVfx(const std::string& entry);
  void MakeDrop(const std::string& entry);
  void HealFromDrops();
  void OnRewardsTaken();
  void DestroyDrops();
  void ShowMap();
  void TellOfTheStageWon(const std::string& stage);

  /// The least and the greatest offset of a drop, sideways and in depth.
  Vec2 DropRangeX{0, 0}, DropRangeY{0, 0};
  /// The map keys won in this fight.
  List<std::string> battleAddKeys;
};

/// A drop or coin rises and fades, and is destroyed.
void PickUpDrop(Ref<Node> drop);

}  // namespace quennet
