// The run in progress: its seed, deck, runes, money, hit points and counters.
#pragma once

#include <string>

#include "base/big_int.h"
#include "game/core/topic.h"
#include "game/data/fwd.h"

namespace quennet {

struct PairsBuild;

enum class TotalVal {
  当前章节精炼武器的次数,  // weapons refined
  当前章节摧毁武器的次数,  // weapons destroyed
  当前章节制造武器的次数,  // weapons made
  当前章节购买宝箱的次数,  // chests bought
  当前章节附魔武器的次数,  // weapons enchanted
  当前章节升级技能的次数,  // skills upgraded
  当前章节总卖出饰品次数,  // runes sold
  当前章节总获得金币,      // gold gained
  当前章节抽牌数量,        // cards drawn
  当前章节换牌数量,        // cards changed
  当前章节出牌数量,        // cards played
  总刷新商店数,            // shop refreshes
  length
};

enum class ExVal {
  小菠萝商店额外高级饰品出现概率,  // extra chance of a rarer rune in the pineapple's shop
  length
};

class RunState : public Topic {
 public:
  explicit RunState(GameMain& game);

  /// Starts a new run when `isAll`, and in any case a new fight's counters.
  void ResetTotal(bool isAll);

  // Random numbers.

  /// In [from, to). The n-th draw depends only on the seed, n and the range.
  int GetRandomValue(int from, int to);
  int GetNowSeed() const;
  int GetNowSeedOffset() const { return seedOffset; }
  static int GetNewSeed();
  /// These two do not follow the seed. The element is never purple or pink.
  static CardWeaponType RandomWeapon();
  static CardElementType RandomElement();

  int oriSeed = 0;
  int seedOffset = 0;

  // Cards.

  std::shared_ptr<CardData> AddNewCard(CardElementType element, CardWeaponType weapon, bool withEvent = true,
                                       int cardRuneId = 0);
  void AddNewCard(std::shared_ptr<CardData> card, bool withEvent = true);
  std::shared_ptr<CardData> AddNewCardCopy(const CardData& card);
  /// The id for a card that is about to join the deck.
  int NextCardId() const;
  /// Takes the card out of the deck, unless it is the last. Its record stays.
  void DeleteCard(int id);
  /// Also by the id of a copy. Throws when there is none.
  std::shared_ptr<CardData> GetCardData(int id) const;
  /// The first such card of the draw pile, or null.
  std::shared_ptr<CardData> FindCard(CardElementType element, CardWeaponType weapon) const;
  std::shared_ptr<CardData> FindCard(CardElementType element) const;
  std::shared_ptr<CardData> FindItemCard(int cardRuneId) const;
  /// The id of the last such card of `list`, or 0.
  int FindCard(CardElementType element, CardWeaponType weapon, const List<int>& list) const;
  /// Deleted cards count too.
  int GetCardNumInDeckWithElement(CardElementType element) const;
  int AdvanceCardNum() const;
  int SteelCardNum() const;
  static int MaxCardLv() { return 0; }
  void RefreshDeckNumTmp() const;

  /// Every card that the run has made, and summoned ones while they last.
  Dictionary<int, std::shared_ptr<CardData>> cardDic_now;
  /// The deck, and the draw pile with its top first.
  List<int> card_all;
  List<int> card_deck;
  List<int> card_inHand;
  List<int> card_played;

  // Runes.

  /// False when its bar is full. `addPlayBack` says that the player bought or took it.
  bool AddRune(std::shared_ptr<Rune> rune, bool addPlayBack);
  void DropRune(std::shared_ptr<Rune> rune);
  bool AddGiftRune(std::shared_ptr<GiftRune> giftRune);
  /// Makes the rune-tree runes that the profile has unlocked.
  void RebuildRuneTree();
  /// An id. When `except` leaves none of that rarity, one of the next rarer; `forceAll` ignores `except`.
  int GetRandomRune(RuneRare rare, bool forceAll = false, const List<int>& except = {});
  int GetRandomRuneExcept(RuneRare rare, int except);
  /// The first with that id, or null: among the slotted runes; those and the talismans; the hero's skills.
  std::shared_ptr<Rune> GetPlayerRuneWithId(int id) const;
  std::shared_ptr<Rune> TryGetRuneWithId(int id) const;
  std::shared_ptr<Rune> TryGetSkillWithId(int id) const;
  /// The slotted runes, then the talismans.
  List<std::shared_ptr<Rune>> NowAllRuneList() const;
  int AllRuneSellPriceSum() const;
  static bool isRareClass(RuneRare rare);

