#include <cstdlib>
#include <functional>

#include <gmock/gmock.h>

#include "engine/services/application.h"
#include "engine/text/text.h"
#include "game/battle/pair_rules.h"
#include "game/battle/pairs.h"
#include "game/core/scene_roots.h"
#include "game/core/screen_fit.h"
#include "game/data/card_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/static_config.h"
#include "game/runes/card_rune.h"
#include "game/runes/gift_rune.h"
#include "game/shell/config_window.h"
#include "game/shops/card_select.h"
#include "game/shops/card_select_item_ui.h"
#include "game/shops/in_shop.h"
#include "game/shops/potion_shop.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

class CardSelectTest : public BesideShop {
 protected:
  CardSelectTest() { StartBesideShop(driver, kWeaponShop, 10); }

  /// Returns the option that was taken.
  CardSelectData Choose(PowerUpType type, int option) {
    select.OpenCardSelect(true, type);
    const CardSelectData chosen = select.cardSelectDataList[option];
    ChooseCard(driver, option);
    return chosen;
  }
  List<int> DeckCardsLike(const CardSelectData& kind) const {
    return run.card_all.Where([&](int id) {
      return run.GetCardData(id)->elementType == kind.Element() && run.GetCardData(id)->weaponType == kind.Weapon();
    });
  }

  /// Opens the card select for `type` and, in every language and at every shape, lets `check` try texts on its words
  /// at `path`: it answers why one is cramped there, or nothing where it fits. Answers each cramped text and where.
  List<std::string> CrampedInEveryLanguage(
      PowerUpType type, const char* path,
      const std::function<void(Text&, const std::function<void(std::string)>&)>& check) {
    select.OpenCardSelect(true, type);
    driver.Wait(1);
    Text& words = *select.root_cardSelect->Get<Text>(path);
    List<std::string> cramped;
    InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
      check(words, [&](const std::string& why) {
        cramped.Add(fmt::format("{} {}x{} '{}' {}", kLanguageCodes.at(language), size.x, size.y, words.text, why));
      });
    });
    return cramped;
  }

  CardSelect& select = *game.cardSelect;
};

// The look sets no word smaller than 0.38 units: a chosen strike's power, before and after the training, and its name
// and level keep that size where the options are drawn smallest, on a narrow phone.
TEST_F(CardSelectTest, AStrikesPowerAndLevelKeepTheLeastSizeOfWordsAtEveryShape) {
  constexpr float kLeastUnits = 0.38f;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(0.5f);
    select.OpenCardSelect(true, PowerUpType::牌型);
    driver.Wait(1);
    select.OnClickCardSelect(0);
    driver.Wait(1);
    const float unit = static_cast<float>(height) / game.roots->uiRoot->sizeDelta.y;
    for (const char* path : {"boneFollow/power", "tmp", "after"}) {
      const Ref<Text> words = select.root_cardSelect->Find("cardGroup")->Child(0)->Get<Text>(path);
      ASSERT_FALSE(words->Overflows()) << path;
      const float pixels = ScreenRectOf(*words->node, {{0, 0}, Vec2(words->ShownSize())}).size.y;
      EXPECT_GE(pixels / unit, kLeastUnits) << path << " at " << width << "x" << height;
    }
    select.OnClickCardSelectSkip();
    driver.Wait(2);
  }
}

TEST_F(CardSelectTest, TapsAfterTheConfirmationChangeNothing) {
  select.OpenCardSelect(true, PowerUpType::牌型);
  driver.Wait(1);
  const PairsBuild& chosen = *run.pairTypeBuildDic[select.cardSelectDataList[0].Pair()];
  const PairsBuild& other = *run.pairTypeBuildDic[select.cardSelectDataList[1].Pair()];
  const int level = chosen.lv;
  select.OnClickCardSelect(0);
  select.OnClickCardSelectConfirm();
  select.OnClickCardSelect(1);
  select.OnClickCardSelectSkip();
  select.OnClickCardSelectConfirm();
  driver.Wait(2);
  EXPECT_EQ(chosen.lv, level + 1);
  EXPECT_EQ(other.lv, level);
}

