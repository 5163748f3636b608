#include "game/shops/rune_shop.h"

#include <map>
#include <set>

#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/random.h"
#include "engine/text/text.h"
#include "framework/native/korund.h"
#include "game/collection/runes/rune_bag_panel.h"
#include "game/collection/runes/rune_inventory.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/ui_helpers.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/records.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_detail.h"
#include "game/runes/rune_views.h"
#include "game/shell/config_window.h"
#include "game/shops/in_shop.h"
#include "game/shops/rune_shop_panel.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class RuneShopTest : public BesideShop {
 protected:
  /// Offers 219 and 220, with the middle slot sold and two refreshes done.
  void VisitWithStock(int money) {
    StartBesideShop(driver, kRuneShop, money);
    ShopTile().spInfo = "2#219_-1_220_2";
    EnterShop(driver);
  }
  void Buy(int slot) {
    shop.OnClickShopRuneItemBuyButton(slot);
    driver.Wait(1);
  }
  int CountOffers(const std::string& shopId, RuneRare rare) {
    int count = 0;
    for (int i = 0; i < 300; ++i) {
      count += shop.RollShop(shopId).CountIf([&](int id) { return game.data->id2RuneDataDic[id]->rare == rare; });
    }
    return count;
  }

  RuneShop& shop = *game.runeShop;
};

TEST_F(RuneShopTest, TheTileKeepsItsStockBetweenVisits) {
  VisitWithStock(20);
  EXPECT_THAT(shop.nowShopSelling, ElementsAre(219, -1, 220));
  const int price = shop.nowSellingRunePrice[0];
  Buy(1);
  Buy(0);
  Buy(0);
  EXPECT_EQ(run.dungeonMoney, 20 - price);
  EXPECT_EQ(run.nowRuneList.Count(), 1);
  LeaveShop(driver);
  EXPECT_EQ(ShopTile().spInfo, "2#-1_-1_220_2");
  EXPECT_FALSE(game.map->nowNpcGridData);

  EnterShop(driver);
  EXPECT_THAT(shop.nowShopSelling, ElementsAre(-1, -1, 220));
}

TEST_F(RuneShopTest, RefreshesGrowDearerUnlessTheyAreFree) {
  VisitWithStock(20);
  const int price = game.data->gamedata_shopRefreshPrice + 2 * game.data->gamedata_shopRefreshPriceTex;
  run.freeRefreshShopCount = 1;
  shop.OnClickRefreshButton();
  EXPECT_EQ(run.dungeonMoney, 20);
  shop.OnClickRefreshButton();
  EXPECT_EQ(run.dungeonMoney, 20 - price);
  EXPECT_THAT(ShopTile().Info(), testing::EndsWith("_3"));

  run.dungeonMoney = 0;
  const List<int> offers = shop.nowShopSelling;
  shop.OnClickRefreshButton();
  EXPECT_EQ(shop.nowShopSelling, offers);
  Give(Accessory::HagglingCharm);
  EXPECT_EQ(shop.RefreshPrice(), 0);
}

TEST_F(RuneShopTest, APurchaseNeedsMoneyOrCreditAndAFreeSlot) {
  VisitWithStock(1);
  Buy(0);
  EXPECT_TRUE(shop.HasOffer(0));

  const int price = shop.nowSellingRunePrice[0];
  const auto shaded = [&] {
    return game.runeShopPanel->root_shop->Find("shopRune/Runes")->Child(0)->Find("btn_buy/moneyBlock")->IsActiveSelf();
  };
  EXPECT_TRUE(shaded());
  Give(Accessory::CreditNote);
  game.runeShopPanel->RefreshPrices();
  EXPECT_FALSE(shaded()) << "the credit lets the player buy it";
  Buy(0);
  EXPECT_EQ(run.dungeonMoney, 1 - price);

  run.dungeonMoney = 50;
  while (run.nowRuneList.Count() < run.RuneAountMax()) Give(Accessory::Whetstone);
  shop.OnClickShopRuneItemBuyButton(2);
  driver.Wait(0.2f);
  EXPECT_THAT(driver.Texts(), testing::HasSubstr(Tr("shop_maxRune"))) << "the shop to say why it refuses";
  driver.Wait(1);
  EXPECT_TRUE(shop.HasOffer(2));
  EXPECT_EQ(run.dungeonMoney, 50);
}

