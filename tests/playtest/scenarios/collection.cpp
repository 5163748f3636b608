// Everything that a player does between runs, and that it is all still there after a restart.
#include "base/text.h"
#include "engine/text/text.h"
#include "game/collection/items.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/map/map_config.h"
#include "playtest/driver.h"
#include "playtest/login.h"
#include "playtest/scenario.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// Enough for the talent that allows a ban.
constexpr int kPlayerLevel = 11;
/// The pool promises a hero within 80 draws, and the hero may be one that the player has.
constexpr int kHeroTickets = 400;

// Both accessors go through Game() on each call and keep nothing between calls, so the same
// helpers can be used before and after driver.Restart().
PlayerData& Player() { return *Game().playerData; }
RuneInventory& Runes() { return *Game().runeInventory; }

// Waits first and shoots afterwards, so that an animation has time to come to rest. Callers pass a
// longer time where the default 0.8 is too short, such as 4.8 for a level-up.
void Settle(Driver& driver, std::string_view shot, float seconds = 0.8f) {
  driver.Wait(seconds);
  driver.Shot(shot);
}

// Taps the button, then holds the scenario until the panel can no longer be found, so the next
// step does not tap into a panel that is still closing.
void Leave(Driver& driver, std::string_view button, std::string_view panel) {
  driver.Tap(button);
  driver.WaitUntil("the panel to close", [&] { return !driver.TryFind(panel); });
}

// Counts copies, not kinds: runes held 2, 1 and 1 times give 4. A draw that brings a duplicate
// therefore still raises the sum.
int CopiesHeld() {
  int copies = 0;
  for (const int count : Runes().playerOwnedRuneCount.Values()) copies += count;
  return copies;
}

// A hero counts as owned once his level is above zero. The ids keep the order of id2CharaDic's
// keys, which SetOff relies on when it takes the second one.
List<int> OwnedHeroes() {
  return Game().data->id2CharaDic.Keys().Where([](int id) { return Player().GetTrainCharaInfo(id)->lv > 0; });
}

// The amounts are tied to the checks further down. The 28 diamonds pay for five draws at 5 each
// and leave 3, and the 320 souls then buy the 2 that are missing for a sixth. Changing either
// number breaks the exact balances that UseRuneMachine expects.
void Provide(Driver& driver) {
  Player().SetPlayerLv(kPlayerLevel);
  for (const auto& [item, count] : {std::pair{Item::kDiamond, 28},
                                    {Item::kSoul, 320},
                                    {Item::kHeroTicket, kHeroTickets},
                                    {Item::kRuneMaterial, 1},
                                    {"8", 30},
                                    {"3_1", 1}}) {
    Player().SetItemNum(item, count);
  }
  LogInAndSync(driver);
  SyncNow(driver);
}

// Makes one paid draw, from the button to the closed result panel, and checks that it gave five
// copies. The caller must hold at least 5 diamonds, or the confirmation leads to the soul exchange
// instead. With shots it opens one chest and skips the rest; without, it opens them all by
// tapping.
void DrawRunes(Driver& driver, bool withShots) {
  const int copies = CopiesHeld();
  driver.Tap("SummonBtn");
  if (withShots) Settle(driver, "rune-draw-question");
  ConfirmPopup(driver);
  if (withShots) Settle(driver, "rune-machine-at-work", 3.2f);
  driver.WaitFor("ResultPanel");
  driver.Wait(1);
  // Opens one of the five chests by hand, which leaves four closed for the loop below.
  driver.Tap("ResultObj_3");
  if (withShots) Settle(driver, "rune-chests");
  // One chest at a time by tapping beside them, or the rest at once.
  if (withShots) {
    driver.Tap("ResultPanel/btn_skip");
  } else {
    for (int closed = 4; closed > 0; --closed) driver.Tap("ResultPanel/BlackImg");
  }
  // Input stays blocked while chests are still opening, so leaving the panel has to wait for the
  // block to lift.
  driver.WaitUntil("the last chest", [] { return !Game().roots->s_blockInput; });
  if (withShots) {
    Settle(driver, "rune-results");
    // An opened chest's rune, read on its card: its letter, and what the letter stands for.
    driver.Tap("ResultObj_3");
    Settle(driver, "rune-card");
    driver.TapAt({10, 300});
    driver.Wait(0.5f);
  }
  Leave(driver, "ResultPanel/BlackImg", "ResultPanel");
  Expect(CopiesHeld() == copies + 5, "five more runes");
}

