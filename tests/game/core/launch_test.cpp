#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "game/core/in_town.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/local_string.h"

namespace quennet {
namespace {

void WaitForFirstFight(Driver& driver) {
  driver.WaitUntil("the first fight", [] { return static_cast<bool>(Game().roots->stage_fight); });
  EXPECT_EQ(Game().run->NowStageId(), "0_0");
}

TEST(LaunchTest, ConsentIsAskedUntilItIsGivenAndThenTheFirstFightBegins) {
  Driver driver;
  CancelPopup(driver);
  EXPECT_TRUE(Application::Get().IsQuitting());

  driver.Restart();
  driver.WaitUntil("the consent", [] { return PopupText() == Tr("ui_privacyContent"); });
  ConfirmPopup(driver);
  driver.TapAt({270, 700});
  EXPECT_TRUE(driver.TryFind("title_loginPanel")) << "a tap on the title must leave the way in open";

  driver.Restart();
  PassTitle(driver);
  EXPECT_EQ(PopupText(), "");
  EXPECT_FALSE(driver.TryFind("MainTitle"));
  WaitForFirstFight(driver);
}

TEST(LaunchTest, ADamagedRunDoesNotBlockTheTutorial) {
  Driver driver;
  Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
  PassTitle(driver);
  EXPECT_EQ(PopupText(), Tr("save_runDamaged"));
  ConfirmPopup(driver);
  WaitForFirstFight(driver);
}

TEST(LaunchTest, DecliningASavedRunClearsItAndOpensTheTown) {
  Driver driver;
  StoreTownProfile();
  Prefs::Get().SetString(Key_SaveFileBattle, "AAAA");
  PassTitle(driver);
  EXPECT_EQ(PopupText(), Tr("saveBattle_title"));
  CancelPopup(driver);
  driver.WaitFor("mainTownCtn");
  EXPECT_EQ(RunSave::GetSavedBattle(), "");
}

}  // namespace
}  // namespace quennet
