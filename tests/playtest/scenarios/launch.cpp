// A new player's way from the title into the first fight, and then the screens that every part of the game shares.
#include "engine/services/prefs.h"
#include "game/battle/hand.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/data/local_string.h"
#include "game/online/account/user_mgr.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

// Expects a driver that still stands at the title with the consent not yet given. Each wait holds
// the next tap back until its screen is there, so the order of the steps is fixed.
void ReachFirstFight(Driver& driver) {
  driver.Wait(0.5f);
  driver.Shot("title");
  driver.WaitUntil("the consent", [] { return !PopupText().empty(); });
  driver.Shot("consent");
  ConfirmPopup(driver);
  driver.Shot("login");
  PassTitle(driver);
  driver.Wait(4);
  driver.Shot("opening");
  PassTutorial(driver);
  driver.WaitFor("TutorialHint");
  PassTutorial(driver);
  // The tutorial is passed before this wait, and the picture is taken only once the hand's count
  // of draws has left zero.
  driver.WaitUntil(
      "the first hand", [] { return Game().hand->_drawCardRoundCount > 0; }, 120);
  driver.Wait(1);
  driver.Shot("first-fight");
}

void ShowSharedScreens(Driver& driver) {
  driver.Shot("town");
  Game().popups->OpenTempPopHint(true, Tr("item_12_desc"), TempPopHint::purple);
  driver.Wait(0.4f);
  driver.Shot("toast");
  // Closes the toast so that it does not lie over the pictures that follow.
  driver.Tap("TempHint/purple/btn");

  Game().popups->MakeSceneSwitch(1, {});
  driver.Wait(0.36f);
  driver.Shot("scene-switch");
  driver.Wait(1);

  Game().navigation->OpenLoading(true);
  driver.Shot("loading");
  Game().navigation->OpenLoading(false);

  // Setting the flag by hand brings up the notice without any word from a server.
  YorvuUserMgr::Instance()->_shouldNotifyNewVersion = true;
  driver.Wait(0.4f);
  driver.Shot("new-version");
  const Ref<Node> goOn = driver.TryFind("serverNotificationPopout/newVersion/bg/goOn");
  Expect(goOn && goOn->IsActiveInHierarchy(), "an optional update without a store to say how to go on");
  driver.Tap("serverNotificationPopout/fallback");
  // The town's quest button can be tapped only if the notice no longer covers it.
  Expect(driver.CanTap("btn_longQuest"), "an optional update to let the player go on");
}

/// A run left behind is offered at the next start, and giving it up leads to the town.
void OfferTheUnfinishedRun(Driver& driver) {
  // Written before the restart, so that the next start finds a saved run.
  Prefs::Get().SetString(Key_SaveFileBattle, "unread, as it is given up");
  driver.Restart();
  PassTitle(driver);
  // Compares the popup's title, so that another popup is not cancelled in its place.
  driver.WaitUntil("the offer of the run", [] { return PopupText() == Tr("saveBattle_title"); });
  driver.Wait(0.4f);
  driver.Shot("unfinished-run");
  CancelPopup(driver);
  driver.WaitUntil("the town", [&] { return driver.CanTap("btn_longQuest"); });
  // Reaching the town does not by itself show that the save is gone.
  Expect(RunSave::GetSavedBattle().empty(), "the run to be given up");
}

std::string Launch(const ScenarioOptions& options) {
  Driver driver(options.driver);
  ReachFirstFight(driver);
  driver.Restart();
  StartInTown(driver);
  ShowSharedScreens(driver);
  OfferTheUnfinishedRun(driver);
  return "reached the first fight and the town";
}

const Scenario kLaunch("launch", "Goes from the title into the first fight, and shows the shared screens", &Launch);

}  // namespace
}  // namespace quennet
