// quennet-bench [name…]: prints one "name: number" line for each figure of the game's speed, or for those named.
#include <sched.h>
#include <sys/resource.h>

#include <numeric>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "bench/frames.h"
#include "bench/start_up.h"
#include "engine/services/prefs.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/runes/rune.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

using Drawing = FrameMeter::Drawing;

constexpr const char* kEndlessStage = "99_1";

void Report(std::string_view name, double value) {
  fmt::print("{}: {:.2f}\n", name, value);
  std::fflush(stdout);
}

void EnterTown(Driver& driver) {
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange(Words("0_2 0_6 0_8 0_9 5_0"));
  StartInTown(driver, keys);
}

/// The largest map, all lit, with a rune bar full of what makes cards and runes trigger again.
void StartHeavyRun(Driver& driver) {
  GameMain& game = Game();
  game.map->TpMap(3, MapIsland::章节, false, "2_3");
  driver.Wait(2);
  WaitForMap(driver);
  for (const auto& [tile, record] : game.mapConfig->tile2MapData) record->LightUp(false);
  for (const RunePtr& gift : game.run->NowAllRuneList()) game.run->DropRune(gift);
  using enum Accessory;
  for (const Accessory id : {FizzyBottle, PeacockFeather, TuningFork, Parrot, TracingPaper, Metronome, WarDrum}) {
    game.run->AddRune(std::make_shared<Rune>(Number(id), RuneType::通用饰品), false);
  }
  driver.Wait(1);
}

void PlayHeavyTurns(Driver& driver, int turns) {
  const Json row{{"stage", kEndlessStage},
                 {"enemyId", 1},
                 {"hp", 1e15},
                 {"atk", 1},
                 {"bgId", "forest"},
                 {"skill", Json::array()},
                 {"deck", ""},
                 {"openCut", ""},
                 {"dropList", Json::array()},
                 {"dropList_simulate", Json::array()}};
  Game().data->id2FightStageDataDic.Set(kEndlessStage, std::make_shared<FightStageData>(row));
  Game().map->StartFightWithAni(kEndlessStage, 0);
  while (WaitForTurn(driver) && turns-- > 0) TakeTurn(driver);
}

struct Played {
  List<double> frames;
  int mostDrawCalls;
};

Played PlayHeaviest(Drawing drawing, int turns) {
  Driver driver;
  EnterTown(driver);
  StartHeavyRun(driver);
  FrameMeter meter(driver, drawing);
  driver.Step();
  meter.Restart();
  driver.Wait(3);
  PlayHeavyTurns(driver, turns);
  return {meter.milliseconds, meter.mostDrawCalls};
}

double LongestPanelFrame() {
  double longest = 0;
  const auto open = [&](std::string_view name, const std::function<void(GameMain&)>& opener) {
    Driver driver;
    EnterTown(driver);
    FrameMeter meter(driver, Drawing::Full);
    driver.Step(2);
    meter.Restart();
    // The opening is part of its first frame.
    driver.beforeFrame = [&, startClock = driver.beforeFrame] {
      startClock();
      if (meter.milliseconds.Empty()) opener(Game());
    };
    driver.Wait(0.5f);
    fmt::print(stderr, "{} opens with a longest frame of {:.1f} ms\n", name, Percentile(meter.milliseconds, 1));
    longest = std::max(longest, Percentile(meter.milliseconds, 1));
  };
  using enum UIType;
  for (const UIType type :
       {Abyss, RuneBag, RuneGacha, CharaInfo, CharaGacha, RuneTree, SevenDaysTask, DailyTask, Collection}) {
    open(fmt::format("panel {}", Number(type)), [type](GameMain& game) { game.navigation->OpenTargetUI(type); });
  }
  open("settings", [](GameMain& game) { game.navigation->OpenConfig(true, ConfigType::setting); });
  return longest;
}

/// A profile that owns every rune, and a run with a full rune bar on the largest map.
double SaveMilliseconds() {
  Driver driver;
  EnterTown(driver);
  GameMain& game = Game();
  for (const int id : game.data->id2RuneDataDic.Keys()) game.runeInventory->Unlock(id);
  StartHeavyRun(driver);
  List<double> times;
  for (int i = 0; i < 21; ++i) {
    ++game.run->dungeonMoney;
    game.playerData->AddItem("2", 1);
    const auto start = std::chrono::steady_clock::now();
    game.playerData->SaveAllToLocal();
    game.runSave->SaveBattleFile("bench");
    Prefs::Get().Commit();
    times.Add(Milliseconds(std::chrono::steady_clock::now() - start).count());
  }
  return Percentile(times, 0.5);
}

/// Runs `work` on one of the cores that the process may use.
template <typename Work>
auto OnOneCore(const Work& work) {
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (!CPU_ISSET(core, &all)) continue;
    CPU_SET(core, &one);
    break;
  }
  sched_setaffinity(0, sizeof one, &one);
  auto result = work();
  sched_setaffinity(0, sizeof all, &all);
  return result;
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

/// Runs the figures named, or all of them.
void Run(const List<std::string>& wanted) {
  // Frames are drawn on the software rasteriser, even where there is a graphics card.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", /*overwrite=*/false);
  const List<std::string> known =
      Words("start_ratio frame_cpu_p99_ms frame_p99_ms draw_calls_max panel_open_max_ms headless_speed save_ms rss_mb");
  for (const std::string& name : wanted) {
    if (!known.Contains(name)) Fail("there is no figure '{}'; there are {}", name, Join(known, ", "));
  }
  const auto asked = [&](std::string_view name) { return wanted.Empty() || wanted.Contains(std::string(name)); };
  if (asked("start_ratio")) Report("start_ratio", MeasureStartRatio());

  std::optional<Played> drawn;
  double megabytes = 0;
  if (asked("frame_p99_ms") || asked("draw_calls_max") || asked("rss_mb")) {
    drawn = PlayHeaviest(Drawing::Full, 2);
    megabytes = PeakMegabytes();
  }
  if (asked("frame_cpu_p99_ms")) {
    Report("frame_cpu_p99_ms", Percentile(PlayHeaviest(Drawing::ListOnly, 4).frames, 0.99));
  }
  if (asked("frame_p99_ms") && drawn) Report("frame_p99_ms", Percentile(drawn->frames, 0.99));
  if (asked("draw_calls_max") && drawn) Report("draw_calls_max", drawn->mostDrawCalls);
  if (asked("panel_open_max_ms")) Report("panel_open_max_ms", LongestPanelFrame());

  if (asked("headless_speed")) {
    const List<double> headless = OnOneCore([] { return PlayHeaviest(Drawing::None, 10).frames; });
    Report("headless_speed", headless.Count() * (1000 / 60.0) / std::accumulate(headless.begin(), headless.end(), 0.0));
  }
  if (asked("save_ms")) Report("save_ms", SaveMilliseconds());
  if (asked("rss_mb")) Report("rss_mb", megabytes);
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  const bool finished = quennet::Guard([&] {
    const quennet::List<std::string> arguments(argv + 1, argv + argc);
    quennet::IsStartUpChild(arguments) ? quennet::RunStartUpChild(arguments) : quennet::Run(arguments);
  });
  return finished ? 0 : 1;
}
