// A question whose confirming button appears only after a count-down, so that it is not tapped in passing.
#pragma once

#include "engine/scene/node.h"
#include "framework/tween/do_tween_task.h"

namespace quennet {

class CountDownPopout : public Component {
 public:
  enum class Reveal { Fade, Grow };

  void Describe(Properties& properties) override;
  void Open(const std::string& question, Action onConfirm);
  /// Shrinks away.
  void Cancel();
  bool IsOpen() const { return node->IsActiveSelf(); }

 private:
  void RevealButton();

  Ref<Text> questionTmp;
  Ref<Image> countDown;
  Ref<Node> confirmBtn;
  Ref<Node> cancelBtn;
  float seconds = 3;
  Reveal reveal = Reveal::Fade;

  Tween motion;
};

}  // namespace quennet
