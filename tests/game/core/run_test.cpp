// The run's state, and its save.
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/prefs.h"
#include "engine/services/time.h"
#include "game/battle/enemy_hit.h"
#include "game/battle/locks.h"
#include "game/battle/pairs.h"
#include "game/core/in_town.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/text_codec.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/static_config.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_keys.h"
#include "game/map/map_text.h"
#include "game/online/game_time_manager.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/shell/tasks/task_mgr.h"
#include "game/shops/card_select.h"

namespace quennet {
namespace {

RunState& TheRun() { return *Game().run; }

RunePtr Make(Accessory id) { return std::make_shared<Rune>(Number(id), RuneType::通用饰品); }

using RunStateTest = InTown;

TEST_F(RunStateTest, ANewRunHasTheStartingDeckAndNothingOfTheLast) {
  TheRun().AddMoney(30);
  TheRun().AddRune(Make(Accessory::CursedCrown), false);
  TheRun().DeleteCard(3);
  TheRun().charaSighDistance += 2;

  TheRun().ResetTotal(true);
  EXPECT_EQ(TheRun().card_all.Count(), 32);
  EXPECT_EQ(TheRun().card_deck, TheRun().card_all);
  EXPECT_EQ(TheRun().GetCardData(2017)->weaponType, CardWeaponType::三角);
  EXPECT_EQ(TheRun().GetCardData(17)->elementType, CardElementType::红);
  EXPECT_EQ(TheRun().dungeonMoney, 0);
  EXPECT_EQ(TheRun().charaSighDistance, RunState::kBaseSightDistance);
  EXPECT_FALSE(Game().locks->changeCardLock());
}

TEST_F(RunStateTest, ASeededDrawDependsOnlyOnTheSeedAndItsNumber) {
  const auto shuffled = [](int seed, int offset) {
    TheRun().oriSeed = seed;
    TheRun().seedOffset = offset;
    RunState::RandomWeapon();
    List<int> cards = TheRun().card_all;
    StaticConfig::Mixmize(cards);
    return cards;
  };
  const List<int> order = shuffled(1000, 0);
  EXPECT_EQ(shuffled(990, 10), order);
  EXPECT_EQ(TheRun().seedOffset, 10 + 2 * 32);
  EXPECT_NE(shuffled(1001, 0), order);
  EXPECT_EQ(shuffled(std::numeric_limits<int>::max(), 1), shuffled(std::numeric_limits<int>::min(), 0));
}

TEST_F(RunStateTest, ANewCardNeverTakesTheIdOfALiveOne) {
  constexpr int kSummon = -100;
  TheRun().cardDic_now.Set(kSummon, std::make_shared<CardData>(kSummon, *TheRun().GetCardData(1)));
  const auto first = TheRun().AddNewCard(CardElementType::粉, CardWeaponType::方方);
  TheRun().cardDic_now.Remove(kSummon);
  const auto second = TheRun().AddNewCardCopy(*first);
  EXPECT_NE(first->id, second->id);
  EXPECT_EQ(TheRun().GetCardData(first->id), first);

  for (const int id : List(TheRun().card_all)) TheRun().DeleteCard(id);
  EXPECT_EQ(TheRun().card_all, List<int>{second->id});
}

TEST_F(RunStateTest, TheDeckKeepsALastCardThatCanScore) {
  // A card that destroys those played with it, and forms no strike of its own.
  constexpr int kDestroyer = 30;
  RunState& run = TheRun();
  const auto item = run.AddNewCard(CardElementType::红, CardWeaponType::方方, false, kDestroyer);
  ASSERT_FALSE(item->Pairable());
  const List<int> plain = run.card_all.Where([&](int id) { return id != item->id; });
  for (const int id : plain) run.DeleteCard(id);
  EXPECT_EQ(run.card_all, (List<int>{plain.Last(), item->id}));

  run.DeleteCard(item->id);
  EXPECT_EQ(run.card_all, List<int>{plain.Last()});
}

TEST_F(RunStateTest, TheBarsTakeOnlyAsManyRunesAsTheyHaveSlots) {
  const int slots = TheRun().RuneAountMax();
  for (int i = 0; i < slots; ++i) EXPECT_TRUE(TheRun().AddRune(Make(Accessory::BlankStone), false));
  EXPECT_FALSE(TheRun().AddRune(Make(Accessory::BlankStone), false));
  TheRun().AddGiftRune(std::make_shared<GiftRune>(Number(Blessing::ExtraHook), GiftRune::RuneType::祝福));
  EXPECT_TRUE(TheRun().AddRune(Make(Accessory::BlankStone), false));

  for (int i = 0; i < 4; ++i) EXPECT_EQ(TheRun().AddRune(Make(Accessory::HagglingCharm), false), i < 3);
}

TEST_F(RunStateTest, ARarityThatIsUsedUpGivesWayToTheNext) {
  const int id = TheRun().GetRandomRune(RuneRare::普通, false, Game().data->rare2RuneDic[RuneRare::普通]);
  EXPECT_EQ(Game().data->id2RuneDataDic[id]->rare, RuneRare::高级);
}

constexpr int kMapId = 77;

/// A map of three cells: the start, a chest, and ground that the key "door" turns into another chest.
void AddMap() {
  const auto cell = [](const char* text) { return std::make_shared<MapTileData>(text); };
  const MapText map{.tiles = {cell("0_0_5_0_2"), cell("1_0_5_27_3_a"), cell("0_1_5_0_0")},
                    .keys = {{"door", cell("0_1_5_27_3_b")}}};
  const_cast<MapTable&>(Game().mapConfig->library.Id2MapData_map())
      .Set(kMapId, {.name = "77_test", .info = map.ToStored()});
}

void BeginRun(Driver& driver) {
  AddMap();
  Game().map->TpMap(kMapId);
  driver.Wait(3);
}

/// At the question that a launch asks.
void ResumeRun(Driver& driver) {
  AddMap();
  ConfirmPopup(driver);
  driver.Wait(2);
}

class RunSaveTest : public InTown {
 protected:
  RunSaveTest() { BeginRun(driver); }

