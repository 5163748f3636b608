/*
 * Moves, tints and fades a portrait by command, and ties the life of an expression to the dialogue
 * lines. EventCharaEffect runs an effect directly or hands an expression to Express;
 * inCharaExpress then records how far it has got, and OnLineShown moves it on as lines appear.
 * Gestures and the tweens that undo them are kept in lists, so that StopMotions can cut both
 * before new motion starts from wherever the picture stands.
 */
#include "game/events/event_portrait.h"

#include "base/log.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "framework/resources/res_mgr.h"
#include "framework/tween/do_tween_config.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kGestureTime = 0.3f;
constexpr float kSlowFade = 1;
constexpr EaseType kBounce = EaseType::Bounce;
// The last branch of PlayExpression takes whatever the others do not, so a name added here without
// a branch there would laugh.
const List<std::string> kExpressions = {"question", "amazed", "speechless", "angry", "laugh"};

/// Indices into the lists of the scene.
enum BubbleShape { kRound, kBurst };
enum BubbleSymbol { kQuestion, kExclamation, kDots, kAnger };

Tween Tilt(Ref<Node> node, float degrees) {
  return DoRotate(node, node->EulerAngles(), {0, 0, degrees}, kGestureTime, kBounce);
}
Tween Swell(Ref<Node> node, float scale) {
  return DoScale(node, Vec2(node->localScale), Vec2(scale), kGestureTime, kBounce);
}

}  // namespace

EventPortrait::EventPortrait(GameMain& game) : Topic(game) {
  Bind(event_charaImg, "event_charaImg");
  Bind(shadow, "event_charaImg");
  Bind(event_expressFrame, "event_expressFrame");
  Bind(event_expressSymbol, "event_expressSymbol");
  Bind(event_expressFrameSps, "event_expressFrameSps");
  Bind(event_expressSymbolSps, "event_expressSymbolSps");
  // Read before an effect can change it: showDark sets the live value to 0, and show needs this
  // one to restore it.
  shadowAlpha = shadow->effectColor.a;
}

void EventPortrait::SetPicture(const std::string& suffix) {
  event_charaImg->sprite = ResMgr::Instance()->LoadSprite("EventCharacter_" + suffix);
  Fade(0, 1, kSlowFade);
}

// Hiding starts from the present alpha, so a picture still fading in at 0.4 does not jump to 1
// first.
void EventPortrait::SetVisible(bool visible) { Fade(visible ? 0 : event_charaImg->color.a, visible ? 1 : 0, kTime); }

void EventPortrait::Fade(float from, float to, float seconds) {
  // Or the slow fade of a new picture would outlast the command that hides it.
  Stop(fade);
  event_charaImg->SetAlpha(from);
  fade = DoGraphicAlpha(event_charaImg, from, to, seconds);
}

void EventPortrait::EventCharaEffect(const std::string& id) {
  Log::Info("EventCharaEffect: {}", id);
  const Ref<Node> node = event_charaImg->node;
  if (kExpressions.Contains(id)) {
    Express(id);
  } else if (id == "shake") {
    DoShake1(node, 0.5f, node->LocalPosition(), 1);
  } else if (id == "show" || id == "showDark") {
    // The colour goes first: it overwrites the alpha too, which Fade then puts at 0.
    event_charaImg->color = id == "show" ? kWhite : kBlack;
    shadow->effectColor.a = id == "show" ? shadowAlpha : 0;
    Fade(0, 1, kSlowFade);
  } else if (id == "hide") {
    Fade(1, 0, kSlowFade);
  } else if (id == "dark" || id == "showFromDark") {
    const bool darken = id == "dark";
    DoGraphicColor(event_charaImg, darken ? kWhite : kBlack, darken ? kBlack : kWhite, kSlowFade);
    DoGraphicAlpha(shadow, darken ? shadowAlpha : 0, darken ? 0 : shadowAlpha, kSlowFade);
  } else if (id == "startBreath") {
    DoBreath(node);
  } else if (id == "stopBreath") {
    DoStopBreath();
  }
}

