// The size that words are drawn at, on the screens where long words once shrank out of reading.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/format.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/collection/team_select_panel.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/data/records.h"
#include "game/events/common_event_panel.h"
#include "game/events/event_choices.h"
#include "game/events/event_flow.h"
#include "game/events/event_gift.h"
#include "game/events/event_script.h"
#include "game/events/event_view.h"
#include "game/map/treasure_panel.h"
#include "game/shell/config_window.h"
#include "playtest/map_steps.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// The look sets no word smaller than this, in units of the window's height.
constexpr float kLeastUnits = 0.38f;

/// The least share of a text's size that a size tag in it draws a span at, `<size=85%>` or `<size=0.4>` in units; 1 for
/// none.
float SmallestSpan(const Text& words) {
  float share = 1;
  for (size_t at = words.text.find("<size="); at != std::string::npos; at = words.text.find("<size=", at + 1)) {
    const std::string value = words.text.substr(at + 6, words.text.find('>', at) - at - 6);
    const float number = std::stof(value);
    share = std::min(share, value.ends_with('%') ? number / 100 : number / words.fontSize);
  }
  return share;
}

/// The size that a text's smallest words are drawn at, in units of the window's height.
float UnitsOf(const Text& words) {
  const float unit = static_cast<float>(Screen::Get().height) / Game().roots->uiRoot->sizeDelta.y;
  return SmallestSpan(words) * ScreenRectOf(*words.node, {{0, 0}, Vec2(words.ShownSize())}).size.y / unit;
}

/// Each shown text under the node that is drawn smaller than the least size, with its size and where.
void AddSmallWords(const Node& root, std::string_view where, List<std::string>& small) {
  for (const Ref<Text>& words : root.AllInTree<Text>(Search::ActiveOnly)) {
    if (words->text.empty() || !words->IsEnabled() || words->color.a <= 0) continue;
    const float units = UnitsOf(*words);
    if (units < kLeastUnits) small.Add(fmt::format("{}: '{}' at {:.3f}", where, words->PlainText(), units));
  }
}

/// How far a button's lines stand inside its face, above and below, in its units.
std::pair<float, float> RimsOf(const Node& button, const Text& words) {
  const Rect face = button.LocalRect(), box = words.node->BoundsIn(button), lines = words.ShownRect();
  const Rect local = words.node->LocalRect();
  return {face.Max().y - box.Max().y + local.Max().y - lines.Max().y,
          lines.min.y - local.min.y + box.min.y - face.min.y};
}

/// A button whose lines come nearer than this to the top or foot of its face fill it from rim to rim.
constexpr float kLeastRim = 0.2f;

void AddCrampedButtonWords(const Node& button, const Text& words, std::string_view where, List<std::string>& cramped) {
  const auto [top, bottom] = RimsOf(button, words);
  if (std::min(top, bottom) >= kLeastRim) return;
  cramped.Add(fmt::format("{}: '{}' in {} lines, {:.2f} above and {:.2f} below", where, words.PlainText(),
                          words.LineTexts().size(), top, bottom));
}

/// How far the lines of a text stand inside a rectangle of another node at their left and their right, in the units
/// of that node.
std::pair<float, float> SidesWithin(const Node& frame, Rect inside, const Text& words) {
  const Rect face = ScreenRectOf(frame, inside), lines = ScreenRectOf(*words.node, words.ShownRect());
  const float unit = ScreenRectOf(frame, {{0, 0}, {1, 1}}).size.x;
  return {(lines.min.x - face.min.x) / unit, (face.Max().x - lines.Max().x) / unit};
}

/// A button's face is rounded at its sides: lines nearer than this to them run into its rim. The words' own inset, so
/// that lines that fill their box pass, by a hair.
constexpr float kLeastSide = 0.6f - 0.01f;
/// How far a ribbon's face stands in from the ends of its tails, as drawn.
constexpr float kRibbonTail = 0.54f;

