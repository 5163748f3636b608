// Takes every rune through a run: gained, described, played with, saved, resumed, and sold or lost. Then seeded random
// loadouts do the same. With numbers as arguments, only the loadouts of those numbers are played.
#include <fmt/core.h>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/random.h"
#include "engine/text/text.h"
#include "game/battle/damage_performance.h"
#include "game/battle/locks.h"
#include "game/battle/pair_rules.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/records.h"
#include "game/map/map_flow.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_dispatch.h"
#include "game/runes/rune_views.h"
#include "game/shops/card_select.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/rune_shop_panel.h"
#include "game/shops/weapon_shop.h"
#include "playtest/fighting.h"
#include "playtest/scenario.h"
#include "playtest/start.h"

namespace quennet {
namespace {

constexpr int kMapId = 1;
constexpr const char* kStageId = "99_1";
constexpr int kLowHp = 35;
constexpr float kLongestPlay = 300;
constexpr int kRandomLoadoutsPerRun = 10;

struct Loadout {
  int hero = 1;
  List<int> runes;
  /// Beside the hero's own.
  List<int> skills;
  int enemySkill = 0, enchantment = 0, blessing = 0, potion = 0;
  bool narrowDeck = false;
};

bool HasRoom(const Loadout& loadout, int id) {
  const GameData& data = *Game().data;
  const auto kind = data.id2RuneDataDic[id]->equipType;
  const int held = loadout.runes.CountIf([&](int other) { return data.id2RuneDataDic[other]->equipType == kind; });
  return held < (kind == Korund::RuneType::Artifact ? data.gamedata_runeAmountMax : RunState::RuneAountMax_Tali());
}

/// Fills in what is not a rune, going round each table as `number` rises.
void AddExtras(Loadout& loadout, int number) {
  const GameData& data = *Game().data;
  const auto cycle = [number](const auto& table) { return table.Keys()[number % table.Count()]; };
  loadout.enemySkill = cycle(data.id2EnemyRuneDataDic);
  loadout.enchantment = cycle(data.id2CardRuneDic);
  loadout.blessing = cycle(data.id2GiftRuneDic);
  loadout.potion = cycle(data.id2PotionDic);
  loadout.narrowDeck = number % 4 == 2;
  if (number % 3 == 0)
    loadout.skills =
        data.id2CharaSkillDic.Keys().Where([&](int id) { return data.id2CharaSkillDic[id]->belongCharaId == 0; });
}

/// Every accessory and talisman once, a hero's own with that hero, and then random ones.
List<Loadout> PlanLoadouts(int randomOnes, int seed) {
  const GameData& data = *Game().data;
  const List<int> heroes = data.chara2SkillList.Keys();
  Dictionary<int, List<int>> byOwner;
  for (const auto& [id, rune] : data.id2RuneDataDic) byOwner.GetOrAdd(rune->belongCharaId).Add(id);

  List<Loadout> loadouts;
  for (const auto& [owner, ids] : byOwner) {
    for (const int id : ids) {
      if (id == ids[0] || !HasRoom(loadouts.Last(), id))
        loadouts.Add({owner != 0 ? owner : heroes[loadouts.Count() % heroes.Count()]});
      loadouts.Last().runes.Add(id);
    }
  }
  RandomGenerator random(seed);
  const List<int> all = data.id2RuneDataDic.Keys();
  const auto draw = [&] { return all[random.Range(1, all.Count())]; };
  for (int i = 0; i < randomOnes; ++i) {
    // Copiers are rare, and the likeliest to go wrong in company.
    loadouts.Add(
        {heroes[random.Range(0, heroes.Count())], {Number(i % 2 ? Accessory::TracingPaper : Accessory::Parrot)}});
    for (int id = draw(); HasRoom(loadouts.Last(), id); id = draw()) loadouts.Last().runes.Add(id);
  }
  for (int i = 0; i < loadouts.Count(); ++i) AddExtras(loadouts[i], i);
  return loadouts;
}

class Trial {
 public:
  Trial(Driver& driver, const Loadout& loadout) : driver(driver), loadout(loadout) {}

  void Play() {
    Equip();
    Describe();
    Fight();
    Describe();
    SaveAndResume();
    SellAll();
  }