// The words of a full bar stand clear of what they speak of, the offer's name and price and the bar's own slots, for
// as long as they show, at every shape of the window.
TEST_F(RuneShopTest, AFullBarSaysSoClearOfTheOfferAndOfTheBar) {
  VisitWithStock(50);
  ASSERT_EQ(game.data->id2RuneDataDic[220]->equipType, Korund::RuneType::Artifact);
  while (run.nowRuneList.Count() < run.RuneAountMax()) Give(Accessory::Whetstone);
  const Ref<Node> panel = game.runeShopPanel->root_shop;
  const auto overlap = [](const Node& one, const Node& other) {
    const Rect a = ScreenRectOf(one, one.LocalRect()), b = ScreenRectOf(other, other.LocalRect());
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
  };
  for (const Vec2& size : {Vec2(380, 990), Vec2(445, 990), Vec2(540, 1080), Vec2(1280, 720)}) {
    Screen::Get().width = static_cast<int>(size.x);
    Screen::Get().height = static_cast<int>(size.y);
    driver.Wait(0.5f);
    const Ref<Node> offer = panel->Find("shopRune/Runes")->Child(2);
    List<Ref<Node>> spokenOf = {offer->Find("ctn_desc/desc/name"), offer->Find("btn_buy")};
    for (const Ref<Node>& barSlot : panel->Find("playerRune/runes")->Children()) spokenOf.Add(barSlot);

    shop.OnClickShopRuneItemBuyButton(2);
    driver.Step();
    const auto said = game.roots->vfx_pool->Children().Where(
        [](Ref<Node> node) { return node->TryGet<Text>() && node->Get<Text>()->text == Tr("shop_maxRune"); });
    ASSERT_EQ(said.Count(), 1) << size.x << "x" << size.y;
    const Ref<Node> words = said[0];
    while (words) {
      for (const Ref<Node>& part : spokenOf)
        EXPECT_FALSE(overlap(*words, *part)) << size.x << "x" << size.y << ": over " << part->FullPath();
      driver.Wait(0.1f);
    }
    EXPECT_TRUE(shop.HasOffer(2));
  }
}

TEST_F(RuneShopTest, ACreditNoteBoughtHereLiftsTheShadeOfWhatItLetsThePlayerBuy) {
  StartBesideShop(driver, kRuneShop, 0);
  ShopTile().spInfo = "2#90_-1_220_2";
  EnterShop(driver);
  run.dungeonMoney = shop.nowSellingRunePrice[0];
  game.runeShopPanel->RefreshPrices();
  const Ref<Node> offers = game.runeShopPanel->root_shop->Find("shopRune/Runes");
  const auto shaded = [&](int slot) { return offers->Child(slot)->Find("btn_buy/moneyBlock")->IsActiveSelf(); };
  ASSERT_GT(shop.nowSellingRunePrice[2], run.dungeonMoney);
  ASSERT_LE(shop.nowSellingRunePrice[2], ParseInt(game.data->id2RuneDataDic[90]->args[0]));
  EXPECT_FALSE(shaded(0));
  EXPECT_TRUE(shaded(2));
  Buy(0);
  EXPECT_EQ(run.dungeonMoney, 0);
  EXPECT_FALSE(shaded(2)) << "the credit covers it";
  Buy(2);
  EXPECT_LT(run.dungeonMoney, 0);
}

// The keeper's word on an offer's mark names the kind of the offer tapped, the mark of a sold slot lies under its
// stamp, and the word goes with the stock it was said of.
TEST_F(RuneShopTest, TheKeeperNamesTheKindOfAnOfferOnSale) {
  VisitWithStock(20);
  const Ref<Node> offers = game.runeShopPanel->root_shop->Find("shopRune/Runes");
  const Ref<Node> line = game.runeShopPanel->root_shop->Find("bg/bg_shop/kindLine");
  const auto said = [&] { return line->IsActiveInHierarchy() ? line->Get<Text>("tmp")->text : std::string(); };
  EXPECT_FALSE(driver.ReachablePoint(offers->Child(1)->Find("ctn_desc/desc/nameBg"))) << "the sold stamp covers it";

  driver.Tap(offers->Child(2)->Find("ctn_desc/desc/nameBg"));
  driver.Wait(0.3f);
  EXPECT_EQ(said(), Tr(fmt::format("runeKind_{}", Korund::GetInfo(220).GetTagIdx())));
  driver.Tap(offers->Child(0)->Find("ctn_desc/desc/nameBg"));
  driver.Wait(0.3f);
  EXPECT_EQ(said(), Tr(fmt::format("runeKind_{}", Korund::GetInfo(219).GetTagIdx())));
  shop.OnClickRefreshButton();
  driver.Wait(0.3f);
  EXPECT_EQ(said(), "") << "what was said of the old stock to go with it";
}

TEST_F(RuneShopTest, ASaleIsPaidOnceEvenIfTheShopClosesMeanwhile) {
  VisitWithStock(0);
  const RunePtr rune = Give(Accessory::Whetstone);
  for (int tap = 0; tap < 2; ++tap) {
    game.runeDetail->nowDescRune = rune;
    shop.OnClickSellRune();
  }
  shop.OpenShop(false);
  driver.Wait(4);
  EXPECT_EQ(run.dungeonMoney, rune->Data().price / 2);
  EXPECT_TRUE(run.nowRuneList.Empty());
}

