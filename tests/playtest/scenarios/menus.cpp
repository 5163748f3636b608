// A tour of every panel of the town and of a run, with the rewards, settings and offers that they hold.
#include <functional>
#include <map>
#include <string_view>

#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "game/battle/fight.h"
#include "game/battle/summary.h"
#include "game/collection/abyss/abyss_boss_hint.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/abyss/abyss_prepare.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/heroes/celebrations.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/collection/stage_select.h"
#include "game/core/achieve_counters.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/events/common_event_panel.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/treasure_panel.h"
#include "game/online/data/server_player_data.h"
#include "game/online/mail/mail_data.h"
#include "game/runes/rune_types.h"
#include "game/shell/config_window.h"
#include "game/shell/shared_popups.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shell/tutorial.h"
#include "host/ad_host.h"
#include "playtest/fighting.h"
#include "playtest/login.h"
#include "playtest/map_steps.h"
#include "playtest/scenario.h"
#include "playtest/shop_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

constexpr const char* kDiamonds = "4";
constexpr const char* kFlasks = "6";
constexpr const char* kSouls = "11";
constexpr const char* kTaskDot = "btn_longQuest/redDot/dot";
constexpr const char* kFirstTaskButton = "task_item/rect/down/btn/go_btn";

struct Building {
  /// What its tile holds.
  const char* code;
  const char* name;
  const char* closeButton;
};

constexpr std::array kBuildings = {Building{"-1", "heroes", "btn_close"},
                                   Building{"-2", "rune-bag", "btn_close"},
                                   Building{"-3", "rune-draw", "RuneGochaPanel/btn_close"},
                                   Building{"-4", "rune-tree", "btn_close"},
                                   Building{"-5", "hero-summons", "btn_close"},
                                   Building{"-6", "abyss", "btn_close"},
                                   Building{"-9", "stages", "btn_close"}};

int Count(const char* item) { return Game().playerData->GetItemNum(item); }

void Look(Driver& driver, std::string_view shot) {
  driver.Wait(0.8f);
  driver.Shot(shot);
}

void Close(Driver& driver, std::string_view button) {
  driver.Tap(button);
  driver.Wait(1.2f);
}

void TapBeside(Driver& driver) {
  driver.TapAt({4, 4});
  driver.Wait(0.5f);
}

void TakeRewards(Driver& driver) { Close(driver, "TreasureBox/btn_take"); }

void WaitForTown(Driver& driver) {
  driver.WaitUntil("the town", [&] { return driver.CanTap("btn_longQuest"); });
}

/// Walks to the building by way of the town's entrance, and waits for that button.
void Enter(Driver& driver, std::string_view code, std::string_view button) {
  const MapTilePtr door =
      Game().mapConfig->tile2MapData.Values().Find([&](const MapTilePtr& tile) { return tile->Info() == code; });
  Expect(door != nullptr, fmt::format("the town to have the building {}", code));
  // Step by step, as a distant tile may lie beneath a button.
  const HexPoint entrance = Game().mapConfig->GetStartTile()->hexPoint;
  for (const HexPoint step : Game().mapConfig->FindPath(Game().mapHero->path_playerNowPoint, entrance)) {
    if (step != Game().mapHero->path_playerNowPoint) TapTile(driver, step);
    driver.Wait(0.5f);
  }
  driver.Wait(1);
  TapTile(driver, door->hexPoint);
  driver.WaitUntil(button, [&] { return driver.CanTap(button); });
}

/// In units: the least that the controls of a panel that covers the screen keep from each side of the screen.
constexpr float kPanelMargin = 0.3f;

/// A window that changes its shape while a panel that covers the screen is open lays the panel out again at once: at
/// a tall phone's shape, a narrower one, a desktop's and a wide one, and back, each of its controls keeps a margin
/// inside the screen's sides, and no text lies over another text or a control. The controls in `nearSides` stand
/// nearer a side by design, and only have to stand inside the window; so do the boxes in `boxes`, such as a plate
/// of figures, which no control marks.
void ExpectFollowsResize(Driver& driver, Ref<Node> panel, std::string_view name, List<Ref<Node>> nearSides = {},
                         List<Ref<Node>> boxes = {}) {
  const Node& screen = *Game().roots->uiRoot;
  Screen& window = Screen::Get();
  const auto [width, height] = std::pair{window.width, window.height};
  for (const auto& [w, h] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}, {width, height}}) {
    window.width = w;
    window.height = h;
    driver.Wait(0.3f);
    if (!driver.options.shots.empty())
      driver.SavePicture(driver.options.shots / fmt::format("{}-{}x{}.png", name, w, h));
    const float half = screen.Size().x / 2;
    List<std::string> outside;
    for (const Ref<Node>& control : driver.Controls()) {
      if (!control->IsWithin(*panel) || control->Size().y > 20) continue;
      const Rect bounds = control->BoundsIn(screen);
      const bool near = nearSides.Any([&](const Ref<Node>& side) { return side && control->IsWithin(*side); });
      const float margin = near ? 0 : kPanelMargin;
      if (const float room = std::min(bounds.min.x + half, half - bounds.Max().x); room < margin)
        outside.Add(fmt::format("{} {:.2f} units from a side", control->FullPath(), room));
    }
    for (const Ref<Node>& box : boxes) {
      const Rect bounds = box->BoundsIn(screen);
      if (const float room = std::min(bounds.min.x + half, half - bounds.Max().x); room < 0)
        outside.Add(fmt::format("{} {:.2f} units from a side", box->FullPath(), room));
    }
    Expect(outside.Empty(), fmt::format("every control of {} inside the sides of a window {}x{} px, not {}", name, w, h,
                                        Join(outside, ", ")));
    driver.Check();
  }
}

