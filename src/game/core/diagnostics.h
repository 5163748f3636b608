// Ways for a developer to look inside the running game.
#pragma once

#include <string>
#include <string_view>

namespace quennet {

/// Logs and returns one line for each node that is active or has an active parent: "◆name" or "◇name", indented by
/// its depth. Error reports carry it.
std::string PrintNowScene();
/// Activates and deactivates nodes as such a dump says.
void ReproduceScene(std::string_view info);

void Korund_test_Hullo();
void Korund_test_getInfo();
/// Rolls a thousand shops' worth of runes from the profile, and logs and returns the tally.
std::string Korund_test_roll_1000();

/// Converts "tempExcel/YorvuEvent.xlsx" of the shipped folder with `Excel2Json`, and logs the result.
void UpdateData();

/// Logs each localised text whose key the current language lacks.
void Debug_CheckAllLocalTmpValuesInScene();

}  // namespace quennet
