// The size that words are drawn at, on the screens where long words once shrank out of reading.
#include <cstdlib>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/format.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/collection/heroes/chara_detail.h"
#include "game/core/game_main.h"
#include "game/core/navigation.h"
#include "game/core/popups.h"
#include "game/core/scene_roots.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/events/common_event_panel.h"
#include "game/events/event_choices.h"
#include "game/events/event_script.h"
#include "game/shell/config_window.h"
#include "playtest/start.h"
#include "playtest/town.h"

namespace quennet {
namespace {

/// The look sets no word smaller than this, in units of the window's height.
constexpr float kLeastUnits = 0.38f;

/// Each shown text under the node that is drawn smaller than the least size, with its size and where.
void AddSmallWords(const Node& root, std::string_view where, List<std::string>& small) {
  const float unit = static_cast<float>(Screen::Get().height) / Game().roots->uiRoot->sizeDelta.y;
  for (const Ref<Text>& words : root.AllInTree<Text>(Search::ActiveOnly)) {
    if (words->text.empty() || !words->IsEnabled() || words->color.a <= 0) continue;
    const float units = ScreenRectOf(*words->node, {{0, 0}, Vec2(words->ShownSize())}).size.y / unit;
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

// Every choice of every event holds its words at the least size in every language at the four shapes: the choices are
// scaled down with a narrow window, their words sized so that they read even so.
TEST(WordSizes, EveryEventsChoicesKeepTheLeastSizeOfWordsInEveryLanguage) {
  Driver driver;
  StartInTown(driver);
  GameMain& game = Game();
  List<std::string> keys;
  for (const auto& [key, text] : game.localization->Texts(LocalizationType::eng)) {
    if (text.starts_with("@btn")) keys.Add(key);
  }
  ASSERT_GT(keys.Count(), 40);
  List<std::string> small;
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
        game.eventChoices->Offer(EventChoices::Side::Left, EventSelectBtnInfo(label));
        driver.Step();
        AddSmallWords(*game.eventChoices->event_btn_left->node, fmt::format("{} {}", key, shape), small);
        game.eventChoices->HideAll();
      }
    }
  }
  game.localization->localizationType = LocalizationType::eng;
  game.config->OnChangeLanguage();
  EXPECT_THAT(small, testing::IsEmpty());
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
  });
  EXPECT_THAT(cramped, testing::IsEmpty());
}

}  // namespace
}  // namespace quennet