/// The words shown under the panel, by the place of each text in its tree.
std::map<std::string, std::string> ShownWords(const Node& panel) {
  std::map<std::string, std::string> words;
  for (const Ref<Text>& text : panel.AllInTree<Text>(Search::ActiveOnly)) {
    std::string place;
    for (const Node* node = text->node.Get(); node && node != &panel; node = node->Parent().Get())
      place = fmt::format("{}[{}]/{}", node->name, node->SiblingIndex(), place);
    words[place] = text->text;
  }
  return words;
}

/// A language chosen while the panel is open shows at once: each of its texts reads as it does when the panel is
/// opened again in that language.
void ExpectSpeaksANewLanguageAtOnce(Driver& driver, std::string_view code, std::string_view closeButton,
                                    const std::function<Ref<Node>()>& panel) {
  const LocalizationType own = Game().localization->localizationType;
  const LocalizationType other = own == LocalizationType::de ? LocalizationType::fr : LocalizationType::de;
  Game().localization->localizationType = other;
  Game().config->OnChangeLanguage();
  driver.Wait(0.5f);
  const std::map<std::string, std::string> changed = ShownWords(*panel());
  Close(driver, closeButton);
  WaitForTown(driver);
  Enter(driver, code, closeButton);
  driver.Wait(1);
  List<std::string> stale;
  for (const auto& [place, words] : ShownWords(*panel())) {
    const auto before = changed.find(place);
    if (before != changed.end() && before->second != words)
      stale.Add(fmt::format("{} '{}' for '{}'", place, before->second, words));
  }
  Game().localization->localizationType = own;
  Game().config->OnChangeLanguage();
  driver.Wait(0.5f);
  Expect(stale.Empty(), fmt::format("the panel of building {} in a language chosen while it is open, not {}", code,
                                    Join(stale, "; ")));
}

/// The panels of the town's buildings that cover the screen, by their building.
Ref<Node> CoveringPanel(std::string_view code) {
  if (code == "-1") return Game().charaDetail->charaDetail_root;
  if (code == "-2") return Game().RuneBagCtn->root_runeBag;
  if (code == "-3") return Game().runeGacha->root_runeGachaPanel;
  if (code == "-4") return Game().runeTree->root_runeTreeV2;
  if (code == "-5") return Game().CharaGachaCtn->root;
  if (code == "-6") return Game().abyssPrepare->root_AbyssPrepare;
  if (code == "-9") return Game().stageSelect->root_stageSelect;
  return {};
}

void VisitBuildings(Driver& driver) {
  for (const auto& [code, name, closeButton] : kBuildings) {
    Enter(driver, code, closeButton);
    Look(driver, name);
    // The rune machine's back button keeps the place that the machine gives it, a fixed share of the width in from
    // the side, which is a little less than the margin of the panels; so do the hall's bar of buttons and the talent
    // tree's arrows.
    List<Ref<Node>> nearSides = {Game().runeGacha->root_runeGachaPanel->Find("btn_close")};
    if (const Ref<Node> hall = Game().charaDetail->charaDetail_root) nearSides.Add(hall->Find("ctn_down"));
    if (const Ref<Node> tree = Game().runeTree->root_runeTreeV2) {
      for (const char* arrow : {"ctn/ctn_ability/btn_last", "ctn/ctn_ability/btn_next"})
        nearSides.Add(tree->Find(arrow));
    }
    if (const Ref<Node> panel = CoveringPanel(code)) ExpectFollowsResize(driver, panel, name, nearSides);
    if (std::string_view(code) == "-2" || std::string_view(code) == "-9")
      ExpectSpeaksANewLanguageAtOnce(driver, code, closeButton, [code] { return CoveringPanel(code); });
    Close(driver, closeButton);
    WaitForTown(driver);
  }
}

/// A draw's results cover the screen too: the hero that the tent reveals, and the machine's chests, each met by a
/// resize while it shows.
void DrawAndResize(Driver& driver) {
  Enter(driver, "-5", "GachaPanel/btn_close");
  driver.Wait(1);
  driver.Tap("gacha_once");
  driver.WaitFor("GachaAnime");
  while (!driver.CanTap("confirm_btn")) {
    driver.Wait(0.5f);
    driver.TapAt({5, 5});
  }
  driver.Wait(1);
  ExpectFollowsResize(driver, Game().CharaGachaCtn->root, "hero-summoned");
  driver.Tap("confirm_btn");
  driver.WaitUntil("the draw to end", [&] { return !driver.TryFind("GachaAnime"); });
  Close(driver, "GachaPanel/btn_close");
  WaitForTown(driver);

  Enter(driver, "-3", "RuneGochaPanel/btn_close");
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  driver.WaitFor("ResultPanel");
  driver.Wait(1);
  driver.Tap("ResultPanel/btn_skip");
  driver.WaitUntil("the last chest", [] { return !Game().roots->s_blockInput; });
  driver.Wait(1);
  const Ref<Node> machine = Game().runeGacha->root_runeGachaPanel;
  ExpectFollowsResize(driver, machine->Find("ResultPanel"), "rune-chests");
  while (!driver.CanTap("RuneGochaPanel/btn_close")) {
    if (driver.CanTap("ResultPanel/BlackImg")) driver.Tap("ResultPanel/BlackImg");
    driver.Wait(0.3f);
  }
  Close(driver, "RuneGochaPanel/btn_close");
  WaitForTown(driver);
}

