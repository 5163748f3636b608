#include "game/events/event_flow.h"

#include <algorithm>
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/format.h"
#include "base/json.h"
#include "base/text.h"
#include "engine/render/picture.h"
#include "engine/render/sprite.h"
#include "engine/services/application.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/log_capture.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/data/card_data.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/static_config.h"
#include "game/events/common_event_panel.h"
#include "game/events/event_choices.h"
#include "game/events/event_script.h"
#include "game/events/event_view.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "playtest/map_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kEvent = 900;

class EventFlowTest : public testing::Test {
 protected:
  EventFlowTest() {
    StartInTown(driver);
    StartRunOn(driver, "0_0_8_0_2");
  }

  Driver driver;
};

TEST_F(EventFlowTest, ChoicesJumpOrChargeAndARefusedOneChangesNothing) {
  const List<std::string> script = {"",       "Well?", "@btn1=Leave@go#6", "@btn2=Pay@next#money#30", "Paid.",
                                    "@go#99", "Left."};
  const auto shaded = [](const Ref<Button>& button) { return button->node->Find("moneyBlock")->IsActiveSelf(); };
  const EventChoices& choices = *Game().eventChoices;
  Game().run->dungeonMoney = 29;
  OpenScript(kEvent, script);
  ReadLine(driver);
  EXPECT_TRUE(shaded(choices.event_btn_right));
  EXPECT_FALSE(shaded(choices.event_btn_left));
  driver.Tap("Event/btn_right");
  EXPECT_THAT(driver.Texts(), HasSubstr(Tr("shop_moneyNeed")));
  driver.Tap("Event/btn_left");
  EXPECT_EQ(ReadLine(driver), "Left.");
  EXPECT_EQ(Game().run->dungeonMoney, 29);
  WaitForEventEnd(driver);

  Game().run->dungeonMoney = 30;
  OpenScript(kEvent, script);
  ReadLine(driver);
  EXPECT_FALSE(shaded(choices.event_btn_right));
  driver.Tap("Event/btn_right");
  EXPECT_EQ(ReadLine(driver), "Paid.");
  EXPECT_EQ(Game().run->dungeonMoney, 0);
  WaitForEventEnd(driver);
}

TEST_F(EventFlowTest, TheRunsSavePointWinsOverTheProfilesAndAMissingRowStartsOver) {
  const auto play = [&] {
    OpenScript(kEvent,
               {"", "First.\n@savePoint=3", "@go#99", "Set-up.", "Second.\n@savePoint=temp$6", "@go#99", "", "Third."});
    const std::string line = ReadLine(driver);
    WaitForEventEnd(driver);
    return line;
  };
  EXPECT_EQ(play(), "First.");
  EXPECT_EQ(play(), "Second.");
  EXPECT_EQ(play(), "Third.");
  Game().events->event2SavePoint_temp.Clear();
  Game().playerData->event2SavePoint.Set(kEvent, 50);
  EXPECT_EQ(play(), "First.");
}

TEST_F(EventFlowTest, ConfigLinesRunOnceAndTheQueueRunsAfterTheClose) {
  OpenScript(kEvent,
             {"@endPlayCutScene=key#a", "\n@endPlayCutScene=key#b", "@delay=0.5\n@endPlayCutScene=key#c", "Bye."});
  EXPECT_EQ(ReadLine(driver), "Bye.");
  EXPECT_TRUE(Game().mapKeys->dungeonKeyList.Empty());
  WaitForEventEnd(driver);
  EXPECT_THAT(Game().mapKeys->dungeonKeyList.Items(), ElementsAre("a", "b", "c"));
}

TEST_F(EventFlowTest, EveryWaitCanBeTappedPastWhateverHidTheBox) {
  OpenScript(kEvent, {"@dialogActive=0\n@blackFull=1", "@blackFull=0", "@dialogActive=1", "Here.", "@dialogActive=0",
                      "@spineEffect=showLight", "@dialogActive=1", "Again."});
  ReadLine(driver);
  EXPECT_EQ(ReadLine(driver), "Here.");
  ReadLine(driver);
  EXPECT_EQ(ReadLine(driver), "Again.");
  WaitForEventEnd(driver);
}