// A chosen strike shows what it deals now above what the training makes of it, and the map hears the outcome.
TEST_F(CardSelectTest, TrainingShowsTheStrikeBeforeAndAfterAndSaysItLastsTheRun) {
  select.OpenCardSelect(true, PowerUpType::牌型);
  driver.Wait(1);
  const PairsType pair = select.cardSelectDataList[0].Pair();
  const std::string now = fmt::format("{}</color><color=#FFFFFF> x </color><sprite=27><color=#FFEB00>{}",
                                      game.pairRules->BaseDamage(pair), game.pairRules->BaseCombo(pair));
  select.OnClickCardSelect(0);
  driver.Wait(0.5f);
  const Ref<Node> option = select.root_cardSelect->Find("cardGroup")->Child(0);
  const Text& power = *option->Get<Text>("boneFollow/power");
  EXPECT_NE(power.text.find(now), std::string::npos) << power.text;
  // The card's lower band holds one line: what the training makes of the strike stands under its name and level.
  EXPECT_EQ(power.LineTexts().size(), 1U) << power.text;
  const Ref<Node> after = option->Find("after");
  ASSERT_TRUE(after->IsActiveInHierarchy());
  EXPECT_NE(after->Get<Text>()->text.find("→"), std::string::npos);
  const Text& named = *option->Get<Text>("tmp");
  const Rect nameLines = named.ShownRect();
  const float nameFoot = option->InverseTransformPoint(named.node->TransformPoint({nameLines.min, 0})).y;
  const Rect afterLines = after->Get<Text>()->ShownRect();
  EXPECT_LE(option->InverseTransformPoint(after->TransformPoint({afterLines.Max(), 0})).y, nameFoot + 0.01f);

  const int level = run.pairTypeBuildDic[pair]->lv;
  select.OnClickCardSelectConfirm();
  driver.WaitUntil("the word on the training", [&] {
    const Ref<Node> hint = driver.TryFind("TempHint/purple/ctn/tmp");
    return hint && hint->IsActiveInHierarchy() &&
           hint->Get<Text>()->text == Tr("cs_trained", StaticConfig::GetNameStr(pair), level + 1);
  });
}

// A strike's name under its card, at the smithy, takes two lines at most at its own size, above its level, in every
// language and at every shape: the longest names, as "Grand Quadruple Blow", fill the room between two cards.
TEST_F(CardSelectTest, EveryStrikesNameTakesTwoLinesAtItsSizeInEveryLanguage) {
  select.OpenCardSelect(true, PowerUpType::牌型);
  driver.Wait(1);
  const Ref<Node> slot = select.root_cardSelect->Find("cardGroup")->Child(1);
  CardSelectItemUI option(slot, {});
  const Text& words = *slot->Get<Text>("tmp");
  List<std::string> cramped;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    for (const auto& [pair, build] : run.pairTypeBuildDic) {
      // Chosen, its level shows the one it goes to as well.
      option.RefreshPairTypeTmp(pair, true);
      const std::vector<std::string> lines = words.LineTexts();
      if (lines.size() > 3 || words.ShownSize() < words.fontSize * 0.99f || words.Overflows()) {
        cramped.Add(fmt::format("{} {}x{} '{}': {} lines at {:.2f} of {:.2f}", kLanguageCodes.at(language), size.x,
                                size.y, StaticConfig::GetNameStr(pair), lines.size(), words.ShownSize(),
                                words.fontSize));
      }
    }
  });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// A card to be forged is judged by what it deals and its kind: each option prints on its own card, as the hand does,