TEST_F(RuneShopTest, ARunesDescriptionOpensBesideItsSlotAndKeepsClearOfTheScreensSides) {
  VisitWithStock(0);
  const RunePtr rune = Give(Accessory::Whetstone);
  // The narrowest phone, where the box is more than half as wide as the screen.
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  driver.Step();
  RuneDetail& detail = *game.runeDetail;
  const Node& parent = *detail.root_runeDesc->Parent();
  const Rect room = parent.LocalRect();
  const Ref<Node> slot = Node::Create("slot", game.roots->uiRoot);
  slot->sizeDelta = {1.2f, 1.2f};
  struct Case {
    float slotLeft;  // from the left side of the screen
    float boxLeft;   // likewise; below zero: where the slot's right edge less the box's width puts it
  };
  for (const Case& each : {Case{0, 0.25f}, Case{2, 2}, Case{4.5f, 0.25f}, Case{room.size.x - 1.6f, -1}}) {
    slot->SetLocalPosition({room.min.x + each.slotLeft + 0.6f, 3, 0});
    detail.OpenRuneDesc(true, rune, false, slot);
    driver.Step();
    const Rect box = detail.root_runeDesc->BoundsIn(parent);
    const Rect beside = slot->BoundsIn(parent);
    if (each.boxLeft >= 0) {
      EXPECT_NEAR(box.min.x - room.min.x, each.boxLeft, 1e-3f) << each.slotLeft;
    } else {
      EXPECT_NEAR(box.Max().x, beside.Max().x, 1e-3f) << each.slotLeft;
    }
    EXPECT_LE(box.Max().x, room.Max().x - 0.25f + 1e-3f) << each.slotLeft;
    EXPECT_NEAR(box.Max().y, beside.min.y - 0.3f, 1e-3f) << each.slotLeft;
  }
}

// A rune dear enough to sell for 7 says so in long words in some languages, "بيع مقابل 7", "Vender por 7", which
// shrank to three quarters of their size: the sell button takes the room that the rarity's name leaves on the box's
// foot, and the name keeps its own.
TEST_F(RuneShopTest, TheSellButtonTakesTheRoomThatTheRaritysNameLeaves) {
  VisitWithStock(0);
  const auto dear = [&](RuneRare rare) {
    for (const auto& [id, data] : game.data->id2RuneDataDic) {
      if (data->rare == rare && data->equipType == Korund::RuneType::Artifact && data->price >= 14) return id;
    }
    return 0;
  };
  for (const auto& [language, rare] : {std::pair{LocalizationType::ar, RuneRare::神话},
                                       {LocalizationType::ar, RuneRare::传说},
                                       {LocalizationType::ptb, RuneRare::神话}}) {
    SCOPED_TRACE(fmt::format("{} {}", kLanguageCodes[Number(language)], Number(rare)));
    game.localization->localizationType = language;
    game.config->OnChangeLanguage();
    const RunePtr rune = std::make_shared<Rune>(dear(rare), RuneType::通用饰品);
    ASSERT_GT(rune->id, 0);
    game.runeDetail->OpenRuneDesc(true, rune, false);
    driver.Step();
    const Ref<Node> content = game.runeDetail->root_runeDesc->Find("content");
    const Ref<Node> sell = content->Find("btn_sell");
    const Text& words = *sell->Get<Text>("tmp");
    EXPECT_GE(words.ShownSize(), 0.85f * words.fontSize) << words.PlainText();
    for (const Ref<Node>& mark : content->Find("rare")->Children()) {
      if (!mark->IsActiveSelf()) continue;
      const Text& name = *mark->Get<Text>("tmp");
      EXPECT_NEAR(name.ShownSize(), name.fontSize, 1e-4f) << name.PlainText();
      EXPECT_LE(mark->BoundsIn(*content).Max().x + 0.15f, sell->BoundsIn(*content).min.x);
    }
    game.runeDetail->OpenRuneDesc(false);
  }
}

// The shop's own copy of the bar shows what the bar's counters show: a rune's plays left and what it has gained.
TEST_F(RuneShopTest, TheShopsCopyOfTheBarShowsTheRunesCounters) {
  VisitWithStock(0);
  const RunePtr tonic = Give(Accessory::GiantTonic);
  const RunePtr bell = Give(Accessory::GhostBell);
  const RunePtr plain = Give(Accessory::Whetstone);
  bell->runeState.ex_dmg = 24;
  tonic->runeState.disableTurn = 7;
  game.runeBar->RefreshRuneItem();
  const Ref<Node> row = game.runeShopPanel->root_shop->Find("playerRune/runes");
  const auto shown = [&](int slot, const char* badge) {
    const Ref<Node> node = row->Child(slot)->Find(std::string("bg/") + badge);
    return node->IsActiveInHierarchy() ? node->Get<Text>()->text : std::string("(hidden)");
  };
  ASSERT_EQ(game.runeBar->runeItemList[0]->tmp_countDisable->text, "7");
  EXPECT_EQ(shown(0, "count_disable"), "7");
  EXPECT_EQ(shown(1, "ex_dmg"), "+24");
  EXPECT_EQ(game.runeBar->runeItemList[1]->tmp_exDmg->text, "+24");
  for (const char* badge : {"count_enable", "count_disable", "ex_dmg", "ex_combo"}) {
    EXPECT_EQ(shown(2, badge), "(hidden)") << badge;
    EXPECT_EQ(shown(3, badge), "(hidden)") << "an empty slot's " << badge;
  }
}