/// Short of diamonds, the machine offers souls for them, or says at once that the souls are too few; each box can
/// be left.
void DrawShortOfDiamonds(Driver& driver) {
  const int diamonds = Count(kDiamonds), souls = Count(kSouls);
  Game().playerData->SetItemNum(kDiamonds, 0);
  Game().playerData->SetItemNum(kSouls, 0);
  Enter(driver, "-3", "RuneGochaPanel/btn_close");
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  Look(driver, "rune-draw-no-souls");
  Expect(PopupButtons(driver) == List<std::string>{Tr("ui_ok")}, "one button to close the box without a trade");
  ConfirmPopup(driver);

  Game().playerData->SetItemNum(kSouls, 1000);
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  Look(driver, "rune-draw-trade");
  Expect(PopupButtons(driver).Count() == 2, "the trade to be declinable");
  CancelPopup(driver);
  Expect(Count(kSouls) == 1000, "a declined trade to cost nothing");
  Close(driver, "RuneGochaPanel/btn_close");
  WaitForTown(driver);
  Game().playerData->SetItemNum(kDiamonds, diamonds);
  Game().playerData->SetItemNum(kSouls, souls);
}

/// A stage's name keeps clear of the chest count on its row, however long the name is in its language: its box ends
/// before the chest, which stands out at the left of its pill.
void CheckStageNamesKeepOffTheChests(Driver& driver) {
  constexpr float kNameToChest = 0.25f;
  for (const Ref<Node>& row : driver.WaitFor("mapItems/group")->Children()) {
    const Ref<Node> chest = row->Find("treasure/icon");
    if (!chest->IsActiveInHierarchy()) continue;
    const float room = chest->BoundsIn(*row).min.x - row->Find("tmp")->BoundsIn(*row).Max().x;
    Expect(room >= kNameToChest,
           fmt::format("the name of a stage {:.2f} units from its chest, not {}", room, kNameToChest));
  }
}

/// A hero's celebrations of a level and of a star, each met by a resize while it shows.
void CelebrateAHero(Driver& driver) {
  const int hero = Game().data->id2CharaDic.Keys()[0];
  Celebrations& celebrations = *Game().celebrations;
  celebrations.OpenLvUp(hero, 1, 2);
  driver.Wait(4.5f);
  ExpectFollowsResize(driver, celebrations.root_lvUp, "hero-level");
  Close(driver, "LvUp/btn_close");
  celebrations.OpenStarUp(hero);
  driver.Wait(4.5f);
  ExpectFollowsResize(driver, celebrations.root_starUp, "hero-star");
  Close(driver, "StarUp/btn_close");
  WaitForTown(driver);
}

/// The team is chosen on the way into a stage, and can be left again.
void LookAtTheTeam(Driver& driver) {
  Enter(driver, "-9", "StageSelect/btn_close");
  CheckStageNamesKeepOffTheChests(driver);
  driver.Tap(driver.WaitFor("mapItems/group")->Child(0));
  // The hero walks on once the panel has faded in.
  driver.Wait(1);
  Look(driver, "team");
  ExpectFollowsResize(driver, driver.WaitFor("TeamSelectPanel"), "team");
  Close(driver, "TeamSelectPanel/returnBtn");
  if (driver.CanTap("StageSelect/btn_close")) Close(driver, "StageSelect/btn_close");
  WaitForTown(driver);
}

void LookAtTheAbyssBoss(Driver& driver) {
  Enter(driver, "-6", "btn_go");
  driver.Tap("btn_go");
  driver.Tap("activateBtn");
  driver.WaitUntil("the start room", [] { return Game().mapConfig->IsAbyssMap(); });
  WaitForMap(driver);
  Game().abyss->nowPlatform = 1;
  Game().map->TpMap(MapConfig::AbyssMapId);
  driver.Wait(3);
  Close(driver, "AbyssBossHint/btn");
  driver.Tap("btn_abyssInfo");
  driver.Wait(1.5f);
  Look(driver, "boss-hint");
  driver.WaitUntil("the boss's button", [&] { return driver.CanTap("AbyssBossHint/btn"); });
  const Ref<Node> hint = Game().abyssHint->root_abyssBossHint;
  ExpectFollowsResize(driver, hint, "boss-hint", {}, {hint->Find("infoCtn")});
  Close(driver, "AbyssBossHint/btn");
}