// Goes through the refusals before any payment, then spends the diamonds down to a remainder too
// small for a draw, so that the machine offers the exchange for souls.
void UseRuneMachine(Driver& driver) {
  Visit(driver, Building::RuneGacha, "RuneGochaPanel");
  Settle(driver, "rune-machine");
  // The Free Draw asks first whether the player will watch the ad that pays for it.
  const int freeDraws = Player().GetItemNum(Item::kAdDraw);
  // Lends exactly one ticket, whatever the player had, so that the check after declining can
  // compare with 1. The real count is put back right after it.
  Player().SetItemNum(Item::kAdDraw, 1);
  driver.Tap("SummonAdBtn");
  driver.WaitFor("ads_win/btn_noAd");
  Settle(driver, "free-draw-offer");
  driver.Tap("ads_win/btn_noAd");
  driver.WaitUntil("the offer to close", [&] { return !driver.TryFind("ads_win"); });
  Expect(Player().GetItemNum(Item::kAdDraw) == 1, "a declined Free Draw to keep its ticket");
  Player().SetItemNum(Item::kAdDraw, freeDraws);
  // Taken before the popup opens, so that cancelling can be shown to cost nothing.
  const int diamonds = Player().GetItemNum(Item::kDiamond);
  driver.Tap("SummonBtn");
  CancelPopup(driver);
  driver.Wait(0.5f);
  Expect(PopupText().empty() && Player().GetItemNum(Item::kDiamond) == diamonds, "the draw to be called off");
  while (Player().GetItemNum(Item::kDiamond) >= 5) DrawRunes(driver, false);

  // The loop has gone 28, 23, 18, 13, 8, 3, so this tap cannot be paid for in diamonds. The first
  // confirmation accepts the draw, and the second accepts the exchange that follows it.
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  Settle(driver, "soul-exchange");
  ConfirmPopup(driver);
  Settle(driver, "diamonds-bought", 1.5f);
  driver.Tap("TreasureBox/btn_take");
  // 3 left over plus 2 bought makes 5, just enough for the last draw, and the souls are used up.
  Expect(Player().GetItemNum(Item::kDiamond) == 5 && Player().GetItemNum(Item::kSoul) == 0,
         "two diamonds for the souls");
  DrawRunes(driver, true);
  Leave(driver, "RuneGochaPanel/btn_close", "RuneGochaPanel");
}

// Draws until the player owns two heroes, which SetOff needs in order to pick the second. The
// first draw is a single one and the later ones are by five, so both buttons are used unless the
// first draw already brings the second hero.
void SummonHeroes(Driver& driver) {
  Visit(driver, Building::CharaGacha, "CharaGachaPanel");
  Settle(driver, "summon-tent", 1.2f);
  for (bool once = true; OwnedHeroes().Count() < 2; once = false) {
    const int tickets = Player().GetItemNum(Item::kHeroTicket);
    driver.Tap(once ? "gacha_once" : "gacha_fifth");
    driver.WaitFor("GachaAnime");
    Expect(Player().GetItemNum(Item::kHeroTicket) == tickets - (once ? 1 : 5), "a ticket for each draw");
    // Ownership is already up to date while the animation plays, so the deciding draw is known
    // early enough to take shots of it alone.
    const bool isLast = OwnedHeroes().Count() >= 2;
    if (isLast) Settle(driver, "summoning", 1.8f);
    if (isLast) Settle(driver, "hero-summoned", 2.6f);
    // Taps in the corner move the animation along. The number needed varies, so the loop runs
    // until the results appear.
    while (!driver.TryFind("result_panel")) {
      driver.Wait(1);
      driver.TapAt({5, 5});
    }
    if (isLast) Settle(driver, "summon-results", 2.5f);
    Leave(driver, "confirm_btn", "GachaAnime");
  }
  Leave(driver, "GachaPanel/btn_close", "CharaGachaPanel");
}