// the damage of the card that it makes, the card rune's share included, beside the rune's mark when it comes with one;
// the chosen one's kind is named above them.
TEST_F(CardSelectTest, ForgedCardsPrintTheirDamageOnThemselvesAndTheChosenKindAbove) {
  select.OpenCardSelect(true, PowerUpType::造卡);
  driver.Wait(1);
  const Ref<Node> group = select.root_cardSelect->Find("cardGroup");
  const auto onScreen = [](const Node& node) { return ScreenRectOf(node, node.LocalRect()); };
  const auto inside = [](const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.Max().x <= outer.Max().x &&
           inner.Max().y <= outer.Max().y;
  };
  // The last option is shown again with a mark.
  const int marked = select.cardSelectDataList.Count() - 1;
  CardSelectItemUI(group->Child(marked), {})
      .SetInfo(select.cardSelectDataList[marked].Element(), select.cardSelectDataList[marked].Weapon(),
               Number(Enchantment::Arrowhead), true);
  select.cardSelectDataList[marked].val3 = Number(Enchantment::Arrowhead);
  driver.Wait(0.5f);
  for (int i = 0; i < select.cardSelectDataList.Count(); ++i) {
    const CardSelectData& option = select.cardSelectDataList[i];
    CardData made(0, option.Weapon(), option.Element());
    if (option.val3 > 0) made.AddCardRune(std::make_shared<CardRune>(option.val3));
    const std::string printed = fmt::format("{}<sprite=26>", made.dmg + made.ExDmg());
    const List<Ref<Text>> shown =
        group->Child(i)->AllInTree<Text>(Search::ActiveOnly).Where([&](const Ref<Text>& words) {
          return words->text == printed;
        });
    ASSERT_EQ(shown.Count(), 1) << "option " << i << " shows " << printed << " once";
    const Text& number = *shown[0];
    EXPECT_FALSE(number.Overflows());
    const Rect card = onScreen(*group->Child(i)->Find("boneFollow/hold"));
    const Rect lines = ScreenRectOf(*number.node, number.ShownRect());
    EXPECT_TRUE(inside(lines, card)) << "option " << i << ": its number's lines stand from " << lines.min.y << " to "
                                     << lines.Max().y << " px, its card from " << card.min.y << " to " << card.Max().y;
    if (option.val3 == 0) continue;
    const Rect mark = onScreen(*group->Child(i)->Find("boneFollow/cardRunes")->Child(0));
    EXPECT_TRUE(inside(mark, card));
    EXPECT_TRUE(mark.Max().x <= lines.min.x || lines.Max().x <= mark.min.x)
        << "the mark from " << mark.min.x << " to " << mark.Max().x << " px, the number from " << lines.min.x << " to "
        << lines.Max().x;
  }
  const Text& kind = *select.root_cardSelect->Get<Text>("Kind");
  EXPECT_EQ(kind.text, "");
  select.OnClickCardSelect(1);
  driver.Wait(0.5f);
  const CardSelectData& chosen = select.cardSelectDataList[1];
  EXPECT_EQ(kind.text, StaticConfig::GetNameStr(chosen.Element(), chosen.Weapon()));
  select.OnClickCardSelectSkip();
  driver.Wait(2);
  // The smith's enchanting offers kinds already in the deck, whose cards may deal unlike: no damage stands on them.
  select.OpenCardSelect(true, PowerUpType::附魔);
  driver.Wait(1);
  for (const Ref<Text>& words : select.root_cardSelect->Find("cardGroup")->AllInTree<Text>(Search::ActiveOnly)) {
    EXPECT_EQ(words->text.find("<sprite=26>"), std::string::npos) << words->node->FullPath();
  }
}