// The card that a mark comes on is shown at the item's corner, as the deck shows it, and named under the item; a
// blessing comes on no card.
TEST_F(EventFlowTest, OneItemIsGrantedWhateverItsCount) {
  const int cards = Game().run->card_all.Count();
  OpenScript(kEvent,
             {"", "No @Item", "@item=2#cardTag_1", "@getItem", "Got @Item", "@item=1#giftRune_2", "@getItem", "Done."});
  EXPECT_EQ(ReadLine(driver), "No [LOST ITEM NAME]");
  EXPECT_THAT(WaitForLine(driver), testing::EndsWith(" x2"));
  const CardData& joined = *Game().run->GetCardData(Game().run->card_all.Last());
  const Ref<Text> kind = driver.WaitFor("Event/ctn/card/kind")->Get<Text>();
  EXPECT_EQ(kind->text, Tr("event_newCard", StaticConfig::GetNameStr(joined.elementType, joined.weaponType, false)));
  EXPECT_THAT(kind->text, testing::Not(testing::HasSubstr("<color="))) << "a colour's word on the sunburst's colour";
  EXPECT_TRUE(kind->node->IsActiveInHierarchy());
  const Ref<Node> card = driver.WaitFor("Event/ctn/card/face/joined");
  EXPECT_TRUE(card->IsActiveInHierarchy());
  EXPECT_EQ(card->Get<Skeleton>("spine")->Skin(), CardData::GetSkinName(joined.weaponType, joined.elementType));
  EXPECT_TRUE(card->Find("cardRune")->IsActiveInHierarchy()) << "the mark on the card";
  driver.Tap("Event/btn_click");
  WaitForLine(driver);
  EXPECT_EQ(Game().run->card_all.Count(), cards + 1);
  EXPECT_EQ(Game().run->nowGiftRuneList.Count(), 1);
  EXPECT_EQ(kind->text, "");
  EXPECT_FALSE(card->IsActiveSelf());
}

// A card that the talk adds to the deck is named again on the map once the talk is over, as a player who tapped on
// at once never saw its picture; a talk that gives none says nothing there.
TEST_F(EventFlowTest, ACardGainedInATalkIsNamedOnTheMapAfterIt) {
  const auto toasts = [] {
    List<std::string> shown;
    for (const Ref<Node>& toast : Game().roots->uiRoot->Find("PopwindowLayer")->Children()) {
      if (toast->IsActiveSelf() && toast->name.starts_with("hint_popText"))
        shown.Add(toast->Find("bg/text")->Get<Text>()->text);
    }
    return shown;
  };
  for (const bool card : {true, false}) {
    SCOPED_TRACE(card ? "a card" : "a blessing");
    OpenScript(kEvent, {"", card ? "@item=1#cardTag_1" : "@item=1#giftRune_2", "@getItem", "Got @Item", "Bye."});
    ReadLine(driver);
    ReadLine(driver);
    WaitForEventEnd(driver);
    if (card) {
      const CardData& joined = *Game().run->GetCardData(Game().run->card_all.Last());
      const std::string named = Tr("event_newCard", StaticConfig::GetNameStr(joined.elementType, joined.weaponType));
      driver.WaitUntil("the card named on the map", [&] { return toasts().Contains(named); });
    } else {
      driver.Wait(0.5f);
      EXPECT_TRUE(toasts().Empty());
    }
    driver.Wait(6);
  }
}

