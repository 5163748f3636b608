#include "engine/ui/controls.h"

#include <limits>

#include "base/text.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/properties.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"

namespace quennet {

void Control::Describe(Properties& properties) {
  properties.Add("interactable", interactable);
  properties.Add("pressedTint", pressedTint);
}

bool Control::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  for (Ref<Node> above = node; above; above = above->Parent()) {
    const Ref<CanvasGroup> group = above->TryGet<CanvasGroup>();
    if (group && group->IsEnabled() && !group->interactable) return false;
  }
  return true;
}

namespace {

constexpr int kFramesBetweenLooks = 6;
/// Below this a control has not moved, however small it is: a pixel is where rounding shows.
constexpr float kStillPixels = 2;
/// A control that moves by less than this share of its smaller side is still where the finger found it, as one
/// that bobs or pulses.
constexpr float kStillShare = 0.25f;
/// Thinner than this, as a list that unfolds from a line, a control is not yet in view: what is drawn over that line
/// covers nothing that the player could see.
constexpr float kVisiblePixels = 1;

double Now() { return Time::Get().unscaledTime; }

}  // namespace

std::optional<Control::Place> Control::PlaceOnScreen() const {
  const Ref<Canvas> canvas = node->FirstInParents<Canvas>();
  if (!canvas || !canvas->camera) return std::nullopt;
  const Camera& camera = *canvas->camera;
  const Rect rect = node->LocalRect();
  const auto onScreen = [&](Vec2 local) { return Vec2(camera.WorldToScreenPoint(node->TransformPoint({local, 0}))); };
  const Vec2 low = onScreen(rect.min), high = onScreen(rect.Max());
  const Vec2 span = glm::abs(high - low);
  const Ref<Image> image = node->TryGet<Image>();
  return Place{(low + high) * 0.5f, std::min(span.x, span.y), image ? image->sprite : nullptr, standsFor};
}

bool Control::MovedAway(float pixels, float side) { return pixels > std::max(kStillPixels, kStillShare * side); }

bool Control::Differ(const Place& now, const Place& before) {
  if (now.face != before.face || now.item != before.item) return true;
  return MovedAway(glm::distance(now.center, before.center), std::min(now.side, before.side));
}

bool Control::HasLeft(const Place& place) const { return restingPlace && Differ(place, *restingPlace); }

void Control::OnEnable() {
  restingPlace.reset();
  refusedAt.reset();
  unseen = changedBehind = replacing = false;
  restingSince = std::numeric_limits<double>::lowest();
  // What comes into view is placed by the layout at the end of the frame, which may be the next one.
  arrivingUpdates = 2;
}

void Control::OnUpdate() {
  // A look every few frames is enough to see a list move, and the controls take turns; a press looks at once.
  const int frame = Time::Get().frameCount;
  if (arrivingUpdates == 0 && (frame + InstanceId()) % kFramesBetweenLooks != 0) return;
  const std::optional<Place> place = PlaceOnScreen();
  if (!place || (!restingPlace && place->side < kVisiblePixels)) return;
  if (arrivingUpdates > 0 || !restingPlace) {
    arrivingUpdates = std::max(arrivingUpdates - 1, 0);
    restingPlace = place;
    // One that comes into view again behind a panel, as a row of a list filled again behind a reward box, has not
    // been seen there.
    if (arrivingUpdates == 0) {
      const View view = ViewNow();
      if (view == View::Covered && MayReplaceWhatWasSeen()) {
        unseen = true;
        restingSince = Now();
      }
      everSeen = everSeen || view == View::Seen;
    }
    return;
  }
  if (HasLeft(*place)) {
    restingSince = Now();
    unseen = true;
    restingPlace = place;
  }
  // A button that moves or takes another face behind a panel, as a list that sorts itself behind a reward box changes
  // it, is seen only once the panel has gone, and the player takes in the new list from then on. Until it has
  // settled it asks at each look; until it has first been seen, too.
  if (!unseen && everSeen) return;
  const View view = ViewNow();
  if (unseen && view == View::Covered && MayReplaceWhatWasSeen()) {
    restingSince = Now();
    changedBehind = true;
  } else if (unseen && Now() - restingSince >= SettleSeconds()) {
    unseen = changedBehind = replacing = false;
  }
  everSeen = everSeen || view == View::Seen;
}

bool Control::MayReplaceWhatWasSeen() const { return everSeen || replacing || node->FirstInParents<ScrollView>(); }

void Control::TakePlaceOfAnother() {
  replacing = unseen = true;
  restingSince = Now();
  refusedAt.reset();
}

double Control::SettleSeconds() const { return changedBehind ? kSeenSeconds : kSettleSeconds; }

Control::View Control::ViewNow() const {
  const Ref<Canvas> canvas = node->FirstInParents<Canvas>();
  if (!canvas || !canvas->camera) return View::Seen;
  const Camera& camera = *canvas->camera;
  List<Ref<Node>> clips;
  for (Ref<Node> above = node; above; above = above->Parent()) {
    if (const Ref<Mask> mask = above->TryGet<Mask>(); mask && mask->IsEnabled()) clips.Add(above);
  }
  const Rect rect = node->LocalRect();
  // Where the panel that it lies under leaves a part of it in view, as a panel leaves the corners of its backdrop,
  // the player sees it. What a list clips away is out of view, not covered.
  View view = View::Hidden;
  for (const Vec2& fraction :
       {Vec2(0.5f, 0.5f), Vec2(0.15f, 0.15f), Vec2(0.85f, 0.85f), Vec2(0.15f, 0.85f), Vec2(0.85f, 0.15f)}) {
    const Vec2 point = camera.WorldToScreenPoint(node->TransformPoint({rect.At(fraction), 0}));
    if (clips.Any([&](const Ref<Node>& clip) { return !camera.RectContainsScreenPoint(*clip, point); })) continue;
    const Ref<Graphic> top = PointerRouter::Get().TappedGraphicAt(point);
    if (!top || top->node->IsWithin(*node)) return View::Seen;
    view = View::Covered;
  }
  return view;
}