  List<std::shared_ptr<Rune>> nowRuneList;
  List<std::shared_ptr<Rune>> nowRuneList_Tali;
  List<std::shared_ptr<Rune>> nowRuneList_runeTree;
  List<std::shared_ptr<Rune>> charaSkillList;
  /// Blessings and potions.
  List<std::shared_ptr<GiftRune>> nowGiftRuneList;
  List<std::shared_ptr<GiftRune>> nowPotionList;

  // The hero, and the limits that the settings, potions and runes give.

  void AddMoney(int add, bool isPlayBack = false);
  void RefreshPlayerHpTmp() const;
  int CharaHpMax() const;
  int HandCardsNum() const;
  int PreUseCardMax() const;
  int ChangeCardNumMax() const;
  int RuneAountMax() const;
  static int RuneAountMax_Tali() { return 3; }

  int nowCharaId = 0;
  int charaHp = 0;
  int dungeonMoney = 0;
  static constexpr int kBaseSightDistance = 3;
  int charaSighDistance = kBaseSightDistance;
  int seeAd2RebirthChance = 0;
  int exPlayerHpMax_runeTree = 0;
  int exPlayerHpMax_potion = 0;
  int ex_handCardsNum_potion = 0;
  int ex_preUseCardMax_potion = 0;
  int ex_changeCard_potion = 0;

  // The fight.

  const std::string& NowStageId() const { return nowFightStageId; }
  std::shared_ptr<FightStageData> NowStageData() const;
  bool IsFirstPlayCard() const { return total_played_stage == 1; }
  bool IsFirstChangeCard() const { return ChangeCardNumMax() == changeCardNum + 1; }
  bool UnlockExPair(ExPairType exPairType) const;
  PairsType UseMostPairType() const;

  std::string nowFightStageId;
  double enemyHp = 0;
  double enemyHpMax = 0;
  int enemyDmg = 1;
  /// While set, damage leaves the enemy at least 1 HP.
  bool lockEnemyHpToGt1 = false;
  /// Changes left, and plays made.
  int changeCardNum = 0;
  int total_played_stage = 0;
  Dictionary<PairsType, std::shared_ptr<PairsBuild>> pairTypeBuildDic;
  ExPairType exPairFlags{};

  // The map and its shops.

  /// A trial run of the abyss, without cost or progress.
  bool isAbyssSimulating = false;
  int eventActiveMax = 0;
  int eventActiveStack = 0;
  int eventTriGapStack = 0;
  int tempRefreshCount = 0;
  int freeRefreshShopCount = 0;

  // Records.

  BigInt NowAbyssMaxDmg() const;
  void SetNowAbyssMaxDmg(const BigInt& damage);
  /// Marks that last for the run and are saved with it. An absent one is "".
  std::string GetBlackBoard(const std::string& key) const { return tempBlackBoard.GetOr(key); }
  void SetBlackBoard(const std::string& key, std::string value) { tempBlackBoard.Set(key, std::move(value)); }
  void DeleteBlackBoard(const std::string& key) { tempBlackBoard.Remove(key); }

  BigInt total_maxDamage;
  BigInt total_stageDealAllDamage;
  BigInt total_maxDamage_stage;
  BigInt total_dealDamage_stage;
  Dictionary<TotalVal, int> totalValDic;
  Dictionary<ExVal, float> exValDic;
  Dictionary<std::string, std::string> tempBlackBoard;

 private:
  void ResetRun();
  void ResetDeck();
  void ResetRunes();
  void ResetSkills();
  void ResetTotals();
  std::shared_ptr<CardData> FirstInDrawPile(const std::function<bool(const CardData&)>& matches) const;
  int RandomOf(const List<int>& ids);
};

}  // namespace quennet