// The chosen kind's name keeps its size on its line above the cards, in every language and at every shape.
TEST_F(CardSelectTest, EveryForgedKindsNameFitsAboveTheCardsInEveryLanguage) {
  const List<std::string> cramped =
      CrampedInEveryLanguage(PowerUpType::造卡, "Kind", [](Text& words, const auto& tell) {
        for (int element = 0; element < 4; ++element) {
          for (int weapon = 0; weapon < 4; ++weapon) {
            words.text =
                StaticConfig::GetNameStr(static_cast<CardElementType>(element), static_cast<CardWeaponType>(weapon));
            if (words.LineTexts().size() > 1 || words.ShownSize() < words.fontSize * 0.99f || words.Overflows())
              tell(fmt::format("at {:.2f} of {:.2f}", words.ShownSize(), words.fontSize));
          }
        }
      });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// The smith's enchantment and a refinement each mark every card of one kind, and their headings say so whole, in at
// most two lines, in every language and at every shape; as do their questions once a kind is chosen.
TEST_F(CardSelectTest, TheHeadingsOfAPickOfAKindFitInEveryLanguage) {
  const struct {
    PowerUpType type;
    const char *heading, *question;
  } picks[] = {{PowerUpType::附魔, "cs_cardTag", "cs_cardTag2"}, {PowerUpType::升卡, "cs_lvUpCard", "cs_lvUpCard2"}};
  for (const auto& [type, heading, question] : picks) {
    const List<std::string> cramped = CrampedInEveryLanguage(type, "Title", [&](Text& words, const auto& tell) {
      for (const char* key : {heading, question}) {
        words.text = Tr(key);
        if (words.LineTexts().size() > 2 || words.Overflows())
          tell(fmt::format("{} in {} lines", key, words.LineTexts().size()));
      }
    });
    EXPECT_THAT(cramped, testing::IsEmpty()) << heading;
    EXPECT_THAT(Tr(heading), testing::HasSubstr("kind"));
  }
}

TEST_F(CardSelectTest, ASkipStaysASkip) {
  const List<int> deck = run.card_all;
  select.OpenCardSelect(true, PowerUpType::造卡);
  driver.Wait(1);
  select.OnClickCardSelectSkip();
  select.OnClickCardSelect(1);
  driver.Wait(2);
  EXPECT_FALSE(select.root_cardSelect);
  EXPECT_EQ(run.card_all, deck);
}

TEST_F(CardSelectTest, DestroyingPassesOverCardsThatAreGoneAlready) {
  run.card_all = {run.card_all[0]};
  const int first = run.card_all[0];
  run.AddNewCardCopy(*run.GetCardData(first));
  run.AddNewCardCopy(*run.GetCardData(first));
  run.DeleteCard(first);
  Choose(PowerUpType::减卡, 0);
  EXPECT_EQ(select.cardSelectDataList.Count(), 1);
  driver.Wait(5);
  EXPECT_EQ(run.card_all.Count(), 1);
}

TEST_F(CardSelectTest, RunesChangeAForgedCardAndAskForAnother) {
  Give(Accessory::TwinCauldron);
  Give(Accessory::BombMold);
  Give(Accessory::PeachBasket)->stack_floatVal = 1;
  const CardSelectData redRound{Number(CardElementType::红), Number(CardWeaponType::圆圆)};
  const int cards = run.card_all.Count();
  const int redRounds = DeckCardsLike(redRound).Count();
  Choose(PowerUpType::造卡, 0);
  EXPECT_EQ(run.card_all.Count(), cards + 4);
  EXPECT_EQ(DeckCardsLike(redRound).Count(), redRounds + 3);

  ASSERT_TRUE(select.root_cardSelect);
  for (const CardSelectData& option : select.cardSelectDataList) EXPECT_EQ(option.Element(), CardElementType::粉);
  ChooseCard(driver, 0);
  EXPECT_FALSE(select.root_cardSelect);
}

TEST_F(CardSelectTest, TheRedrawIsPaidForAndOfferedOnce) {
  select.OpenCardSelect(true, PowerUpType::造卡);
  driver.Tap("CardSelect/Btn_refresh");
  driver.Wait(1);
  select.OnClickCardSelect(0);
  select.OnClickCardSelectCancel();
  EXPECT_EQ(run.dungeonMoney, 10 - game.data->gamedata_cardSelectRefreshPrice);
  EXPECT_FALSE(driver.TryFind("CardSelect/Btn_refresh"));
}

// The question names the kind and its count in the deck, and the map hears what the enchantment reached.
TEST_F(CardSelectTest, TheSmithTakesOnePickAndEnchantsEveryCardOfTheKind) {
  EnterShop(driver);
  game.weaponShop->OnClickPowerUpItem(0);
  game.weaponShop->OnClickPowerUpItem(0);
  game.weaponShop->OnClickPowerUpItem(1);
  driver.WaitUntil("the options to appear", [&] { return driver.CanTap("Btn_skip/btn"); });
  const Ref<Text> kindLine = driver.WaitFor("CardSelect/Kind")->Get<Text>();
  EXPECT_EQ(kindLine->text, "");
  const CardSelectData kind = select.cardSelectDataList[2];
  const std::string kindName = StaticConfig::GetNameStr(kind.Element(), kind.Weapon());
  const int count = DeckCardsLike(kind).Count();
  ASSERT_GT(count, 0);
  driver.Tap(driver.WaitFor("CardSelect/cardGroup")->Child(2));
  EXPECT_EQ(kindLine->text, Tr("cs_cardTagKind", kindName, count));
  select.OnClickCardSelect(2);
  EXPECT_EQ(kindLine->text, "") << "no kind is chosen";
  ChooseCard(driver, 2);
  EXPECT_EQ(run.totalValDic.GetOr(TotalVal::当前章节附魔武器的次数), 1);
  EXPECT_EQ(run.totalValDic.GetOr(TotalVal::当前章节制造武器的次数), 0);

  const List<int> enchanted = run.card_all.Where(
      [&](int id) { return run.GetCardData(id)->CardRune_main()->id == game.weaponShop->shop_weapon_nowCardRune; });
  EXPECT_EQ(enchanted, DeckCardsLike(select.cardSelectDataList[2]));
  const std::string mark = KeepWhole(Tr(CardRune(game.weaponShop->shop_weapon_nowCardRune).Data().title));
  driver.WaitUntil("the word on the enchantment", [&] {
    const Ref<Node> hint = driver.TryFind("TempHint/purple/ctn/tmp");
    return hint && hint->IsActiveInHierarchy() &&
           hint->Get<Text>()->text == Tr("cs_enchanted", KeepWhole(kindName), count, mark);
  });
  driver.WaitUntil("the smithy to close", [] { return !InShop(); });
  EXPECT_EQ(ShopTile().type, MapEventType::无);
}

using SmallShopTest = BesideShop;

TEST_F(SmallShopTest, LeavingConsumesAndForgetsTheTile) {
  for (const char* id : {kWeaponShop, kPotionShop, kStoneShop}) {
    SCOPED_TRACE(id);
    Visit(id, 10);
    LeaveShop(driver);
    EXPECT_EQ(ShopTile().type, MapEventType::无);
    EXPECT_FALSE(game.map->nowNpcGridData);
    EXPECT_EQ(run.dungeonMoney, 10);
  }
}

// The look sets no word smaller than 0.38 units: the smithy's services, their names and lines, and the mark that the
// smith's enchantment puts on, its name and its line ("+15 damage when scored."), keep that size in every language at
// every shape, the narrow phones' among them, where the smithy is drawn smallest: a line that would shrink under that
// size takes another, its tray growing down. The trays keep clear of the way out, and where that leaves too little room
// the words shrink still; those are named here, and each must still fall short, so that a mend takes it off the list.
TEST(SmithyMarkWords, KeepTheLeastSizeOfWordsAtEveryShape) {
  constexpr float kLeastUnits = 0.38f;
  const List<std::string> stillShort = {};
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  Driver driver({.shots = shots ? Path(shots) : Path()});
  StartInTown(driver);
  StartBesideShop(driver, kWeaponShop, 10);
  List<std::string> small, short_;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    driver.Wait(0.5f);
    Game().weaponShop->OpenWeaponShop(true, true);
    driver.Wait(2);
    const float unit = static_cast<float>(height) / Game().roots->uiRoot->sizeDelta.y;
    const Ref<Node> offers = Game().weaponShop->root_shop_weapon->Find("ItemGroup");
    ASSERT_TRUE(offers->Find("item/title_cardRune")->IsActiveInHierarchy());
    // Each mark that the smith may put on.
    for (const int mark : Game().cardSelect->shopCardRuneList) {
      Game().weaponShop->shop_weapon_nowCardRune = mark;
      Game().weaponShop->RefreshWeaponShopItemUi();
      for (const Ref<Text>& words : offers->AllInTree<Text>(Search::ActiveOnly)) {
        if (words->text.empty()) continue;
        const float units = ScreenRectOf(*words->node, {{0, 0}, Vec2(words->ShownSize())}).size.y / unit;
        const std::string shape = fmt::format("{} at {}x{}", kLanguageCodes.at(language), width, height);
        if (units >= kLeastUnits) continue;
        if (stillShort.Contains(shape)) {
          if (!short_.Contains(shape)) short_.Add(shape);
          continue;
        }
        small.Add(fmt::format("{}: {} '{}' at {:.3f}", shape, words->node->name, words->PlainText(), units));
      }
      // Grown, the trays keep apart, inside the window and clear of the way out.
      const Ref<Node> exit = Game().weaponShop->root_shop_weapon->Find("Btn_ExitShop");
      List<Rect> taken = {ScreenRectOf(*exit, exit->LocalRect())};
      for (int i = 0; i < offers->ChildCount(); ++i) {
        const Rect tray = ScreenRectOf(*offers->Child(i), offers->Child(i)->LocalRect());
        const bool inside = tray.min.x >= 0 && tray.min.y >= 0 && tray.Max().x <= width && tray.Max().y <= height;
        const bool meets = taken.Any([&](const Rect& other) {
          return tray.min.x < other.Max().x && other.min.x < tray.Max().x && tray.min.y < other.Max().y &&
                 other.min.y < tray.Max().y;
        });
        if (!inside || meets)
          small.Add(fmt::format("{} at {}x{}: tray {} {}", kLanguageCodes.at(language), width, height, i,
                                inside ? "over another or the way out" : "cut"));
        taken.Add(tray);
      }
    }
    driver.Shot(fmt::format("{}-{}x{}", kLanguageCodes.at(language), width, height));
    driver.Tap("Shop_Weapon/Btn_ExitShop");
    driver.WaitUntil("the smithy to close", [&] { return !Game().weaponShop->root_shop_weapon; });
  });
  EXPECT_THAT(small, testing::IsEmpty());
  EXPECT_THAT(short_, testing::UnorderedElementsAreArray(stillShort.Items()));
}