void ClaimDailyTask(Driver& driver) {
  Expect(static_cast<bool>(driver.TryFind(kTaskDot)), "a red dot for the day's first task");
  const int flasks = Count(kFlasks);
  driver.Tap("btn_longQuest");
  Look(driver, "daily-tasks");
  driver.Tap(kFirstTaskButton);
  Look(driver, "task-reward");
  TakeRewards(driver);
  Expect(Count(kFlasks) > flasks, "the task's reward");

  // Enemies are met on the stages, so that is where the go button of a task of defeats leads.
  Expect(TaskMgr::Instance()->id2taskDict["3_2"]->status == TaskStatus::Active, "a task of defeats to be open");
  driver.Tap(kFirstTaskButton);
  driver.WaitUntil("the stages", [&] { return driver.CanTap("StageSelect/btn_close"); });
  Expect(!driver.CanTap("selections/btn_close"), "the task window to make way for the stages");
  Look(driver, "defeats-go");
  Close(driver, "StageSelect/btn_close");
  WaitForTown(driver);
  driver.Tap("btn_longQuest");
  // The diamond's description stays open over the panel, and a tap on the next tab closes it and opens the tab.
  driver.Tap("task_panel/top/reward");
  Look(driver, "diamond-hint");
  const std::string hint = PopupText();
  Expect(!hint.empty(), "the reward's description");
  driver.Tap("theme_2");
  Look(driver, "long-term-tasks");
  Expect(PopupText() != hint, "the first tap on the tab to close the reward's description");
  Expect(driver.WaitFor("task_panel/top/bg/title")->Get<Text>()->text == Tr("task_banner_long"),
         "the first tap on the tab to open it");
  Close(driver, "selections/btn_close");
  Expect(!driver.TryFind(kTaskDot), "the red dot to go with the reward");
}

/// The first curio comes as a reward, whose card says what curios are for.
void ReadTheCurio(Driver& driver) {
  Game().treasure->OpenTreasure(true, {"2_1#1"});
  const std::string name = Tr("item_2_1_title");
  Ref<Node> sock;
  driver.WaitUntil("the reward to show the first curio", [&] {
    const Ref<Node> group = driver.TryFind("TreasureBox/ctn/scroll/group");
    if (!group) return false;
    sock = group->Children().Find([&](const Ref<Node>& item) {
      return item->IsActiveInHierarchy() && item->Get<Text>("purple/title")->text == name;
    });
    return static_cast<bool>(sock);
  });
  driver.Tap(sock);
  const Ref<Text> words = driver.WaitFor("ItemInfo/ctn/down/tmpItem/tmp")->Get<Text>();
  Look(driver, "curio-hint");
  Expect(words->text == Tr("item_2_1_desc"), "the curio's card to say what curios are for");
  // Curios are growth items in the data; the card keeps the growth tag's colour and calls it a curio.
  const Ref<Node> tags = driver.WaitFor("ItemInfo/ctn/up/tagGroup");
  const auto shownTag = [&] {
    const Ref<Node> shown = tags->Children().Find([](const Ref<Node>& tag) { return tag->IsActiveSelf(); });
    return shown ? shown->name + ": " + shown->Get<Text>()->text : std::string("none");
  };
  Expect(shownTag() == "growth: " + Tr("item_kind_curio"), "the curio's card to say it is a curio, not " + shownTag());
  // A language chosen while the card is open changes its words at once, and back.
  const LocalizationType own = Game().localization->localizationType;
  const LocalizationType other = own == LocalizationType::de ? LocalizationType::fr : LocalizationType::de;
  for (const LocalizationType language : {other, own}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    driver.Wait(0.3f);
    const std::string code(kLanguageCodes.at(static_cast<int>(language)));
    Expect(shownTag() == "growth: " + Tr("item_kind_curio"),
           fmt::format("the curio's tag in {}, not {}", code, shownTag()));
    Expect(driver.WaitFor("ItemInfo/ctn/up/name")->Get<Text>()->text == Tr("item_2_1_title"),
           fmt::format("the curio's name in {}", code));
    Expect(words->text == Tr("item_2_1_desc"), fmt::format("the curio's description in {}", code));
  }
  // What it says curios earn is what the curio tasks pay.
  if (Game().localization->localizationType == LocalizationType::eng) {
    for (const TaskPtr& task : TaskMgr::Instance()->GetOrderedTaskList(TaskType::Collection, true)) {
      for (const TaskReward& reward : task->config.rewards) {
        const std::string paid = Tr(Game().data->id2ItemDataDic[reward.itemID]->title);
        Expect(Contains(words->text, paid), fmt::format("the curio's card to name {}, which curios earn", paid));
      }
    }
  }
  driver.Tap("ItemInfo/bgMask");
  driver.WaitUntil("the curio's card to close", [&] { return !driver.TryFind("ItemInfo/ctn"); });
  // The same card then opened for a hero's shard, a growth item that is no curio, reads as one again.
  Game().treasure->OpenItemInfo(true, {0, 0}, "3_1");
  Expect(shownTag() == "growth: " + Tr("item_kind_growth"), "a shard's card to keep the growth tag, not " + shownTag());
  Game().treasure->OpenItemInfo(false);
  // A Hero Ticket's card says when the tent comes to town, and once it stands, that it does.
  Dictionary<std::string, bool>& keys = Game().playerData->savedGameKey;
  const bool tentWasUp = keys.Contains(kTentUpKey);
  for (const bool tentUp : {false, true}) {
    if (tentUp)
      keys.Set(kTentUpKey, true);
    else
      keys.Remove(kTentUpKey);
    Game().treasure->OpenItemInfo(true, {0, 0}, Item::kHeroTicket);
    const std::string meant = Tr(tentUp ? "item_5_desc_tentUp" : "item_5_desc");
    driver.WaitUntil(fmt::format("the ticket's card to say \"{}\"", meant), [&] {
      const Ref<Node> shown = driver.TryFind("ItemInfo/ctn/down/tmpItem/tmp");
      return shown && shown->Get<Text>()->text == meant;
    });
    Game().treasure->OpenItemInfo(false);
  }
  if (!tentWasUp) keys.Remove(kTentUpKey);
  TakeRewards(driver);
}

