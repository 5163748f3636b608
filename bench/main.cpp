// quennet-bench [name…]: prints one "name: number" line for each figure of the game's speed, or for those named.
#include <sched.h>
#include <sys/resource.h>

#include <numeric>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "bench/frames.h"
#include "bench/start_up.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "game/collection/heroes/chara_skill_list.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/collection/stage_select.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_library.h"
#include "game/map/map_text.h"
#include "game/online/account/user_data_panel.h"
#include "game/online/mail/mail_panel.h"
#include "game/online/rank/rank_panel.h"
#include "game/runes/rune.h"
#include "game/shell/achieve_panel.h"
#include "game/shell/gift_code.h"
#include "game/shell/right_tab.h"
#include "playtest/fighting.h"
#include "playtest/map_steps.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

using Drawing = FrameMeter::Drawing;

// The key under which PlayHeavyTurns puts its own stage record into the game's data before it
// starts the fight there.
constexpr const char* kEndlessStage = "99_1";

// The flush lets a figure show as soon as it is known, even through a pipe, as the next one may
// take long.
void Report(std::string_view name, double value) {
  fmt::print("{}: {:.2f}\n", name, value);
  std::fflush(stdout);
}

void EnterTown(Driver& driver) {
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange(Words("0_2 0_6 0_8 0_9 5_0"));
  StartInTown(driver, keys);
}

/// The chapter map with the most tiles, as its chapter and its id there.
std::pair<std::string, int> LargestMap(GameMain& game) {
  std::pair<std::string, int> largest;
  int most = 0;
  for (const auto& [chapter, maps] : game.mapConfig->library.Id2chapterList()) {
    for (const auto& [id, map] : maps) {
      const int tiles = MapText::FromStored(map.info).tiles.Count();
      // The strict comparison keeps the first of several maps with equally many tiles.
      if (tiles > most) most = tiles, largest = {chapter, id};
    }
  }
  Expect(most > 0, "a chapter map");
  // Every heavy run asks for the largest map again, but the note on stderr appears once per
  // process.
  static bool told = false;
  if (!std::exchange(told, true)) {
    fmt::print(stderr, "the largest map is {} of chapter {}, with {} tiles\n", largest.second, largest.first, most);
  }
  return largest;
}

/// The largest map, all lit, with a rune bar full of what makes cards and runes trigger again, and talismans that
/// count the turns.
void StartHeavyRun(Driver& driver) {
  GameMain& game = Game();
  const auto [chapter, map] = LargestMap(game);
  game.map->TpMap(map, MapIsland::章节, false, chapter);
  driver.Wait(2);
  WaitForMap(driver);
  for (const auto& [tile, record] : game.mapConfig->tile2MapData) record->LightUp(false);
  // The bar is emptied first, because the check below wants exactly as many runes as fit, and the
  // list that follows is meant to be all of them.
  for (const RunePtr& gift : game.run->NowAllRuneList()) game.run->DropRune(gift);
  using enum Accessory;
  for (const Accessory id :
       {FizzyBottle, PeacockFeather, TuningFork, Parrot, TracingPaper, BorrowedGlove, Teapot, ShuffleBox}) {
    game.run->AddRune(std::make_shared<Rune>(Number(id), RuneType::通用饰品), false);
  }
  // Stops the benchmark if the list above no longer fills both bars exactly, for instance after a
  // limit has changed. Otherwise the figures would quietly describe a lighter run.
  Expect(game.run->nowRuneList.Count() == game.run->RuneAountMax() &&
             game.run->nowRuneList_Tali.Count() == RunState::RuneAountMax_Tali(),
         "a full rune bar");
  driver.Wait(1);
}

// Fights an enemy with 1e15 health and an attack of 1, so that neither side should fall before the
// turns are over. The loop waits for a turn before it looks at the count: with 2 turns it waits
// three times and plays twice, so the frames between the last turn and the next chance to play are
// measured too. It ends early if no further turn comes.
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

// Plays the heaviest scene in a fresh game and hands back its frame times. The meter comes only
// after the set-up, so entering the town and loading the map are not timed. It is declared after
// the driver and so destroyed before it, which its destructor relies on.
Played PlayHeaviest(Drawing drawing, int turns) {
  Driver driver;
  EnterTown(driver);
  StartHeavyRun(driver);
  FrameMeter meter(driver, drawing);
  // One frame is run with the meter attached, so that first-time work such as loading art falls
  // before the restart.
  driver.Step();
  meter.Restart();
  driver.Wait(3);
  PlayHeavyTurns(driver, turns);
  return {meter.milliseconds, meter.mostDrawCalls};
}

