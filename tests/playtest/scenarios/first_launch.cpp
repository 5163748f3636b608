// A new player's first minutes: from an empty data folder to the town, by taps alone.
#include <optional>

#include "engine/render/camera.h"
#include "engine/text/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/data/local_string.h"
#include "game/map/map_flow.h"
#include "game/map/map_keys.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// The button of the first week's line with that title, if it shows.
Ref<Node> LineButton(Driver& driver, const std::string& title) {
  const Ref<Node> rows = driver.TryFind("selection1_right/content_rect/content");
  for (const Ref<Node>& row : rows ? rows->Children() : List<Ref<Node>>()) {
    const Ref<Node> label = row->Find("rect/top/title");
    if (row->IsActiveInHierarchy() && label && label->Get<Text>()->text == title)
      return row->Find("rect/down/btn/go_btn");
  }
  return nullptr;
}

/// The first week's draw task leads to the rune machine, which the story has not opened yet: its Go says so, in a
/// note that stands over the task window, inside the screen and just above the Go. The player claims the prologue's
/// reward first and taps that Go at once, while the rewards fade. The rows below the prologue's have moved up behind
/// the box, and the Go now stands where another task's stood: the first tap is turned away, and the second, where it
/// stands, is the player's.
void TryTheDrawTaskTooEarly(Driver& driver) {
  driver.Tap("upBar/btns/btn_quest");
  const std::string prologue = Tr("task_story", Tr("task_story_Chapter0Over"));
  driver.WaitUntil("the prologue's reward",
                   [&] { return driver.ReachablePoint(LineButton(driver, prologue)).has_value(); });
  driver.Wait(0.5f);
  driver.Tap(LineButton(driver, prologue));
  driver.WaitFor("TreasureBox/btn_take");
  driver.Wait(0.5f);
  driver.Tap("TreasureBox/btn_take");
  driver.Step(2);
  const Ref<Node> button = LineButton(driver, Tr("task_draw_count", 5));
  const std::optional<Vec2> go = driver.ReachablePoint(button);
  Expect(driver.TryFind("TreasureBox") && go, "the Go to take a tap while the rewards fade");
  driver.TapAt(*go);
  driver.Wait(Control::kSettleSeconds);
  driver.TapAt(*go);
  driver.Wait(0.4f);
  driver.Shot("first-week-too-early");

  const Node& screen = *Game().roots->uiRoot;
  const auto notes = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
  Expect(!notes.Empty(), "a note on why the Go leads nowhere yet");
  const Ref<Node> note = notes.Last();
  Expect(note->Get<Text>("bg/text")->text == Tr("task_hint_unlock_runeGacha"),
         "the note to say how to open the machine");
  Expect(note->Get<CanvasGroup>()->alpha > 0.9f, "the note to show at full strength");
  const Rect bounds = note->Find("bg")->BoundsIn(screen), window = screen.LocalRect();
  Expect(window.Contains(bounds.min) && window.Contains(bounds.Max() - Vec2(1e-3f)),
         "the note to stand inside the screen");
  const Rect goBounds = button->BoundsIn(screen);
  Expect(bounds.min.y >= goBounds.Max().y && bounds.min.y < goBounds.Max().y + 1.5f,
         "the note to stand just above the Go, where the player looks");
  Expect(Game().roots->PopoutWindowLayer->SiblingIndex() > driver.TryFind("UniversalTaskPanel")->SiblingIndex(),
         "the note to be drawn over the task window");
  Expect(!driver.TryFind("RuneGochaPanel"), "the machine to stay shut");
  // The prologue's Odd Sock is the first curio found, whose reward the Curios window marks: the first week marks only
  // its own tab.
  Expect(driver.TryFind("UniversalTaskPanel/selections/theme_2/hint") == nullptr,
         "the first week to mark only its own tab");
  driver.Wait(2.5f);
  driver.Tap("selections/btn_close");
  driver.WaitUntil("the task window to close", [&] { return !driver.TryFind("UniversalTaskPanel"); });
}

