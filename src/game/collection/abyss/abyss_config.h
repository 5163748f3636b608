// The abyss that is being played: its level, the platform reached, its bosses and their hit points.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/core/topic.h"
#include "game/data/fwd.h"

namespace quennet {

class AbyssConfig : public Topic {
 public:
  struct BossConfig {
    std::shared_ptr<FightStageData> info() const;

    int mapId = 0;
    std::string stageId;
    /// The enemy rune of every fight on its platform, or 0.
    int skillId = 0;
  };

  /// The platforms of a level, and the fights on each, the last of which is its boss.
  static constexpr int RepeatCount = 4;
  static constexpr int BossFreq = 3;
  static constexpr int AllFightAmount = RepeatCount * BossFreq;

  using Topic::Topic;

  /// Draws different bosses from the unseeded generator.
  void MakeNewAbyss(int lv);
  void GoNextPlatform() { ++nowPlatform; }

  const BossConfig& NowBoss() const { return bossList[nowPlatform - 1]; }
  double NextEnemyHp() const { return HpOfFight(enemyKilled + 1); }
  double NowBossHp() const { return HpOfFight(nowPlatform * BossFreq); }
  int AbyssLvMax() const;

  /// The boss list, as "map#skill=map#skill", or "0" for none.
  std::string ToSaveStr() const;
  /// "0" keeps the list. A malformed text throws, and keeps it too.
  void Load(std::string_view text);

  int nowLv = 0;
  /// 0 in the start room.
  int nowPlatform = 0;
  int enemyKilled = 0;
  List<BossConfig> bossList;
  /// The level chosen in the entry panel, which the next abyss is made on.
  int nowAbyssLevel = 1;

 private:
  double HpOfFight(int fight) const;
  std::string StageOfBossMap(int mapId) const;
};

}  // namespace quennet