/// How a player comes to the moment before a panel opens, and how it opens: called at the start of the first frame
/// measured, so that its work is part of that frame, or played through the screen where the panel opens from a tap.
struct PanelOpening {
  std::string name;
  std::function<void(Driver&)> prepare;
  // Empty for panels that open through play. LongestPanelFrame calls play only if this is empty,
  // so each entry needs one of the two.
  std::function<void(GameMain&)> open;
  std::function<void(Driver&)> play;
};

/// In a run, beside a shop of the sheet's row, with the map ready for a tap.
void BesideShop(Driver& driver, const char* shop) {
  EnterTown(driver);
  StartBesideShop(driver, shop, 50);
  driver.WaitUntil("the screen to clear", [&] { return !driver.TryFind("sceneSwitch"); });
  WaitForMap(driver);
}

// Lists every opening to be measured, in three groups: panels opened from town by a direct call,
// those reached by a tap or by entering a shop, and the settings tabs that are opened during a
// run.
List<PanelOpening> PanelOpenings() {
  List<PanelOpening> panels;
  const auto inTown = [](std::string name, std::function<void(GameMain&)> open) {
    return PanelOpening{std::move(name), EnterTown, std::move(open), {}};
  };
  using enum UIType;
  for (const UIType type : {Abyss, RuneBag, RuneGacha, CharaInfo, CharaGacha, RuneTree, SevenDaysTask, DailyTask,
                            Collection, CollectionTask}) {
    panels.Add(
        inTown(fmt::format("panel {}", Number(type)), [type](GameMain& game) { game.navigation->OpenTargetUI(type); }));
  }
  panels.Add(inTown("settings", [](GameMain& game) { game.navigation->OpenConfig(true, ConfigType::setting); }));
  panels.Add(inTown("stages", [](GameMain& game) { game.stageSelect->OpenStageSelect(true); }));
  panels.Add(inTown("hero skills", [](GameMain& game) { game.charaSkills->OpenCharaDetail_skill(true); }));
  panels.Add(inTown("feats", [](GameMain& game) { game.achievePanel->OpenAchieve(true); }));
  panels.Add(inTown("gift code", [](GameMain& game) { game.giftCode->OpenGiftCode(true); }));
  panels.Add(inTown("town menu", [](GameMain& game) { game.rightTab->OpenRightTab(true); }));
  panels.Add(inTown("mail", [](GameMain&) { MailPanel::Instance()->Show(); }));
  panels.Add(inTown("ranks", [](GameMain&) { RankPanel::Instance()->DoShow(); }));
  panels.Add(inTown("account", [](GameMain&) { YorvuUserDataPanel::Instance()->Open(true); }));
  // The stage selection is opened and given a second during the preparation, so that the measured
  // part holds just the tap on the first group and the team panel it brings up.
  panels.Add({"team",
              [](Driver& driver) {
                EnterTown(driver);
                Game().stageSelect->OpenStageSelect(true);
                driver.WaitFor("mapItems/group");
                driver.Wait(1);
              },
              {},
              [](Driver& driver) {
                driver.Tap(driver.WaitFor("mapItems/group")->Child(0));
                driver.WaitFor("TeamSelectPanel");
              }});
  for (const auto& [name, shop] : {std::pair{"rune shop", kRuneShop}, std::pair{"weapon shop", kWeaponShop},
                                   std::pair{"potion shop", kPotionShop}, std::pair{"stone shop", kStoneShop}}) {
    // The lambda holds a copy of the pointer to the shop's name, as it runs long after this loop's
    // variables are gone.
    panels.Add({name, [shop](Driver& driver) { BesideShop(driver, shop); }, {}, EnterShop});
  }
  // The shop is entered during the preparation, unlike in the entries above, so that its own
  // opening does not count towards the card choice.
  panels.Add({"card choice",
              [](Driver& driver) {
                BesideShop(driver, kWeaponShop);
                EnterShop(driver);
              },
              {},
              [](Driver& driver) {
                driver.Tap(driver.WaitFor("Shop_Weapon/ItemGroup")->Child(0));
                driver.WaitFor("CardSelect");
              }});
  for (const auto& [name, tab] :
       {std::pair{"run deck", ConfigType::deck}, std::pair{"run strikes", ConfigType::skill}}) {
    panels.Add({name,
                [](Driver& driver) { BesideShop(driver, kRuneShop); },
                [tab](GameMain& game) { game.navigation->OpenConfig(true, tab); },
                {}});
  }
  return panels;
}

