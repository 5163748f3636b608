// Many runs in a row. Back in the town, the live objects, tasks, listeners and memory are where they were after the
// third run; the caches of assets and the pools may grow, but never beyond what the content can fill them with.
#include <malloc.h>

#include "base/files.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "framework/event_system.h"
#include "framework/pool_mgr.h"
#include "framework/timer_mgr.h"
#include "framework/tween/tweens.h"
#include "game/battle/card_views.h"
#include "game/core/game_main.h"
#include "playtest/bot.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr int kFirstCount = 3;
constexpr int kRunsInShortForm = 5;
/// The town's own animations come and go, so a count may stand a little higher at one moment than at another; a leak of
/// one thing a run still shows over 27 runs.
constexpr double kCountSlack = 0.005;
constexpr int64_t kLeastCountSlack = 16;
/// The heap's count is exact, and what the caches and pools of one stage add to it stays well under this; a leak of
/// 150 kB a run still shows over 27 runs. The anonymous resident size moves with the allocator's arenas and the work of
/// the moment by tens of megabytes either way, so it is held only to the bound that such moves leave. Pages of mapped
/// files (the packs, the fonts, the libraries) are the system's to keep or drop and are bounded by those files, so they
/// are shown and not held.
constexpr int64_t kHeapSlackKb = int64_t{4} * 1024;
constexpr int64_t kResidentSlackKb = int64_t{24} * 1024;

struct Figure {
  std::string name;
  int64_t value = 0;
  enum Kind { Live, Memory, Cache, Shown } kind = Live;
  /// For a cache: what the content could fill it with.
  int64_t content = 0;
  /// For memory: how far it may rise.
  int64_t slackKb = 0;
};

/// A "kB" line of the process's status, such as "RssAnon".
int64_t StatusKb(std::string_view field) {
  for (const std::string& line : Split(ReadFile("/proc/self/status"), '\n')) {
    const List<std::string> words = Words(line);
    if (words.Count() == 3 && words[0] == fmt::format("{}:", field)) return ParseInt64(words[1]);
  }
  Fail("the process's status has no {}", field);
}

/// Those of the engine's services and of the atlas, which keeps a few that paint, are made once.
int64_t ThreadCount() {
  int64_t threads = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++threads;
  return threads;
}

void CountTree(const Node& node, int64_t& nodes, int64_t& components) {
  ++nodes;
  components += static_cast<int64_t>(node.RawComponents().size());
  for (int i = 0; i < node.ChildCount(); ++i) CountTree(*node.Child(i), nodes, components);
}

/// The fight keeps a view for each card that it has had in play at once.
bool IsCardView(const Node& node) {
  const CardViews& cards = *Game().cardViews;
  return node.IsWithin(*cards.cardItemRoot) || node.IsWithin(*cards.cardItemRoot_hold);
}

bool IsPooled(const Node& node) {
  const Ref<Pooled> copy = node.FirstInParents<Pooled>();
  return (copy && copy->Usable()) || IsCardView(node);
}

/// The kinds of component in the scene, outside the pools, by how many there are of each.
std::map<std::string, int> ComponentKinds() {
  std::map<std::string, int> kinds;
  for (const Ref<Component>& component : Scene::Get().FindAll<Component>()) {
    if (!IsPooled(*component->node)) ++kinds[typeid(*component.Get()).name()];
  }
  return kinds;
}

