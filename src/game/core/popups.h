// The confirmation pop-up, the toast, and the wipe that covers a change of scene.
#pragma once

#include <deque>
#include <string>

#include "game/core/topic.h"

namespace quennet {

/// What a confirmation pop-up shows and does: `CallHintPopwindow({.descBefore = …, .confirmCallback = …})`.
struct HintPopwindow {
  /// Empty for the standard title.
  std::string title;
  std::string descBefore;
  /// Shown below an arrow.
  std::string descAfter;
  /// "Yes" and "No" stand for the standard texts.
  std::string confirmTxt = "Yes";
  std::string cancelTxt = "No";
  /// A button without a callback is hidden.
  Action confirmCallback;
  Action cancelCallback;
  /// A link, as "label#address".
  std::string href;
  /// A tap beside a blocking pop-up does not close it. If neither button is to close it, both do.
  bool isBlock = false;
  bool closeOnConfirm = true;
  bool closeOnCancel = true;
  /// Confirming leaves what the player is in, such as the run: that answer is red, as leaving is, and the other green.
  bool confirmLeaves = false;
};

enum class TempPopHint { red, purple };

class Popups : public Topic {
 public:
  explicit Popups(GameMain& game);

  /// Returns the pop-up; deactivating it closes it.
  Ref<Node> CallHintPopwindow(HintPopwindow hint);
  /// A blocking message with one button. Messages are shown one at a time, in the order told: each waits for the one
  /// before it to be closed.
  void Tell(std::string message, Action onClose = {});
  /// A blocking question, in turn with the messages. It needs a `confirmCallback`.
  void Ask(HintPopwindow question);
  /// Shows the next waiting message if the one before it went away without being closed.
  void TellWaiting();

  /// Shows a new toast, or fades the latest one out.
  void OpenTempPopHint(bool open, const std::string& info = {}, TempPopHint style = TempPopHint::red);
  /// The face of that message while it is on the screen, or none.
  Ref<Node> TempPopHintFace() const;
  /// Whether such a message or a pop-up window stands over the scene.
  bool OverTheScene() const;

  /// Covers the screen, runs `onInvoke` after half of `durTime`, and uncovers it.
  void MakeSceneSwitch(float durTime, Action onInvoke);
  bool SwitchingScene() const;

 private:
  void ShowTold(HintPopwindow next);

  Ref<Node> ui_TempPopHint_root;
  /// The message on the screen, and those told after it.
  Ref<Node> told;
  std::deque<HintPopwindow> waiting;
  Ref<Node> root_sceneSwitch;
};

}  // namespace quennet