void EventPortrait::Express(const std::string& id) {
  // A gesture still standing from an earlier line is undone first; otherwise the new one starts at
  // once.
  if (std::exchange(inCharaExpress, Expression::Started) != Expression::Seen) return PlayExpression(id);
  ReturnToRest(0.15f, [=, this] { PlayExpression(id); });
}

void EventPortrait::PlayExpression(const std::string& id) {
  const Ref<Node> node = event_charaImg->node;
  // Needed after a reset too, whose end starts the breath just before it plays the next
  // expression.
  DoStopBreath();
  if (id == "question") {
    gestures.Add(Tilt(node, 15));
    ShowBubble(kRound, kQuestion);
  } else if (id == "amazed") {
    gestures.Add(Swell(node, 1.2f));
    ShowBubble(kBurst, kExclamation);
  } else if (id == "speechless") {
    gestures.Add(DoMove(node, node->LocalPosition(), {0, -1, 0}, 1, EaseType::Decelerate));
    ShowBubble(kRound, kDots);
  } else if (id == "angry") {
    gestures.AddRange({Swell(node, 1.3f), Tilt(node, 8)});
    ShowBubble(kBurst, kAnger);
  } else {
    gestures.Add(DoLaugh(node));
  }
}

void EventPortrait::ShowBubble(int shape, int symbol) {
  event_expressFrame->sprite = event_expressFrameSps[shape];
  event_expressSymbol->sprite = event_expressSymbolSps[symbol];
  event_expressFrame->node->SetActive(true);
  DoShow(event_expressFrame->node, 0, 1, kGestureTime, kBounce);
}

void EventPortrait::OnLineShown() {
  // With "angry" before line A, A turns Started into Seen and the pose stays; line B finds Seen
  // and sends it back over 0.3 seconds. A new expression between A and B sets Started again, so B
  // leaves it standing.
  if (inCharaExpress == Expression::Started) {
    inCharaExpress = Expression::Seen;
  } else if (inCharaExpress == Expression::Seen) {
    inCharaExpress = Expression::None;
    ReturnToRest(kGestureTime, {});
  }
}

void EventPortrait::ReturnToRest(float time, Action onEnd) {
  Log::Info("event chara reset!");
  StopMotions();
  const Ref<Node> node = event_charaImg->node, bubble = event_expressFrame->node;
  const Action finish = [=] {
    bubble->SetActive(false);
    DoBreath(node);
    Invoke(onEnd);
  };
  // All four take the same time, so the rotation alone carries `finish`, which then runs once.
  eventCharaResetTasks = {DoMove(node, node->LocalPosition(), Vec3(0), time, kBounce),
                          DoScale(node, Vec2(node->localScale), Vec2(1), time, kBounce), DoHide(bubble, time, kBounce),
                          DoRotate(node, node->EulerAngles(), Vec3(0), time, kBounce, finish)};
}

void EventPortrait::StopMotions() {
  for (const Task& task : std::exchange(eventCharaResetTasks, {})) Stop(task);
  // Or a slow gesture would outlast the reset and leave the portrait where it ends.
  for (const Task& task : std::exchange(gestures, {})) Stop(task);
}

// Unlike ReturnToRest, this leaves the breath stopped, and it gives the shadow back the strength
// that "dark" may have taken.
void EventPortrait::ResetAtOnce() {
  StopMotions();
  DoStopBreath();
  inCharaExpress = Expression::None;
  const Ref<Node> node = event_charaImg->node;
  node->SetLocalPosition(Vec3(0));
  node->SetScale(1);
  node->localRotation = Euler(Vec3(0));
  shadow->effectColor.a = shadowAlpha;
  event_expressFrame->node->SetActive(false);
}

}  // namespace quennet
