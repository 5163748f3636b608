// Draws templates as their files describe them, for whoever is laying one out.
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "engine/ui/canvas.h"
#include "playtest/scenario.h"

namespace quennet {
namespace {

/// "UI/Panel/Shop,+detail,-hint" also shows and hides those nodes of the template.
void ShowOne(Driver& driver, const std::string& argument) {
  List<std::string> parts = Split(argument, ',');
  const Ref<Node> root = driver.WaitFor("uiRoot");
  for (const Ref<Node>& child : root->Children()) child->SetActive(false);

  const Ref<Node> shown = Instantiate(Resources::Get().LoadTemplate(parts.RemoveAt(0)), root);
  for (const std::string& part : parts) shown->Find(part.substr(1))->SetActive(part.starts_with('+'));
  shown->SetActive(true);
  if (const Ref<CanvasGroup> group = shown->TryGet<CanvasGroup>()) group->alpha = 1;
  const std::string name = shown->name;
  driver.Wait(0.4f);
  driver.Shot(name);
  DestroyNow(shown);
}

std::string Show(const ScenarioOptions& options) {
  // Errors are reported and passed over: a panel's code may not expect to be shown like this.
  DriverOptions lenient = options.driver;
  lenient.lenient = true;
  Driver driver(lenient);
  for (const std::string& argument : options.arguments) ShowOne(driver, argument);
  return fmt::format("{} templates drawn", options.arguments.Count());
}

const Scenario kShow("show", "Draws each TEMPLATE[,+NODE,-NODE] alone; use it with --shots", &Show,
                     Scenario::Runs::Once);

}  // namespace
}  // namespace quennet
