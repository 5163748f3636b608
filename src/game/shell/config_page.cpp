// The second page of the settings: exact volumes, the game's speed, the most used languages and the links.
#include <utility>

#include "engine/services/application.h"
#include "engine/ui/controls.h"
#include "framework/resources/game_build_so.h"
#include "game/core/game_main.h"
#include "game/core/sound.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization.h"
#include "game/shell/config_window.h"
#include "game/shell/setting_panel.h"

namespace quennet {
namespace {

// Each name is also that of the language's node under `Language/Lang_DownBar/Group`, so an entry
// added here needs a node to match.
constexpr std::array<std::pair<const char*, LocalizationType>, 4> kQuickLanguages = {{{"eng", LocalizationType::eng},
                                                                                      {"jpn", LocalizationType::jpn},
                                                                                      {"chs", LocalizationType::chs},
                                                                                      {"ptb", LocalizationType::ptb}}};

/// In units: the room under the lowest part of the page.
constexpr float kRoomBelow = 0.6f;

}  // namespace

// Measures from the page's top down to the lowest edge of its active parts, with y growing
// upwards. With the top at 5 and the lowest edge at -3 the result is 5 + 3 + 0.6 = 8.6. Parts
// without an area do not count, and buttons are measured on their own because they may reach below
// the part that holds them. The result may exceed the frame; `FitFrame` caps it.
float ConfigWindow::FittedPageHeight(bool withList) const {
  const Rect whole = settingPage->LocalRect();
  float lowest = whole.Max().y;
  const auto reach = [&](const Node& part) {
    if (part.Size().x > 0 && part.Size().y > 0) lowest = std::min(lowest, part.BoundsIn(*settingPage).min.y);
  };
  for (const Ref<Node>& part : settingPage->Children()) {
    if (!part->IsActiveSelf() || part->name == "downMask") continue;
    reach(*part);
    for (const Ref<Button>& button : part->AllInTree<Button>(Search::ActiveOnly)) reach(*button->node);
  }
  // The languages' list unfolds over the rows under its bar, and ends inside the page; closed, it leaves no room.
  const Ref<Node> list = settingPage->Find("Language/Lang_DownBar");
  if (withList) {
    // The list may be caught while still unfolding, so it is measured at full scale and then given
    // back the scale it had.
    const Vec3 unfolding = std::exchange(list->localScale, Vec3(1));
    reach(*list);
    list->localScale = unfolding;
  }
  return whole.Max().y - lowest + kRoomBelow;
}

void ConfigWindow::InitSettingPage() {
  InitVolumeRow("Bgm", [this](float volume) { game.sound->SetBgmVolume(volume); });
  InitVolumeRow("Sfx", [this](float volume) { game.sound->SetSfxVolume(volume); });
  InitQuickLanguages();
  InitLinks();
  OnTap(settingPage, "btn_gameSpeed", [this] { StepGameSpeed(); });
  OnTap(settingPage, "returnMainTown", [this] { AskToLeaveRun(); });
  OnTap(settingPage, "btn_back", [this] { Config_Setting(); });
  settingRows.AddPair(settingPage->Find("btn_gameSpeed"), settingPage->Find("btn_back"));
  settingRows.Add(settingPage->Find("returnMainTown"));
  settingRows.AddPair(settingPage->Find("post"), settingPage->Find("privacy"));
  settingRows.Add(settingPage->Find("Follow"));
}

void ConfigWindow::InitVolumeRow(const std::string& row, std::function<void(float)> apply) {
  const Ref<Slider> slider = settingPage->Get<Slider>(row + "/Val");
  slider->onValueChanged.Set(std::move(apply));
  // Goes through the slider's value and not straight to `apply`, so that the handle and the volume
  // stay in step.
  OnTap(settingPage, row + "/min", [slider] { slider->SetValue(0); });
  OnTap(settingPage, row + "/max", [slider] { slider->SetValue(1); });
}

void ConfigWindow::InitQuickLanguages() {
  // Taken once, before `ShareLanguageRow` first divides the row, so that each later division
  // starts from the same widths.
  pageLanguageWidths = {settingPage->Find("Language/title")->Size().x, settingPage->Find("Language/Bar")->Size().x};
  for (const bool open : {true, false}) {
    OnClick(settingPage, open ? "Language/Bar" : "downMask", [this, open] {
      Config_OpenLanguage(open);
      game.sound->PlayClick();
    });
  }
  const Ref<Node> group = settingPage->Find("Language/Lang_DownBar/Group");
  for (const auto& entry : kQuickLanguages) {
    SetText(group->Find(entry.first), "tmp", std::string(LanguageName(entry.second)));
    OnClick(group, entry.first, [this, language = entry.second] {
      game.sound->PlayClick();
      game.localization->localizationType = language;
      // Saves and applies whatever `localizationType` holds, so the choice must be stored first.
      // It ends in `Config_Setting`, which leaves this page for the settings panel; the list is
      // folded after that.
      OnChangeLanguage();
      Config_OpenLanguage(false);
    });
  }
}

void ConfigWindow::InitLinks() {
  // A button whose address is empty is hidden. `post` and the first button under `Follow` share
  // `groupLink`, so they come and go together.
  const auto link = [this](const char* path, std::string GameBuildSo::*page) {
    const std::string address = (*GameBuildSo::Instance()).*page;
    OnTap(Show(settingPage, path, !address.empty()), "", [address] { Application::Get().OpenUrl(address); });
  };
  link("privacy", &GameBuildSo::privacyPolicyLink);
  link("post", &GameBuildSo::groupLink);
  link("Follow/Bar/discord", &GameBuildSo::groupLink);
  link("Follow/Bar/x", &GameBuildSo::newsLink);
  link("Follow/Bar/youtube", &GameBuildSo::videosLink);
  link("Follow/Bar/tiktok", &GameBuildSo::clipsLink);
}

void ConfigWindow::ShowSettingPage() {
  // Without notifying, as showing the current volume must not set it again.
  settingPage->Get<Slider>("Bgm/Val")->SetValueWithoutNotify(game.sound->volume_bgm);
  settingPage->Get<Slider>("Sfx/Val")->SetValueWithoutNotify(game.sound->volume_sfx);
  const LocalizationType current = game.localization->localizationType;
  FacePageToReadingDirection();
  SetText(settingPage, "Language/Bar/tmp", std::string(LanguageName(current)));
  ShareLanguageRow(*settingPage->Find("Language/title"), *settingPage->Find("Language/Bar"), pageLanguageWidths);
  for (const auto& [name, language] : kQuickLanguages) {
    Show(settingPage->Find("Language/Lang_DownBar/Group")->Find(name), "show", language == current);
  }
  Show(settingPage, "returnMainTown", CanLeaveRun());
  ShowGameSpeed();
  Config_OpenLanguage(false);
  // The rows are fitted once it is settled whether `returnMainTown` shows, and before the frame is
  // measured. `FitFrame` comes last because it measures this page only while the page is active.
  settingRows.Fit();
  FadeIn(settingPage);
  FitFrame();
}

// As the settings panel's rows: each row's icon and title stand at its right from the right, and a volume grows from
// its right end toward the left, its "+" at the left. The buttons below stand in the middle or as a pair, as there.
void ConfigWindow::FacePageToReadingDirection() {
  const bool fromTheRight = game.localization->localizationType == LocalizationType::ar;
  // Only a change of direction passes. Mirroring turns the parts over from where they stand, so a
  // second pass in the same direction would turn them back.
  if (std::exchange(pageMirrored, fromTheRight) == fromTheRight) return;
  for (const char* row : {"Sfx", "Bgm", "Language"}) {
    for (const Ref<Node>& part : settingPage->Find(row)->Children()) Mirror(*part);
  }
  for (const char* row : {"Sfx", "Bgm"}) {
    const Ref<Slider> slider = settingPage->Get<Slider>(std::string(row) + "/Val");
    slider->fromRight = fromTheRight;
    // Writes back the value the slider already has, now counted from its new end, without touching
    // the volume.
    slider->SetValueWithoutNotify(slider->Value());
  }
}

void ConfigWindow::Config_OpenLanguage(bool open) {
  OpenDropDown(settingPage->Find("Language/Lang_DownBar"), settingPage->Find("downMask"), open);
  // Follows the opening or closing, as it looks at whether the list is active to choose the page's
  // length.
  FitFrame();
}

void ConfigWindow::StepGameSpeed() {
  // Steps 1, 1.5, 2 and back to 1; any other value also returns to 1. The comparisons are exact
  // because floats hold 1 and 1.5 without rounding.
  game.timeSpeed = game.timeSpeed == 1 ? 1.5f : game.timeSpeed == 1.5f ? 2 : 1;
  ShowGameSpeed();
  // The new speed changes the button's text, so the rows are fitted again after it is written.
  settingRows.Fit();
  game.OnTimeChange();
}

void ConfigWindow::ShowGameSpeed() { SetText(settingPage, "btn_gameSpeed/tmp", Tr("config_speed", game.timeSpeed)); }

}  // namespace quennet
