/*
 * Brings the game from its title to the town with a chosen profile, answers and reads pop-ups, and
 * checks texts across languages and window shapes. The profile goes into the preferences before
 * the title is passed. The pop-up helpers share one lookup of the topmost window, made afresh at
 * each call, so none holds on to a window that has closed.
 */
#include "playtest/start.h"

#include "base/text.h"
#include "engine/services/application.h"
#include "engine/services/prefs.h"
#include "engine/text/text.h"
#include "engine/text/typesetter.h"
#include "game/core/game_launcher.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/text_codec.h"
#include "game/data/localization.h"
#include "game/data/localization_type.h"
#include "game/shell/config_window.h"

namespace quennet {
namespace {

// Takes the last active child that has a statement, so other windows in the layer are passed over;
// null when none is open.
Ref<Node> TopPopup() {
  const auto open = Game().roots->PopoutWindowLayer->Children().Where(
      [](Ref<Node> popup) { return popup->IsActiveSelf() && popup->TryFind("detail/statement"); });
  return open.Empty() ? nullptr : open.Last();
}

void Answer(Driver& driver, std::string_view button) {
  driver.WaitUntil("a pop-up", [] { return static_cast<bool>(TopPopup()); });
  driver.Tap(TopPopup()->Find("detail/confirm_cancel")->Find(button));
  driver.Wait(0.3f);
}

}  // namespace

// Afterwards the language is English, whatever it was before, and the window keeps the last shape,
// 1280x720.
void InEveryLanguageAndShape(Driver& driver, const std::function<void(int language, Vec2 size)>& each) {
  for (int language = 0; language < kLanguageCount; ++language) {
    Game().localization->localizationType = static_cast<LocalizationType>(language);
    Game().config->OnChangeLanguage();
    for (const Vec2& size : {Vec2(380, 990), Vec2(445, 990), Vec2(540, 1080), Vec2(1280, 720)}) {
      Screen::Get().width = static_cast<int>(size.x);
      Screen::Get().height = static_cast<int>(size.y);
      // One frame runs with the new language and size before `each` looks at the screen.
      driver.Step();
      each(language, size);
    }
  }
  Game().localization->localizationType = LocalizationType::eng;
  Game().config->OnChangeLanguage();
}

bool EndsOnALoneWord(const Text& words) {
  const std::vector<std::string> lines = words.LineTexts();
  if (lines.size() < 2) return false;
  // Without the space that a line keeps at its end, as the lines are laid.
  const auto width = [&](std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n')) line.pop_back();
    return Typesetter::Get().Set({.text = line, .fontSize = words.ShownSize(), .richText = false})->size.x;
  };
  float widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, width(line));
  return width(lines.back()) < widest / 3;
}

void PassTitle(Driver& driver) {
  // Without that stored key a pop-up is expected first, and ConfirmPopup waits for it.
  if (!Prefs::Get().HasKey(GameLauncher::SaveLocalPrivateKey)) ConfirmPopup(driver);
  constexpr const char* kGuestButton = "title_loginPanel/btnGuest";
  // Either outcome ends the wait, as the game may be entered without the login panel; the guest
  // button is tapped only if it has not been.
  driver.WaitUntil("the login panel", [&] { return Game().HasStart || driver.CanTap(kGuestButton); });
  if (!Game().HasStart) driver.Tap(kGuestButton);
  driver.WaitUntil("the game to be entered", [] { return Game().HasStart; });
}

void StoreProfileWithKeys(const List<std::string>& gameKeys) {
  PlayerData profile;
  // The keys are joined one to a line and compressed before they become a single value of the
  // profile.
  profile.SetVal(PlayerDataConfig::RecordKey(SaveType_Player::游戏key记录), CompressStr(Join(gameKeys, "\n")));
  Prefs::Get().SetString(PlayerData::SaveFileKey, profile.ToSaveStr());
}

void StoreTownProfile(const List<std::string>& gameKeys) {
  List<std::string> keys = {"Chapter0Over", "CharaOpen"};
  keys.AddRange(gameKeys);
  StoreProfileWithKeys(keys);
}

void StartInTown(Driver& driver, const List<std::string>& gameKeys) {
  StoreTownProfile(gameKeys);
  PassTitle(driver);
  driver.WaitUntil("the hero", [] { return Game().roots->map_player->IsActiveInHierarchy(); });
  driver.Wait(1);
}

// The layout names its buttons the other way round.
void ConfirmPopup(Driver& driver) { Answer(driver, "cancel"); }
void CancelPopup(Driver& driver) { Answer(driver, "confirm"); }

// Empty when no pop-up is open, so it can be asked at any time.
std::string PopupText() { return TopPopup() ? TopPopup()->Get<Text>("detail/statement/Text")->text : ""; }

std::vector<std::string> PopupLines() {
  return TopPopup() ? TopPopup()->Get<Text>("detail/statement/Text")->LineTexts() : std::vector<std::string>{};
}

std::string PopupTitle() { return TopPopup() ? TopPopup()->Get<Text>("detail/Title/title")->text : ""; }

List<std::string> PopupButtons(const Driver& driver) {
  List<std::string> labels;
  if (!TopPopup()) return labels;
  // The confirming one first: the layout names them the other way round.
  for (const char* button : {"cancel", "confirm"}) {
    const Ref<Node> found = TopPopup()->Find("detail/confirm_cancel")->Find(button);
    // A button that cannot be reached adds no label, so the list may hold fewer than two.
    if (driver.ReachablePoint(found)) labels.Add(found->Get<Text>("Text")->text);
  }
  return labels;
}

}  // namespace quennet