bool Control::HasSettled() const {
  if (arrivingUpdates > 0) return !replacing;
  // The place that this frame shows may be newer than the last one seen.
  const std::optional<Place> place = PlaceOnScreen();
  if (place && HasLeft(*place)) return false;
  return Now() - restingSince >= SettleSeconds();
}

void Control::OnPointerDown(const PointerEvent&) {
  const std::optional<Place> place = PlaceOnScreen();
  // A second tap on what turned the first away, and has not moved since, is no slip: the player has seen it, and need
  // not wait as long as for a control that changed behind a panel. What came under the finger a moment ago still
  // waits out the usual pause, however often it is tapped.
  const bool again = refusedAt && place && !Differ(*place, *refusedAt);
  // The last look may not have seen it move yet; the turned-away tap did.
  const double stillSince = place && !HasLeft(*place) ? restingSince : refusedSince;
  pressTaken = HasSettled() || (again && Now() - stillSince >= kSettleSeconds);
  if (!again && !pressTaken) refusedSince = Now();
  refusedAt = pressTaken ? std::nullopt : place;
  if (!pressTaken || !IsInteractable()) return;
  darkened = node->FirstInTree<Graphic>(Search::ActiveOnly);
  if (darkened) darkened->tint = pressedTint;
}

void Control::OnPointerUp(const PointerEvent&) { Control::OnDisable(); }

void Control::OnDisable() {
  if (darkened) darkened->tint = kWhite;
  darkened = nullptr;
}

void Button::Describe(Properties& properties) {
  Control::Describe(properties);
  properties.Add("passesTaps", passesTaps);
}

void Button::Press() {
  if (IsInteractable()) onClick.Invoke();
}

void Toggle::Describe(Properties& properties) {
  Control::Describe(properties);
  properties.Add("isOn", isOn);
  properties.Add("checkMark", checkMark);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (PressTaken() && IsInteractable()) SetOn(!isOn);
}

void Toggle::SetOn(bool on) {
  if (on == isOn) return;
  SetOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetOnWithoutNotify(bool on) {
  isOn = on;
  if (checkMark) checkMark->SetActive(on);
}

void Slider::Describe(Properties& properties) {
  Control::Describe(properties);
  properties.Add("value", value);
  properties.Add("minValue", minValue);
  properties.Add("maxValue", maxValue);
  properties.Add("fromRight", fromRight);
  properties.Add("fill", fill);
  properties.Add("handle", handle);
}

void Slider::OnPointerDown(const PointerEvent& event) {
  Control::OnPointerDown(event);
  OnDrag(event);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (!IsInteractable()) return;
  const Ref<Node> track = handle ? handle->Parent() : node;
  const Rect rect = track->LocalRect();
  const std::optional<Vec2> local = CanvasCameraOf(*node).ScreenToLocalPoint(*track, event.position);
  if (!local || rect.size.x <= 0) return;
  const float along = (local->x - rect.min.x) / rect.size.x;
  SetValue(Lerp(minValue, maxValue, fromRight ? 1 - along : along));
}

void Slider::SetValue(float newValue) {
  const float before = value;
  SetValueWithoutNotify(newValue);
  if (value != before) onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float newValue) {
  value = newValue > minValue ? std::min(newValue, maxValue) : minValue;
  const float share = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
  if (fill) {
    fill->anchorMin.x = fromRight ? 1 - share : 0;
    fill->anchorMax.x = fromRight ? 1 : share;
  }
  if (handle) handle->anchorMin.x = handle->anchorMax.x = fromRight ? 1 - share : share;
}

void InputField::Describe(Properties& properties) {
  Control::Describe(properties);
  properties.Add("value", value);
  properties.Add("label", label);
  properties.Add("placeholder", placeholder);
  properties.Add("characterLimit", characterLimit);
}

void InputField::OnPointerClick(const PointerEvent&) {
  focused = IsInteractable();
  Show();
}

void InputField::SetValue(std::string newValue) {
  const std::string before = value;
  SetValueWithoutNotify(std::move(newValue));
  if (value != before) onValueChanged.Invoke(std::string(value));
}

void InputField::SetValueWithoutNotify(std::string newValue) {
  value = characterLimit > 0 ? EncodeUtf8(DecodeUtf8(newValue).substr(0, characterLimit)) : std::move(newValue);
  Show();
}

void InputField::OnUpdate() {
  Control::OnUpdate();
  if (!focused) return;
  const Input& input = Input::Get();
  std::u32string characters = DecodeUtf8(value);
  if (input.WentDown(Key::Backspace) && !characters.empty()) characters.pop_back();
  for (const char32_t typed : DecodeUtf8(input.typedText)) {
    if (typed >= U' ') characters += typed;
  }
  SetValue(EncodeUtf8(characters));

  const bool tappedElsewhere = input.WentDown() && PointerRouter::Get().PressTargetAt(input.pointerPosition) != node;
  if (tappedElsewhere || input.WentDown(Key::Enter) || input.WentDown(Key::Escape)) EndEdit();
}

void InputField::OnDisable() {
  Control::OnDisable();
  EndEdit();
}

void InputField::EndEdit() {
  if (!std::exchange(focused, false)) return;
  Show();
  onEndEdit.Invoke(std::string(value));
}

void InputField::Show() {
  if (label) {
    label->richText = false;
    label->text = focused ? value + "|" : value;
  }
  if (placeholder) placeholder->SetActive(value.empty() && !focused);
}

}  // namespace quennet