// The card's name on the map leaves the hero in sight, whom the camera keeps near the middle of the screen, where the
// toast stood over his head at every shape, for the whole of its rise.
TEST_F(EventFlowTest, ACardNamedOnTheMapLeavesTheHeroInSight) {
  constexpr float kSlack = 0.25f;
  for (const auto& [width, height] : {std::pair(380, 990), {445, 990}, {540, 1080}, {1280, 720}}) {
    SCOPED_TRACE(fmt::format("{}x{}", width, height));
    Screen::Get().width = width;
    Screen::Get().height = height;
    driver.Wait(1);
    OpenScript(kEvent, {"", "@item=1#cardTag_1", "@getItem", "Got @Item", "Bye."});
    ReadLine(driver);
    ReadLine(driver);
    WaitForEventEnd(driver);
    const Ref<Node> layer = Game().roots->uiRoot->Find("PopwindowLayer");
    Ref<Node> toast;
    driver.WaitUntil("the card named on the map", [&] {
      toast = layer->Children().Find(
          [](const Ref<Node>& each) { return each->IsActiveSelf() && each->name.starts_with("hint_popText"); });
      return static_cast<bool>(toast);
    });
    const Node& ui = *Game().roots->uiRoot;
    const Vec2 screen = Screen::Get().Size();
    for (int frame = 0; frame < 120 && toast->IsActiveSelf(); frame += 10, driver.Step(10)) {
      const Rect face = toast->Find("bg")->BoundsIn(ui);
      const Rect hero = FigureOnScreen(*Game().roots->stageCam, *Game().mapHero->map_player_spine());
      const Vec2 low = (hero.min / screen - 0.5f) * ui.Size() + kSlack;
      const Vec2 high = (hero.Max() / screen - 0.5f) * ui.Size() - kSlack;
      EXPECT_FALSE(face.min.x < high.x && low.x < face.Max().x && face.min.y < high.y && low.y < face.Max().y)
          << "the toast from " << face.min.y << " to " << face.Max().y << " over the hero from " << low.y << " to "
          << high.y;
    }
    driver.Wait(6);
  }
}

// Where the box goes down for an item, the speaker's name fades out on its strip, and the item's first line, which
// shows at once, never stands under it: the lines take the strip's room only once the name has gone.
TEST_F(EventFlowTest, TheNameFadesOutClearOfTheItemsLine) {
  Game().run->dungeonMoney = 10;
  OpenScript(kEvent, {"@bg=forest\n@chara=elder", "@name=Old Mossback", "Three coins for @Item.\n@item=1#rune_12",
                      "@btn1=Buy it@next#money#3", "@btn2=Walk on@go#9", "@getItem", "You got @Item.@DescItem"});
  ReadLine(driver);
  driver.Tap("Event/btn_left");
  const EventView& view = *Game().eventView;
  const Text& name = *view.event_tmp_name;
  const Text& lines = *view.event_tmp_info;
  const Node& box = *lines.node->Parent()->Parent();
  int together = 0;
  for (int frame = 0; frame < 60; ++frame, driver.Step()) {
    if (name.color.a < 0.05f || lines.color.a < 0.05f || lines.text.find("You got") == std::string::npos) continue;
    ++together;
    const Rect said = name.ShownRect(), read = lines.ShownRect();
    const float nameFoot = box.InverseTransformPoint(name.node->TransformPoint({said.min, 0})).y;
    const float linesTop = box.InverseTransformPoint(lines.node->TransformPoint({read.Max(), 0})).y;
    EXPECT_LE(linesTop, nameFoot) << "frame " << frame << ": the name at " << name.color.a << " over the item's line";
  }
  EXPECT_GT(together, 0);
  WaitForLine(driver);
  EXPECT_EQ(view.root_event->Find("ctn/dialog/box")->Get<Image>()->sprite->name, "dialogue_box_plain");
}

// In a language read from the right, the unknown speaker's marks stand at the strip's right end, as the name that
// replaces them does: they read in no direction of their own, and stood at its left.
TEST(EventNameTest, TheUnknownSpeakerStandsWhereHisNameWillStand) {
  Driver driver({.language = "ar-SA"});
  StartInTown(driver);
  StartRunOn(driver, "0_0_8_0_2");
  OpenScript(kEvent, {"@bg=forest\n@chara=elder", "مرحبا.", "@name=فليت", "مرحبا مرة أخرى."});
  const Text& name = *Game().eventView->event_tmp_name;
  const Node& box = *name.node->Parent();
  const auto rightEnd = [&] {
    const Rect said = name.ShownRect();
    return box.InverseTransformPoint(name.node->TransformPoint({said.Max(), 0})).x;
  };
  WaitForLine(driver);
  ASSERT_THAT(name.PlainText(), HasSubstr("?  ?  ?"));
  const float unknown = rightEnd();
  driver.Tap("Event/btn_click");
  WaitForLine(driver);
  ASSERT_EQ(name.PlainText(), "فليت");
  EXPECT_NEAR(unknown, rightEnd(), 0.05f) << "the right ends of the unknown speaker's marks and of his name";
}

