// The base of the classes that share the controller's work.
#pragma once

#include "engine/fwd.h"

namespace quennet {

class GameMain;

/// A topic is made when the scene has loaded and lives as long as the controller, so its callbacks may capture `this`.
/// Its constructor binds what it needs of the scene and calls no other topic.
class Topic {
 public:
  explicit Topic(GameMain& game) : game(game) {}
  Topic(const Topic&) = delete;
  Topic& operator=(const Topic&) = delete;

 protected:
  ~Topic() = default;

  GameMain& game;
};

}  // namespace quennet
