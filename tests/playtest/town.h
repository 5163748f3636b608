// Steps of play in town.
#pragma once

#include "playtest/driver.h"

namespace quennet {

/// By the codes of their tiles.
enum class Building {
  Heroes = -1,
  RuneBag = -2,
  RuneGacha = -3,
  RuneTree = -4,
  CharaGacha = -5,
  Abyss = -6,
  Stages = -9
};

/// The game keys of a player who has opened the town's buildings and seen every introduction to their panels.
List<std::string> PanelTutorialKeys();
/// Those, and the first stage finished: a player who has been on the road for a while.
List<std::string> TravelledKeys();

/// Walks to the building by taps, and waits for that node of its panel.
void Visit(Driver& driver, Building building, std::string_view panel);

/// The text of an active node.
std::string TextAt(Driver& driver, std::string_view path);

}  // namespace quennet