// A rune's words in a line of dialogue keep the number that the run counts ("now +0") with the words before it, however
// narrow the box: the line never ends before "(now" or before the number.
TEST_F(EventFlowTest, AnItemsLiveNumberStaysWithItsWords) {
  OpenScript(kEvent, {"", "@item=1#rune_111", "It reads: @DescItem", "Done."});
  WaitForLine(driver);
  const Ref<Text> info = Game().eventView->event_tmp_info;
  ASSERT_THAT(info->PlainText(), HasSubstr("(now"));
  for (float width = 3; width < 12; width += 0.25f) {
    const TextRequest request{
        .text = info->text, .fontSize = info->fontSize, .minSize = info->fontSize, .box = {width, 0}};
    const std::vector<std::string> lines = Typesetter::Get().Set(request)->LineTexts();
    for (size_t i = 1; i < lines.size(); ++i) {
      EXPECT_FALSE(lines[i].starts_with("(now") || lines[i].starts_with("+0)")) << width << ": " << lines[i];
    }
    EXPECT_THAT(lines.back(), testing::Not(testing::StartsWith("(now"))) << width;
  }
  ReadLine(driver);
  EXPECT_EQ(ReadLine(driver), "Done.");
}

TEST_F(EventFlowTest, ATileOpensAPackedEventAfterTheCompanionsAnimation) {
  const std::string sheet = LoadJsonFile(kEventResource)["data"].begin().key();
  StartRunOn(driver, fmt::format("0_0_8_0_2#0_1_8_87_9_{}$ani@Companion_Show", sheet));
  TapTile(driver, {0, 1});
  driver.Wait(1);
  EXPECT_FALSE(Game().events->IsOpen());
  EXPECT_NE(WaitForLine(driver), "");
  EXPECT_EQ(EventData::SheetName(Game().events->nowEventId), sheet);
}

// One thing, one name: the witch's first offer is called by the name of the blessing that it gives, in every language.
TEST_F(EventFlowTest, TheWitchsOfferNamesTheBlessingItGives) {
  Localization& localization = *Game().localization;
  const LocalizationType before = localization.localizationType;
  for (int language = 0; language < kLanguageCount; ++language) {
    localization.localizationType = static_cast<LocalizationType>(language);
    // Some languages give the whole row, the button's mark and where it leads included.
    std::string label = Tr(EventData::TextKey(EventData::SheetName(59), 3));
    if (label.starts_with("@btn1=")) label.erase(0, 6);
    EXPECT_THAT(label, testing::StartsWith(Tr("giftRune_14_title"))) << kLanguageCodes.at(language);
  }
  localization.localizationType = before;
}

TEST(EventResumeTest, ARunResumedDuringAnEventsFightHasNotKeptTheGiftGivenOnTheWay) {
  constexpr int kRune = 270;
  // Whether the event ends with a fight, and whether the resumed run holds the rune that it gave.
  const std::pair<const char*, bool> cases[] = {{"@endPlayCutScene=battle#2_5", false}, {"", true}};
  for (const auto& [fight, kept] : cases) {
    SCOPED_TRACE(fight);
    Driver driver;
    StartInTown(driver, PanelTutorialKeys());
    Game().map->TpMap(1, MapIsland::章节, false, "1_1");
    driver.Wait(2);
    WaitForMap(driver);
    // As a tile saves the run before its event opens.
    Game().runSave->SaveBattleFile("test");
    OpenScript(kEvent, {"", "Take this.\n@item=1#rune_270", fmt::format("@getItem\n{}", fight), "You got @Item."});
    ReadLine(driver);
    ReadLine(driver);
    WaitForEventEnd(driver);
    driver.Wait(3);
    ASSERT_NE(Game().run->TryGetRuneWithId(kRune), nullptr);
    ASSERT_EQ(static_cast<bool>(Game().roots->stage_fight), !kept);

    driver.Restart();
    PassTitle(driver);
    ConfirmPopup(driver);
    driver.Wait(2);
    EXPECT_EQ(Game().run->TryGetRuneWithId(kRune) != nullptr, kept);
  }
}

