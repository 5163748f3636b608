// The speaker's picture in an event, with its effects and expressions.
#pragma once

#include <memory>
#include <string>

#include "game/core/topic.h"

namespace quennet {

class DoTweenTask;

class EventPortrait : public Topic {
 public:
  explicit EventPortrait(GameMain& game);

  void SetPicture(const std::string& suffix);
  void SetVisible(bool visible);
  void EventCharaEffect(const std::string& id);
  /// An expression lasts for the line that it came with.
  void OnLineShown();
  /// Ends the expression without a tween.
  void ResetAtOnce();

  Ref<Image> event_charaImg;

 private:
  enum class Expression { None, Started, Seen };
  using Task = std::shared_ptr<DoTweenTask>;

  void Express(const std::string& id);
  void PlayExpression(const std::string& id);
  void ShowBubble(int shape, int symbol);
  void ReturnToRest(float time, Action onEnd);
  void StopMotions();
  void Fade(float from, float to, float seconds);

  Ref<Shadow> shadow;
  /// The shadow's full strength.
  float shadowAlpha = 1;
  Task fade;
  Ref<Image> event_expressFrame;
  Ref<Image> event_expressSymbol;
  List<const Sprite*> event_expressFrameSps;
  List<const Sprite*> event_expressSymbolSps;
  Expression inCharaExpress = Expression::None;
  List<Task> eventCharaResetTasks;
  List<Task> gestures;
};

}  // namespace quennet
