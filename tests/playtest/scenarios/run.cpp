// The bot plays a run across two stages and one in the abyss, and the game is closed and resumed at each save point.
#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "game/core/game_main.h"
#include "game/core/run_save.h"
#include "game/core/text_codec.h"
#include "game/map/map_config.h"
#include "game/map/treasure_panel.h"
#include "playtest/bot.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr int kMostTries = 10;
constexpr std::string_view kLabelMark = "来源：";
/// The save points before a fight, an event and a shop, whose tiles still wait when the run is resumed.
const List<std::string> kOpenings = {"开始战斗", "NPC对话", "商店前"};
/// A chest stores the run as it opens and again as its rewards are taken: the restart at its opening comes once, so
/// that later chests reach the second.
const List<std::string> kOnceOnly = {"打开宝箱"};
const List<std::string> kOtherSavePoints = {"事件结束", "收集宝箱", "温泉后",   "进入深渊地图",
                                            "战斗结束", "打开宝箱", "商店交易", "商店后"};

std::string DescribeMap() {
  std::map<HexPoint, std::string> cells;
  for (const MapTilePtr& tile : Game().mapConfig->tile2MapData.Values()) {
    // A start is only looked for when a map is entered.
    const MapEventType type = tile->type == MapEventType::起点 ? MapEventType::无 : tile->type;
    cells[tile->hexPoint] = fmt::format("{}:{}:{}", tile->groundId, Number(type), tile->Info());
  }
  std::string text;
  for (const auto& [point, cell] : cells) text += point.ToString() + cell + "\n";
  return text;
}

void ExpectSameLines(const std::string& saved, const std::string& resumed, const std::string& label) {
  const List<std::string> before = Split(saved, '\n');
  const List<std::string> after = Split(resumed, '\n');
  Expect(before.Count() == after.Count(), "as much as was saved at " + label);
  for (int i = 0; i < before.Count(); ++i) {
    if (before[i] != after[i]) Fail("saved at {} as {} but resumed as {}", label, before[i], after[i]);
  }
}

class Interrupter {
 public:
  Interrupter(Driver& driver, Bot& bot)
      : driver(driver), bot(bot), hook([this](const LogEntry& entry) { Hear(entry); }) {
    bot.betweenSteps = [this] { RestartIfSaved(); };
  }

  std::set<std::string> savePoints;
  int restarts = 0;

 private:
  void Hear(const LogEntry& entry) {
    if (entry.message.starts_with("读取：")) resumedRun = Game().runSave->GetBattleSaveStr();
    const size_t mark = entry.message.find(kLabelMark);
    if (mark == std::string::npos || !entry.message.starts_with("保存：")) return;
    newSave = entry.message.substr(mark + kLabelMark.size());
    savedMap = DescribeMap();
  }

  void RestartIfSaved() {
    const std::string label = std::exchange(newSave, "");
    // The second time, the bot is let through.
    if (label.empty() || std::exchange(interruptedOpening, "") == label) return;
    if (kOnceOnly.Contains(label) && savePoints.contains(label)) return;
    const std::string savedRun = DeCompressStr(RunSave::GetSavedBattle());
    const std::string map = savedMap;
    // A chest stores the run as it opens, and the restart comes while its rewards are shown.
    if (Game().treasure->root_TreasureBox->IsActiveInHierarchy()) bot.screensMet.insert("treasure");

    driver.Restart();
    PassTitle(driver);
    ConfirmPopup(driver);
    driver.Wait(2);
    ExpectSameLines(savedRun, resumedRun, label);
    ExpectSameLines(map, DescribeMap(), label);

    newSave.clear();
    savePoints.insert(label);
    ++restarts;
    if (!kOpenings.Contains(label)) return;
    interruptedOpening = label;
    bot.ForgetLastVisit();
  }

  Driver& driver;
  Bot& bot;
  std::string newSave, savedMap, resumedRun, interruptedOpening;
  LogHook hook;
};

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, TravelledKeys());
  Bot bot(driver);
  Interrupter interrupter(driver, bot);

  // The lake has a light tower, and the fair beyond it every kind of shop.
  bot.onwardPortal = "C_1_2_1";
  bot.worthHealing = 0;
  for (int tries = 1; !bot.PlayStage("1_1_2"); ++tries) Expect(tries < kMostTries, "a run to be won");
  for (int type = 0; type < Number(MapEventType::Count); ++type) {
    Expect(bot.tilesMet.contains(static_cast<MapEventType>(type)), fmt::format("a tile of type {}", type));
  }
  for (const char* screen :
       {"rune-shop", "weapon-shop", "potion-shop", "stone-shop", "card-select", "treasure", "event-choice"}) {
    Expect(bot.screensMet.contains(screen), fmt::format("to meet the {}", screen));
  }

  bot.PlayAbyss();
  for (const List<std::string>& labels : {kOpenings, kOtherSavePoints}) {
    for (const std::string& label : labels) Expect(interrupter.savePoints.contains(label), "a restart at " + label);
  }
  return fmt::format("{} fights and {} restarts", bot.fights.Count(), interrupter.restarts);
}

const Scenario kRun("run", "Plays whole runs, and restarts the game at each save point", Play);

}  // namespace
}  // namespace quennet