TEST(EventErrorTest, AMalformedRowLogsWhatIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"@delay=soon", "soon"}, {"@btn1=Nowhere", "Nowhere"}, {"@item=rune_7", "rune_7"}, {"@go#1", "circle"}};
  for (const auto& each : cases) {
    Driver driver;
    StartInTown(driver);
    const List<std::string> errors = driver.CollectErrors([&] {
      OpenScript(kEvent, {"", each.first});
      driver.Wait(3);
    });
    EXPECT_THAT(errors.Items(), ElementsAre(HasSubstr(each.second)));
  }
}

// An event's choice parts after its colon, or between the groups of words that its halves hold apart, and never inside
// a name such as "next boss" or "Nach oben zeigen" ("Bribe: next / boss", "Señalar / arriba: carta"); it keeps its
// words at their size as it does so.
TEST(EventChoiceWordsTest, AChoiceKeepsItsNamesWholeOnALineAndItsWordsAtTheirSize) {
  struct Case {
    const char* language;
    int event;
    int row;
    // What the row leads to: a price is drawn on a line of its own under the words.
    const char* action;
    // Words that stand together on one line.
    const char* whole;
  };
  const List<Case> cases = {
      {"en-US", 60, 4, "@next#money#5", "next boss"},      {"fr-FR", 60, 4, "@next#money#5", "Prochain boss"},
      {"de-DE", 60, 4, "@next#money#5", "Nächster Boss"},  {"de-DE", 62, 5, "@go#20", "Nach oben zeigen"},
      {"pt-BR", 60, 4, "@next#money#5", "Próximo chefe"},  {"es-MX", 60, 4, "@next#money#5", "Próximo jefe"},
      {"es-MX", 62, 5, "@go#20", "Señalar arriba"},        {"it-IT", 60, 4, "@next#money#5", "Prossimo boss"},
      {"pl-PL", 60, 4, "@next#money#5", "Następny boss"},  {"ar-SA", 60, 4, "@next#money#5", "الزعيم التالي"},
      {"ru-RU", 60, 4, "@next#money#5", "Очередной босс"}, {"vi-VN", 60, 5, "@go#20", "một đòn tấn công"},
      {"pl-PL", 41, 4, "@next#money#2", "weź kartę"},      {"en-US", 8, 5, "", "Ask: a way round?"},
      {"en-US", 1, 4, "@next#money#3", "Buy the rune"},
  };
  const auto spaced = [](std::string line) { return Replace(line, "\u00A0", " "); };
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    for (const Case& each : cases) {
      Driver driver({.language = each.language, .width = width, .height = height});
      StartInTown(driver);
      std::string label = Tr(EventData::TextKey(EventData::SheetName(each.event), each.row));
      if (label.starts_with("@btn")) label.erase(0, label.find('=') + 1);
      if (label.find('@') == std::string::npos) label += each.action;
      Game().eventChoices->Offer(EventChoices::Side::Left, EventSelectBtnInfo(label));
      driver.Wait(0.5f);
      const Text& words = *Game().eventChoices->event_btn_left->node->Get<Text>("tmp");
      List<std::string> lines;
      for (const std::string& line : words.LineTexts()) lines.Add(spaced(line));
      const std::string where = fmt::format("{} at {}x{}: {}", each.language, width, height, Join(lines, " | "));
      EXPECT_TRUE(lines.Any([&](const std::string& line) { return line.find(each.whole) != std::string::npos; }))
          << each.whole << " in " << where;
      EXPECT_GE(words.ShownSize(), 0.95f * words.fontSize) << where;
      // The lines keep clear of the button's top rim, however many they are, and of its highlight there: two that
      // only just fitted stood on it ("Buy the rune" over its price).
      const Node& button = *Game().eventChoices->event_btn_left->node;
      const float rim = button.LocalRect().Max().y - words.node->BoundsIn(button).Max().y +
                        words.node->LocalRect().Max().y - words.ShownRect().Max().y;
      EXPECT_GE(rim, 0.35f) << where;
      Game().eventChoices->HideAll();
    }
  }
}