TEST_F(SmallShopTest, ATemporarySmithyLeavesTheRuneShopsTileAlone) {
  Visit(kFixedRuneShop, 0);
  game.weaponShop->OpenWeaponShop(true, true);
  driver.Tap("Shop_Weapon/Btn_ExitShop");
  driver.WaitUntil("the smithy to close", [&] { return !game.weaponShop->root_shop_weapon; });
  EXPECT_EQ(ShopTile().type, MapEventType::商店);
  EXPECT_TRUE(game.map->nowNpcGridData);
}

TEST_F(SmallShopTest, EachVisitRollsTwoPotionsWhichRunesMayChange) {
  const List<SellingPotionItem>& offers = game.potionShop->sellingPotion;
  for (int visit = 0; visit < 4; ++visit) {
    StartBesideShop(driver, kPotionShop, 0);
    Give(Accessory::RecipeCard);
    Give(Accessory::PotionCoupon);
    EnterShop(driver);
    ASSERT_EQ(offers.Count(), 2);
    EXPECT_EQ(offers.CountIf([](SellingPotionItem offer) { return offer.id == Number(Potion::ShiftingDraught); }), 1);
    EXPECT_EQ(offers.CountIf(
                  [&](SellingPotionItem offer) { return offer.price == game.data->id2PotionDic[offer.id]->price / 2; }),
              1);
    LeaveShop(driver);
  }
}