// Looks at the hero's runes, then raises his level and his star. The checks read hero 1 by id, so
// the panel has to open on him, and the step to the next hero comes only after both checks.
void TrainHero(Driver& driver) {
  Visit(driver, Building::Heroes, "CharaDetail");
  Settle(driver, "hero", 1.2f);
  driver.Tap("runeList/ctn/rune");
  Settle(driver, "hero-rune");
  Leave(driver, "ctn_runeDesc/btn_close", "ctn_runeDesc");
  // The hero's first rune is open from his first level.
  driver.Tap(driver.WaitFor("runeList/ctn")->Child(0));
  Settle(driver, "hero-rune-open");
  Leave(driver, "ctn_runeDesc/btn_close", "ctn_runeDesc");

  driver.Tap("btn_lvUp");
  // Before any flask, the present level alone, and a way out.
  Settle(driver, "level-up-box");
  driver.Tap("ctn_lvUp/ctn/btn_close");
  driver.WaitUntil("the box to close", [&] { return !driver.TryFind("ctn_lvUp/ctn"); });
  driver.Tap("btn_lvUp");
  driver.Tap("btn_chose");
  driver.Tap("ctn_choose/btn_add");
  driver.Tap("ctn_choose/btn_add");
  driver.Tap("ItemGroup/item3");
  Settle(driver, "level-up-choice");
  driver.Tap("ctn_lvUp/ctn/btn_confirm");
  Settle(driver, "level-up", 4.8f);
  Leave(driver, "LvUp/btn_close", "LvUp");
  Expect(Player().GetTrainCharaInfo(1)->lv == 3, "the hero at level 3");

  driver.Tap("btn_star");
  Settle(driver, "skills");
  // Children count from zero, so this is the second skill, the one that goes with the second star
  // checked below.
  driver.Tap(driver.WaitFor("skillGroup")->Child(1));
  Settle(driver, "star-up", 5.5f);
  Leave(driver, "StarUp/btn_close", "StarUp");
  Expect(Player().GetTrainCharaInfo(1)->star == 2, "the hero's second star");

  driver.Tap("btn_lv");
  driver.Tap("stage/btn_next");
  Settle(driver, "next-hero");
  Leave(driver, "ctn_down/btn_close", "CharaDetail");
}

void GrowTree(Driver& driver) {
  Visit(driver, Building::RuneTree, "RuneTreeV2");
  Settle(driver, "rune-tree", 3);
  // A single tap grows the tree up to the player's level. That can be as many as eleven nodes
  // lighting in turn, which is why the wait after it is given a larger limit.
  driver.Tap("btn_unlock");
  // One node lights after another, a second apart, and then the last one's card shows lit.
  driver.WaitFor("hint_unlocked", 20);
  Settle(driver, "rune-tree-unlocked");
  driver.Tap("ctn_ability/btn_next");
  Settle(driver, "rune-tree-ahead");
  Expect(Player().RuneTreeLv() == kPlayerLevel, "the tree to reach the player's level");
  Leave(driver, "ctn_down/btn_close", "RuneTreeV2");
}

/// A rune's "New!" badge sits on the top edge of its frame and leaves the picture below it whole, but for the sliver
/// of margin that a picture keeps at its top.
void ExpectBadgesClearOfIcons(const Driver& driver) {
  constexpr float kMarginShare = 0.1f;
  // Gives the height of a point on the node's vertical middle line, 0 being the bottom edge and 1
  // the top. Both nodes are transformed out of their own rectangles, so their heights can be
  // compared.
  const auto edgeY = [](const Node& node, float fraction) {
    return node.TransformPoint({node.LocalRect().At({0.5f, fraction}), 0}).y;
  };
  int badges = 0;
  for (const Ref<Node>& item : driver.TryFind("ScrollRect/ViewPort/itemSet")->Children()) {
    const Ref<Node> badge = item->Find("new");
    if (!item->IsActiveInHierarchy() || !badge->IsActiveInHierarchy()) continue;
    // Counted so that a bag without a single visible badge fails below instead of passing with
    // nothing checked.
    ++badges;
    const Node& icon = *item->Find("icon");
    const float iconTop = edgeY(icon, 1);
    // For an icon reaching from 0 to 100 the limit is 90: a badge whose lower edge is at 92
    // passes, and one at 85 covers too much.
    const float allowed = iconTop - kMarginShare * (iconTop - edgeY(icon, 0));
    Expect(edgeY(*badge, 0) >= allowed, "a rune's New! badge to leave its picture in sight");
  }
  Expect(badges > 0, "new runes in the bag, with their badges");
}