void AddButtonWordsAtTheSides(const Node& button, const Text& words, std::string_view where,
                              List<std::string>& cramped) {
  const auto [left, right] = SidesWithin(button, button.LocalRect(), words);
  if (std::min(left, right) >= kLeastSide) return;
  cramped.Add(fmt::format("{}: '{}', {:.2f} from the left side and {:.2f} from the right", where, words.PlainText(),
                          left, right));
}

// The hall's skills, the settings page and the hot spring hold every word at the least size or larger, at a narrow
// phone's shape, a tall one and a wide window, in English and in the languages whose words run longest or tallest:
// their rows, boxes and paper grow for their lines rather than shrink them.
TEST(WordSizes, TheHallsSkillsTheSettingsAndTheHotSpringKeepTheLeastSizeOfWords) {
  List<std::string> small, cramped;
  for (const char* language :
       {"en-US", "de-DE", "fr-FR", "pt-BR", "ru-RU", "th-TH", "my-MM", "lo-LA", "km-KH", "tl-PH"}) {
    const char* shots = std::getenv("QUENNET_TEST_SHOTS");
    Driver driver({.language = language, .shots = shots ? Path(shots) / language : Path()});
    StartInTown(driver, PanelTutorialKeys());
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Wait(0.5f);
      const std::string shape = fmt::format("{} at {}x{}", language, width, height);

      Game().charaDetail->OpenCharaDetailV2(true);
      driver.Tap("ctn_down/btn_star");
      driver.Wait(1);
      AddSmallWords(*driver.WaitFor("stage/ctn/ctn_skill/skillGroup"), "the hall's skills, " + shape, small);
      Game().charaDetail->OpenCharaDetailV2(false);
      driver.WaitUntil("the hall to close", [] { return !Game().charaDetail->charaDetail_root; });

      Game().navigation->OpenConfig(true, ConfigType::setting, false);
      driver.Wait(1);
      AddSmallWords(*driver.WaitFor("SettingPanel/Panel"), "the settings, " + shape, small);
      Game().navigation->OpenConfig(false);
      driver.Wait(1);

      // Its first line, then its longest with the choices under it.
      CommonEventPanel::Instance()->DoShow(1, {}, {}, "30");
      driver.Wait(2);
      AddSmallWords(*driver.WaitFor("CommonEventTemplate_1/Content"), "the hot spring, " + shape, small);
      driver.Tap("CommonEventTemplate_1/CloseInterface");
      driver.Wait(1);
      AddSmallWords(*driver.WaitFor("CommonEventTemplate_1/Content"), "the hot spring's choice, " + shape, small);
      driver.Shot(fmt::format("spring-{}x{}", width, height));
      for (const char* path : {"Btn_0", "Btn_1"}) {
        const Node& button = *driver.WaitFor(fmt::format("CommonEventTemplate_1/Content/SelectBtn/{}", path));
        AddCrampedButtonWords(button, *button.Get<Text>("Text (TMP)"), "the hot spring's choice, " + shape, cramped);
      }
      driver.Tap("CommonEventTemplate_1/Content/SelectBtn/Btn_1");
      driver.Wait(2);
    }
  }
  EXPECT_THAT(small, testing::IsEmpty());
  EXPECT_THAT(cramped, testing::IsEmpty());
}

/// How far the lines of a language bar end from its arrow, in the bar's units; the arrow stands at the left of the
/// words in a language written from the right.
float RoomBeforeTheArrow(const Node& bar) {
  const Rect lines = ScreenRectOf(*bar.Find("tmp"), bar.Get<Text>("tmp")->ShownRect());
  const Node& arrow = *bar.Find("arrow");
  const Rect mark = ScreenRectOf(arrow, arrow.LocalRect());
  const float unit = ScreenRectOf(bar, {{0, 0}, {1, 1}}).size.x;
  return std::max(mark.min.x - lines.Max().x, lines.min.x - mark.Max().x) / unit;
}

/// The language's name keeps this far from the bar's arrow.
constexpr float kLeastRoomBeforeTheArrow = 0.4f;

