// Entering the game from the title, and the steps of every frame from then on.
#pragma once

#include <optional>

#include "base/log.h"
#include "game/core/new_version_notice.h"
#include "game/core/topic.h"

namespace quennet {

class MainLoop : public Topic {
 public:
  using Topic::Topic;

  /// Loads the profile, builds the interface, and resumes or starts play.
  void Enter();
  void Update(float deltaTime);
  /// Stops listening to the log and the application.
  void Leave();

 private:
  void InitUI();
  void ChooseWayIn();
  void Resume(const std::string& savedRun);
  /// In the town, or for a new player in the first fight.
  void StartAfresh();
  void StartFirstFight();
  bool IsTutorialOver() const;

  void UpdateMapInput(float deltaTime);
  void UpdateFightInput();
  void ReportStorageTrouble();
  /// Once, of the servers' start, when the account's sign-in has come to an end.
  void ReportServerTrouble();

  /// Until a held press clicks the map again.
  float clickGridCd = 0;
  NewVersionNotice newVersionNotice;
  std::optional<LogHook> logHook;
};

}  // namespace quennet
