// A headless engine with the framework's components, and a tween pass at the start of each frame as the game has it.
#pragma once

#include <gmock/gmock.h>

#include "engine/scene/template_builder.h"
#include "engine/services/time.h"
#include "framework/components.h"
#include "framework/tween/tweens.h"
#include "support/test_engine.h"

namespace quennet {

struct Stage : TestEngine {
  struct TweenPass : Component {
    void OnUpdate() override { Tweens::Instance()->UpdateDoTween(Time::Get().deltaTime); }
  };

  explicit Stage(const Archive::Entries& resources = {}) : TestEngine(resources) {
    RegisterFrameworkComponents(Scene::Get().componentTypes);
    Node::Create("game")->Add<TweenPass>();
  }

  static Ref<Node> Add(std::string_view xml) { return Instantiate(TemplateBuilder().Build(xml)); }

  std::vector<std::string> Warnings() const { return Logged(LogType::Warning).Items(); }
  std::vector<std::string> Errors() const {
    List<std::string> errors = Logged(LogType::Error);
    errors.AddRange(Logged(LogType::Exception));
    return errors.Items();
  }
};

}  // namespace quennet