// The two choices of one row stand as tall as each other, where one grows for its lines: Dame Brock's lesson on three
// lines in Chinese beside her spare card on one.
TEST(EventChoiceWordsTest, TheChoicesOfARowStandAsTallAsEachOther) {
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver({.language = "zh-CN", .width = width, .height = height});
    StartInTown(driver);
    EventChoices& choices = *Game().eventChoices;
    for (const auto& [side, row] : {std::pair{EventChoices::Side::Left, 4}, {EventChoices::Side::Right, 5}}) {
      std::string label = Tr(EventData::TextKey(EventData::SheetName(40), row));
      if (label.starts_with("@btn")) label.erase(0, label.find('=') + 1);
      if (label.find('@') == std::string::npos) label += row == 4 ? "@next#money#4" : "@go#20";
      choices.Offer(side, EventSelectBtnInfo(label));
    }
    driver.Wait(0.5f);
    const Node& left = *choices.event_btn_left->node;
    const Node& right = *choices.event_btn_right->node;
    const std::string where = fmt::format("{}x{}: {} | {}", width, height, left.Get<Text>("tmp")->PlainText(),
                                          right.Get<Text>("tmp")->PlainText());
    EXPECT_NEAR(left.BoundsIn(*left.Parent()).min.y, right.BoundsIn(*right.Parent()).min.y, 1e-3f) << where;
    EXPECT_NEAR(left.BoundsIn(*left.Parent()).Max().y, right.BoundsIn(*right.Parent()).Max().y, 1e-3f) << where;
    choices.HideAll();
  }
}

// The dialogue box is laid out for the window's width, not shrunk with it: its words keep their size at every shape
// (a rune's words at their smaller size among them), the box keeps inside the window and above the choices, and no
// line runs into the tap-to-continue arrow, measured by its drawn picture wherever its bob takes it.
TEST(EventBoxFitTest, TheBoxKeepsItsWordsAtTheirSizeAndClearOfTheArrow) {
  constexpr float kWordsSize = 0.58f;
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  struct Case {
    const char* language;
    const char* line;
    const char* item;
  };
  // In a language read from the right the lines end at the box's left, where the arrow stands.
  const List<Case> cases = {
      {"en-US", "I have been carrying this for a century: @Item. It is yours for three coins.@DescItem", "1#rune_12"},
      {"en-US", "A new card joins your deck, marked with @Item.@DescItem", "1#cardTag_8"},
      {"ar-SA", "بطاقة جديدة تنضم إلى مجموعتك، وعليها علامة @Item.@DescItem", "1#cardTag_8"},
  };
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    for (const auto& [language, line, item] : cases) {
      Driver driver({.language = language, .width = width, .height = height, .shots = shots ? Path(shots) : Path()});
      StartInTown(driver);
      StartRunOn(driver, "0_0_8_0_2");
      Game().run->dungeonMoney = 10;
      OpenScript(kEvent, {"@bg=forest\n@chara=elder", "@name=Old Mossback", fmt::format("{}\n@item={}", line, item),
                          "@btn1=The lesson: +20 damage@next#money#4", "@btn2=Just ask the way@go#9", "Done."});
      const std::string said = WaitForLine(driver);
      const std::string where = fmt::format("{} at {}x{}: {}", language, width, height, said);
      const EventView& view = *Game().eventView;
      const Node& screen = *view.root_event;
      const Text& words = *view.event_tmp_info;
      const Node& box = *view.root_event->Find("ctn/dialog/box");
      const Rect boxRect = box.BoundsIn(screen);
      const Rect shown = words.ShownRect();
      const Vec2 low(screen.InverseTransformPoint(words.node->TransformPoint({shown.min, 0})));
      const Vec2 high(screen.InverseTransformPoint(words.node->TransformPoint({shown.Max(), 0})));
      const float drawnScale = (high.y - low.y) / std::max(shown.size.y, 1e-3f);
      EXPECT_GE(words.ShownSize() * drawnScale, 0.98f * kWordsSize) << where;
      EXPECT_GE(boxRect.min.x, screen.LocalRect().min.x) << where;
      EXPECT_LE(boxRect.Max().x, screen.LocalRect().Max().x) << where;
      EXPECT_LE(high.y, boxRect.Max().y) << where;
      EXPECT_GE(low.y, boxRect.min.y) << where;

      const Ref<Skeleton> rig = view.event_hintClick->AllInTree<Skeleton>()[0];
      for (int frame = 0; frame < 60; frame += 5, driver.Step(5)) {
        const std::optional<PlacedBone> arrow = rig->Bone("arrow");
        ASSERT_TRUE(arrow && arrow->sprite) << where;
        const Rect drawn = arrow->sprite->bounds;
        Vec2 lowest(1e9f), highest(-1e9f);
        for (const Vec2& corner :
             {drawn.min, drawn.Max(), Vec2(drawn.min.x, drawn.Max().y), Vec2(drawn.Max().x, drawn.min.y)}) {
          const glm::vec3 local = arrow->transform * glm::vec3(corner, 1);
          const Vec2 at(screen.InverseTransformPoint(rig->node->TransformPoint({local.x, local.y, 0})));
          lowest = glm::min(lowest, at);
          highest = glm::max(highest, at);
        }
        // The picture's box is a little wider than its arrow.
        const bool beside = high.x <= lowest.x - 0.1f || low.x >= highest.x + 0.1f;
        EXPECT_TRUE(beside || low.y >= highest.y)
            << where << ": the words end at " << high.x << ", the arrow begins at " << lowest.x;
      }
      driver.Shot(fmt::format("box-{}-{}x{}-{}", language, width, height, item));
      driver.Tap("Event/btn_click");
      driver.Wait(1);
      const Rect choice = Game().eventChoices->event_btn_left->node->BoundsIn(screen);
      EXPECT_LE(choice.Max().y, box.BoundsIn(screen).min.y) << where;
      driver.Shot(fmt::format("choices-{}-{}x{}-{}", language, width, height, item));
    }
  }
}

