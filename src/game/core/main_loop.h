// The steps of a frame once the game has been entered, and the watch on the log.
#pragma once

#include <optional>

#include "base/log.h"
#include "game/core/topic.h"

namespace quennet {

class MainLoop : public Topic {
 public:
  using Topic::Topic;

  /// From now on warnings are kept for error reports, and an error opens the error panel.
  void WatchLog();
  void Update(float deltaTime);

 private:
  void UpdateMapInput(float deltaTime);
  void UpdateFightInput();
  void UpdateCloudSync();
  void ReportStorageTrouble();

  /// Until a held press clicks the map again.
  float clickGridCd = 0;
  std::optional<LogHook> logHook;
};

}  // namespace quennet