// Rows of empty slots say what they are for, the bar's under its first slot and the shop's beside them inside the
// screen and clear of the purse, until something comes to them.
TEST_F(RuneShopTest, EmptySlotsSayWhatTheyAreForUntilARuneComes) {
  VisitWithStock(0);
  const Ref<Node> shopRoot = game.runeShopPanel->root_shop;
  const Ref<Node> runes = shopRoot->Find("playerRune/runes"), talismans = shopRoot->Find("playerRune/tali");
  const auto barNote = [&] { return game.runeBar->runeItemList[0]->transform->Find("note"); };
  const auto runesNote = [&] { return runes->Child(run.RuneAountMax() - 1)->Find("bg/note_right"); };
  const Ref<Node> taliNote = talismans->Child(0)->Find("note_left");
  ASSERT_TRUE(barNote() && runesNote() && taliNote);
  EXPECT_TRUE(barNote()->IsActiveSelf());
  // The bar's note reads as its counters do, not in smaller print under them.
  EXPECT_GE(barNote()->Get<Text>()->fontSize, game.runeBar->runeItemList[0]->tmp_countDisable->fontSize);
  const Node& screen = *game.roots->uiRoot;
  const Rect purse = shopRoot->Find("Money")->BoundsIn(screen), inside = screen.LocalRect();
  for (const Ref<Node>& note : {runesNote(), taliNote}) {
    SCOPED_TRACE(note->FullPath());
    EXPECT_TRUE(note->IsActiveInHierarchy());
    const Rect shown = note->Get<Text>()->ShownRect();
    const Vec3 low = screen.InverseTransformPoint(note->TransformPoint({shown.min, 0}));
    const Vec3 high = screen.InverseTransformPoint(note->TransformPoint({shown.Max(), 0}));
    EXPECT_GE(low.x, inside.min.x);
    EXPECT_LE(high.x, inside.Max().x);
    EXPECT_TRUE(low.x > purse.Max().x || low.y > purse.Max().y || high.y < purse.min.y);
  }
  for (int slot = 0; slot < run.RuneAountMax() - 1; ++slot)
    EXPECT_FALSE(runes->Child(slot)->Find("bg/note_right")->IsActiveSelf()) << slot;

  Give(Accessory::Whetstone);
  game.runeBar->RefreshRuneItem();
  EXPECT_FALSE(barNote()->IsActiveSelf());
  EXPECT_FALSE(runesNote()->IsActiveSelf());
  EXPECT_TRUE(taliNote->IsActiveSelf()) << "the talismans' row is still empty";
}

// On a narrow phone, where the offers are drawn smallest, every rune that a shop can offer still explains itself in
// words a player reads at a glance, in every language: the description box has to hold the longest of them, clear of
// the paper's rim. At every shape its words share themselves out evenly over their lines ("+2 / combo." under "Each
// scored crystal gives").
TEST_F(RuneShopTest, EveryOffersDescriptionReadsInEveryLanguageAndShape) {
  constexpr float kReadablePixels = 10;
  constexpr float kRimLetters = 0.5f, kUnderPlateLetters = 0.15f;
  VisitWithStock(0);
  std::set<int> offered;
  for (const korund::RuneState& state : game.playerData->runeStateList) offered.insert(state.id);
  for (const auto& [id, row] : game.data->id2ShopDataDic) offered.insert(row->pool.begin(), row->pool.end());
  ASSERT_GT(offered.size(), 50U);
  const Ref<Node> slot = game.runeShopPanel->root_shop->Find("shopRune/Runes/item3");
  ShopRuneItemUI view(slot);
  List<std::string> unreadable, alone, atRim;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    for (const int id : offered) {
      if (!game.data->id2RuneDataDic.Contains(id)) continue;
      const Rune rune(id, RuneType::通用饰品);
      view.SetInfo(rune, 5, false);
      const bool isTali = rune.Data().equipType == Korund::RuneType::Talisman;
      // Its words, and the name of its rarity on the pill under its icon.
      for (const char* path : {isTali ? "ctn_desc/desc/desc_tali" : "ctn_desc/desc/desc", "ctn_desc/rare/tmp"}) {
        const Text& words = *slot->Get<Text>(path);
        const float pixels = ScreenRectOf(*words.node, {{0, 0}, Vec2(words.ShownSize())}).size.y;
        if (pixels < kReadablePixels) {
          unreadable.Add(fmt::format("{} {}x{} rune {} {}: {:.1f} px", kLanguageCodes.at(language), size.x, size.y, id,
                                     words.node->name, pixels));
        }
      }
      const Text& words = *slot->Get<Text>(isTali ? "ctn_desc/desc/desc_tali" : "ctn_desc/desc/desc");
      const std::string where = fmt::format("{} {}x{} rune {}", kLanguageCodes.at(language), size.x, size.y, id);
      // Khmer joins the words of rune 84's last phrase, which goes down whole only where the line has room for it.
      const bool joined = id == 84 && static_cast<LocalizationType>(language) == LocalizationType::km;
      if (!joined && EndsOnALoneWord(words)) alone.Add(fmt::format("{}: \"{}\"", where, words.LineTexts().back()));
      // The lines keep half a letter's height inside the paper: its drawn rim takes most of that at its foot.
      const Node& paper = *slot->Find(isTali ? "ctn_desc/bgCtn/bgTali" : "ctn_desc/bgCtn/bg");
      const Rect sheet = ScreenRectOf(paper, paper.LocalRect());
      const Rect lines = ScreenRectOf(*words.node, words.ShownRect());
      const float letter = ScreenRectOf(*words.node, {{0, 0}, Vec2(words.ShownSize())}).size.y;
      const float rim = std::min({lines.min.x - sheet.min.x, sheet.Max().x - lines.Max().x, lines.min.y - sheet.min.y,
                                  sheet.Max().y - lines.Max().y});
      // And a little under the plate of its name, which the tall marks of some scripts would touch.
      const Node& plate = *slot->Find("ctn_desc/desc/nameBg");
      const float underPlate = ScreenRectOf(plate, plate.LocalRect()).min.y - lines.Max().y;
      if (underPlate < kUnderPlateLetters * letter)
        atRim.Add(fmt::format("{}: {:.2f} of a letter under its name", where, underPlate / letter));
      if (words.Overflows() || rim < kRimLetters * letter)
        atRim.Add(fmt::format("{}: {:.2f} of a letter from the rim{}", where, rim / letter,
                              words.Overflows() ? ", spilling out of its box" : ""));
    }
  });
  EXPECT_THAT(unreadable, testing::IsEmpty());
  EXPECT_THAT(alone, testing::IsEmpty());
  EXPECT_THAT(atRim, testing::IsEmpty());
}