// The hot spring's paper grows into the room that a window narrower than the designed one leaves around it, so that
// its line is drawn about as large as there, and stays clear of the picture above and the choice below at every shape.
TEST(SpringPaperTest, TheLineKeepsItsSizeAndThePaperKeepsClear) {
  constexpr float kDesignedPaperHeight = 2.9f;
  for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
    Driver driver({.width = width, .height = height});
    StartInTown(driver);
    CommonEventPanel::Instance()->DoShow(1, {}, {}, "30");
    driver.Wait(2);
    // The second line is the longest.
    driver.Tap("CommonEventTemplate_1/CloseInterface");
    driver.Wait(1);
    const Ref<Node> content = driver.WaitFor("CommonEventTemplate_1/Content");
    const Ref<Node> paper = content->Find("ContentTip");
    const Text& line = *paper->Get<Text>("text");
    const std::string where = fmt::format("{}x{}: {}", width, height, line.PlainText());
    ASSERT_FALSE(line.text.empty()) << where;
    if (width < 500) {
      EXPECT_GE(line.ShownSize(), 0.9f * line.fontSize) << where;
    }
    const Rect bounds = paper->BoundsIn(*content);
    const float pictureBottom = content->Find("Roles")->BoundsIn(*content).min.y;
    const float buttonsTop = content->Find("SelectBtn/Btn_0")->BoundsIn(*content).Max().y;
    // A wide window lays the paper over the picture's foot as designed; the paper grows over it no further.
    const float designedTop = paper->LocalPosition().y + paper->localScale.y * kDesignedPaperHeight / 2;
    EXPECT_LE(bounds.Max().y, std::max(pictureBottom, designedTop) + 0.01f) << where;
    EXPECT_GE(bounds.min.y, buttonsTop) << where;
  }
}

/// How light a pixel is, from 0 to 1, painted over a black window.
float Lightness(uint32_t pixel) {
  const auto channel = [&](int shift) { return static_cast<float>((pixel >> shift) & 0xFF) / 255; };
  return 0.2126f * channel(16) + 0.7152f * channel(8) + 0.0722f * channel(0);
}

/// A point of a picture that fills its rectangle, by the fraction of its width and height from its top left.
uint32_t PixelAt(const Sprite& sprite, Vec2 fraction) {
  constexpr int kSide = 64;
  const Bitmap bitmap = SpritePicture(sprite).Rasterize(kSide, kSide);
  const int x = std::min(static_cast<int>(fraction.x * kSide), kSide - 1);
  const int y = std::min(static_cast<int>(fraction.y * kSide), kSide - 1);
  return bitmap.pixels[y * kSide + x];
}

/// The shade's pixel over the backdrop's, both with the colour multiplied by the alpha.
uint32_t Over(uint32_t top, uint32_t under) {
  const uint32_t keep = 255 - (top >> 24);
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    out |= std::min<uint32_t>(((top >> shift) & 0xFF) + ((under >> shift) & 0xFF) * keep / 255, 255) << shift;
  }
  return out;
}

}  // namespace

