/*
 * Checks the player's profile: the limits on item counts, the text it is saved as, how a stored
 * text is loaded when it is old or damaged, and what a new day brings. Most tests run in a game
 * already in the town, change the profile through Player(), then relaunch or load and compare. The
 * saved text serves as the measure of a full round trip.
 */
#include "game/core/profile.h"

#include "engine/services/prefs.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/achieve_counters.h"
#include "game/core/in_town.h"
#include "game/core/player_data.h"
#include "game/core/run_state.h"
#include "game/core/text_codec.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/runes/rune_types.h"
#include "game/shell/tasks/task_mgr.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::IsSupersetOf;

// Goes through Game() at each call, so after Relaunch it gives the new game's profile; a reference
// kept from before would not.
PlayerData& Player() { return *Game().playerData; }

using ProfileTest = InTown;

TEST(PlayerDataTest, AnItemCountStaysBetweenZeroAndTheLimit) {
  using enum PlayerData::UseItemRet;
  PlayerData player;
  EXPECT_EQ(player.AddItem("7", 0), 处理成功);
  // Taking from an item the player lacks is refused, and neither this call nor adding zero leaves
  // an entry behind.
  EXPECT_EQ(player.AddItem("7", -1), 减少道具不足);
  EXPECT_TRUE(player.id2ItemNum.Empty());
  player.AddItem("7", 5);
  // 5 plus the limit is too many: the call reports the overflow, yet the count is filled up to the
  // limit.
  EXPECT_EQ(player.AddItem("7", PlayerData::ITEM_AMOUNT_LIMIT), 增加道具超出上限);
  EXPECT_EQ(player.GetItemNum("7"), PlayerData::ITEM_AMOUNT_LIMIT);
}

TEST_F(ProfileTest, TheNextLaunchReadsBackTheSameText) {
  const int rune = Game().data->rare2RuneDic[RuneRare::神话][0];
  Game().runeInventory->AddDrawn(rune);
  Player().AddItem("11", 320);
  Player().AddItem("1", 5);
  *Player().GetTrainCharaInfo(2) = CharaTrainData("120#3#2");
  // The tasks hear of a level set here, as they would of one reached in play.
  TaskMgr::Instance()->ReportLevelHeld();
  Player().SetPlayInfo(PlayerData_Game::当前使用角色Id, "2");
  Player().event2SavePoint.Set(12, 4);
  Player().savedGameKey.Set("旗", true);
  Game().achieve->AddAchieveData(AchieveType::累计获得金币数达到X, 250);
  const std::string text = Player().SaveAllToLocal();

  Relaunch();
  // Saving again right after the load must give the same text, which covers every saved field, not
  // only those checked below.
  EXPECT_EQ(Player().SaveAllToLocal(), text);
  EXPECT_TRUE(Game().runeInventory->Owns(rune));
  EXPECT_EQ(Game().run->nowCharaId, 2);
  EXPECT_EQ(Player().GetTrainCharaInfo(2)->lv, 3);
  EXPECT_EQ(Player().GetItemNum("11"), 320);
  // Five of item "1" were added before the save, but this item is not carried over to the next
  // launch.
  EXPECT_EQ(Player().GetItemNum("1"), 0);
  EXPECT_FALSE(Prefs::Get().HasKey(PlayerData::DamagedSaveFileKey));
}

TEST_F(ProfileTest, ALoadAppliesTheRulesOfOldProfiles) {
  PlayerData stored;
  stored.SetVal("Player_1", CompressStr(""));
  stored.SetVal("GameInfo_5", "4");
  // The second field is the level; 99 lies above the maximum and is brought down to CharaLvMax.
  stored.SetVal("CharaTrain_2", "0#99#1");
  stored.SetVal("Player_10", CompressStr("a\nevent$10$ani@Companion_Show\n"));

  Player().LoadAllFromInfoStrOrLocal(stored.ToSaveStr(), false);
  // "1_1Unlock" is not in the stored list, so the load adds it, while the "event$10$..." line is
  // dropped and "a" is kept.
  EXPECT_THAT(Player().savedGameKey.Keys().Items(), ElementsAre("1_1Unlock", "a"));
  EXPECT_EQ(Player().GetTrainCharaInfo(2)->lv, CharaLvMax);
  EXPECT_EQ(Player().GetTrainCharaInfo(1)->lv, 1);
  EXPECT_EQ(Player().PlayerLv(), 1);
  EXPECT_EQ(PopupText(), "");
}

TEST_F(ProfileTest, ADamagedProfileKeepsWhatIsSoundAndIsSetAside) {
  Player().SetVal("Player_0", "not Base64!");
  // Only the middle entry is unreadable; items 11 and 5 on either side must survive it.
  Player().SetVal("Player_1", CompressStr("11=40#4=many#5=2"));
  Player().SetVal("GameInfo_2", "404");
  Player().SetVal("CharaTrain_2", "1#");
  Player().SetVal("CharaTrain_3", "0#4#1");
  const std::string damaged = Player().ToSaveStr();
  Prefs::Get().SetString(PlayerData::SaveFileKey, damaged);

  Relaunch();
  EXPECT_EQ(PopupText(), Tr("save_profileDamaged"));
  // The text is set aside exactly as it was, before any repair.
  EXPECT_EQ(Prefs::Get().GetString(PlayerData::DamagedSaveFileKey), damaged);
  EXPECT_THAT(Player().id2ItemNum.Keys().Items(), IsSupersetOf({"11", "5"}));
  EXPECT_EQ(Player().GetTrainCharaInfo(3)->lv, 4);
  EXPECT_EQ(Game().run->nowCharaId, 1);
}

TEST_F(ProfileTest, ANewDayTopsTheTicketsUpOnce) {
  const auto checkWith = [](int tickets) {
    Player().SetItemNum("12", tickets);
    Game().profile->LoginNewDateCheck();
    return Player().GetItemNum("12");
  };
  // The launch already counted today, so nothing is added, and a stored date in the future adds
  // nothing either.
  EXPECT_EQ(checkWith(0), 0);
  Player().SetVal("LastLoginDate", "2999-01-01");
  EXPECT_EQ(checkWith(0), 0);
  // A date that cannot be read counts as a new day.
  Player().SetVal("LastLoginDate", "yesterday");
  EXPECT_EQ(checkWith(0), Game().data->gamedata_abyssTicketRefresh);
  Player().SetVal("LastLoginDate", "2001-01-01");
  // A stock of 20 is left as it is: the refresh neither adds to it nor cuts it down.
  EXPECT_EQ(checkWith(20), 20);
  // Two of the four checks met a new day, which takes the count from 1 to 3.
  EXPECT_EQ(Game().achieve->GetAchieveData(AchieveType::累计游玩X天), "3");
}

}  // namespace
}  // namespace quennet