// The town's settings and the page of volumes under them, the panel that sets off on a stage and the hero's level-up
// box keep every word at the least size, in every language at every shape: the words of a panel that the window's
// width scales down are sized so that they read even so, and a language row's long title and long language's name take
// room from each other ("ဘာသာစကား", "Bahasa Indonesia"). The language's name keeps clear of its bar's arrow.
TEST(WordSizes, TheTownsPanelsKeepTheLeastSizeOfWordsInEveryLanguageAndShape) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  Driver driver({.shots = shots ? Path(shots) : Path()});
  StartInTown(driver, PanelTutorialKeys());
  List<std::string> small, cramped;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const std::string shape = fmt::format("{} at {}x{}", kLanguageCodes.at(language), size.x, size.y);
    const auto barClearOfItsArrow = [&](const Node& bar, std::string_view where) {
      const float room = RoomBeforeTheArrow(bar);
      if (room < kLeastRoomBeforeTheArrow) {
        cramped.Add(
            fmt::format("{}, {}: '{}' {:.2f} from the arrow", where, shape, bar.Get<Text>("tmp")->PlainText(), room));
      }
    };
    Game().navigation->OpenConfig(true, ConfigType::setting, false);
    driver.Wait(0.5f);
    AddSmallWords(*driver.WaitFor("SettingPanel/Panel"), "the settings, " + shape, small);
    barClearOfItsArrow(*driver.WaitFor("SettingPanel/Panel/Language/Bar"), "the settings");
    driver.Tap("Panel/exit");
    driver.Wait(0.5f);
    AddSmallWords(*driver.WaitFor("content_setting"), "the volumes, " + shape, small);
    barClearOfItsArrow(*driver.WaitFor("content_setting/Language/Bar"), "the volumes");
    Game().navigation->OpenConfig(false);
    driver.Wait(0.5f);

    Game().navigation->OpenDungeonTeamSelectPanel(true, 1, "1_1");
    driver.Wait(1);
    AddSmallWords(*driver.WaitFor("TeamSelectPanel"), "setting off, " + shape, small);
    driver.Shot(fmt::format("team-{}-{}x{}", kLanguageCodes.at(language), size.x, size.y));
    Game().teamSelectPanel->Open(false, 1, 1, false, "1_1");
    driver.Wait(0.5f);

    Game().charaDetail->OpenCharaDetailV2(true);
    driver.Wait(0.5f);
    driver.Tap("btn_lvUp");
    driver.Wait(0.5f);
    AddSmallWords(*driver.WaitFor("ctn_lvUp"), "the level-up box, " + shape, small);
    driver.Shot(fmt::format("level-up-{}-{}x{}", kLanguageCodes.at(language), size.x, size.y));
    Game().charaDetail->OpenCharaDetailV2(false);
    driver.WaitUntil("the hall to close", [] { return !Game().charaDetail->charaDetail_root; });
  });
  EXPECT_THAT(small, testing::IsEmpty());
  EXPECT_THAT(cramped, testing::IsEmpty());
}

// What an event gives is described under its name a little smaller than the line, not as a footnote: at a wide
// window, where the box is drawn at its least size, the description read as one at seven tenths of it.
TEST(WordSizes, AGiftsDescriptionStaysNearTheSizeOfTheLineThatNamesIt) {
  Driver driver;
  StartInTown(driver);
  StartRunOn(driver, "0_0_8_0_2");
  GameMain& game = Game();
  for (const auto& [width, height] : {std::pair{380, 990}, {1280, 720}}) {
    Screen::Get().width = width;
    Screen::Get().height = height;
    game.events->OpenEvent(true, 43);
    driver.Wait(3);
    game.eventGift->Declare("1#giftRune_8");
    Text& words = *game.eventView->event_tmp_info;
    words.text = game.eventGift->FillIn(Tr("e_Event_43_11"));
    driver.Wait(0.5f);
    EXPECT_GE(SmallestSpan(words), 0.8f) << words.text;
    EXPECT_GE(UnitsOf(words), 0.45f) << width << "x" << height;
    game.events->OpenEvent(false);
    driver.Wait(1);
  }
}