// The other boxes that explain a rune share their words out as the offers do: the keeper's word on a rune's mark
// ("play." under "Growing rune: gets stronger as you"), the bag's detail ("pink." under "x3 combo if every played card
// is") and the box that a held rune opens on the map, in every language.
TEST_F(RuneShopTest, TheRunesOtherBoxesLeaveNoWordAloneOnTheirLastLine) {
  VisitWithStock(0);
  std::set<int> described;
  for (const korund::RuneState& state : game.playerData->runeStateList) described.insert(state.id);
  for (const auto& [id, row] : game.data->id2ShopDataDic) described.insert(row->pool.begin(), row->pool.end());
  ASSERT_GT(described.size(), 50U);
  Text& kind = *game.runeShopPanel->root_shop->Get<Text>("bg/bg_shop/kindLine/tmp");
  Text& held = *game.runeDetail->root_runeDesc->Get<Text>("content/detail/tmp");
  Text& bag = *game.RuneBagCtn->root_runeBag->Get<Text>("confirm_popout_window/top_rect/right_rect/desc_rect/desc");
  List<std::string> alone;
  const auto check = [&](const Text& words, std::string_view box, std::string_view where) {
    // A last line that a break of its own starts is a paragraph, not a word left over.
    std::string last = words.LineTexts().back();
    while (!last.empty() && last.back() == ' ') last.pop_back();
    if (!last.empty() && words.text.find("\n" + last) != std::string::npos) return;
    if (EndsOnALoneWord(words))
      alone.Add(fmt::format("{} {}: \"{}\"", box, where, Join(List<std::string>(words.LineTexts()), " / ")));
  };
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const std::string shape = fmt::format("{} {}x{}", kLanguageCodes.at(language), size.x, size.y);
    for (int mark = 0; mark < 8; ++mark) {
      kind.text = Tr(fmt::format("runeKind_{}", mark));
      check(kind, fmt::format("runeKind_{}", mark), shape);
    }
    // The runes' boxes keep their width at every shape, so their many descriptions are read at the narrowest.
    if (size.x != 380) return;
    for (const int id : described) {
      if (!game.data->id2RuneDataDic.Contains(id)) continue;
      const auto rune = std::make_shared<Rune>(id, RuneType::通用饰品);
      const std::string description = rune->Desc();
      // As a tap on its slot fills it, with the box as high as its lines.
      game.runeDetail->OpenRuneDesc(true, rune);
      check(held, fmt::format("the held rune {}", id), shape);
      bag.text = KeepLastAsideWhole(description);
      check(bag, fmt::format("the bag's rune {}", id), shape);
    }
  });
  EXPECT_THAT(alone, testing::IsEmpty()) << alone.Count() << " lone last words";
}

