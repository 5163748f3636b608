// The opening of a fight, and the small services that a running one offers to runes.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class FightStageData;

class Fight : public Topic {
 public:
  using Topic::Topic;

  void StartFight(std::string stageId);
  /// Slides the fight's screen in and starts the first turn. Stages that open with a story call it from their script.
  void OnShowFightUIThenDrawCards();
  /// Each frame: lets the next rune perform its start-of-fight action.
  void UpdateOnStartFight();

  /// The enemy will not answer the running play.
  void GetExtraTurn() { extraTurn = true; }
  void TriRuneAnnounce(const std::string& key);
  /// Hands the event to the card rune of each card.
  void TriCardEvent(RuneEvent event, const List<int>& cardIds);

  bool extraTurn = false;

 private:
  void ResetState(const FightStageData& stage);
  void BuildDrawPile(const FightStageData& stage);
  void PickEnemyRune(const FightStageData& stage);
  void PrepareScreen();
  void OnCameraArrived();
  void OnScreenSlidIn();
  bool StartTriOnStartFight();
  void OnRuneStartEventEnd();

  List<std::shared_ptr<Rune>> startAllRune;
  int startFightTriIndex = 0;
  DpState startFightRuneState = DpState::等待;
};

/// How the statistics name a stage outside the abyss, and one inside.
int64_t StageCode(const std::string& stageId);
int64_t AbyssStageCode(int level, int platform, int enemiesKilled);

}  // namespace quennet