 private:
  void Equip() {
    run.nowCharaId = loadout.hero;
    game.playerData->GetTrainCharaInfo(loadout.hero)->star = 5;
    game.map->TpMap(kMapId);
    driver.Wait(2);
    AwaitMap();
    for (const RunePtr& gift : run.NowAllRuneList()) run.DropRune(gift);
    for (const int id : loadout.skills) run.charaSkillList.Add(std::make_shared<Rune>(id, RuneType::角色技能));
    for (const int id : loadout.runes) {
      Expect(run.AddRune(std::make_shared<Rune>(id, RuneType::通用饰品), false), "room for the loadout");
    }
    for (int i = 0; i < run.card_all.Count() && loadout.enchantment != 0; i += 4) {
      run.GetCardData(run.card_all[i])->AddCardRune(std::make_shared<CardRune>(loadout.enchantment));
    }
    game.runeBar->AddGiftRune(loadout.blessing);
    if (loadout.narrowDeck) NarrowDeck();
  }

  /// Two colours that no deck starts with and two shapes, so that the rarer conditions come up.
  void NarrowDeck() {
    for (const int id : run.card_all) {
      CardData& card = *run.GetCardData(id);
      card.elementType = id % 3 == 0 ? CardElementType::粉 : CardElementType::紫;
      card.weaponType = id % 2 == 0 ? CardWeaponType::三角 : CardWeaponType::圆圆;
    }
  }

  /// Turns down any offer that a rune or potion has opened, and waits for the bar.
  void AwaitMap() {
    driver.WaitUntil("the rune bar on the map", [this] {
      if (driver.CanTap("Btn_skip/btn")) driver.Tap("Btn_skip/btn");
      if (game.weaponShop->root_shop_weapon) LeaveWeaponShop();
      return !game.roots->stage_fight && !game.map->clickBlock &&
             driver.ReachablePoint(game.runeBar->runeItemList[0]->transform);
    });
  }

  void LeaveWeaponShop() {
    driver.Wait(2);
    game.weaponShop->OpenWeaponShop(false);
    driver.Wait(2);
  }

  void Describe() {
    bool triedToSell = false;
    for (const RunePtr& rune : run.NowAllRuneList()) {
      driver.Tap(game.runeBar->GetRuneUiItem(rune)->transform);
      Expect(game.runeDetail->nowDescRune == rune, "a tap to describe the rune");
      if (!std::exchange(triedToSell, true)) TryToSellAway(rune);
      ReadAndClose();
    }
    for (const GiftRunePtr& blessing : run.nowGiftRuneList) {
      driver.Tap(game.runeBar->GetGiftRuneUiItem(blessing)->transform);
      ReadAndClose();
    }
  }

  /// Away from a shop the sell button stands faded; a tap on it keeps the rune and says where runes are sold.
  void TryToSellAway(const RunePtr& rune) {
    driver.Tap("content/btn_sell");
    driver.Wait(0.2f);
    const std::string said = Tr("rune_sell_shopOnly");
    Expect(game.roots->PopoutWindowLayer->Children().Any([&](Ref<Node> popup) {
      return popup->IsActiveSelf() && popup->name.starts_with("hint_popText") &&
             popup->Get<Text>("bg/text")->text == said;
    }),
           "a tap on the faded sell button to say where runes are sold");
    Expect(run.NowAllRuneList().Contains(rune) && game.runeDetail->nowDescRune == rune,
           "the rune to stay, and its box open");
    driver.Shot("sell-away");
  }

  void ReadAndClose() {
    driver.Wait(0.3f);
    const std::string text = game.runeDetail->root_runeDesc->Get<Text>("content/detail/tmp")->text;
    Expect(!text.empty() && !Contains(text, "ERROR"), "a description, not: " + text);
    driver.Shot("description");
    driver.TapAt({10, 300});
  }

