// Draws of runes and of heroes.
#include <array>
#include <tuple>

#include "base/json.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/http.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "game/collection/collection_fixture.h"
#include "game/collection/gacha/chara_gacha_panel.h"
#include "game/collection/gacha/common_rune_gocha_panel.h"
#include "game/collection/gacha/draws.h"
#include "game/collection/gacha/rune_gacha_panel.h"
#include "game/collection/items.h"
#include "game/collection/panel_kit.h"
#include "game/collection/runes/rarity_looks.h"
#include "game/core/navigation.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/online/net/server_manager.h"
#include "game/online/net/server_setting.h"
#include "game/runes/rune_data.h"
#include "game/shell/config_window.h"
#include "playtest/login.h"

namespace quennet {
namespace {

/// The window shapes of the sweep.
constexpr std::array<std::pair<int, int>, 4> kSweepShapes = {{{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}};

// Card ids as the draws' replies carry them. Rusk's card belongs to hero 1 and Sorrel's to hero 2;
// kUnknown is for a reply that must be refused.
constexpr int kRusk = 278, kSorrel = 276, kLargeFlask = 280, kSmallFlask = 282, kUnknown = 99999;

// The order of the helpers matters: Open fills the purses and logs in, and only then may Answer
// take over, as the login would otherwise be answered with a draw too.
class Gacha : public CollectionTest {
 protected:
  // Tests of costs compare with this 50 afterwards; one that wants an emptier purse sets it after
  // this call.
  void Open(UIType panel) {
    Player().SetItemNum(Item::kDiamond, 50);
    Player().SetItemNum(Item::kHeroTicket, 50);
    LogInAndSync(driver);
    Game().navigation->OpenTargetUI(panel);
  }

  /// From now on the server answers everything with that draw.
  static void Answer(const std::string& summonData) {
    // The draw travels as text inside the JSON envelope, so even a broken draw such as "[{"
    // arrives in a well-formed envelope and fails only when it is read itself.
    const std::string envelope =
        JsonText({{"state", 1}, {"resultData", {{"summonData", summonData}, {"doneKey", "done"}, {"state", 1}}}});
    // The envelope is captured by value because the handler outlives this call, and it is sealed
    // anew for each request.
    Http::Get().standIn = [envelope](const HttpRequest& request) {
      return HttpResponse{200, SealedAnswer(request, envelope)};
    };
  }
  static std::string Cards(const List<int>& ids) {
    Json cards = Json::array();
    for (const int id : ids) cards.push_back({{"card", id}, {"rank", 0}});
    return JsonText(cards);
  }

  /// Each purse is named under it, whole, and clear of the panel's title.
  void ExpectPursesNamed(std::string_view title, const List<std::pair<std::string, std::string>>& purses) {
    const Node& screen = *Game().roots->uiRoot;
    const Rect heading = driver.WaitFor(title)->BoundsIn(screen);
    for (const auto& [purse, name] : purses) {
      const Ref<Node> pill = driver.WaitFor(purse);
      const List<Ref<Text>> words = pill->AllInTree<Text>(Search::ActiveOnly).Where([&](const Ref<Text>& text) {
        return text->text == Tr(name);
      });
      // Exactly one active text may carry the name in the language in force. Otherwise the helper
      // returns here, and the purses after this one go unchecked.
      ASSERT_EQ(words.Count(), 1) << purse;
      const Rect label = words[0]->node->BoundsIn(screen);
      EXPECT_LT(label.Max().y, pill->BoundsIn(screen).min.y + 0.01f) << purse << " is named under it";
      EXPECT_FALSE(words[0]->Overflows()) << purse << "'s name '" << words[0]->text << "' spills out of its box";
      // Clear of the title means wholly above it, or wholly to its right or left; y grows upwards
      // here.
      EXPECT_TRUE(label.min.y > heading.Max().y || label.min.x > heading.Max().x || label.Max().x < heading.min.x)
          << purse << "'s name is clear of the title";
    }
  }

  // What a test reads after this is what the game had saved by the time it was stopped.
  void Relaunch() {
    driver.Restart();
    PassTitle(driver);
  }
};

TEST_F(Gacha, RunesAreSortedAndARepeatIsACopy) {
  const int a = RunesOf(RuneRare::普通)[0], c = RunesOf(RuneRare::高级)[0], e = RunesOf(RuneRare::稀有)[0];
  const int b = RunesOf(RuneRare::传说)[0], d = RunesOf(RuneRare::传说)[1];
  // Rarest first: the two legendary runes, then e, c and a, with b still before d as they were
  // given.
  EXPECT_EQ(RollOneSetRune({a, b, c, d, e}), (List<int>{b, d, e, c, a}));

  // The five come back sorted as b, b, a, a, a, so index 0 is the new b and index 1 its copy. In
  // the order given, index 1 would be the first b, and new.
  const std::optional<List<DrawnRune>> granted = GrantRuneDraw(Game(), {a, b, a, b, a});
  if (!granted) FAIL() << "the draw was refused";
  const List<DrawnRune>& drawn = *granted;
  EXPECT_TRUE(drawn[0].isNew);
  EXPECT_FALSE(drawn[1].isNew);
  EXPECT_EQ(Runes().playerOwnedRuneCount[b], 2);
  EXPECT_FALSE(Runes().IsChosen(b));
}

TEST_F(Gacha, ARepeatedHeroGivesShardsAndThenSouls) {
  // The heroes come first and keep the order given, Rusk before Sorrel; the flasks follow, the
  // small one ahead although the large one was given first.
  EXPECT_EQ(GetIds({kLargeFlask, kRusk, kSmallFlask, kSorrel}), (List<int>{kRusk, kSorrel, kSmallFlask, kLargeFlask}));

  // Five stars are the most, so two stars and two shards leave room for one shard more: 2 + 2 + 1
  // = 5. Rusk's first card becomes that third shard and his second turns into 160 souls.
  Player().GetTrainCharaInfo(1)->star = 2;
  Player().SetItemNum("3_1", 2);
  const int souls = Player().GetItemNum(Item::kSoul);
  const std::optional<CharaDraw> granted =
      GrantCharaDraw(Game(), {kRusk, kRusk, kSorrel, kSorrel, RunesOf(RuneRare::普通)[0]});
  if (!granted) FAIL() << "the draw was refused";
  const CharaDraw& draw = *granted;
  EXPECT_EQ(Player().GetItemNum("3_1"), 3);
  EXPECT_EQ(Player().GetItemNum(Item::kSoul), souls + 160);
  // Index 2 is the first Sorrel, who brings the hero; the second becomes his shard "3_2". The rune
  // among the cards comes out as one of item "6".
  EXPECT_TRUE(draw.results[2].isNew);
  EXPECT_EQ(Player().GetItemNum("3_2"), 1);
  EXPECT_EQ(Player().GetItemNum("6"), 1);
}

TEST_F(Gacha, QuittingDuringTheShowLosesNothing) {
  const int rune = RunesOf(RuneRare::传说)[0];
  Open(UIType::RuneGacha);
  Answer(Cards(List<int>::Filled(5, rune)));
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  // The restart follows straight on the confirmation, before a chest is tapped, so the five copies
  // can be there only if they were granted and saved ahead of the show.
  Relaunch();
  EXPECT_EQ(Runes().playerOwnedRuneCount.GetOr(rune), 5);

  WaitForLoginState(driver, LoginState::LoggedIn_SyncOk);
  Game().navigation->OpenTargetUI(UIType::CharaGacha);
  driver.Wait(1);
  Answer(Cards({kSorrel}));
  driver.Tap("gacha_once");
  // Once the show is on the screen the reply has been taken, so the restart cuts off the show and
  // not the request.
  driver.WaitFor("GachaAnime");
  Relaunch();
  EXPECT_EQ(Player().GetTrainCharaInfo(2)->lv, 1);
}

TEST_F(Gacha, AnAdDrawCostsAFreeDrawAndNoDiamonds) {
  Open(UIType::RuneGacha);
  const int freeDraws = Player().GetItemNum(Item::kAdDraw);
  driver.Tap("SummonAdBtn");
  driver.Tap("btn_ad");
  // No reply is fixed in this test, so it checks what the draw costs and not what it brings.
  driver.WaitFor("ResultPanel", 60);
  EXPECT_EQ(Player().GetItemNum(Item::kAdDraw), freeDraws - 1);
  EXPECT_EQ(Player().GetItemNum(Item::kDiamond), 50);
}

TEST_F(Gacha, EachOpenedChestNamesItsRuneAndSkipOpensTheRest) {
  const List<int> runes = RunesOf(RuneRare::普通);
  Open(UIType::RuneGacha);
  // Five of one rune make the first chest the new one and the other four copies, which is why the
  // bars below are read from slot 2 on.
  Answer(Cards(List<int>::Filled(5, runes[0])));
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  driver.WaitFor("ResultPanel", 60);
  driver.Wait(1);
  const Ref<Node> chests = Game().runeGacha->root_runeGachaPanel->Find("ResultPanel/chests");
  const auto name = [&](int slot) { return chests->Find(Format("ResultObj_{0}/name", slot)); };
  EXPECT_FALSE(name(1)->IsActiveSelf()) << "a closed chest keeps its secret";
  driver.Tap("ResultObj_1");
  driver.Wait(0.6f);
  EXPECT_TRUE(name(1)->IsActiveSelf());
  EXPECT_EQ(name(1)->Get<Text>()->text, Tr(Game().data->id2RuneDataDic[runes[0]]->title));
  EXPECT_FALSE(name(2)->IsActiveSelf());

  driver.Tap("ResultPanel/btn_skip");
  // Input stays blocked while the skip opens the chests, so the end of the block marks the last of
  // them.
  driver.WaitUntil("every chest open", [] { return !Game().roots->s_blockInput; });
  for (int slot = 1; slot <= 5; ++slot) EXPECT_TRUE(name(slot)->IsActiveSelf()) << slot;
  // A copy's bar fills towards its rune's next level, and says which level it stands at.
  const std::string level = Tr("ui_lvValue", Runes().playerOwnedRuneLevel[runes[0]]);
  for (int slot = 2; slot <= 5; ++slot) {
    EXPECT_EQ(chests->Get<Text>(Format("ResultObj_{0}/Progress/ProgressBar/bar/exp", slot))->text, level) << slot;
  }
  EXPECT_FALSE(driver.TryFind("ResultPanel/btn_skip") && driver.TryFind("ResultPanel/btn_skip")->IsActiveSelf());
}

// The letters on the chests are keyed to the rarities' names, the rarest first, once every chest is open.
TEST_F(Gacha, TheOpenedChestsSayWhatTheirLettersStandFor) {
  const int common = RunesOf(RuneRare::普通)[0], legendary = RunesOf(RuneRare::传说)[0];
  Open(UIType::RuneGacha);
  // Two rarities among five cards, with the legendary second: the key must name the common one
  // once, not four times, and put S first although C was drawn first.
  Answer(Cards({common, legendary, common, common, common}));
  driver.Tap("SummonBtn");
  ConfirmPopup(driver);
  driver.WaitFor("ResultPanel", 60);
  driver.Wait(1);
  EXPECT_FALSE(driver.TryFind("ResultPanel/rarities"));
  driver.Tap("ResultPanel/btn_skip");
  driver.WaitUntil("every chest open", [] { return !Game().roots->s_blockInput; });
  // A letter and its name never part at a line's end: only the gaps between keys may break.
  EXPECT_EQ(TextAt(driver, "ResultPanel/rarities"),
            Format("S\u00A0·\u00A0{0}   C\u00A0·\u00A0{1}", Tr("RuneRare_9"), Tr("RuneRare_12")));
}

// In a language written from the right, a key line reads from the right: its letters stand where its reader meets
// them first, and the rarest key stands first too. Elsewhere it reads from the left.
TEST_F(Gacha, ARarityKeyReadsInTheDirectionOfItsLanguage) {
  const auto fromTheRight = [](const std::string& text) { return Typesetter::Get().Set({.text = text})->rightToLeft; };
  const auto line = [] { return RarityKey(RuneRare::稀有) + "   " + RarityKey(RuneRare::普通); };
  for (const auto& [language, right] :
       {std::pair{LocalizationType::ar, true}, std::pair{LocalizationType::ru, false},
        std::pair{LocalizationType::th, false}, std::pair{LocalizationType::eng, false}}) {
    Game().localization->localizationType = language;
    Game().config->OnChangeLanguage();
    EXPECT_EQ(fromTheRight(RarityKey(RuneRare::稀有)), right) << Number(language);
    // The joined line is asked for as well as the single key, because the direction is settled for
    // a text as a whole.
    EXPECT_EQ(fromTheRight(line()), right) << Number(language);
    EXPECT_EQ(Typesetter::Get().Set({.text = line()})->MissingGlyphs(), 0) << Number(language);
    EXPECT_TRUE(Contains(RarityKey(RuneRare::稀有), "A · " + Tr("RuneRare_10"))) << Number(language);
  }
}

TEST_F(Gacha, ABadReplyGrantsCostsAndBlocksNothing) {
  const int rune = RunesOf(RuneRare::传说)[0];
  Open(UIType::RuneGacha);
  // A text that is no JSON, one card where five are due, and five cards with an unknown id. The
  // last two hold the rune, so a grant made card by card before the whole reply was checked would
  // show below.
  for (const std::string& reply : {std::string("[{"), Cards({rune}), Cards({rune, rune, rune, rune, kUnknown})}) {
    Answer(reply);
    driver.Tap("SummonBtn");
    ConfirmPopup(driver);
    EXPECT_FALSE(Game().roots->s_blockInput) << reply;
  }
  EXPECT_FALSE(Runes().Owns(rune));
  driver.Tap("RuneGochaPanel/btn_close");

  Game().navigation->OpenTargetUI(UIType::CharaGacha);
  for (const std::string& reply :
       {std::string("[{"), Cards({kSorrel}), Cards({kSorrel, kRusk, kRusk, kRusk, kUnknown})}) {
    Answer(reply);
    driver.Tap("gacha_fifth");
    driver.Wait(0.3f);
    EXPECT_FALSE(Game().roots->s_blockInput) << reply;
  }
  // Level 0 is a hero not yet had, though Sorrel's card stood in two of the replies. The purses
  // are read once, after all six tries, so a cost taken by one of them would show.
  EXPECT_EQ(Player().GetTrainCharaInfo(2)->lv, 0);
  EXPECT_EQ(Player().GetItemNum(Item::kDiamond), 50);
  EXPECT_EQ(Player().GetItemNum(Item::kHeroTicket), 50);
}

TEST_F(Gacha, HeroShowEndsByTapsAndBySkipping) {
  // With five stars Rusk can take no more shards, so his card turns into the 160 souls read after
  // the show.
  Player().GetTrainCharaInfo(1)->star = 5;
  Open(UIType::CharaGacha);
  Answer(Cards({kSmallFlask, kSorrel, kRusk, kSorrel, kLargeFlask}));

  driver.Tap("gacha_fifth");
  driver.Wait(2);
  // Only the heroes have a turn, in the order of the reply; the flasks at its two ends have none.
  // Each hero is given time to appear before the tap in the corner moves the show on.
  for (const char* name : {"Sorrel", "Rusk", "Sorrel"}) {
    driver.Wait(2.5f);
    EXPECT_EQ(TextAt(driver, "name_shadow/name"), name);
    driver.TapAt({5, 5});
  }
  EXPECT_EQ(TextAt(driver, "mat_item/count"), "+160");
  driver.Tap("confirm_btn");

  // The same reply again: one tap passes the first hero, and the skip must then end the turns that
  // are left and bring the confirm button.
  driver.Tap("gacha_fifth");
  driver.Wait(2.6f);
  driver.TapAt({5, 5});
  driver.Tap("gacha_anime/skip");
  driver.Tap("confirm_btn");
  driver.Tap("GachaPanel/btn_close");
  driver.WaitUntil("the tent to close", [&] { return !driver.TryFind("CharaGachaPanel"); });
}

// Each purse of the machine names what it holds, under it and clear of the title, at the four shapes of the sweep; a
// tap on the Souls says where they come from.
TEST_F(Gacha, TheMachinesPursesSayWhatTheyHold) {
  Open(UIType::RuneGacha);
  for (const auto& [width, height] : kSweepShapes) {
    std::tie(Screen::Get().width, Screen::Get().height) = std::pair{width, height};
    driver.Wait(0.5f);
    SCOPED_TRACE(Format("{0}x{1}", width, height));
    ExpectPursesNamed("RuneGochaPanel/title",
                      {{"RuneGochaPanel/CoinTip", "ui_item_diamand"}, {"RuneGochaPanel/SoulTip", "item_11_title"}});
  }
  driver.Tap("RuneGochaPanel/SoulTip");
  // The box also tells how many are held, so the description is looked for inside its text and not
  // compared with the whole.
  EXPECT_NE(PopupText().find(Tr("item_11_desc")), std::string::npos);
}

// The tent's purses are named as the machine's are, the tickets by their own name, whole and clear of the tent's title
// in every language at those shapes; a tap on each tells of what it names.
TEST_F(Gacha, TheTentsPursesSayWhatTheyHold) {
  Open(UIType::CharaGacha);
  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    for (const auto& [width, height] : kSweepShapes) {
      std::tie(Screen::Get().width, Screen::Get().height) = std::pair{width, height};
      driver.Wait(0.5f);
      SCOPED_TRACE(Format("{0} at {1}x{2}", kLanguageCodes[language], width, height));
      ExpectPursesNamed("GachaPanel/anime_bg/c2",
                        {{"GachaPanel/mat_item", "item_5_title"}, {"GachaPanel/soul_item", "item_11_title"}});
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
  for (const auto& [purse, name] :
       {std::pair{"GachaPanel/mat_item", "item_5_title"}, {"GachaPanel/soul_item", "item_11_title"}}) {
    driver.Tap(purse);
    EXPECT_EQ(PopupTitle(), Tr(name)) << purse;
    driver.Tap("BlackImg");
    // The box must be gone before the next turn, when another purse is tapped.
    driver.WaitUntil("the box to close", [] { return PopupText().empty(); });
  }
}

TEST_F(Gacha, APurseSaysHowManyItHoldsOrThatItHoldsNone) {
  Open(UIType::RuneGacha);
  const std::string desc = Tr(ItemDescKey(*Game().data->id2ItemDataDic[Item::kSoul]));
  for (const auto& [souls, text] :
       {std::pair{7, Tr("ui_item_detail", desc, 7)}, {0, Tr("ui_item_detail_none", desc)}}) {
    // The souls change while the panel is open, so the box has to read them at the tap. Seven
    // gives the text with the number, and none gives a text of its own without one.
    Player().SetItemNum(Item::kSoul, souls);
    driver.Tap("SoulTip");
    EXPECT_EQ(PopupText(), text);
    driver.Tap("BlackImg");
    driver.WaitUntil("the box to close", [] { return PopupText().empty(); });
  }
}

TEST_F(Gacha, ShortOfDiamondsEachBoxSaysWhyAndHasAWayOut) {
  Open(UIType::RuneGacha);
  // A draw costs five diamonds, so three leave two to buy at 160 souls each: 2 x 160 = 320, and
  // 319 is one soul short.
  Player().SetItemNum(Item::kDiamond, 3);
  const auto askForADraw = [&](int souls) {
    Player().SetItemNum(Item::kSoul, souls);
    driver.Tap("SummonBtn");
    // This answers the question that each draw begins with; the box that the tests read is the one
    // that comes after it.
    ConfirmPopup(driver);
  };

  // Two diamonds short and too few souls to buy them: the very next box says so, with one button that closes it.
  for (const int souls : {0, 319}) {
    askForADraw(souls);
    EXPECT_EQ(PopupText(), souls > 0 ? Tr("ui_stoneLess_hint", souls) : Tr("ui_stoneLess_none"));
    EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("ui_ok")}));
    ConfirmPopup(driver);
    EXPECT_EQ(PopupText(), "");
    EXPECT_EQ(Player().GetItemNum(Item::kDiamond), 3);
  }