void FollowTheFirstWeek(Driver& driver) {
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Kill, TaskMgr::TargetItem::Enemy, "1:5");
  driver.WaitFor("upBar/btns/btn_quest/redDot/dot");
  driver.Tap("upBar/btns/btn_quest");
  driver.Tap("stage_item_1");
  Look(driver, "first-week");
  driver.Tap(kFirstTaskButton);
  TakeRewards(driver);

  driver.Tap(kFirstTaskButton);
  Look(driver, "first-week-draw");
  Expect(driver.CanTap("RuneGochaPanel/btn_close"), "the draw task to lead to the rune machine");
  Close(driver, "RuneGochaPanel/btn_close");
  Look(driver, "first-week-claimed");
  // The week's other tab keeps the way back to the week.
  driver.Tap("theme_2");
  Look(driver, "collection-tasks");
  Expect(driver.CanTap("theme_1"), "the first week's tab beside the curios");
  driver.Tap("theme_1");
  driver.WaitFor("stage_item_1");
  Look(driver, "first-week-again");
  Close(driver, "selections/btn_close");
  Expect(Game().navigation->uiStack.Empty(), "no panel to be left on the stack");
}

void ClaimAchievement(Driver& driver) {
  Game().achieve->AddAchieveData(AchieveType::累计使用轻攻击X次, 5);
  Game().achieve->AddAchieveData(AchieveType::累计使用属性重击X次, 4);
  driver.Tap("btn_achieve");
  driver.Tap(driver.WaitFor("contain/group")->Child(0)->Find("itemBar/item"));
  // What it gave shows, as a task's reward does.
  Look(driver, "achievement-reward");
  Expect(Game().achieve->GetAchieveLv(AchieveType::累计使用轻攻击X次) == 1, "the achievement to be claimed");
  driver.Tap("TreasureBox/btn_take");
  driver.WaitUntil("the rewards to go", [&] { return !driver.TryFind("TreasureBox"); });
  Look(driver, "achievements");
  // The words under a row's reward, which may fill their box ("Todavía no"), keep as far inside the row's right side as
  // its title keeps inside its left.
  for (const Ref<Node>& row : driver.WaitFor("contain/group")->Children()) {
    if (!row->IsActiveSelf()) continue;
    const Rect frame = row->LocalRect();
    const float title = row->Find("tmp_title")->BoundsIn(*row).min.x - frame.min.x;
    const float state = frame.Max().x - row->Find("itemBar/tmp_state")->BoundsIn(*row).Max().x;
    Expect(state >= title - 0.01f, fmt::format("the words under the reward of row {} {:.2f} units inside its side, as "
                                               "its title is {:.2f}",
                                               row->SiblingIndex(), state, title));
  }
  Close(driver, "AchievePanel/btn_back");
}

void LeafThroughTheAlbum(Driver& driver) {
  for (int i = 1; i <= 8; ++i) Game().playerData->AddItem(fmt::format("2_{}", i), 1);
  TaskMgr::Instance()->HandleConditionProgress(TaskMgr::ConditionType::Collect, TaskMgr::TargetItem::NormalItem,
                                               "2_1:1");
  Enter(driver, "-7", "Collection/down/btn_exit");
  Look(driver, "album");
  driver.Tap(driver.WaitFor("Collection/ctn")->Child(0));
  Look(driver, "album-first");
  driver.Tap("ctn_detail/btn_next");
  Look(driver, "album-detail");
  Close(driver, "ctn_detail/btn_exit");
  driver.Tap("Collection/quest");
  TakeRewards(driver);
  Close(driver, "Collection/down/btn_exit");
}

void RedeemGiftCode(Driver& driver) {
  const int diamonds = Count(kDiamonds);
  driver.Tap("btn_giftCode");
  driver.Tap("GiftCode/ctn/InputField");
  driver.Type("Quennet");
  Look(driver, "gift-code");
  driver.Tap("GiftCode/btn");
  TakeRewards(driver);
  driver.Tap("GiftCode/btn");
  Look(driver, "gift-code-again");
  Expect(PopupText() == Tr("ui_giftCodeEnd") && Count(kDiamonds) == diamonds + 10, "a code to pay just once");
  TapBeside(driver);
  TapBeside(driver);
}

void ChangeVolumes(Driver& driver) {
  driver.Tap("configs/sfx/btn");
  Expect(Game().sound->volume_sfx == 0 && Game().sound->volume_bgm == 0.5f, "only the sounds to be switched off");
  driver.Tap("Panel/exit");
  driver.Tap("Bgm/max");
  driver.Tap("Language/Bar");
  Look(driver, "volumes");
  driver.Tap("content_setting/downMask");
  for (const float speed : {1.5f, 2.f, 1.f}) {
    driver.Tap("btn_gameSpeed");
    Expect(Game().timeSpeed == speed, "the speed to step on");
    const std::string shown = driver.TryFind("btn_gameSpeed/tmp")->Get<Text>()->text;
    Expect(shown == Tr("config_speed", speed), "the speed to be shown");
  }
  Expect(Prefs::Get().GetFloat("volume_bgm") == 1, "the music's volume to be stored");
  Close(driver, "content_setting/btn_back");
}