// Under the box of a talk, on a tall window, the event's ground shows as ground: the backdrops were the fights', whose
// foot fades to dark for the hand's cards, and the event's shade darkened it further into a band of dark with nothing
// on it.
TEST_F(EventFlowTest, TheGroundUnderATalksBoxShowsOnATallWindow) {
  Screen::Get().width = 380;
  Screen::Get().height = 990;
  for (const char* backdrop : {"forest", "desert", "abyss", "town"}) {
    OpenScript(kEvent, {fmt::format("@bg={}\n@chara=butterfly", backdrop), "Well, here we are."});
    WaitForLine(driver);
    driver.Wait(1.5f);
    const Ref<Node> window = Game().roots->uiRoot->Find("Event/ctn");
    const Ref<Node> box = window->Find("dialog/box");
    const Rect boxRect = ScreenRectOf(*box, box->LocalRect());
    const Rect screen{{0, 0}, Screen::Get().Size()};
    ASSERT_GT(boxRect.min.y, screen.size.y * 0.2f) << "the box stands well above the screen's foot";
    // The backdrop's copies are as high as the screen; its middle one, at the middle of the screen, is twice as wide.
    const Vec2 foot(0.5f, 1 - 0.5f * boxRect.min.y / screen.size.y);
    const uint32_t seen =
        Over(PixelAt(*window->Get<Image>("shade")->sprite, foot), PixelAt(*window->Get<Image>("bg")->sprite, foot));
    EXPECT_GE(Lightness(seen), 0.3f) << backdrop << ": the ground halfway between the box and the screen's foot";
    ReadLine(driver);
    WaitForEventEnd(driver);
  }
}

// A talk whose first row names its speaker opens with that name: the unknown speaker's marks stood alone over the
// empty box as it opened, and the name replaced them only then.
TEST_F(EventFlowTest, ATalkThatNamesItsSpeakerFirstOpensWithTheName) {
  const LogCapture log;
  OpenScript(kEvent, {"@bg=town\n@chara=butterfly", "@name=Flit", "It went through the lawn."});
  const Text& name = *Game().eventView->event_tmp_name;
  int namedFrames = 0;
  driver.WaitUntil("the first line", [&] {
    if (name.color.a > 0.05f) {
      EXPECT_EQ(name.PlainText(), "Flit") << "at alpha " << name.color.a;
      ++namedFrames;
    }
    return AwaitsTap();
  });
  EXPECT_GT(namedFrames, 0);
  EXPECT_EQ(WaitForLine(driver), "It went through the lawn.");
  // The name's row runs once, as the box opens, and not again as the talk goes on from it.
  EXPECT_EQ(std::ranges::count(log.infos, std::string("eventInfo: @name=Flit")), 1);
}

// The box opens with its speaker's name and its first line in the same frame: the name faded in alone over the open
// box, and the line only after it, which in a loaded window left the box standing empty for a moment.
TEST_F(EventFlowTest, TheBoxOpensWithItsNameAndFirstLineTogether) {
  for (const std::string_view speaker : {"@name=Dame Brock", ""}) {
    List<std::string> script = {"@bg=forest\n@chara=dame", "Halt! I saw that last swing.\n@charaEffect=angry"};
    if (!speaker.empty()) script.Insert(1, std::string(speaker));
    OpenScript(kEvent, script);
    const Text& name = *Game().eventView->event_tmp_name;
    const Text& line = *Game().eventView->event_tmp_info;
    int frame = 0, nameFrame = -1, lineFrame = -1;
    driver.WaitUntil("the first line", [&] {
      ++frame;
      if (nameFrame < 0 && name.color.a > 0) nameFrame = frame;
      if (lineFrame < 0 && line.color.a > 0 && !line.text.empty()) lineFrame = frame;
      return AwaitsTap() && line.color.a >= 1;
    });
    EXPECT_GT(nameFrame, 0) << speaker;
    EXPECT_LE(lineFrame, nameFrame) << speaker << ": the name showed at frame " << nameFrame << ", the line at "
                                    << lineFrame;
    ReadLine(driver);
    WaitForEventEnd(driver);
  }
}

}  // namespace quennet