// A hero's rune names the skill it works through, and its box explains that skill beside its other keywords.
TEST_F(RuneShopTest, AHerosRuneExplainsTheSkillItNames) {
  RuneDetail& detail = *game.runeDetail;
  const auto explained = [&](const RunePtr& rune) {
    detail.OpenRuneDesc(true, rune, false);
    driver.Step();
    std::map<std::string, std::string> tips;
    const Ref<Node> group = detail.root_runeDesc->Find("tagTips");
    if (!group->IsActiveSelf()) return tips;
    for (const Ref<Node>& tip : group->Children()) {
      if (tip->IsActiveSelf()) tips[tip->Get<Text>("title")->text] = tip->Get<Text>("desc")->text;
    }
    return tips;
  };
  const std::string swing = Tr("charaSkill_1_title");
  const std::map<std::string, std::string> glove = explained(Give(Accessory::DuelingGlove));
  ASSERT_TRUE(glove.contains(swing));
  EXPECT_EQ(glove.at(swing), Rune(1, RuneType::角色技能).Desc());
  EXPECT_FALSE(explained(Give(Accessory::Whetstone)).contains(swing));
}

TEST_F(RuneShopTest, APopupNearASideMovesInUntilItKeepsTheMargin) {
  const Ref<Node> popup = Node::Create("popup", game.roots->uiRoot);
  popup->sizeDelta = {2, 1};
  const float side = game.roots->uiRoot->Size().x / 2;
  struct Case {
    float right;     // where the popup's right edge starts, from the right side of the screen
    float expected;  // and where it ends
  };
  // Past the side, flush with it, within the margin, and clear of it; the same on the left.
  for (const Case& each : {Case{0.5f, -0.25f}, Case{0, -0.25f}, Case{-0.1f, -0.25f}, Case{-1, -1}}) {
    popup->SetLocalPosition({side + each.right - 1, 0, 0});
    game.runeShopPanel->SetInsideScreen(popup);
    EXPECT_NEAR(popup->LocalPosition().x + 1 - side, each.expected, 1e-4f) << each.right;
    popup->SetLocalPosition({-side - each.right + 1, 0, 0});
    game.runeShopPanel->SetInsideScreen(popup);
    EXPECT_NEAR(-side - (popup->LocalPosition().x - 1), each.expected, 1e-4f) << each.right;
  }
}

TEST_F(RuneShopTest, APoolReplacesTheRoll) {
  Visit(kFixedRuneShop, 20);
  EXPECT_THAT(shop.nowShopSelling, testing::UnorderedElementsAreArray(shop.nowShopData->pool.Items()));
  EXPECT_FALSE(driver.TryFind("Btn_RefreshShop"));

  game.data->id2ShopDataDic[kFixedRuneShop]->pool = {99999, 219};
  shop.RefreshShop(true, false);
  EXPECT_THAT(shop.nowShopSelling, UnorderedElementsAre(219, 0, 0));
}

// A refresh starts with the keeper's gesture, and a pool's offers take the draws after it, in slot order, from the
// generator that the rules' draws outside the seed share.
TEST_F(RuneShopTest, APoolsOffersFollowTheKeepersGesture) {
  Visit(kFixedRuneShop, 20);
  List<int> pool;
  for (const auto& [id, rune] : game.data->id2RuneDataDic) {
    if (pool.Count() < 6) pool.Add(id);
  }
  game.data->id2ShopDataDic[kFixedRuneShop]->pool = pool;
  for (const int seed : {7, 1234, 99}) {
    Random::Get().InitState(seed);
    RandomGenerator rules(seed);
    rules.Range(0, 10);
    List<int> left = pool, expected;
    for (int slot = 0; slot < RuneShop::kSlots; ++slot) expected.Add(left.RemoveAt(rules.Range(0, left.Count())));
    shop.RefreshShop(true, false);
    EXPECT_EQ(shop.nowShopSelling, expected) << "seed " << seed;
  }
}

TEST_F(RuneShopTest, AnEventsTileKeepsItsOwnText) {
  StartBesideShop(driver, kRuneShop, 0);
  ShopTile().type = MapEventType::NPC;
  ShopTile().spInfo = "Event_1";
  game.map->nowNpcGridData = game.mapConfig->GetMapData({0, 1});
  shop.OpenShop(true, true, false);
  EXPECT_EQ(ShopTile().spInfo, "Event_1");
}

TEST_F(RuneShopTest, RollsAreDistinctAndLeaveOutWhatIsHeldOrLocked) {
  StartBesideShop(driver, kRuneShop, 0);
  const int held = Give(Accessory::BambooShoot)->id;
  for (int i = 0; i < 200; ++i) {
    const List<int> offers = shop.RollShop(kRuneShop);
    ASSERT_EQ(std::set<int>(offers.begin(), offers.end()).size(), 3u);
    for (const int id : offers) {
      const RuneData& rune = *game.data->id2RuneDataDic[id];
      ASSERT_NE(id, held);
      ASSERT_THAT(rune.belongCharaId, testing::AnyOf(0, run.nowCharaId));
      if (rune.belongCharaId != 0) continue;
      if (rune.rare != RuneRare::传说 && rune.rare != RuneRare::稀有) continue;
      ASSERT_TRUE(game.runeInventory->playerUseRuneDict.GetOr(id));
    }
  }
}