void ChangeLanguage(Driver& driver) {
  const LocalizationType own = Game().localization->localizationType;
  const LocalizationType other = own == LocalizationType::de ? LocalizationType::fr : LocalizationType::de;
  for (const LocalizationType language : {other, own}) {
    driver.Tap("Panel/Language/Bar");
    Look(driver, "languages");
    driver.Tap(driver.WaitFor("Bar/Lang_DownBar/Group")->Child(static_cast<int>(language)));
    Expect(Prefs::Get().GetInt(kLanguageKey) == static_cast<int>(language), "the language to be stored");
  }
}

/// In units: the least room between a settings row's title and the control at the row's other end, on whichever side
/// the reading's direction puts it.
constexpr float kTitleToControl = 0.25f;

/// In units: the least room between a button's words and each of its sides, as the button's rounded ends take some.
constexpr float kWordsToSide = 0.4f;

/// The words of the buttons shown under the node that shrank well below their size to fit, broke into more than one
/// line, which fills a button from its top edge to its bottom, or reach its sides; and the rows whose title reaches up
/// to its control.
List<std::string> CrampedButtons(const Node& panel) {
  List<std::string> cramped;
  for (const Ref<Button>& button : panel.AllInTree<Button>(Search::ActiveOnly)) {
    const Ref<Text> label = button->node->FirstInTree<Text>(Search::ActiveOnly);
    if (!label || label->text.empty()) continue;
    const float size = label->ShownSize();
    if (label->ShownRect().size.y > 1.8f * size) {
      cramped.Add(fmt::format("'{}' on {} lines", label->PlainText(), label->ShownRect().size.y / size > 3 ? 3 : 2));
    } else if (size < label->fontSize * 0.85f) {
      cramped.Add(fmt::format("'{}' at {:.0f} %", label->PlainText(), 100 * size / label->fontSize));
    } else if (const float side = (button->node->Size().x - label->ShownRect().size.x) / 2; side < kWordsToSide) {
      cramped.Add(fmt::format("'{}' {:.2f} units from its button's sides", label->PlainText(), side));
    }
  }
  const Node& space = *Game().roots->uiRoot;
  for (const Ref<Text>& words : panel.AllInTree<Text>(Search::ActiveOnly)) {
    const Ref<Node> title = words->node;
    const Ref<Node> row = title->Parent();
    if (title->name != "title" || !row) continue;
    for (const char* control : {"btn", "Bar"}) {
      const Ref<Node> end = row->TryFind(control);
      if (!end || !end->IsActiveInHierarchy()) continue;
      // The control stands after the title in the reading's direction: on its right, or on its left from the right.
      const Rect named = title->BoundsIn(space), other = end->BoundsIn(space);
      const float room = std::max(other.min.x - named.Max().x, named.min.x - other.Max().x);
      if (room < kTitleToControl) {
        cramped.Add(fmt::format("the title '{}' {:.2f} units from its control", words->PlainText(), room));
      }
    }
  }
  return cramped;
}

/// Shows the game in each language in turn, `settle` seconds after each change, then in the player's own again.
void InEveryLanguage(Driver& driver, float settle, const std::function<void(std::string_view code)>& look) {
  const LocalizationType own = Game().localization->localizationType;
  for (int i = 0; i < kLanguageCount; ++i) {
    Game().localization->localizationType = static_cast<LocalizationType>(i);
    Game().config->OnChangeLanguage();
    driver.Wait(settle);
    look(kLanguageCodes.at(i));
  }
  Game().localization->localizationType = own;
  Game().config->OnChangeLanguage();
  driver.Wait(settle);
}

/// Both pages of the settings have room below their buttons: in every language, a button's words keep near the size
/// of the panel's other labels rather than shrink into a half-width button.
void ReadTheSettingsInEveryLanguage(Driver& driver) {
  List<std::string> cramped;
  InEveryLanguage(driver, 0.5f, [&](std::string_view code) {
    for (const std::string& label : CrampedButtons(*driver.WaitFor("SettingPanel/Panel")))
      cramped.Add(fmt::format("{} {}", code, label));
    driver.Tap("SettingPanel/Panel/exit");
    driver.Wait(0.5f);
    for (const std::string& label : CrampedButtons(*driver.WaitFor("content_setting")))
      cramped.Add(fmt::format("{} {} (second page)", code, label));
    driver.Tap("content_setting/btn_back");
  });
  Expect(cramped.Empty(),
         fmt::format("the settings' buttons to keep their words readable, not {}", Join(cramped, ", ")));
}

// Each window that the menu opens closes the menu with it, and the gear opens it again.
void FromTheMenu(Driver& driver, std::string_view button) {
  Expect(!driver.TryFind("RightTab"), "the menu to close with the window it opened");
  driver.Tap("btn_config");
  driver.Wait(0.5f);
  driver.Tap(button);
}