TEST_F(SmallShopTest, APotionIsSoldOnceAndOnlyForItsPrice) {
  Visit(kPotionShop, 5);
  game.potionShop->sellingPotion = {{Number(Potion::OctopusInk), 5}, {Number(Potion::BoldBrew), 6}};
  const int handSize = run.HandCardsNum();
  for (const int slot : {1, 0, 0}) game.potionShop->OnClickShopPotionItem(slot);
  driver.Wait(3);
  EXPECT_EQ(run.dungeonMoney, 0);
  EXPECT_EQ(run.HandCardsNum(), handSize + 1);
  EXPECT_EQ(game.potionShop->sellingPotion[1].id, Number(Potion::BoldBrew));
}

TEST_F(SmallShopTest, AStoneIsFreeButARerollIsNotAndTheCardItComesOnIsNamed) {
  Visit(kStoneShop, game.data->gamedata_stoneShopRefreshPrice);
  driver.Tap("Btn_RefreshShop");
  const auto offers = game.stoneShop->sellingStone;
  driver.Tap("Btn_RefreshShop");
  EXPECT_EQ(game.stoneShop->sellingStone, offers);
  EXPECT_EQ(run.dungeonMoney, 0);

  driver.Tap("ItemGroup/item3");
  // The stone goes onto a new card of the deck, and the player is told which.
  const CardData& taken = *offers[2];
  EXPECT_EQ(driver.WaitFor("Ani_Get/plate/tmp")->Get<Text>()->text,
            Tr("shop_stoneSet", StaticConfig::GetNameStr(taken.elementType, taken.weaponType)));
  driver.WaitUntil("the shop to close", [] { return !InShop(); });
  EXPECT_EQ(run.GetCardData(run.card_all.Last())->CardRune_main()->id, offers[2]->CardRune_main()->id);
}