TEST_F(RuneShopTest, AHerosRuneIsOfferedFromItsUnlockLevel) {
  const RuneData& rune = *game.data->id2RuneDataDic[Number(Accessory::FletchingKit)];
  game.playerData->savedGameKey.Set("CharaOpen", true);
  game.runeInventory->playerUseRuneDict.Set(rune.id, false);
  run.nowCharaId = rune.belongCharaId;
  EXPECT_EQ(shop.GetRuneRollMult(rune.id, {}, rune.unlockLv - 1), 0);
  EXPECT_EQ(shop.GetRuneRollMult(rune.id, {}, rune.unlockLv), 1);
  ++run.nowCharaId;
  EXPECT_EQ(shop.GetRuneRollMult(rune.id, {}, rune.unlockLv), 0);
}

TEST_F(RuneShopTest, TheRowAndTheEventsBonusShiftTheOdds) {
  const int commons = CountOffers(kRuneShop, RuneRare::普通);
  EXPECT_LT(CountOffers("3", RuneRare::普通), commons * 0.9);
  run.exValDic.Set(ExVal::小菠萝商店额外高级饰品出现概率, 2);
  EXPECT_LT(CountOffers(kRuneShop, RuneRare::普通), commons * 0.9);
}

// A rare or a legendary rune is offered only where the player brings it into the run: then it turns up, two of them
// in one shop of thirteen on the road, not one of sixty as when each was also weighed below a common rune.
TEST_F(RuneShopTest, RareRunesBroughtIntoARunTurnUpInTheShops) {
  StartBesideShop(driver, kRuneShop, 0);
  const int brought[] = {Number(Accessory::SunsetLantern), Number(Accessory::OddSocks)};
  for (const int id : brought) {
    ASSERT_TRUE(RunState::isRareClass(game.data->id2RuneDataDic[id]->rare)) << id;
    game.runeInventory->Unlock(id);
    game.runeInventory->playerUseRuneDict.Set(id, true);
  }
  constexpr int kShops = 1000;
  int offering = 0;
  for (int i = 0; i < kShops; ++i) {
    offering += shop.RollShop(kRuneShop).Any([&](int id) { return std::ranges::count(brought, id) > 0; });
  }
  EXPECT_GT(offering, kShops / 20);
}

// The resonance's words: each star past the first makes every shop that rolls its offers show the rune a quarter more
// often than at one star, and five stars twice as often (1.91 times in the richest shop, where the rare runes already
// turn up often). The one shop with a fixed stock sells common runes, which take no stars.
TEST_F(RuneShopTest, AStarMakesEveryRollingShopOfferTheRuneAsMuchMoreOftenAsItsWordsSay) {
  StartBesideShop(driver, kRuneShop, 0);
  const int brought[] = {Number(Accessory::SunsetLantern), Number(Accessory::OddSocks)};
  for (const int id : brought) {
    game.runeInventory->Unlock(id);
    game.runeInventory->playerUseRuneDict.Set(id, true);
  }
  const auto offersAt = [&](const std::string& shopId, int stars) {
    for (const int id : brought) game.runeInventory->playerOwnedRuneStarLevel.Set(id, stars);
    game.playerData->SaveAllToLocal();
    int offers = 0;
    for (int i = 0; i < 20000; ++i) {
      offers += shop.RollShop(shopId).CountIf([&](int id) { return std::ranges::count(brought, id) > 0; });
    }
    return offers;
  };
  for (const auto& row : game.data->id2ShopDataDic.Values()) {
    if (row->shopType != ShopData::ShopType::商店) continue;
    if (!row->pool.Empty()) {
      EXPECT_TRUE(row->pool.All([&](int id) { return !RunState::isRareClass(game.data->id2RuneDataDic[id]->rare); }));
      continue;
    }
    const int atOne = offersAt(row->id, 1);
    for (const auto& [stars, claimed] : {std::pair{2, 1.25}, {5, 2.0}}) {
      EXPECT_NEAR(static_cast<double>(offersAt(row->id, stars)) / atOne, claimed, 0.06 * claimed)
          << "shop " << row->id << " at " << stars << " stars, " << atOne << " offers at one";
    }
  }
}

/// What a new game beside the shop is offered on entering it, and by three rolls after that.
List<int> OffersOfANewGame(int seed) {
  Driver driver({.seed = seed});
  StartInTown(driver);
  StartBesideShop(driver, kRuneShop, 0);
  EnterShop(driver);
  List<int> offers = Game().runeShop->nowShopSelling;
  for (int i = 0; i < 3; ++i) offers.AddRange(Game().runeShop->RollShop(kRuneShop));
  return offers;
}