/// The longest frame from the moment before each panel opens, in a game of its own so that it opens for the first
/// time, to half a second after.
double LongestPanelFrame() {
  double longest = 0;
  for (const PanelOpening& panel : PanelOpenings()) {
    // A new driver for each panel keeps one panel's loaded art from making the next one look
    // faster.
    Driver driver;
    panel.prepare(driver);
    FrameMeter meter(driver, Drawing::Full);
    // Two frames are drawn and then forgotten, so that the cost of the first drawing of the screen
    // is not blamed on the panel.
    driver.Step(2);
    meter.Restart();
    if (panel.open) {
      // Wraps the meter's own hook, which is copied before it is replaced. The clock has to start
      // first, or the work of opening would fall outside the frame. The list of times stays empty
      // until that first frame ends, so the panel is opened once and not again on later frames.
      driver.beforeFrame = [&, startClock = driver.beforeFrame] {
        startClock();
        if (meter.milliseconds.Empty()) panel.open(Game());
      };
    } else {
      // Play may run several frames while it taps and waits, and all of them are timed.
      panel.play(driver);
    }
    driver.Wait(0.5f);
    // A share of 1 picks the last of the sorted values, the maximum: of 30 frames, index 29.
    const double frame = Percentile(meter.milliseconds, 1);
    fmt::print(stderr, "{} opens with a longest frame of {:.1f} ms\n", panel.name, frame);
    longest = std::max(longest, frame);
  }
  return longest;
}

/// A player far into the game: every rune, item and hero at its height, every stage cleared and every abyss level
/// fought.
void MakeLateGame(GameMain& game) {
  PlayerData& player = *game.playerData;
  for (const int id : game.data->id2RuneDataDic.Keys()) game.runeInventory->Unlock(id);
  for (const auto& [id, item] : game.data->id2ItemDataDic) {
    // Items marked as belonging to a stage are left out, as they are no part of a lasting profile.
    if (!item->stageOnly) player.AddItem(id, 99);
  }
  // Raises just the heroes that already have a training record; none are added.
  for (const auto& [id, training] : player.id2charaTrain) {
    training->lv = CharaLvMax;
    training->star = RuneInventory::kMaxStars;
  }
  for (const auto& [chapter, stages] : game.mapConfig->library.Chapter2WholeMapList()) {
    for (const std::string& stage : stages) player.savedGameKey.Set("stage_" + stage + "_finish", true);
  }
  // The damage is passed as a string of digits, not as a number.
  for (const int level : game.data->id2AbyssData.Keys()) player.SetAbyssMaxDmg(level, "987654321");
  player.SetPlayerLv(60);
  player.SetRuneTreeLv(game.data->runeTree_maxLv);
}

/// A late-game profile, and a run with a full rune bar on the largest map.
double SaveMilliseconds() {
  Driver driver;
  EnterTown(driver);
  GameMain& game = Game();
  MakeLateGame(game);
  StartHeavyRun(driver);
  List<double> times;
  for (int i = 0; i < 21; ++i) {
    // Both the run and the profile change before each round, so that every save has something new
    // to write. The clock starts after the changes.
    ++game.run->dungeonMoney;
    game.playerData->AddItem("2", 1);
    const auto start = std::chrono::steady_clock::now();
    game.playerData->SaveAllToLocal();
    game.runSave->SaveBattleFile("bench");
    // The commit belongs to the measured time, together with the two saves before it.
    Prefs::Get().Commit();
    times.Add(Milliseconds(std::chrono::steady_clock::now() - start).count());
  }
  fmt::print(stderr, "a profile of {} kB and a run of {} kB\n",
             Prefs::Get().GetString(PlayerData::SaveFileKey).size() / 1024, RunSave::GetSavedBattle().size() / 1024);
  // The median of the 21 rounds, so that a few slow writes do not move the figure.
  return Percentile(times, 0.5);
}