void UseTheTownMenu(Driver& driver) {
  driver.Tap("btn_config");
  Look(driver, "town-menu");
  driver.Tap("btn_user");
  Look(driver, "account");
  Close(driver, "userDataPanel/panel/btn_return");
  FromTheMenu(driver, "btn_mail");
  Look(driver, "mail");
  // The two tabs look alike, as tabs do, and the one in view is lit and has the brighter label.
  const auto tabNode = [&](const char* tab) { return driver.WaitFor(fmt::format("MailPanel/Content/BG/{}", tab)); };
  Expect(tabNode("Btn_0")->sizeDelta == tabNode("Btn_1")->sizeDelta &&
             tabNode("Btn_0")->Get<Image>()->sprite == tabNode("Btn_1")->Get<Image>()->sprite,
         "the mail tabs to share one shape");
  const auto expectChosen = [&](const char* chosen, const char* other) {
    const auto lit = [&](const char* tab) {
      const Ref<Node> mark = tabNode(tab)->TryFind("show");
      return mark && mark->IsActiveSelf();
    };
    Expect(lit(chosen) && !lit(other), fmt::format("the tab {} to be lit and {} not", chosen, other));
    const auto brightness = [&](const char* tab) {
      const Color color = driver.WaitFor(fmt::format("MailPanel/Content/BG/{}/Text", tab))->Get<Text>()->color;
      return 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
    };
    Expect(brightness(chosen) > brightness(other), fmt::format("the label of {} to stand out over {}", chosen, other));
  };
  expectChosen("Btn_0", "Btn_1");
  // The menu's column, taller than the mailbox, steps aside while it is open.
  const Ref<Node> column = driver.TryFind("RightTab/ctn");
  Expect(column && column->anchoredPosition.x > 0, "the menu's column to stand aside behind the mailbox");
  driver.Tap("MailPanel/Content/BG/Btn_1");
  Look(driver, "mail-requests");
  expectChosen("Btn_1", "Btn_0");
  Expect(driver.TryFind("MailPanel/Content/Empty/text")->Get<Text>()->text == Tr("ui_request_empty"),
         "the requests tab to say that it is empty");
  driver.Tap("MailPanel/Content/BG/Btn_0");
  Expect(static_cast<bool>(driver.TryFind("MailPanel/Content/PageView")), "the mail tab to list the mail again");
  Close(driver, "MailPanel/Content/CloseBtn");
  FromTheMenu(driver, "btn_rank");
  Look(driver, "ranks");
  Close(driver, "RankPanel/Down/CloseBtn");

  FromTheMenu(driver, "btn_setting");
  Look(driver, "settings");
  RedeemGiftCode(driver);
  ChangeVolumes(driver);
  ChangeLanguage(driver);
  ReadTheSettingsInEveryLanguage(driver);
  Close(driver, "content/btn_leave");
  FromTheMenu(driver, "btnGroup/btn_exit");
  driver.Wait(1);
}

void ReadARuneCard(Driver& driver) {
  Game().sharedPopups->CallRuneHintPopwindow(Game().data->rare2RuneDic[RuneRare::稀有][0]);
  Look(driver, "rune-card");
  TapBeside(driver);
}

void ComeBackTomorrow(Driver& driver) {
  Clock::Get().Advance(24 * 60 * 60);
  driver.Restart();
  PassTitle(driver);
  driver.WaitFor(kTaskDot);
  const auto& tasks = TaskMgr::Instance()->id2taskDict;
  Expect(tasks["3_1"]->status == TaskStatus::Completed && tasks["3_2"]->conditionList[0] == 0, "new daily tasks");
  Expect(tasks["5_2_00"]->IsDone() && tasks["5_1_01"]->status == TaskStatus::Finished, "the week to go on");
  Expect(Game().sound->volume_sfx == 0, "the volumes to be remembered");
  driver.Wait(2);
}

/// The gear's dot stands for the mail that waits in the menu it opens.
bool GearShowsMailDot() { return Game().roots->btn_config->Find("ctn/redDot/dot")->IsActiveInHierarchy(); }

/// The menu's three tabs stand side by side at one width, so a word too long for its tab shrinks below its
/// neighbours' size. In every language each tab's word keeps near the size of the largest of the three.
void ReadTheMenuTabsInEveryLanguage(Driver& driver) {
  List<std::string> shrunk;
  InEveryLanguage(driver, 0.2f, [&](std::string_view code) {
    List<Ref<Text>> words;
    for (const char* tab : {"item_skill", "item_deck", "item_setting"})
      words.Add(driver.WaitFor(fmt::format("content/upBar/{}/tmp", tab))->Get<Text>());
    float largest = 0;
    for (const Ref<Text>& word : words) largest = std::max(largest, word->ShownSize());
    for (const Ref<Text>& word : words) {
      if (word->ShownSize() < 0.85f * largest)
        shrunk.Add(fmt::format("{} '{}' at {:.0f} %", code, word->PlainText(), 100 * word->ShownSize() / largest));
    }
  });
  Expect(shrunk.Empty(), fmt::format("the menu's tab words to keep near one size, not {}", Join(shrunk, ", ")));
}

void UseTheRunMenu(Driver& driver) {
  Game().map->TpMap(1);
  driver.Wait(5);
  const auto mail = ServerData<MailServerPlayerData>();
  Expect(mail && mail->haveRedDot, "a mail to wait");
  Expect(GearShowsMailDot(), "the gear on a run's map to show the dot of the mail in its menu");
  driver.Tap("btn_config");
  Look(driver, "run-menu");
  driver.Tap("btn_deck");
  Look(driver, "deck");
  // A tapped card is named under the list, which ends above the words.
  driver.Tap(driver.WaitFor("content_deck/Group")->Child(0));
  Look(driver, "deck-card");
  Expect(driver.WaitFor("Config/content/bg/deckInfo")->IsActiveSelf(), "a tapped card of the deck to be named");
  driver.Tap("item_skill");
  Look(driver, "strikes");
  driver.Tap("item_setting");
  Look(driver, "run-settings");
  ReadTheMenuTabsInEveryLanguage(driver);
  Close(driver, "content/btn_leave");
  TapBeside(driver);
}