// The names under the rewards' items keep near the size of the row's words in every language: two lines of the
// Burmese names, whose marks stand tall, shrank to 0.86 of it for the height of their box, and so under ten pixels at
// 1280x720 where the rewards stand small above the hero.
TEST(WordSizes, TheRewardsItemNamesKeepNearTheirSizeInEveryLanguage) {
  Driver driver;
  StartInTown(driver);
  GameMain& game = Game();
  List<std::string> ids, small;
  for (const auto& [id, item] : game.data->id2ItemDataDic) ids.Add(id);
  for (int language = 0; language < kLanguageCount; ++language) {
    game.localization->localizationType = static_cast<LocalizationType>(language);
    game.config->OnChangeLanguage();
    for (int from = 0; from < ids.Count(); from += 6) {
      List<std::string> items;
      for (int at = from; at < std::min(from + 6, ids.Count()); ++at) items.Add(ids[at] + "#1");
      game.treasure->OpenTreasure(true, items);
      driver.Wait(0.5f);
      for (const Ref<Text>& name :
           driver.WaitFor("TreasureBox/ctn/scroll/group")->AllInTree<Text>(Search::ActiveOnly)) {
        if (name->node->name != "title" || name->ShownSize() >= 0.9f * name->fontSize) continue;
        small.Add(fmt::format("{}: '{}' at {:.2f} of its size", kLanguageCodes.at(language), name->PlainText(),
                              name->ShownSize() / name->fontSize));
      }
      game.treasure->OpenTreasure(false);
      driver.Wait(0.3f);
    }
  }
  game.localization->localizationType = LocalizationType::eng;
  game.config->OnChangeLanguage();
  EXPECT_THAT(small, testing::IsEmpty());
}

// Every choice of every event holds its words at the least size in every language at the four shapes: the choices are
// scaled down with a narrow window, their words sized so that they read even so. Their lines keep clear of the face's
// rounded sides, taking another line where one would reach them ("Einwerfen: Wunsch"); only a name that may not break
// comes nearer them, rather than shrink. Its words take two lines at most, as the others' do: three of them, with the
// price under them, ran over the foot of the face ("Оплатить / проход, / взять карту").
TEST(WordSizes, EveryEventsChoicesKeepTheLeastSizeOfWordsInEveryLanguage) {
  Driver driver;
  StartInTown(driver);
  GameMain& game = Game();
  List<std::string> keys;
  for (const auto& [key, text] : game.localization->Texts(LocalizationType::eng)) {
    if (text.starts_with("@btn")) keys.Add(key);
  }
  ASSERT_GT(keys.Count(), 40);
  List<std::string> small, cramped, tall;
  for (int language = 0; language < kLanguageCount; ++language) {
    game.localization->localizationType = static_cast<LocalizationType>(language);
    game.config->OnChangeLanguage();
    for (const auto& [width, height] : {std::pair{380, 990}, {445, 990}, {540, 1080}, {1280, 720}}) {
      Screen::Get().width = width;
      Screen::Get().height = height;
      driver.Step();
      // Hidden, a choice takes the scale of the window's shape.
      game.eventChoices->HideAll();
      const std::string shape = fmt::format("{} at {}x{}", kLanguageCodes.at(language), width, height);
      for (const std::string& key : keys) {
        const std::string english = game.localization->Texts(LocalizationType::eng).GetOr(key);
        std::string label = Tr(key);
        if (label.starts_with("@btn")) label.erase(0, label.find('=') + 1);
        if (label.find('@') == std::string::npos) label += english.substr(english.find('@', 1));
        const EventSelectBtnInfo choice(label);
        game.eventChoices->Offer(EventChoices::Side::Left, choice);
        driver.Step();
        const Node& button = *game.eventChoices->event_btn_left->node;
        const Text& words = *button.Get<Text>("tmp");
        AddSmallWords(button, fmt::format("{} {}", key, shape), small);
        // A name that may not break, its words joined by no-break spaces, may come nearer the sides rather than shrink,
        // as may the Burmese bribe, whose words break only between its halves.
        const bool unbroken =
            label.find("\u00A0") != std::string::npos ||
            (key == "e_Event_60_4" && static_cast<LocalizationType>(language) == LocalizationType::my);
        if (!unbroken) {
          AddButtonWordsAtTheSides(button, words, fmt::format("{} {}", key, shape), cramped);
        }
        // Its words take two lines at most, over the line of its price if it has one.
        const size_t lines = words.LineTexts().size() - (choice.name.find('\n') != std::string::npos ? 1 : 0);
        if (lines > 2) tall.Add(fmt::format("{} {}: '{}' in {} lines", key, shape, words.PlainText(), lines));
        game.eventChoices->HideAll();
      }
    }
  }
  game.localization->localizationType = LocalizationType::eng;
  game.config->OnChangeLanguage();
  EXPECT_THAT(small, testing::IsEmpty());
  EXPECT_THAT(cramped, testing::IsEmpty());
  EXPECT_THAT(tall, testing::IsEmpty());
}

