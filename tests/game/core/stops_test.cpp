// What a stop on the map does to the run is stored before the player can act again. Each case acts, and the game is
// ended at once, as a killed process would be, and started again on its folder: the resumed run must hold what was
// done, and the stop must not offer it again.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/ui/controls.h"
#include "game/core/in_town.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_save_text.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/events/event_choices.h"
#include "game/events/event_flow.h"
#include "game/events/special_events.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_keys.h"
#include "game/map/map_text.h"
#include "game/map/treasure_panel.h"
#include "game/runes/card_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"
#include "playtest/map_steps.h"
#include "playtest/opening.h"
#include "playtest/shop_steps.h"

namespace quennet {
namespace {

constexpr int kStopsMapId = 78;
constexpr HexPoint kStop{0, 1};
constexpr int kMoney = 200;

/// The start, the stop above it, and plain ground beyond. A `trigger` key, reached on the stop, turns it into plain
/// ground, as the stages' rune stones are.
void AddMap(const std::string& stop, const std::string& trigger) {
  std::string plain = fmt::format("0_0_8_0_2#0_1_8_{}#0_2_8_0_0", stop);
  if (!trigger.empty()) plain += fmt::format("|{}=0_1_8_0_0\n\n\n\n\n0_1={}", trigger, trigger);
  const_cast<MapTable&>(Game().mapConfig->library.Id2MapData_map())
      .Set(kStopsMapId, {.name = "78_test", .info = MapText::Parse(plain).ToStored()});
}

/// What a stop may change: the runes, cards, strikes, money and hit points, talismans, blessings and potions.
std::string RunHeld() {
  using enum SaveType_Battle;
  std::string held;
  for (const SaveType_Battle section : {饰品, 卡牌养成数据, 技能养成数据, 基本养成数据, 护符, 祝福, 药水})
    held += WriteRunSection(Game(), section) + "\n";
  return held;
}

/// The profile's count of every item, which a chest fills at once, and its saved keys, such as the one of a stage's
/// chest that the road board counts.
std::string ProfileItems() {
  std::string items;
  for (const std::string& id : Game().data->id2ItemDataDic.Keys())
    items += fmt::format("{}={} ", id, Game().playerData->GetItemNum(id));
  List<std::string> keys = Game().playerData->savedGameKey.Keys();
  std::sort(keys.begin(), keys.end());
  for (const std::string& key : keys) items += key + " ";
  return items;
}

MapTileData& Stop() { return *Game().mapConfig->GetMapData(kStop); }

/// The smithy's offers stand as enchant, forge, train.
void TakeSmithsJob(Driver& driver, int offer) {
  EnterShop(driver);
  Game().weaponShop->OnClickPowerUpItem(offer);
  ChooseCard(driver, 0);
}

struct StopCase {
  const char* name;
  std::string tile;
  /// Acts, and returns once the act has changed the run.
  std::function<void(Driver&)> act;
  /// The rune shop stays, with the stock that the act left, and so does an event's figure, a stone shop after a re-roll
  /// and a smithy whose job is not yet chosen; any other stop is used up.
  bool keepsStop = false;
  /// Checks the stop that stayed once the restarted run has come back to it.
  std::function<void(Driver&)> revisit;
  const char* trigger = "";
  /// The run has been stored before the act, as the end of the fight before the stop would have; not so before the
  /// run's first step.
  bool storedFirst = true;
};

/// The stone shop's offers as kind, element and stone.
std::string Stones() {
  std::string stones;
  for (const auto& card : Game().stoneShop->sellingStone)
    stones += fmt::format("{}/{}/{} ", Number(card->weaponType), Number(card->elementType), card->CardRune_main()->id);
  return stones;
}

std::string& RememberedStones() {
  static std::string stones;
  return stones;
}

void RememberStones() { RememberedStones() = Stones(); }

/// The offers that the re-roll paid for, not new ones.
void ShowsTheSameStones(Driver& driver) {
  EnterShop(driver);
  EXPECT_EQ(Stones(), RememberedStones());
  LeaveShop(driver);
}

const StopCase kStops[] = {
    {"the smithy's training", "31_6_11", [](Driver& driver) { TakeSmithsJob(driver, 2); }},
    {"the smithy's enchantment", "31_6_11", [](Driver& driver) { TakeSmithsJob(driver, 0); }},
    {"the smithy's forge", "31_6_11", [](Driver& driver) { TakeSmithsJob(driver, 1); }},
    {"a potion", "31_6_12",
     [](Driver& driver) {
       EnterShop(driver);
       Game().potionShop->sellingPotion[0].price = 5;
       Game().potionShop->OnClickShopPotionItem(0);
     }},
    {"a stone", "31_6_13",
     [](Driver& driver) {
       EnterShop(driver);
       const int cards = Game().run->card_all.Count();
       driver.Tap("ItemGroup/item2");
       driver.WaitUntil("the stone's card", [&] { return Game().run->card_all.Count() > cards; });
     }},
    {"the stone shop's re-roll", "31_6_13",
     [](Driver& driver) {
       EnterShop(driver);
       const int money = Game().run->dungeonMoney;
       driver.Tap("Btn_RefreshShop");
       driver.WaitUntil("the new offers", [&] { return Game().run->dungeonMoney < money; });
       RememberStones();
     },
     true, ShowsTheSameStones},
    {"the card select's re-draw", "31_6_11",
     [](Driver& driver) {
       EnterShop(driver);
       Game().weaponShop->OnClickPowerUpItem(2);
       driver.WaitUntil("the options to appear", [&] { return driver.CanTap("Btn_skip/btn"); });
       const int money = Game().run->dungeonMoney;
       driver.Tap("CardSelect/Btn_refresh");
       driver.WaitUntil("the new options", [&] { return Game().run->dungeonMoney < money; });
     },
     true},
    {"a rune bought", "31_6_2",
     [](Driver& driver) {
       EnterShop(driver);
       RuneShop& shop = *Game().runeShop;
       shop.nowSellingRunePrice[0] = 5;
       const int runes = Game().run->nowRuneList.Count() + Game().run->nowRuneList_Tali.Count();
       shop.OnClickShopRuneItemBuyButton(0);
       ASSERT_EQ(Game().run->nowRuneList.Count() + Game().run->nowRuneList_Tali.Count(), runes + 1);
     },
     true},
    {"a rune sold", "31_6_2",
     [](Driver& driver) {
       const RunePtr rune = std::make_shared<Rune>(Number(Accessory::PaperFan), RuneType::通用饰品);
       Game().run->AddRune(rune, false);
       Game().runeBar->RefreshRuneItem();
       EnterShop(driver);
       Game().runeDetail->nowDescRune = rune;
       Game().runeShop->OnClickSellRune();
       driver.WaitUntil("the sale", [] { return Game().run->nowRuneList.Empty(); });
     },
     true},
    {"a chest", "27_3_1_1_1_a",
     [](Driver& driver) {
       TapTile(driver, kStop);
       driver.WaitUntil("the chest's rewards", [] { return Game().treasure->root_TreasureBox->IsActiveInHierarchy(); });
       ASSERT_TRUE(Game().playerData->HasGameKey("box_1_1_1_a"));
     }},
    {"the hot spring", "35_8_30",
     [](Driver& driver) {
       Game().run->charaHp = 10;
       TapTile(driver, kStop);
       driver.Wait(1);
       while (!driver.CanTap("SelectBtn/Btn_1")) {
         driver.Tap("CloseInterface");
         driver.Wait(0.5f);
       }
       driver.Tap("SelectBtn/Btn_1");
       driver.WaitUntil("the bath", [] { return Game().run->charaHp > 10; });
     }},
    // The event's end stores the run, and the keeper's key, which the map turns into a bridge, is kept with it.
    {"the bridge keeper's toll", "87_9_Event_42",
     [](Driver& driver) {
       TapTile(driver, kStop);
       driver.WaitUntil("the keeper", [] { return Game().events->IsOpen(); });
       bool paid = false;
       while (Game().events->IsOpen()) {
         if (!paid && !OfferedButtons().Empty()) {
           driver.Tap(OfferedButtons()[0]->node);
           paid = true;
         } else if (AwaitsTap()) {
           ReadLine(driver);
         }
         driver.Wait(0.1f);
       }
       ASSERT_EQ(Game().run->dungeonMoney, kMoney - 4);
       EXPECT_TRUE(Game().mapKeys->dungeonKeyList.Contains("tollSettled"));
     },
     true},
    {"the pineapple's spines", "153_9_@1",
     [](Driver& driver) {
       Game().data->id2SpEventData["1"]->info = "25#100#8";
       const int hp = Game().run->charaHp;
       TapTile(driver, kStop);
       driver.WaitUntil("the hurt", [&] { return Game().run->charaHp < hp && !Game().map->clickBlock; });
     }},
    {"the rune stone",
     "30_3",
     [](Driver& driver) {
       const int runes = Game().run->nowRuneList.Count();
       TapTile(driver, kStop);
       driver.WaitUntil("the stone's rune", [&] { return Game().run->nowRuneList.Count() > runes; });
     },
     false,
     {},
     "stone"},
    {"the run's first tile, before any step", "0_0", [](Driver&) {}, false, {}, "", false},
};

class StopsTest : public InTown {};

TEST_F(StopsTest, ARestartAtOnceAfterAStopFindsWhatItDidAndDoesNotOfferItAgain) {
  for (const StopCase& stop : kStops) {
    SCOPED_TRACE(stop.name);
    StartInTown(driver);
    AddMap(stop.tile, stop.trigger);
    Game().map->TpMap(kStopsMapId);
    WaitForMap(driver);
    if (stop.storedFirst) {
      Game().run->AddMoney(kMoney - Game().run->dungeonMoney);
      Game().runSave->SaveBattleFile("test");
    }
    const std::string before = RunHeld() + ProfileItems();
    const std::string stopBefore = Stop().Info();

    stop.act(driver);
    const std::string done = RunHeld();
    const std::string stopDone = Stop().Info();
    const std::string items = ProfileItems();
    // A run that has only begun holds what a run holds in town: that it is resumed at all is the point.
    if (stop.storedFirst) {
      ASSERT_NE(done + items, before) << "the act changed nothing";
    }

    Relaunch();
    AddMap(stop.tile, stop.trigger);
    ConfirmPopup(driver);
    WaitForMap(driver);
    ASSERT_EQ(Game().mapConfig->nowMapId, kStopsMapId);
    EXPECT_EQ(RunHeld(), done);
    EXPECT_EQ(ProfileItems(), items);
    if (stop.keepsStop) {
      EXPECT_EQ(Stop().Info(), stopDone) << "was " << stopBefore;
      if (stop.revisit) stop.revisit(driver);
    } else {
      EXPECT_EQ(Stop().type, MapEventType::无) << Stop().Info();
    }
    Game().map->TpMap(0);
    WaitForMap(driver);
  }
}

struct OpeningCase {
  const char* name;
  OpeningMoment moment;
  /// The map that the game comes back to.
  int mapId;
  /// Before any stop, the opening begins again with its story, and its first fight from the start.
  bool keepsRun = true;
  /// Played from a first launch; otherwise on from where the restart of the row before came back to.
  bool firstLaunch = false;
};

// A new player, killed at a moment of the opening, comes back to what was done: the first fight won and its coins, a
// rune bought at the owl's or at the map's shop, the map that a portal led to. What comes next in the opening follows
// as it would have.
const OpeningCase kOpeningMoments[] = {
    {"in the first fight", OpeningMoment::FirstFight, 1, false, true},
    {"the first fight's rewards taken", OpeningMoment::FirstRewards, 1},
    {"a rune bought at the owl's", OpeningMoment::OwlsRune, 1},
    {"the first map, before a step", OpeningMoment::FirstMap, 1},
    {"a lesson in the first map's fight", OpeningMoment::FightLesson, 1},
    {"a rune bought at the first map's shop", OpeningMoment::ShopOnTheMap, 1},
    {"the second map, before a step", OpeningMoment::SecondMap, 3},
    {"the bridge's map, before a step", OpeningMoment::Bridge, 2},
    {"the first map's tour", OpeningMoment::Tour, 1, true, true},
};

TEST(OpeningStopsTest, ARestartDuringTheOpeningComesBackToWhatWasDoneAndGoesOnFromThere) {
  std::unique_ptr<Driver> driver;
  for (size_t row = 0; row < std::size(kOpeningMoments); ++row) {
    const OpeningCase& moment = kOpeningMoments[row];
    SCOPED_TRACE(moment.name);
    if (moment.firstLaunch) {
      driver.reset();
      driver = std::make_unique<Driver>();
      PlayOpeningUntil(*driver, moment.moment);
    } else {
      ResumeOpening(*driver, kOpeningMoments[row - 1].moment, moment.moment);
    }
    const std::string held = RunHeld() + ProfileItems();

    driver->Restart();
    PassTitle(*driver);
    driver->WaitUntil("the map", [] { return Game().mapConfig->nowMapId != MapFlow::kTownMapId; });
    EXPECT_EQ(Game().mapConfig->nowMapId, moment.mapId);
    if (moment.keepsRun) {
      driver->WaitUntil("the run", [] { return !Game().roots->stage_fight; });
      EXPECT_EQ(RunHeld() + ProfileItems(), held);
    }
    const bool chainEnds = row + 1 == std::size(kOpeningMoments) || kOpeningMoments[row + 1].firstLaunch;
    if (chainEnds) ResumeOpening(*driver, moment.moment);
  }
}

}  // namespace
}  // namespace quennet