/// The hot spring's scene, met by a resize while its choice shows.
void ResizeAtTheSpring(Driver& driver) {
  CommonEventPanel::Instance()->DoShow(1, {}, {}, "30");
  driver.Wait(1);
  driver.Tap("CommonEventTemplate_1/CloseInterface");
  driver.WaitUntil("the spring's choice", [&] { return driver.CanTap("SelectBtn/Btn_1"); });
  ExpectFollowsResize(driver, CommonEventPanel::Instance()->node, "spring");
  driver.Tap("SelectBtn/Btn_1");
  driver.WaitUntil("the spring gone", [&] { return !driver.TryFind("CommonEventTemplate_1/Content"); });
}

void TapTheSpotlight(Driver& driver) {
  driver.TapAt(Game().roots->uiCam->WorldToScreenPoint(driver.WaitFor("TutorialHint/spine")->Position()));
}

void BeRevived(Driver& driver) {
  RunState& run = *Game().run;
  // In the prologue the hero cannot fall or give up, so the map passes for a chapter's.
  Game().mapConfig->nowChapter = "1_1";
  Game().fight->StartFight("2_1");
  WaitForTurn(driver);
  Expect(!GearShowsMailDot(), "no mail dot on the gear in a fight, whose menu holds no mail");
  run.enemyHp = run.enemyHpMax = 1e6;
  run.charaHp = 1;

  const auto card = run.GetCardData(run.card_inHand[0]);
  const std::string letters = {"RYGBMPL"[static_cast<int>(card->elementType)],
                               "jfsy"[static_cast<int>(card->weaponType)]};
  Game().tutorial->OpenTutorialHighlight(true, "6$host_ad_desc#1$" + letters + "$ui_take#2$ui_btn_go");
  Look(driver, "tutorial-text");
  TapBeside(driver);
  Look(driver, "tutorial-card");
  TapTheSpotlight(driver);
  Look(driver, "tutorial-play");
  Expect(run.card_played.Count() == 1, "the tutorial to select one card");
  TapTheSpotlight(driver);

  driver.WaitFor("ads_win/btn_ad");
  Look(driver, "revival-offer");
  driver.Tap("ads_win/btn_ad");
  Look(driver, "ad");
  // The stand-in stays in front, saying what it is, for its whole length, and the hero rises only after it.
  driver.Wait(AdHost::kAdSeconds - 1.3f);
  Expect(driver.CanTap("AdCard/btn_skip") && !driver.TryFind("AdCard/card/title")->Get<Text>()->text.empty() &&
             run.charaHp == 0,
         "the ad's stand-in to stay in front until its time is up");
  driver.WaitFor("Ani_rebirth");
  Look(driver, "revival");
  driver.WaitUntil("the hero to rise", [&] { return run.charaHp > 0; });
  Expect(WaitForTurn(driver) && run.seeAd2RebirthChance == 0, "the fight to go on after the one revival");
}

void GiveUp(Driver& driver) {
  driver.Tap("btn_config");
  driver.Tap("item_setting");
  driver.Tap("Panel/btn_exit");
  Look(driver, "give-up");
  // Giving up leaves the run: that answer is red, and staying green.
  const Ref<Node> giveUp = driver.TryFind("detail/confirm_cancel/cancel");
  Expect(giveUp && giveUp->Get<Image>()->sprite->path == "UI/button_red", "the give-up answer to be red");
  ConfirmPopup(driver);
  // The run's summary, which a win shows too, follows a resize.
  driver.WaitUntil("the summary's button", [&] { return driver.CanTap("Summary/ctn_hint/btn"); });
  driver.Wait(1);
  ExpectFollowsResize(driver, Game().summary->root_summary, "run-summary");
  LeaveSummary(driver);
  WaitForTown(driver);
}

void BrowseTheShops(Driver& driver) {
  for (const char* shop : {kRuneShop, kWeaponShop, kPotionShop, kStoneShop}) {
    StartBesideShop(driver, shop, 0);
    EnterShop(driver);
    Look(driver, "shop");
    LeaveShop(driver);
  }
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  // The panels are unlocked, and their introductions have been seen.
  List<std::string> keys = PanelTutorialKeys();
  keys.AddRange({"0_2", "0_6", "0_8", "0_9", "RankListUnlock"});
  StartInTown(driver, keys);
  Look(driver, "town");
  ClaimDailyTask(driver);
  FollowTheFirstWeek(driver);
  ReadTheCurio(driver);
  ClaimAchievement(driver);
  LeafThroughTheAlbum(driver);
  ReadARuneCard(driver);
  LogInAndSync(driver);
  UseTheTownMenu(driver);
  VisitBuildings(driver);
  CelebrateAHero(driver);
  DrawAndResize(driver);
  DrawShortOfDiamonds(driver);
  LookAtTheTeam(driver);
  ComeBackTomorrow(driver);
  UseTheRunMenu(driver);
  ResizeAtTheSpring(driver);
  BeRevived(driver);
  GiveUp(driver);
  LookAtTheAbyssBoss(driver);
  BrowseTheShops(driver);
  return "opened every panel, claimed tasks, an achievement and a code, changed settings, and was revived";
}

const Scenario kMenus("menus", "Opens and closes every panel, and uses what it offers", Play);

}  // namespace
}  // namespace quennet
