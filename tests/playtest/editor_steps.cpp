/*
 * Drives the map editor with taps, clicks and key events, as a person at the screen would. Each
 * step turns its target, such as a list's label, a hex cell or a node, into a node or a screen
 * position, and leaves the press itself to the driver or to events posted to Input. The editor is
 * looked up in the live scene on each use, so its scene has to be loaded first.
 */
#include "playtest/editor_steps.h"

#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/map/map_config.h"

namespace quennet {

DriverOptions ForEditor(DriverOptions options) {
  options.scene = MapEdit::kScene;
  // A portrait size is replaced whole, so 720 by 1280 becomes 1440 by 810; a square or landscape
  // one is kept.
  if (options.width < options.height) options.width = 1440, options.height = 810;
  return options;
}

// Takes the first editor found, so it must not be called before the scene holds one.
MapEdit& Editor() { return *Scene::Get().FindAll<MapEdit>()[0]; }

void TapEntry(Driver& driver, std::string_view list, std::string_view label) {
  const Ref<Node> entry = driver.WaitFor(list)->Children().Find([label](Ref<Node> child) {
    return child->IsActiveSelf() &&
           child->AllInTree<Text>().Any([label](Ref<Text> text) { return text->text == label; });
  });
  Expect(static_cast<bool>(entry), fmt::format("{} to list {}", list, label));
  driver.Tap(entry);
}

void ClickWith(Driver& driver, Vec2 position, const List<Key>& held) {
  for (const Key key : held) Input::Get().Post({.type = InputEvent::Type::KeyDown, .key = key});
  // The keys go down a step ahead of the tap and come up after it, so they are held during the
  // whole click.
  driver.Step();
  driver.TapAt(position, 0.1f);
  for (const Key key : held) Input::Get().Post({.type = InputEvent::Type::KeyUp, .key = key});
  driver.Step();
}

void ClickCell(Driver& driver, HexPoint point, const List<Key>& held) {
  ClickWith(driver, Editor().stage_cam->WorldToScreenPoint(Editor().mapConfig->GetPointPos(point)), held);
}

void RightClick(Driver& driver, Vec2 position) {
  for (const auto type : {InputEvent::Type::PointerDown, InputEvent::Type::PointerUp}) {
    Input::Get().Post({.type = type, .position = position, .button = PointerButton::Secondary});
  }
  driver.Step(2);
}

void RightClick(Driver& driver, Ref<Node> node) {
  const std::optional<Vec2> position = driver.ReachablePoint(node);
  if (!position) Fail("cannot reach {}", node->FullPath());
  RightClick(driver, *position);
}

void Retype(Driver& driver, Ref<Node> field, const std::string& text) {
  driver.Tap(field);
  while (!field->Get<InputField>()->Value().empty()) driver.Press(Key::Backspace);
  driver.Type(text);
  driver.Press(Key::Enter);
}

}  // namespace quennet