TEST_F(SmallShopTest, ACreditPaysForARerollAndLiftsItsShade) {
  for (const bool credit : {false, true}) {
    SCOPED_TRACE(credit ? "with a credit" : "without");
    StartBesideShop(driver, kStoneShop, 0);
    if (credit) Give(Accessory::CreditNote);
    EnterShop(driver);
    EXPECT_EQ(driver.TryFind("Btn_RefreshShop/moneyBlock") != nullptr, !credit);
    LeaveShop(driver);
  }
}

// A shop open while the window changes shape lays its offers out again at once: from a wide window to a narrow one
// they stay inside its sides, and back they take their full size again.
TEST_F(SmallShopTest, AShopFollowsTheWindowWhileItIsOpen) {
  const auto open = [&](std::string_view shop) {
    if (shop == "cards") return game.cardSelect->OpenCardSelect(true, PowerUpType::牌型);
    Visit(std::string(shop), 10);
  };
  const auto offers = [&](std::string_view shop) {
    if (shop == kWeaponShop) return game.weaponShop->root_shop_weapon->Find("ItemGroup");
    if (shop == kPotionShop) return game.potionShop->root_shop_potion->Find("ItemGroup/item");
    if (shop == kStoneShop) return game.stoneShop->root_shop_stone->Find("ItemGroup/item");
    return game.cardSelect->root_cardSelect->Find("cardGroup");
  };
  for (const std::string_view shop :
       std::initializer_list<std::string_view>{kWeaponShop, kPotionShop, kStoneShop, "cards"}) {
    SCOPED_TRACE(shop);
    Screen::Get().width = 1280;
    Screen::Get().height = 720;
    if (shop == "cards") StartBesideShop(driver, kWeaponShop, 10);
    driver.Wait(0.5f);
    open(shop);
    driver.Wait(1.5f);
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {1280, 720}}) {
      SCOPED_TRACE(fmt::format("{}x{}", width, height));
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(0.5f);
      EXPECT_NEAR(offers(shop)->localScale.x, game.screenFit->CappedScale(), 1e-4f);
      const Node& screen = *game.roots->uiRoot;
      const float half = screen.Size().x / 2;
      for (const Ref<Node>& control : driver.Controls()) {
        if (control->Size().y > 20) continue;
        const Rect bounds = control->BoundsIn(screen);
        EXPECT_GE(std::min(bounds.min.x + half, half - bounds.Max().x), 0) << control->FullPath();
      }
    }
    if (shop == "cards") {
      game.cardSelect->OpenCardSelect(false);
    } else {
      LeaveShop(driver);
    }
    driver.Wait(1);
  }
}

}  // namespace
}  // namespace quennet