  // With the souls, the trade is offered with its cost and the souls held, and it can be declined.
  askForADraw(320);
  EXPECT_EQ(PopupText(), Tr("ui_less_hint", 320, 2, 320));
  EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("ui_confirm"), Tr("ui_cancel")}));
  CancelPopup(driver);
  EXPECT_EQ(PopupText(), "");
  EXPECT_EQ(Player().GetItemNum(Item::kSoul), 320);
  EXPECT_EQ(Player().GetItemNum(Item::kDiamond), 3);
}

TEST_F(Gacha, ShortOfHeroTicketsTheTradeIsOfferedOnlyWithTheSouls) {
  Open(UIType::CharaGacha);
  driver.Wait(1);
  // A draw takes one ticket, so two leave three of five to buy at 160 souls each: 3 x 160 = 480,
  // and 479 is one soul short.
  Player().SetItemNum(Item::kHeroTicket, 2);

  // Three tickets short of five draws, with too few souls for them: the first box says so, and nothing is offered.
  for (const int souls : {0, 479}) {
    Player().SetItemNum(Item::kSoul, souls);
    driver.Tap("gacha_fifth");
    // The tent asks nothing before a draw, so this box comes straight from the tap, with no
    // confirmation between them as at the machine.
    EXPECT_EQ(PopupText(), souls > 0 ? Tr("ui_stoneLess_hint", souls) : Tr("ui_stoneLess_none"));
    EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("ui_ok")}));
    ConfirmPopup(driver);
    EXPECT_EQ(PopupText(), "");
  }

  // With exactly their price, the trade is offered and can be declined.
  Player().SetItemNum(Item::kSoul, 480);
  driver.Tap("gacha_fifth");
  EXPECT_EQ(PopupText(), Tr("ui_charagacha_hint", 480, 3, 480));
  EXPECT_EQ(PopupButtons(driver), (List<std::string>{Tr("ui_confirm"), Tr("ui_cancel")}));
  CancelPopup(driver);
  EXPECT_EQ(Player().GetItemNum(Item::kSoul), 480);
  EXPECT_EQ(Player().GetItemNum(Item::kHeroTicket), 2);
}

TEST_F(Gacha, AGivenRuneIsNeverACopy) {
  const int rune = RunesOf(RuneRare::传说)[0];
  // Counted outside the loop because the callback runs at a later tap, and so that a second call
  // for one show would be noticed.
  int closed = 0;
  for (int round = 1; round <= 2; ++round) {
    Game().commonRuneGochaPanel->DoShow(rune, [&] { ++closed; });
    driver.Tap("CommonRuneGochaPanel/ResultObj");
    // The tap on the rune closes nothing yet; the one in the corner does, and calls back once.
    EXPECT_EQ(closed, round - 1);
    driver.TapAt({5, 5});
    EXPECT_EQ(closed, round);
    // The same rune is shown in both rounds, and the count is 1 after the second as after the
    // first.
    EXPECT_EQ(Runes().playerOwnedRuneCount[rune], 1);
  }
}

}  // namespace
}  // namespace quennet
