// The game's shared utilities: the names of things as the player reads them, the shuffle, and small layout jobs. The
// JSON readers and the text lookup come with it.
#pragma once

#include <string>
#include <string_view>

#include "engine/fwd.h"
#include "game/data/fwd.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"

namespace quennet::StaticConfig {

// Rich text in the current language; empty for a value that has no name.

std::string GetNameStr(CardWeaponType weapon);
std::string GetWeaponIcon(CardWeaponType weapon);
std::string GetNameStr(CardElementType element);
std::string GetElementNameWithColor(CardElementType element);
/// An element's emblem, which a text shows beside its name so that it can be read without seeing colour.
std::string GetElementIcon(CardElementType element);
/// The emblem and the coloured name.
std::string GetElementNameWithIcon(CardElementType element);
/// The element's emblem and coloured name, then the weapon's icon and name, in the order of the language's
/// "cardKind" and with the colour's form for that shape.
/// The colour's word is written in that colour, as on paper; on art, where the element's colour may be the ground's
/// too, it keeps the label's own and its icon tells the colour.
std::string GetNameStr(CardElementType element, CardWeaponType weapon, bool colourTheWord = true);
std::string GetNameStr(RuneRare rare);
std::string GetNameStr(PairsType pair);
std::string GetNameStrWithIcon(PairsType pair);
/// The same in square brackets.
std::string GetNameStrWithIcon2(PairsType pair);
std::string GetDescStr(PairsType pair);
std::string GetNameStr(PowerUpType powerUp);
std::string GetDescStr(PowerUpType powerUp);
inline std::string RealDescWithColor(std::string description) { return description; }

/// The keywords that a description uses, as two parallel lists: their titles and their explanations.
void GetTagStr(std::string description, List<std::string>& titleList, List<std::string>& descList);

/// The skin of the power-up's icon.
std::string GetSpineSkinStr(PowerUpType powerUp);
/// From the word that the sheets use.
RuneRare GetRare(std::string_view word);

// For the log.

std::string GetNullableName(Ref<Node> node);
std::string GetNullableNameWithInstanceId(Ref<Node> node);
std::string GetNullableNameGeneral(Ref<Component> component);
std::string GetNullableNameIdGeneral(Ref<Component> component);
/// "101-205-7".
std::string GetRuneIdChainStr(const List<std::shared_ptr<Rune>>& runeList);

/// Shuffles by `count` swaps drawn from the run's seed; 0 is as many swaps as there are elements.
void Mixmize(List<int>& list, int count = 0);

/// Shows "+3", or hides the text for 0.
void SetCardLvNum(Ref<Text> tmp_lv, int num, Color color);
void SetLightUpAni(Ref<Skeleton> skel, PairsType pair);
/// Moves the pivot and leaves the rectangle where it is.
void SetLocalPivot(Ref<Node> rect, float x, float y);
/// Puts `rt` at a local position, moved sideways as far as it takes to stay on the screen.
void _FitOnScreenHAtPosL(Ref<Node> rt, Vec2 tlp, Ref<Camera> uiCam);

}  // namespace quennet::StaticConfig
