// Plays every branch of every event met on the road, and whatever fight, shop or panel it leads to.
#include <set>

#include "base/json.h"
#include "base/numbers.h"
#include "engine/ui/controls.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/events/event_flow.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// Those below belong to the opening and the town. From here on they are numbered without a gap.
constexpr int kFirstRoadEvent = 40;
constexpr int kPurse = 20;

/// One way through an event: the row that it starts from, and the button taken at each choice.
struct Branch {
  int startRow = 0;
  List<int> picks;
};

class Explorer {
 public:
  Explorer(Driver& driver, int eventId) : driver(driver), eventId(eventId) {}

  /// Returns the number of branches.
  int PlayAll() {
    int played = 0;
    for (; !open.Empty(); ++played) Play(open.RemoveAt(0));
    return played;
  }

 private:
  void Play(Branch branch) {
    GameMain& game = Game();
    game.map->TpMap(1, MapIsland::章节, false, "1_1");
    driver.Wait(2);
    WaitForMap(driver);
    game.run->dungeonMoney = kPurse;
    game.playerData->event2SavePoint.Set(eventId, branch.startRow);
    game.events->OpenEvent(true, eventId);
    Talk(branch);

    for (const auto* savePoints : {&game.playerData->event2SavePoint, &game.events->event2SavePoint_temp}) {
      const int row = savePoints->GetOr(eventId);
      if (startRows.insert(row).second) open.Add({row, {}});
    }
    SeeSequelThrough();
  }

  void Talk(Branch& branch) {
    const EventFlow& flow = *Game().events;
    for (int choice = 0;;) {
      driver.WaitUntil("the event to go on",
                       [&] { return !flow.IsOpen() || AwaitsTap() || !OfferedButtons().Empty(); });
      driver.Wait(0.7f);
      if (!flow.IsOpen()) return;
      ExpectBoxLooksRight();
      if (shownRows.insert(flow.nowEventIndex).second) driver.Shot(fmt::format("{}-{}", eventId, flow.nowEventIndex));

      const List<Ref<Button>> buttons = OfferedButtons();
      if (!buttons.Empty()) {
        driver.Tap(buttons[Pick(branch, choice++, buttons.Count())]->node);
      } else if (driver.CanTap("Event/btn_click")) {
        driver.Tap("Event/btn_click");
      } else {
        CloseWhatIsOpen();
      }
    }
  }

  /// At a choice that the branch has not met before it takes the first button, and leaves the others for later.
  int Pick(Branch& branch, int choice, int buttons) {
    if (choice < branch.picks.Count()) return branch.picks[choice];
    for (int other = 1; other < buttons; ++other) {
      open.Add(branch);
      open.Last().picks.Add(other);
    }
    branch.picks.Add(0);
    return 0;
  }

  void SeeSequelThrough() {
    driver.Wait(3);
    driver.Shot(fmt::format("{}-after", eventId));
    if (Game().roots->battleCtn->IsActiveInHierarchy()) WinWeakenedFight(driver);
    CloseWhatIsOpen();
    WaitForMap(driver);
    Expect(IsTileInView(Game().mapHero->path_playerNowPoint), fmt::format("a free map after event {}", eventId));
  }

  void CloseWhatIsOpen() {
    driver.Wait(2);
    for (const char* exit : {"Btn_ExitShop", "btn_close", "BlackImg"}) {
      if (!driver.CanTap(exit)) continue;
      driver.Tap(exit);
      return driver.Wait(2);
    }
  }

  Driver& driver;
  const int eventId;
  List<Branch> open{Branch{}};
  std::set<int> startRows{0};
  std::set<int> shownRows;
};

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, PanelTutorialKeys());
  const Json scripts = LoadJsonFile(kEventResource)["data"];
  List<int> ids;
  for (const std::string& argument : options.arguments) ids.Add(ParseInt(argument));
  for (int id = kFirstRoadEvent; options.arguments.Empty() && scripts.contains(EventData::SheetName(id)); ++id)
    ids.Add(id);

  int branches = 0;
  for (const int id : ids) branches += Explorer(driver, id).PlayAll();
  return fmt::format("played {} branches of {} events", branches, ids.Count());
}

const Scenario kEncounters("encounters", "Plays every branch of the road's events, or of those whose ids follow", Play);

}  // namespace
}  // namespace quennet