// Like every other draw, they follow the game's seed: a seed plays the same run each time.
TEST(RuneShopRolls, FollowTheGamesSeed) {
  const List<int> first = OffersOfANewGame(1);
  EXPECT_EQ(OffersOfANewGame(1), first);
  EXPECT_NE(OffersOfANewGame(2), first);
}

// A change of money rises beside the purse, in the band where the talismans' empty row says what it is for: the figure
// and the note keep clear of each other, the figure of the purse's number and inside the window, in every language and
// shape, for the widest figure of a purchase and for a sale of a rune whose price grew over a long run. The note
// still reads at its size, on even lines, and the figure at least as large as the purse's number.
TEST_F(RuneShopTest, AChangeOfMoneyRisesClearOfTheTalismansNote) {
  constexpr float kClear = 0.1f, kReadablePixels = 10;
  VisitWithStock(0);
  const Ref<Node> shopRoot = game.runeShopPanel->root_shop;
  const Ref<Node> note = shopRoot->Find("playerRune/tali")->Child(0)->Find("note_left");
  const Text& purse = *game.runeShopPanel->shop_tmp_money;
  const Node& screen = *game.roots->uiRoot;
  const auto inScreen = [&](const Text& text) {
    const Rect shown = text.ShownRect();
    const Vec3 low = screen.InverseTransformPoint(text.node->TransformPoint({shown.min, 0}));
    const Vec3 high = screen.InverseTransformPoint(text.node->TransformPoint({shown.Max(), 0}));
    return Rect{Vec2(low), Vec2(high - low)};
  };
  // Where the figure's lines go from the moment it sets off until it has faded.
  const auto rising = [&](const std::string& figure) {
    std::optional<Rect> swept;
    float size = 0;
    for (int look = 0; look < 4; ++look) {
      driver.Wait(look == 0 ? 0 : 0.3f);
      const List<Ref<Text>> shown =
          game.roots->vfx_pool->AllInTree<Text>().Where([&](const Ref<Text>& text) { return text->text == figure; });
      if (shown.Empty()) break;
      const Rect rect = inScreen(*shown.Last());
      size = shown.Last()->ShownSize() * shown.Last()->node->WorldScale().y;
      const Vec2 low = swept ? glm::min(swept->min, rect.min) : rect.min;
      const Vec2 high = swept ? glm::max(swept->Max(), rect.Max()) : rect.Max();
      swept = Rect{low, high - low};
    }
    driver.Wait(0.15f);
    return std::pair{swept.value_or(Rect{}), size};
  };
  List<std::string> flaws;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const std::string where = fmt::format("{} {}x{}", kLanguageCodes.at(language), size.x, size.y);
    const Text& words = *note->Get<Text>();
    ASSERT_TRUE(note->IsActiveInHierarchy()) << where;
    const float pixels = ScreenRectOf(*note, {{0, 0}, Vec2(words.ShownSize())}).size.y;
    if (words.Overflows() || EndsOnALoneWord(words) || pixels < kReadablePixels)
      flaws.Add(fmt::format("{}: the note '{}' takes {} lines at {:.1f} pixels", where, words.PlainText(),
                            words.LineTexts().size(), pixels));
    const Rect noteRect = inScreen(words), pill = purse.node->Parent()->BoundsIn(screen), inside = screen.LocalRect();
    const float purseSize = purse.ShownSize() * purse.node->WorldScale().y;
    // The dearest refresh that a player pays in practice, at its full size, and a long-kept rune's sale, which may
    // narrow a little where the note's lines are long.
    struct Figure {
      std::string text;
      Action show;
      float leastOfPurse;
    };
    for (const auto& [figure, show, leastOfPurse] :
         {Figure{"-99", [&] { game.runeShopPanel->ShowRefresh(99); }, 1},
          Figure{"+999", [&] { game.runeShopPanel->ShowIncome(999); }, 0.85f}}) {
      show();
      const auto [swept, letters] = rising(figure);
      const bool beside = swept.min.y > noteRect.Max().y || swept.Max().y < noteRect.min.y;
      if (!beside && swept.Max().x + kClear > noteRect.min.x && swept.min.x < noteRect.Max().x)
        flaws.Add(fmt::format("{}: '{}' rises to {:.2f}, over the note from {:.2f}", where, figure, swept.Max().x,
                              noteRect.min.x));
      if (swept.min.x < pill.Max().x + kClear)
        flaws.Add(
            fmt::format("{}: '{}' begins at {:.2f}, on the purse to {:.2f}", where, figure, swept.min.x, pill.Max().x));
      if (swept.min.x < inside.min.x || swept.Max().x > inside.Max().x || swept.Max().y > inside.Max().y)
        flaws.Add(fmt::format("{}: '{}' leaves the window", where, figure));
      if (letters < leastOfPurse * purseSize)
        flaws.Add(fmt::format("{}: '{}' at {:.2f}, beside the purse's {:.2f}", where, figure, letters, purseSize));
    }
  });
  EXPECT_THAT(flaws, ElementsAre());
}

}  // namespace
}  // namespace quennet