/// With nothing left to level, the button says so just above itself, clear of the open rune's buttons.
void ExpectNothingToLevelSaidClear(Driver& driver) {
  driver.Wait(1);
  driver.Tap("lvup_btn");
  driver.Wait(0.4f);
  const auto notes = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->name.starts_with("hint_popText"); });
  Expect(!notes.Empty(), "a note that nothing is left to level");
  const Node& screen = *Game().roots->uiRoot;
  // Measured in the space of uiRoot, like the buttons below, since the rectangles have different
  // parents. The last matching child is taken, in case an earlier note is still up.
  const Rect said = notes.Last()->Find("bg")->BoundsIn(screen);
  Expect(said.min.y >= driver.TryFind("lvup_btn")->BoundsIn(screen).Max().y,
         "the note of nothing to level to stand above its button");
  // The Resonate button may be missing or hidden for the open rune, and then there is nothing to
  // keep clear of. Otherwise the note may lie wholly above or wholly below it.
  if (const Ref<Node> resonate = driver.TryFind("resonance_btn"); resonate && resonate->IsActiveInHierarchy()) {
    const Rect other = resonate->BoundsIn(screen);
    Expect(said.min.y >= other.Max().y || said.Max().y <= other.min.y, "the note to leave the Resonate button clear");
  }
  driver.Shot("nothing-to-level");
}

/// The "?" beside Resonate says what a star is for, at its price, in a box that holds the words whole.
void ReadResonanceHelp(Driver& driver) {
  driver.Tap("btm_rect/side/hint_btn");
  driver.Wait(0.4f);
  Expect(PopupText() == Tr("ui_runeReso_desc", 1), "the Resonance help, with the price of a star");
  driver.Shot("resonance-help");
  // It asks nothing: a tap beside it puts it away.
  const auto shown = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->TryFind("detail/statement"); });
  Expect(!shown.Empty(), "the Resonance help in its box");
  // Tapped through the popup's own node, because other panels, such as ResultPanel, have a
  // BlackImg too.
  driver.Tap(shown.Last()->Find("BlackImg"));
  driver.Wait(0.3f);
  Expect(PopupText().empty(), "the Resonance help to close");
}

// Needs the duplicates from the earlier draws, and runes still marked as new. The star comes
// first, then the levelling of everything at once, and the note about nothing to level last, since
// it appears only when no rune can grow.
void LevelRunes(Driver& driver) {
  Visit(driver, Building::RuneBag, "RuneBagPanel");
  Settle(driver, "rune-bag");
  ExpectBadgesClearOfIcons(driver);
  driver.Tap("resonance_btn");
  driver.Wait(0.3f);
  // Read shortly after the tap, while the change is on show; the stored star level is checked
  // after a further wait.
  Expect(Contains(driver.Texts(), "★ 1 → 2"), "the star that Resonate gives counted, from one to two");
  driver.Shot("resonated");
  driver.Wait(0.7f);
  Expect(Runes().playerOwnedRuneStarLevel.Values().Contains(2), "a rune with a second star");
  ReadResonanceHelp(driver);

  driver.Tap("guide_3/bg/btn");
  Settle(driver, "rune-bag-common");
  driver.Tap("lvup_btn");
  Settle(driver, "runes-improved", 2.5f);
  Leave(driver, "continue_btn", "upgrade_hint");
  // Only a rune at its top level keeps its spare copies: it has nothing to grow into.
  const List<int> spare = Runes().playerOwnedRuneCount.Keys().Where(
      [](int id) { return Runes().playerOwnedRuneCount[id] > 1 && !Runes().IsAtMaxLevel(id); });
  Expect(spare.Empty(), "no spare copies on a rune that can still grow");
  ExpectNothingToLevelSaidClear(driver);
  Leave(driver, "guide_1/btn_close", "RuneBagPanel");
}