/// The Hall of Heroes opens before the tent where heroes are called: a hero not yet had says when the tent opens. The
/// player taps the tabs that the hall's lesson shows as it shows them.
void LookAtAHeroNotYetHad(Driver& driver) {
  Visit(driver, Building::Heroes, "CharaDetail");
  driver.WaitFor("TutorialHint");
  PassTutorial(driver, Highlights::TapThem);
  driver.Tap("CharaDetail/stage/btn_next");
  driver.Wait(0.8f);
  const Ref<Node> locked = driver.TryFind("CharaDetail/stage/hint_notUnlock/tmp");
  Expect(locked && locked->Get<Text>()->text == Tr("chara_locked_tentShut"),
         "a hero not yet had to say when the tent opens");
  driver.Shot("hero-not-had");
  driver.Tap("CharaDetail/ctn_down/btn_close");
  driver.WaitUntil("the hall to close", [&] { return !driver.TryFind("CharaDetail"); });
  WaitForMap(driver);
}

/// A tap on the gear while the camera shows what a key reveals, as the hall after the warden's welcome, opens the menu
/// once the view has come back to the hero: the view beneath the open menu stays where it is.
void TapTheGearDuringAReveal(Driver& driver) {
  WaitForMap(driver);
  WaitForCamera(driver);
  Expect(Game().mapKeys->MapAddKey("save$CharaOpen$1"), "the hall's key to show the hall again");
  driver.Wait(0.2f);
  Expect(Game().mapKeys->ShowingReveal(), "the camera to show what the key reveals");
  driver.Tap("btn_config");
  driver.WaitUntil("the menu to open", [&] { return static_cast<bool>(driver.TryFind("RightTab")); });
  Expect(!Game().mapKeys->ShowingReveal(), "the menu to open once the camera has shown the reveal, not during it");
  const Vec3 opened = Game().roots->stageCam->node->Position();
  driver.Wait(1);
  const float moved = glm::distance(opened, Game().roots->stageCam->node->Position());
  Expect(moved < 0.05f, fmt::format("the town's view to stay under the menu, not to move {:.2f} units", moved));
  driver.Tap("btnGroup/btn_exit");
  driver.WaitUntil("the menu to close", [&] { return !driver.TryFind("RightTab"); });
}

/// The gear's menu opens over the town as it stands: the view beneath it stays where it is.
void OpenTheMenuOverTheTown(Driver& driver) {
  WaitForMap(driver);
  WaitForCamera(driver);
  const Vec3 before = Game().roots->stageCam->node->Position();
  driver.Tap("btn_config");
  driver.Wait(1);
  driver.Shot("town-menu");
  const Vec3 after = Game().roots->stageCam->node->Position();
  Expect(
      glm::distance(before, after) < 0.01f,
      fmt::format("the town's view to stay as the menu opens, not to move {:.2f} units", glm::distance(before, after)));
  driver.Tap("btnGroup/btn_exit");
  driver.WaitUntil("the menu to close", [&] { return !driver.TryFind("RightTab"); });
}

std::string FirstLaunch(const ScenarioOptions& options) {
  Driver driver(options.driver);
  PlayOpening(driver);
  const std::string report = fmt::format("reached the town in {:.0f} s and {} taps", driver.secondsPlayed, driver.taps);
  driver.Shot("town");
  OpenTheMenuOverTheTown(driver);
  TapTheGearDuringAReveal(driver);
  TryTheDrawTaskTooEarly(driver);

  driver.Restart();
  PassTitle(driver);
  WaitForMap(driver);
  Expect(Game().map->InTown() && Game().playerData->CharaOpen(), "the next launch to start in town");
  driver.Shot("next-launch");
  LookAtAHeroNotYetHad(driver);
  Visit(driver, Building::Stages, "StageSelect");
  return report;
}

const Scenario kFirstLaunch("first-launch", "Plays the opening, from an empty data folder to the town", &FirstLaunch);

}  // namespace
}  // namespace quennet
