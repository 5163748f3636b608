// A headless engine for tests of what lies below the game.
#pragma once

#include "base/log.h"
#include "base/numbers.h"
#include "engine/engine.h"

namespace quennet {

/// Has only the resources that it is given, a temporary data folder and a simulated clock, and records the log.
class TestEngine {
 public:
  /// `resources` go by `ResourceKey`.
  explicit TestEngine(const Archive::Entries& resources = {})
      : engine({.dataFolder = folder.path / "data",
                .shippedFolder = folder.path / "shipped",
                .resources = Archive::FromBytes(Archive::Serialize(resources)),
                .seed = 1,
                .simulatedTime = 1'700'000'000'000}) {}

  void Step(int frames = 1, float frameTime = 1 / 60.f) {
    while (frames-- > 0) engine.Step(frameTime);
  }
  void Wait(float seconds) { Step(CeilToInt(seconds * 60)); }

  /// The messages of that type logged so far.
  List<std::string> Logged(LogType type) const {
    List<std::string> messages;
    for (const LogEntry& entry : log) {
      if (entry.type == type) messages.Add(entry.message);
    }
    return messages;
  }

  TemporaryFolder folder;
  List<LogEntry> log;
  LogHook hook{[this](const LogEntry& entry) { log.Add(entry); }};
  Engine engine;
};

}  // namespace quennet