  void Fight() {
    // Too tough to fall to any loadout, until it has seen a change and a few plays.
    const Json row{{"stage", kStageId},
                   {"enemyId", 1},
                   {"hp", 1'000'000'000'000},
                   {"atk", 3},
                   {"skill", {loadout.enemySkill}},
                   {"bgId", "forest"},
                   {"deck", ""},
                   {"openCut", ""},
                   {"dropList", {"1#5"}},
                   {"dropList_simulate", Json::array()}};
    game.data->id2FightStageDataDic.Set(kStageId, std::make_shared<FightStageData>(row));
    run.charaHp = kLowHp;
    game.map->StartFightWithAni(kStageId, 0);
    for (int turn = 0; WaitForTurn(driver); ++turn) {
      Expect(turn < 40, "the enemy to fall");
      if (turn == 2) driver.Shot("fight");
      if (turn >= 4) run.enemyHp = std::min(run.enemyHp, 1.0);
      // Some runes wait for the last hit point. It is made up again before the enemy strikes.
      if (turn == 3) run.charaHp = 1;
      if (turn == 0 && run.changeCardNum > 0 && !game.locks->changeCardLock()) {
        ChangeCards(driver, ChooseCards(turn));
        continue;
      }
      PlayCards(driver, ChooseCards(turn));
      const DpState& state = game.performance->dpState;
      driver.WaitUntil(
          "the score", [&] { return state == DpState::计分滚动 || state == DpState::等待; }, kLongestPlay);
      run.charaHp = std::max(run.charaHp, kLowHp);
    }
    CollectDrops(driver);
    driver.Wait(1);
    std::make_shared<GiftRune>(loadout.potion, GiftRune::RuneType::药水)->OnGet_Potion();
    driver.Wait(1);
    AwaitMap();
  }

  /// The best pair with whatever else fits; every third turn, a single card.
  List<int> ChooseCards(int turn) const {
    if (turn % 3 == 2) return {run.card_inHand[0]};
    List<int> cards = game.pairRules->GetMaxPairs(run.card_inHand).cards;
    for (const int card : run.card_inHand) {
      if (cards.Count() < run.PreUseCardMax()) cards.AddUnique(card);
    }
    return cards;
  }

  List<std::string> Records() const {
    List<std::string> records;
    for (const RunePtr& rune : run.NowAllRuneList()) records.Add(rune->ToSaveString());
    for (const GiftRunePtr& blessing : run.nowGiftRuneList) records.Add(blessing->ToSaveString());
    return records;
  }

  void SaveAndResume() {
    // Copiers that lost their target in a loop choose again when a run is resumed.
    game.runes->TriRuneEvent(RuneEvent::改变饰品位置时);
    const List<std::string> before = Records();
    game.runSave->SaveBattleFile("runes");
    Expect(game.runSave->LoadBattleFile(RunSave::GetSavedBattle()), "the save to load");
    Expect(Records() == before, Join(before, " ") + " to be resumed, not " + Join(Records(), " "));
    AwaitMap();
  }

  void SellAll() {
    game.runeShop->OpenShop(true);
    driver.Wait(3);
    if (game.weaponShop->root_shop_weapon) LeaveWeaponShop();
    driver.Shot("shop");
    while (!run.NowAllRuneList().Empty()) {
      const RunePtr rune = run.NowAllRuneList()[0];
      driver.Tap(game.runeShopPanel->root_shop->Find(run.nowRuneList.Empty() ? "playerRune/tali" : "playerRune/runes")
                     ->Child(0));
      driver.Tap("content/btn_sell");
      driver.WaitUntil("the sale", [&] { return !run.NowAllRuneList().Contains(rune); });
      if (rune->Is(Accessory::CuckooEgg)) driver.Wait(2);
    }
    game.runeShop->OpenShop(false);
    driver.WaitUntil("the shop to close", [this] { return !game.runeShopPanel->root_shop; });
    driver.Wait(1);
  }

