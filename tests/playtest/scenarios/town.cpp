// The town as it opens up: every caller's news, and the first look at each panel.
#include "playtest/town.h"

#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "playtest/opening.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

void LookInto(Driver& driver, Building building, std::string_view closeButton) {
  Visit(driver, building, closeButton);
  driver.WaitFor("TutorialHint");
  PassTutorial(driver);
  driver.Tap(closeButton);
  driver.Wait(3);
}

std::string Town(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, {"stage_1_1_1_finish", "stage_1_1_2_finish", "1_1ChapterOver", "RankListUnlock"});
  driver.Shot("callers");
  HearTownNews(driver);
  driver.Shot("buildings");
  LookInto(driver, Building::Heroes, "CharaDetail/ctn_down/btn_close");
  LookInto(driver, Building::RuneBag, "RuneBagPanel/bottom_rect/guide_1/btn_close");
  LookInto(driver, Building::RuneGacha, "RuneGochaPanel/btn_close");
  LookInto(driver, Building::CharaGacha, "GachaPanel/btn_close");
  for (const char* cut : {"MainCut_0_2", "MainCut_0_7"}) {
    Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
    Game().navigation->TutorialTri(std::string("Tutorial_") + cut, std::string("Cuts/MainChapter/") + cut);
    driver.WaitFor("TutorialHint");
    PassTutorial(driver);
    driver.Tap("TeamSelectPanel/returnBtn");
    driver.Wait(2);
  }
  for (const std::string& key : PanelTutorialKeys()) Expect(Game().playerData->HasGameKey(key), "the key " + key);
  return "every building opened and introduced";
}

const Scenario kTown("town", "Hears the callers who open the town's buildings, and each panel's introduction", &Town);

}  // namespace
}  // namespace quennet