  void SaveAndResume() {
    Game().runSave->SaveBattleFile("test");
    Relaunch();
    ResumeRun(driver);
  }

  static MapEventType EventAt(int x, int y) { return Game().mapConfig->GetMapData({x, y})->type; }
};

/// Plays a little, saves, and leaves the texts that the next launch must come to beside the saves.
void PlayAndSave(const Path& dataFolder) {
  Driver driver({.dataFolder = dataFolder});
  StartInTown(driver, {"旗"});
  BeginRun(driver);
  Game().playerData->AddItem("11", 320);
  *Game().playerData->GetTrainCharaInfo(2) = CharaTrainData("120#3#2");
  // The tasks hear of a level set here, as they would of one reached in play.
  TaskMgr::Instance()->ReportLevelHeld();
  Game().mapKeys->MapAddKey("door", true);

  RunState& run = TheRun();
  for (const auto id : {Accessory::PaperFan, Accessory::HandMirror, Accessory::Snowball, Accessory::HagglingCharm}) {
    run.AddRune(Make(id), true);
  }
  run.nowRuneList[2]->stack_floatVal = 1.25f;
  run.AddGiftRune(std::make_shared<GiftRune>(Number(Blessing::ExtraHook), GiftRune::RuneType::祝福));
  run.nowPotionList.Add(std::make_shared<GiftRune>(Number(Potion::HeartTonic), GiftRune::RuneType::药水));
  run.AddNewCard(CardElementType::紫, CardWeaponType::圆圆, true, Number(Enchantment::Rainbow))->dmg = 77;
  run.DeleteCard(5);
  *run.pairTypeBuildDic[PairsType::四重揍] = {.lv = 2, .used_total = 9, .used_level = 1};
  run.AddMoney(120);
  run.charaHp = 45;
  run.total_maxDamage = ParseBigInt("123456789012345678901234567890");
  run.SetBlackBoard("印", "a_b#c");
  run.GetRandomValue(0, 9);

  Game().runSave->SaveBattleFile("test");
  WriteFile(dataFolder / "run.txt", Game().runSave->GetBattleSaveStr());
  WriteFile(dataFolder / "profile.txt", Game().playerData->SaveAllToLocal());
  WriteFile(dataFolder / "saved-at.txt", std::to_string(GameTimeManager::Get().GetCurMillisecondTime()));
}

TEST(SavesTest, TheNextProcessReadsBackEverySavedFieldUnchanged) {
  // In this style the program is started anew and runs this test up to the statement. It is told our folder.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  constexpr const char* kFolderVariable = "QUENNET_TEST_SAVES";
  const TemporaryFolder data;
  setenv(kFolderVariable, data.path.c_str(), /*replace=*/0);
  const auto firstProcess = [&] {
    remove(data.path);
    PlayAndSave(std::getenv(kFolderVariable));
    std::_Exit(0);
  };
  EXPECT_EXIT(firstProcess(), testing::ExitedWithCode(0), "");
  unsetenv(kFolderVariable);

  Driver driver({.seed = 2, .dataFolder = data.path});
  PassTitle(driver);
  // The minutes left of a task are saved as they stand: this process, which has only passed the title, plays on to the
  // moment of that save.
  const int64_t savedAt = ParseInt64(ReadFile(data.path / "saved-at.txt"));
  const int64_t now = GameTimeManager::Get().GetCurMillisecondTime();
  ASSERT_LE(now, savedAt);
  driver.Wait(static_cast<float>(savedAt - now) / 1000);
  EXPECT_EQ(Game().playerData->SaveAllToLocal(), ReadFile(data.path / "profile.txt"));
  EXPECT_EQ(Game().playerData->GetItemNum("11"), 320);

  Clock::Get().Advance(60);  // A seed drawn anew would differ.
  ResumeRun(driver);
  const std::string run = Game().runSave->GetBattleSaveStr();
  EXPECT_EQ(run, ReadFile(data.path / "run.txt"));
  EXPECT_EQ(Split(run, '\n')[3], "3_120_45_1_0_0_0_0");
  EXPECT_EQ(TheRun().nowPotionList[0]->runeType, GiftRune::RuneType::药水);
  EXPECT_EQ(RunSave::GetSaveFileVersion(RunSave::GetSavedBattle()), 1);
}

TEST_F(RunSaveTest, AChestThatAKeyRevealedStaysOpened) {
  Game().mapKeys->MapAddKey("door", true);
  SaveAndResume();
  EXPECT_EQ(EventAt(0, 1), MapEventType::奖励);

  Game().mapConfig->ClearMapEvent(Game().mapConfig->GetMapData({0, 1}), false);
  SaveAndResume();
  EXPECT_EQ(EventAt(0, 1), MapEventType::无);
  EXPECT_EQ(EventAt(1, 0), MapEventType::奖励);
}

// A key's reveal is drawn a cell at a time, and an event that ends with a key saves the run at once: the save holds
// what the key brings, though the map has yet to show it, and the chest it reveals is there to open in the run resumed.
TEST_F(RunSaveTest, WhatAKeyIsStillRevealingIsSavedAsItWillBe) {
  Game().mapKeys->MapAddKey("door$1");
  ASSERT_EQ(EventAt(0, 1), MapEventType::无);
  SaveAndResume();
  EXPECT_EQ(EventAt(0, 1), MapEventType::奖励);
  EXPECT_EQ(EventAt(1, 0), MapEventType::奖励);
}

// A run saved before its map was changed: the knight's key "trained" used to leave her on her cell with a line to
// say, which the save holds; the map now clears the cell once she has taught the hero. The cell is plain land, with
// nobody drawn on it, as in a run played now, and the next save no longer lists her line.
TEST_F(RunSaveTest, AFigureThatTheMapNowTakesAwayWithItsKeyStaysAwayInAnOlderSave) {
  constexpr int kRoad = 78;
  const auto cell = [](const char* text) { return std::make_shared<MapTileData>(text); };
  const MapText road{.tiles = {cell("0_0_5_0_2"), cell("1_0_5_158_9_Event_40"), cell("0_1_5_0_0")},
                     .keys = {{"trained", cell("1_0_5_0_0")}}};
  const_cast<MapTable&>(Game().mapConfig->library.Id2MapData_map())
      .Set(kRoad, {.name = "78_test", .info = road.ToStored()});
  const char* kSaved =
      "0\n1_1#0#0#10#0_2#1#1#12#0&_1_2\n2\n3_40_90\n4_0_0_0_0_0_0_0_0\n5↑trained↑\n6_78_9_0_0_0_0\n7\n8_1\n9\n10#0_0#1_"
      "0#\n11#\n"
      "12→1↑0↑21→\n13↑quiet_78_9_(1, 0, -1)→1↑\n14";

  ASSERT_TRUE(Game().runSave->LoadBattleFile(CompressStr(kSaved)));
  driver.Wait(1);
  const MapTilePtr knight = Game().mapConfig->GetMapData({1, 0});
  EXPECT_EQ(knight->type, MapEventType::无);
  EXPECT_EQ(knight->Info(), "");
  const Ref<SpriteRenderer> icon = knight->tile->Icon();
  EXPECT_FALSE(icon->IsActiveAndEnabled() && icon->sprite) << icon->sprite->name;
  EXPECT_EQ(Split(Game().runSave->GetBattleSaveStr(), '\n')[12], "12→");
}

TEST_F(RunSaveTest, WhatAccessoriesDidWhenGainedIsRestored) {
  constexpr int kArcher = 2;
  Game().playerData->GetTrainCharaInfo(kArcher)->star = 5;
  TheRun().nowCharaId = kArcher;
  TheRun().ResetTotal(true);
  TheRun().AddRune(Make(Accessory::CursedCrown), true);
  TheRun().AddRune(Make(Accessory::ArrowheadMold), true);
  const List<int> pool = Game().cardSelect->shopCardRuneList;
  ASSERT_TRUE(pool.Contains(Number(Enchantment::Arrowhead)));

  ASSERT_TRUE(Game().runSave->LoadBattleFile(CompressStr(Game().runSave->GetBattleSaveStr())));
  EXPECT_EQ(Game().cardSelect->shopCardRuneList, pool);
  EXPECT_TRUE(Game().locks->changeCardLock());
  EXPECT_TRUE(HasFlag(Game().locks->LockStatus, LockType::LockRecovery));
}

TEST_F(RunSaveTest, TheTalentForSightStillCountsOnceAfterAResume) {
  Game().playerData->SetRuneTreeLv(Game().data->runeTree_maxLv);
  BeginRun(driver);
  const int sight = TheRun().charaSighDistance;
  ASSERT_GT(sight, RunState::kBaseSightDistance);
  SaveAndResume();
  EXPECT_EQ(TheRun().charaSighDistance, sight);
}

TEST_F(RunSaveTest, ARunResumedAfterItsBestHitStillTellsItsRecordAtItsEnd) {
  BeginRun(driver);
  TheRun().total_maxDamage = 2816;
  SaveAndResume();
  EXPECT_TRUE(Game().enemyHit->breakDmgRecord);
}

TEST_F(RunSaveTest, ADamagedSaveIsKeptAsideAndTheGameGoesOn) {
  const List<std::string> sound = Split(Game().runSave->GetBattleSaveStr(), '\n');
  const std::pair<int, const char*> damages[] = {{0, "0_0#3#0#0#0#0#4#0#0/0/0/0/0/0/0"},
                                                 {1, "1_1#9#0#10#0&_1"},
                                                 {1, "1_1#0#0#10#0&_2"},
                                                 {3, "3_x"},
                                                 {6, "6_404_1_1_0_0_0"},
                                                 {6, "6_77_1_1_0_8_8"},
                                                 {9, "9_4#3#0#0#0"}};
  for (const auto& [section, text] : damages) {
    List<std::string> sections = sound;
    sections[section] = text;
    EXPECT_FALSE(Game().runSave->LoadBattleFile(CompressStr(Join(sections, "\n")))) << text;
  }

  Prefs::Get().DeleteKey(Key_DamagedSaveFileBattle);
  Prefs::Get().SetString(Key_SaveFileBattle, "not a save");
  Relaunch();
  ConfirmPopup(driver);
  EXPECT_EQ(PopupText(), Tr("save_runDamaged"));
  ConfirmPopup(driver);
  driver.WaitFor("mainTownCtn");
  EXPECT_EQ(RunSave::GetSavedBattle(), "");
  EXPECT_EQ(Prefs::Get().GetString(Key_DamagedSaveFileBattle), "not a save");
}

}  // namespace
}  // namespace quennet