/// Opening a late game's store: the checks of its structure and of every value, and the last good copy.
double PrefsOpenMilliseconds() {
  // Declared outside the block below, since the copied store must outlast the driver that produced
  // it.
  TemporaryFolder kept;
  {
    Driver driver;
    EnterTown(driver);
    MakeLateGame(Game());
    StartHeavyRun(driver);
    Game().playerData->SaveAllToLocal();
    Game().runSave->SaveBattleFile("bench");
    Prefs::Get().Commit();
    // The write-ahead log can hold commits that have not reached the main file yet, so both are
    // copied, and while the driver still lives, as closing a store may fold the log away.
    for (const char* name : {"prefs.db", "prefs.db-wal"}) {
      const Path file = Application::Get().dataFolder / name;
      if (std::filesystem::exists(file)) WriteFile(kept.path / name, ReadFile(file));
    }
  }
  List<double> times;
  for (int i = 0; i < 21; ++i) {
    // Every round opens a fresh copy, so that nothing an earlier opening did to the files can
    // speed up or slow down the next. The copying is done before the clock starts.
    TemporaryFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(kept.path)) {
      WriteFile(folder.path / entry.path().filename(), ReadFile(entry.path()));
    }
    const auto start = std::chrono::steady_clock::now();
    { const Prefs prefs(folder.path); }
    // The braces above destroy the store before the clock is read, so closing it counts as well.
    times.Add(Milliseconds(std::chrono::steady_clock::now() - start).count());
  }
  fmt::print(stderr, "a store of {} kB\n", std::filesystem::file_size(kept.path / "prefs.db") / 1024);
  return Percentile(times, 0.5);
}

/// Runs `work` on one of the cores that the process may use.
template <typename Work>
auto OnOneCore(const Work& work) {
  // The mask found here is put back after the work, so that later figures may use all the cores
  // again.
  cpu_set_t all;
  CPU_ZERO(&all);
  sched_getaffinity(0, sizeof all, &all);
  cpu_set_t one;
  CPU_ZERO(&one);
  // Picks the lowest core that the process is allowed to use; core 0 may be closed to it, for
  // instance in a container.
  for (int core = 0; core < CPU_SETSIZE; ++core) {
    if (!CPU_ISSET(core, &all)) continue;
    CPU_SET(core, &one);
    break;
  }
  // The mask applies to the calling thread, and threads that it starts from now on inherit it.
  sched_setaffinity(0, sizeof one, &one);
  auto result = work();
  sched_setaffinity(0, sizeof all, &all);
  return result;
}

// On Linux the value is in kilobytes, so 512000 becomes 500. It is the peak over the life of the
// process and never falls, so the moment of the call matters. Child processes are not included.
double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The names that Run accepts and the help text shows. A new figure needs both its name here and
// its branch in Run.
List<std::string> Figures() {
  return Words(
      "start_ratio frame_cpu_p99_ms frame_p99_ms draw_calls_max panel_open_max_ms headless_speed save_ms prefs_open_ms "
      "rss_mb");
}

/// Runs the figures named, or all of them.
void Run(const List<std::string>& wanted) {
  // Frames are drawn on the software rasteriser, even where there is a graphics card.
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", /*overwrite=*/false);
  const List<std::string> known = Figures();
  // All names are checked before any measuring, so that a misspelt one fails at once and not after
  // the others have run.
  for (const std::string& name : wanted) {
    if (!known.Contains(name)) Fail("there is no figure '{}'; there are {}", name, Join(known, ", "));
  }
  const auto asked = [&](std::string_view name) { return wanted.Empty() || wanted.Contains(std::string(name)); };
  if (asked("start_ratio")) Report("start_ratio", MeasureStartRatio());

  // One fully drawn run serves three figures, so asking for several of them costs no more than
  // asking for one.
  std::optional<Played> drawn;
  double megabytes = 0;
  if (asked("frame_p99_ms") || asked("draw_calls_max") || asked("rss_mb")) {
    drawn = PlayHeaviest(Drawing::Full, 2);
    // Read straight after the drawn run: the runs that follow could raise the peak, and the figure
    // would then depend on which others were asked for.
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
    // How many times faster than real time the game runs without drawing, counting a frame as a
    // sixtieth of a second of play. For example, 600 frames stand for 10000 ms; done in 500 ms,
    // they give 20.
    Report("headless_speed", headless.Count() * (1000 / 60.0) / std::accumulate(headless.begin(), headless.end(), 0.0));
  }
  if (asked("save_ms")) Report("save_ms", SaveMilliseconds());
  if (asked("prefs_open_ms")) Report("prefs_open_ms", PrefsOpenMilliseconds());
  if (asked("rss_mb")) Report("rss_mb", megabytes);
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  const quennet::List<std::string> arguments(argv + 1, argv + argc);
  if (arguments.Contains("-h") || arguments.Contains("--help")) {
    fmt::print(
        "Usage: {} [NAME...]\nPrints one \"name: number\" line for each figure of the game's speed, or for "
        "those named: {}.\n",
        argv[0], quennet::Join(quennet::Figures(), ", "));
    return 0;
  }
  const bool finished = quennet::Guard(
      [&] { quennet::IsStartUpChild(arguments) ? quennet::RunStartUpChild(arguments) : quennet::Run(arguments); });
  return finished ? 0 : 1;
}