  Driver& driver;
  const Loadout& loadout;
  GameMain& game = Game();
  RunState& run = *game.run;
};

RunePtr Give(Accessory id) {
  const auto rune = std::make_shared<Rune>(Number(id), RuneType::通用饰品);
  Game().run->AddRune(rune, false);
  return rune;
}

/// Holds the first accessory of a row of slots and drags it over the next two.
void Reorder(Driver& driver, Ref<Node> row) {
  RunState& run = *Game().run;
  for (const Accessory id : {Accessory::Brick, Accessory::Cactus, Accessory::TracingPaper}) Give(id);
  const List<RunePtr> before = run.nowRuneList;
  const auto slot = [&](int index) { return driver.ReachablePoint(row->Child(index)).value(); };
  driver.Tap(row->Child(0), 0.7f);
  driver.Wait(0.5f);
  driver.Shot("reorder");
  driver.Drag(slot(0), slot(2), 1);
  driver.Wait(0.5f);
  driver.TapAt({10, 600});
  Expect(run.nowRuneList == List<RunePtr>{before[1], before[2], before[0]}, "the dragged accessory to end up last");
  Expect(before[2]->ReflectRune() == before[0], "the copier to hear of the new order");
  for (const RunePtr& rune : before) run.DropRune(rune);
}

/// A Parting Gift flies to the bar, joins the run when it lands, and shows what it is.
void GrantRune(Driver& driver) {
  GameMain& game = Game();
  std::make_shared<Rune>(Number(Skill::PartingGift), RuneType::角色技能)->TriRuneEvent(RuneEvent::复活时);
  driver.Wait(0.3f);
  driver.Shot("granted");
  Expect(game.run->nowRuneList.Empty(), "a granted rune to be on its way");
  driver.WaitUntil("the granted rune to be described", [&] { return game.runeDetail->nowDescRune != nullptr; });
  driver.Wait(0.3f);
  driver.Shot("landed");
  driver.TapAt({10, 300});
  Expect(game.run->nowRuneList[0]->Is(Accessory::PhoenixPlume), "the granted rune to be held");
  game.run->DropRune(game.run->nowRuneList[0]);
}

/// Refreshes the open shop until a Charming Smile makes that free, which the Wishing Coin rewards.
void CharmShopkeeper(Driver& driver) {
  RunState& run = *Game().run;
  run.charaSkillList = {std::make_shared<Rune>(Number(Skill::CharmingSmile), RuneType::角色技能)};
  Give(Accessory::WishingCoin);
  constexpr int kPurse = 500;
  for (int tries = 0; tries == 0 || run.dungeonMoney <= kPurse; ++tries) {
    Expect(tries < 50, "a free refresh");
    run.AddMoney(kPurse - run.dungeonMoney);
    driver.Tap("Btn_RefreshShop");
    driver.Wait(0.3f);
  }
  driver.Shot("charmed");
  Expect(run.dungeonMoney == kPurse + 30, "the refresh to cost nothing and the coin to pay");
}

/// A potion acts once its overlay has played.
void BuyPotion(Driver& driver) {
  GameMain& game = Game();
  game.potionShop->OpenPotionShop(true);
  driver.WaitUntil("the potions", [&] { return !game.potionShop->sellingPotion.Empty(); });
  game.potionShop->sellingPotion[0].id = Number(Potion::OctopusInk);
  const int hand = game.run->HandCardsNum();
  driver.Tap(game.potionShop->root_shop_potion->Find("ItemGroup")->Child(0)->Find("btn"));
  driver.Wait(0.7f);
  driver.Shot("potion");
  Expect(driver.TryFind("Ani_Get") && game.run->HandCardsNum() == hand, "the overlay before the effect");
  driver.WaitUntil("the potion to act", [&] { return game.run->HandCardsNum() == hand + 1; });
  driver.Tap("Btn_ExitShop");
}

/// What no loadout does by itself, on the emptied bar of the last one.
void TryTheRest(Driver& driver) {
  GameMain& game = Game();
  Reorder(driver, game.runeBar->runeItemList[0]->transform->Parent());
  GrantRune(driver);
  game.runeShop->OpenShop(true);
  driver.Wait(3);
  Reorder(driver, game.runeShopPanel->root_shop->Find("playerRune/runes"));
  CharmShopkeeper(driver);
  driver.Tap("Btn_ExitShop");
  driver.Wait(3);
  BuyPotion(driver);
}

std::string Play(const ScenarioOptions& options) {
  Driver driver(options.driver);
  StartInTown(driver);
  Game().timeSpeed = 2;
  Game().OnTimeChange();
  const List<Loadout> loadouts = PlanLoadouts(kRandomLoadoutsPerRun * options.runs, options.driver.seed);
  int played = 0;
  for (int i = 0; i < loadouts.Count(); ++i) {
    if (!options.arguments.Empty() && !options.arguments.Contains(std::to_string(i))) continue;
    // Talents come with the profile: a few loadouts have them all.
    Game().playerData->SetRuneTreeLv(i % 4 == 1 ? Game().data->runeTree_maxLv : 0);
    try {
      Trial(driver, loadouts[i]).Play();
    } catch (const std::exception& failure) {
      Fail("loadout {} (hero {}, runes {}, enemy skill {}, card rune {}, blessing {}): {}", i, loadouts[i].hero,
           Join(loadouts[i].runes, " "), loadouts[i].enemySkill, loadouts[i].enchantment, loadouts[i].blessing,
           failure.what());
    }
    ++played;
  }
  Expect(played > 0, "a loadout of that number");
  TryTheRest(driver);
  return fmt::format("played, saved, resumed and sold {} loadouts", played);
}

const Scenario kRunes("runes", "Takes every rune through a fight, a save and a sale", Play, Scenario::Runs::Count);

}  // namespace
}  // namespace quennet