// A button's words keep a rim of its face above and below them, in every language and at every shape: words that
// take two lines where one would do at a little less filled the face from rim to rim ("Porzuć / wyprawę"). Measured
// on the question of a run left unfinished, whose buttons hold the longest of the settings' words.
TEST(ButtonWordsTest, AButtonsWordsKeepClearOfItsRimsInEveryLanguage) {
  const char* shots = std::getenv("QUENNET_TEST_SHOTS");
  Driver driver({.shots = shots ? Path(shots) : Path()});
  StartInTown(driver);
  List<std::string> cramped;
  InEveryLanguageAndShape(driver, [&](int language, Vec2 size) {
    const int width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    const Ref<Node> popup = Game().popups->CallHintPopwindow({.title = Tr("saveBattle_heading"),
                                                              .descBefore = Tr("saveBattle_title"),
                                                              .confirmTxt = Tr("bag_continue"),
                                                              .cancelTxt = Tr("config_exitBattle"),
                                                              .confirmCallback = [] {},
                                                              .cancelCallback = [] {}});
    driver.Wait(0.3f);
    for (const char* path : {"detail/confirm_cancel/cancel", "detail/confirm_cancel/confirm"}) {
      const Node& button = *popup->Find(path);
      AddCrampedButtonWords(button, *button.Get<Text>("Text"),
                            fmt::format("{} at {}x{}", kLanguageCodes.at(language), width, height), cramped);
    }
    driver.Shot(fmt::format("{}-{}x{}", kLanguageCodes.at(language), width, height));
    popup->SetActive(false);

    // The question of giving up has the longest title: its words keep clear of the rounded ends of the ribbon's face,
    // which stands in from the ends of its tails.
    const Ref<Node> question = Game().popups->CallHintPopwindow({.title = Tr("config_exitBattle_title"),
                                                                 .descBefore = Tr("config_exitBattle_hint"),
                                                                 .confirmTxt = Tr("config_exitBattle_confirm"),
                                                                 .confirmCallback = [] {},
                                                                 .cancelCallback = [] {}});
    driver.Wait(0.3f);
    const Node& ribbon = *question->Find("detail/Title");
    const Rect face = ribbon.LocalRect();
    const auto [left, right] = SidesWithin(
        ribbon, {face.min + Vec2(kRibbonTail, 0), face.size - Vec2(2 * kRibbonTail, 0)}, *ribbon.Get<Text>("title"));
    if (std::min(left, right) < kLeastSide) {
      cramped.Add(fmt::format("{} at {}x{}: the title '{}', {:.2f} and {:.2f} from the ribbon's ends",
                              kLanguageCodes.at(language), width, height, Tr("config_exitBattle_title"), left, right));
    }
    question->SetActive(false);
  });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

}  // namespace
}  // namespace quennet
