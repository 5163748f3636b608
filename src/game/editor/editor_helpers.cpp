/*
 * Small helpers that the editor's panels call: they turn enum values into labels, give a list
 * entry its tile pictures, wire a button with a bounce, and read or fill input fields. The label
 * functions look up an enum's number in a fixed table, so each table has to keep the order of its
 * enum. None of them keeps state between calls.
 */
#include "game/editor/editor_helpers.h"

#include <array>

#include "base/numbers.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "game/core/ui_helpers.h"
#include "game/map/map_config.h"

namespace quennet {

std::string NameOf(MapEventType type) {
  constexpr std::array kNames{"无", "障碍", "起点", "奖励", "战斗", "传送", "商店", "灯塔", "温泉", "NPC", "地块"};
  const int index = Number(type);
  return index >= 0 && index < std::ssize(kNames) ? kNames.at(index) : std::to_string(index);
}

// `at` throws for a number outside the table, where `NameOf` falls back to the digits, so a new
// member needs an entry here first.
std::string_view GlossOf(MapEventType type) {
  constexpr std::array kGlosses{"plain", "obstacle", "start",  "reward", "fight", "teleport",
                                "shop",  "tower",    "spring", "npc",    "island"};
  return kGlosses.at(Number(type));
}

std::string_view GlossOf(MapIsland kind) {
  constexpr std::array kGlosses{"main maps",    "old middle",  "old left",    "old right",   "old abyss",  "monsters",
                                "start rooms",  "boss blocks", "minions",     "bosses",      "choose one", "shops",
                                "start events", "camp rooms",  "camp events", "camp chests", "chapters"};
  return kGlosses.at(Number(kind));
}

void ShowTileLook(Ref<Node> entry, MapConfig& map, int groundId, int iconId) {
  const auto show = [entry](const char* path, const Sprite* sprite) {
    SetSprite(entry, path, sprite)->node->SetActive(sprite != nullptr);
  };
  show("ground", map.Id2GroundSpr().GetOr(groundId));
  show("icon", map.Id2IconSpr().GetOr(iconId));
}

void OnPress(Ref<Node> root, std::string_view path, Action action) {
  OnClick(root, path, [button = root->Find(path), action = std::move(action)] {
    PressBounce(button);
    action();
  });
}

std::string FieldText(Ref<Node> panel, std::string_view path) { return panel->Get<InputField>(path)->Value(); }

// Setting without notify keeps the field's change handler from running as if someone had typed.
void FillField(Ref<Node> panel, std::string_view path, std::string text) {
  panel->Get<InputField>(path)->SetValueWithoutNotify(std::move(text));
}

}  // namespace quennet