// Fills the first slot of the given row with the first rune that the bag offers, then closes the
// bag. SetOff calls it once for the rune in use and once for the ban.
void ChooseFirstCandidate(Driver& driver, std::string_view slots, std::string_view shot) {
  driver.Tap(driver.WaitFor(slots)->Child(0));
  Settle(driver, std::string(shot) + "-hint");
  driver.Tap(driver.WaitFor("ViewPort/itemSet")->Child(0));
  driver.Tap("bottom_rect/rect/btn");
  Settle(driver, shot);
  Leave(driver, "guide_1/btn_close", "RuneBagPanel");
}

void SetOff(Driver& driver) {
  Visit(driver, Building::Stages, "StageSelect");
  Settle(driver, "stages");
  driver.Tap(driver.WaitFor("mapItems/group")->Child(0));
  driver.Tap("replaceBtn");
  driver.Wait(1);
  // The second hero in the list, matched at the end against OwnedHeroes()[1]. The two agree only
  // as long as the list follows the same order.
  driver.Tap(driver.WaitFor("heroBtnRoot/heroes")->Child(1));
  Settle(driver, "hero-list");
  Leave(driver, "heroBtnRoot/btn_close", "selectionMask");
  ChooseFirstCandidate(driver, "runes_use", "rune-in-use");
  ChooseFirstCandidate(driver, "runes_ban", "rune-banned");
  Settle(driver, "team");
  // The words under the slots have room to keep their size in every language.
  for (const Ref<Text>& text : driver.WaitFor("TeamSelectPanel/runes")->AllInTree<Text>(Search::ActiveOnly)) {
    // Text set at size 40 may shrink to 34 to fit its box, but no further.
    Expect(text->ShownSize() >= text->fontSize * 0.85f,
           fmt::format("'{}' to keep near its size, not {:.2f}", text->PlainText(), text->ShownSize()));
  }
  // Chosen(true) gives the runes in use and Chosen(false) the banned ones, so a choice that landed
  // in the wrong row fails here.
  Expect(Runes().Chosen(true).Count() == 1 && Runes().Chosen(false).Count() == 1, "a rune in use and a banned one");

  Leave(driver, "activateBtn", "TeamSelectPanel");
  driver.WaitUntil("the first stage", [] { return Game().mapConfig->nowChapter == "1_1"; });
  Settle(driver, "first-stage", 3);
  Expect(Game().run->nowCharaId == OwnedHeroes()[1], "the chosen hero on the road");
}

// Joins runes, tree level, current hero and each owned hero's save text into one string, so a
// single comparison covers them all. A hero lost in the restart shortens the string and is noticed
// too.
std::string Progress() {
  std::string text = fmt::format("{} {} {}", Runes().ToRecord(), Player().RuneTreeLv(), Game().run->nowCharaId);
  for (const int id : OwnedHeroes()) text += " " + Player().GetTrainCharaInfo(id)->ToSaveStr();
  return text;
}

// The order matters: the draws supply copies for LevelRunes, and the summoning supplies the second
// hero for SetOff.
std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver, PanelTutorialKeys());
  Provide(driver);
  UseRuneMachine(driver);
  SummonHeroes(driver);
  TrainHero(driver);
  GrowTree(driver);
  LevelRunes(driver);
  SetOff(driver);

  // A copy in text, taken before the restart, so it cannot change along with the game's own
  // objects.
  const std::string progress = Progress();
  driver.Restart();
  PassTitle(driver);
  Expect(Progress() == progress, "all progress after a restart");
  return fmt::format("collected {} runes and {} heroes, trained, chose a team and set off",
                     Runes().playerOwnedRuneLevel.Count(), OwnedHeroes().Count());
}

const Scenario kCollection("collection", "Draws, levels and chooses runes and heroes, and sets off with them", Play);

}  // namespace
}  // namespace quennet