List<Figure> TakeCensus() {
  const Scene::Census scene = Scene::Get().Count();
  int64_t pooledNodes = 0, pooledComponents = 0;
  const CardViews& cards = *Game().cardViews;
  for (const Ref<Pooled>& copy : Scene::Get().FindAll<Pooled>()) {
    if (copy->Usable() && !IsCardView(*copy->node)) CountTree(*copy->node, pooledNodes, pooledComponents);
  }
  for (const Ref<Node>& root : {cards.cardItemRoot, cards.cardItemRoot_hold}) {
    for (const Ref<Node>& view : root->Children()) CountTree(*view, pooledNodes, pooledComponents);
  }
  const Tweens& tweens = *Tweens::Instance();
  const AssetBundle& assets = Resources::Get();
  int64_t content = 0;
  for (const ResourceKind kind : {ResourceKind::Sprite, ResourceKind::Rig, ResourceKind::Template}) {
    content += assets.Paths(kind, "").Count();
  }
  const struct mallinfo2 heap = mallinfo2();
  return {
      {"nodes", scene.nodes - pooledNodes},
      {"components", scene.components - pooledComponents},
      {"objects outside the scene",
       Object::LiveCount() - scene.nodes - scene.components - scene.templateNodes - scene.templateComponents},
      {"nodes waiting to end", scene.doomed},
      {"tween tasks", tweens.taskList.Count() + tweens.taskList_realTime.Count()},
      {"routines", scene.routines},
      {"timers", TimerMgr::Instance()->Count()},
      {"bus listeners", QEventSystem::GetInstance().ListenerCount()},
      {"event listeners", LiveEventListeners().load()},
      {"threads", ThreadCount()},
      {"heap kB", static_cast<int64_t>((heap.uordblks + heap.hblkhd) / 1024), Figure::Memory, 0, kHeapSlackKb},
      {"anonymous resident kB", StatusKb("RssAnon"), Figure::Memory, 0, kResidentSlackKb},
      {"resident kB of mapped files", StatusKb("RssFile"), Figure::Shown},
      {"cached assets", assets.CachedCount(), Figure::Cache, content},
      {"template nodes", scene.templateNodes, Figure::Cache, 0},
      {"idle pooled nodes and card views", pooledNodes, Figure::Cache, 0},
  };
}

/// Why the later figure is out of bounds; empty when it is not.
std::string Excess(const Figure& early, const Figure& late) {
  switch (late.kind) {
    case Figure::Live: {
      const int64_t bound =
          early.value + std::max<int64_t>(kLeastCountSlack, CeilToInt(static_cast<double>(early.value) * kCountSlack));
      return late.value > bound
                 ? fmt::format("{} grew from {} to {}, beyond {}", late.name, early.value, late.value, bound)
                 : "";
    }
    case Figure::Memory:
      return late.value > early.value + late.slackKb
                 ? fmt::format("{} grew from {} to {}", late.name, early.value, late.value)
                 : "";
    case Figure::Cache:
      // The templates and pools have no count of their own in the content: they may fill as far as twice again.
      if (late.content > 0 && late.value > late.content)
        return fmt::format("{} holds {}, more than the content's {}", late.name, late.value, late.content);
      if (late.content == 0 && late.value > 2 * early.value + kLeastCountSlack)
        return fmt::format("{} grew from {} to {}", late.name, early.value, late.value);
      return "";
    case Figure::Shown: return "";
  }
  return "";
}

std::string Print(const List<Figure>& early, const List<Figure>& late, int lateRun) {
  std::string table =
      fmt::format("{:28}{:>12}{:>12}\n", "", fmt::format("run {}", kFirstCount), fmt::format("run {}", lateRun));
  for (int i = 0; i < early.Count(); ++i)
    table += fmt::format("{:28}{:>12}{:>12}\n", early[i].name, early[i].value, late[i].value);
  return table;
}

std::string Play(const ScenarioOptions& options) {
  const int runs = options.runs > 1 ? std::max(options.runs, kFirstCount + 1) : kRunsInShortForm;
  Driver driver(options.driver);
  StartInTown(driver, TravelledKeys());
  Bot bot(driver);
  bot.worthHealing = 0;

  List<Figure> early;
  std::map<std::string, int> earlyKinds;
  for (int run = 1; run <= runs; ++run) {
    bot.PlayStage("1_1_2");
    // The town settles: its arrival has tweens and routines of its own.
    driver.Wait(5);
    if (run == kFirstCount) early = TakeCensus(), earlyKinds = ComponentKinds();
    fmt::print(stderr, "soak: run {} done\n", run);
  }
  const List<Figure> late = TakeCensus();
  fmt::print("{}", Print(early, late, runs));

  List<std::string> excesses;
  for (int i = 0; i < early.Count(); ++i) {
    const std::string excess = Excess(early[i], late[i]);
    if (!excess.empty()) excesses.Add(excess);
  }
  for (const auto& [kind, count] : ComponentKinds()) {
    if (count > earlyKinds[kind])
      fmt::print("more components of type {}: {} after {}\n", kind, count, earlyKinds[kind]);
  }
  if (!excesses.Empty()) Fail("after {} runs in the town: {}", runs, Join(excesses, "; "));
  return fmt::format("{} runs, and the town holds what it held after run {}", runs, kFirstCount);
}

const Scenario kSoak("soak",
                     "Plays runs, and looks in the town for what outlives them; --runs is the number of runs, five by "
                     "default",
                     Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
