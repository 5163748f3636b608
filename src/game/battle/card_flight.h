// The played cards wind up on the stage, fly at the enemy and strike.
#pragma once

#include "game/battle/battle_types.h"
#include "game/core/topic.h"

namespace quennet {

class CardFlight : public Topic {
 public:
  struct Times {
    /// Until the last card has hit and gone.
    float total = 0.1f;
    float maxPrepDuration = 0;
  };

  explicit CardFlight(GameMain& game);

  Times Launch(int dmgLvl);

 private:
  struct Flight;

  void Prepare(Flight& flight, int index, int count);
  void Aim(Flight& flight, bool inner, float cubeOffset);
  void WindUp(const std::shared_ptr<Flight>& flight);
  void Fly(const std::shared_ptr<Flight>& flight);
  void Hit(const std::shared_ptr<Flight>& flight);

  Ref<Node> sceneCardTemplate;
};

}  // namespace quennet
