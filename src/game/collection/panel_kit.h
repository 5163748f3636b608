// What the collection's panels share beyond the helpers of all panels. For source files.
#pragma once

#include <string>
#include <string_view>

#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/fwd.h"

namespace quennet {

class NPCActConfig;

using namespace DoTweenConfig;  // NOLINT(google-build-using-namespace)

/// A fresh copy of the template "UI/Panel/<name>" among the pop-up panels, in the current language.
Ref<Node> BuildPanel(std::string_view name);

/// The action, but only while the node exists.
Action WhileAlive(Ref<Node> node, Action action);
/// Runs the action after that many seconds, unless the node is gone by then.
void After(Ref<Node> node, float seconds, Action action);

/// Whether the node's button, or without one its canvas group, takes taps.
void SetInteractable(Ref<Node> node, bool interactable);
/// Fades the panel in; it takes taps only once it is there.
void FadeInLocked(Ref<Node> panel);
/// Fades the canvas group of the node.
void FadeGroup(Ref<Node> node, float from, float to, float seconds = kTime, Action onEnd = {});
/// Shakes `shaken`, while `button` takes no taps.
void ShakeRefusal(Ref<Node> button, Ref<Node> shaken, float range);
/// Scales the node to the width of a narrow screen.
void FitToWidth(Ref<Node> node);
/// Shrinks a whole panel until its content, so wide, fits a narrow screen. It still covers the screen, and does so
/// again when the window changes shape while it is open.
void FitPanel(Ref<Node> panel, float contentWidth = 11.5f);

/// Starts the node's act from its beginning.
void ReplayAct(Ref<Node> node);
void CutAct(Ref<Node> node);
/// The act of a template.
Ref<NPCActConfig> ActNamed(std::string_view path);

/// A short notice that goes away by itself.
void ShowToast(const std::string& text);
/// A pop-up without buttons.
void Inform(std::string title, std::string text);
/// The pop-up with an item's description and the number held.
void InformOfItem(const std::string& itemId);
/// The saved key that brings the hero tent to town.
inline constexpr const char* kTentUpKey = "0_9";
/// The key of an item's description as things stand: a Hero Ticket's says when the tent opens until it has.
std::string ItemDescKey(const ItemData& item);
/// Plays a cut-scene of the main story, once for each profile.
void PlayTutorialOnce(const std::string& key, const std::string& cut);

std::string Fraction(int part, int whole);

}  // namespace quennet
