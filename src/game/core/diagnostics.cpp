/*
 * Writes the scene's node tree as text, sets nodes active or inactive from such a text, and runs
 * small checks on runes, text keys and a workbook. Dump writes a node before its children and
 * SceneRestorer reads lines in that same order, so the two must agree on marks and nesting. The
 * rune tally works on the profile's rune list and so needs a game that has been entered.
 */
#include "game/core/diagnostics.h"

#include "base/json.h"
#include "base/log.h"
#include "base/text.h"
#include "engine/scene/scene.h"
#include "engine/services/application.h"
#include "framework/native/korund.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/data/local_tmp.h"
#include "game/data/localization.h"
#include "game/data/workbook.h"

namespace quennet {
namespace {

constexpr std::string_view kActive = "◆";
constexpr std::string_view kInactive = "◇";
constexpr const char* ReportChildGap = "    ";

void Dump(const Node& node, const std::string& indent, std::string& text) {
  text += fmt::format("{}{}{}\n", indent, node.IsActiveInHierarchy() ? kActive : kInactive, node.name);
  // An inactive node gets a line but its children get none; Match relies on this when it stops
  // below an inactive node.
  if (!node.IsActiveInHierarchy()) return;
  for (const Ref<Node>& child : node.Children()) Dump(*child, indent + ReportChildGap, text);
}

/// Walks the scene along the lines of a dump, until they run out.
class SceneRestorer {
 public:
  // Removing every space drops the indent and turns "    ◆My Bar" into "◆MyBar"; Match strips the
  // node's name the same way.
  explicit SceneRestorer(std::string_view dump) : lines(Split(Replace(dump, " ", ""), '\n')) {}

  bool HasLines() const { return lines.HasIndex(strIndex); }

  /// Uses the next line up, and tells whether it named the node.
  bool Match(Node& node) {
    const std::string& line = lines[strIndex];
    // strIndex moves on inside this call, before the names are compared, so a line that names
    // another node is used up too.
    const std::string report = fmt::format("index={}+strIndex={}|{}={}", index, strIndex++, node.name, line);
    // Both marks take three bytes in UTF-8, so one size cuts off either; the min keeps substr from
    // throwing on a shorter line.
    if (line.substr(std::min(line.size(), kActive.size())) != Replace(node.name, " ", "")) {
      Log::Info("<color=#FF0000FF>{}</color>", report);
      return false;
    }

    Log::Info("{}", report);
    ++index;
    node.SetActive(line.starts_with(kActive));
    if (!node.IsActiveSelf()) return true;
    for (const Ref<Node>& child : node.Children()) {
      while (HasLines() && !Match(*child)) continue;
    }
    return true;
  }

 private:
  const List<std::string> lines;
  int strIndex = 0;
  /// Nodes matched so far.
  int index = 0;
};

/// Draws the offers of one shop, each at most once.
void RollShop(std::vector<korund::RuneState> candidates, Dictionary<int, int>& tally) {
  constexpr int kOffers = 3;
  for (int i = 0; i < kOffers; ++i) {
    const std::optional<int> drawn = Korund::RollOne(candidates);
    if (!drawn) return;
    // The list is this shop's own copy, so the ban ends with the shop.
    candidates.at(*drawn).banned = true;
    ++tally.GetOrAdd(candidates.at(*drawn).id);
  }
}

}  // namespace

std::string PrintNowScene() {
  std::string text;
  for (const Ref<Node>& root : Scene::Get().Roots()) Dump(*root, "", text);
  Log::Info("{}", text);
  return text;
}

void ReproduceScene(std::string_view info) {
  SceneRestorer restorer(info);
  for (const Ref<Node>& root : Scene::Get().Roots()) {
    if (restorer.HasLines()) restorer.Match(*root);
  }
}

void Korund_test_Hullo() { static_cast<void>(Korund::korund_hullo(3)); }

void Korund_test_getInfo() { Log::Info("{}", Korund::GetInfo(5).ToString()); }

std::string Korund_test_roll_1000() {
  // A candidate's factor is 0 until a shop sets it, and nothing could be drawn.
  Game().playerData->ResetRuneStateList();
  Dictionary<int, int> tally;
  for (int shop = 0; shop < 1000; ++shop) RollShop(Game().playerData->runeStateList, tally);

  std::string text;
  for (const auto& [id, count] : tally) {
    // An id of 26 drawn 40 times gives "26(0x1A)[name]: 40".
    text += fmt::format("{0}(0x{0:X})[{1}]: {2}\n", id, Korund::GetInfo(id).name.View(), count);
  }
  Log::Warning("{}", text);
  return text;
}

void UpdateData() {
  Log::Info("{}", JsonText(Excel2Json(Application::Get().shippedFolder / "tempExcel/YorvuEvent.xlsx")));
}

void Debug_CheckAllLocalTmpValuesInScene() {
  for (const Ref<LocalTmp>& text : Scene::Get().FindAll<LocalTmp>()) {
    if (text->key.empty() || Game().localization->Find(text->key)) continue;
    Log::Info("key [{}] with empty value: {}", text->key, text->node->FullPath());
  }
}

}  // namespace quennet
