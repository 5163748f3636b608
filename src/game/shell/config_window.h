// The window with the tabs for the pair types, the deck and the settings. `Navigation::OpenConfig` shows and hides it.
#pragma once

#include "game/core/navigation.h"
#include "game/core/ui_helpers.h"

namespace quennet {

class CardData;
class SettingPanel;

class ConfigWindow : public Topic {
 public:
  explicit ConfigWindow(GameMain& game);

  /// Also attaches the menu button and the right-hand menu.
  void InitConfig();
  /// Shows that tab and fills it.
  void SetConfig(ConfigType configType);
  void Config_Setting();
  void OnChangeLanguage();
  /// Fits the window to the settings, or to their page of volumes and speed, when they open without the tabs; with
  /// the tabs, every page keeps the frame, but the strikes' page ends under a whole row.
  void FitFrame();
  /// In units: the height of the page of volumes and speed that holds what it shows, with its languages' list open or
  /// not.
  float FittedPageHeight(bool withList) const;

  Ref<Node> root_config;
  Ref<Node> config_deck_ctn;
  Ref<SettingPanel> SettingCtn;
  ConfigType nowConfigType = ConfigType::skill;

 private:
  void OnClickMenuButton();
  void Config_SetSkill();
  void Config_SetDeck();
  /// Names the card under the deck and tells what its runes do; 0 hides the words.
  void DescribeDeckCard(int cardId);
  bool CanLeaveRun() const;
  void AskToLeaveRun();

  // The page with the volume sliders, to which the settings panel's exit leads (config_page.cpp).
  void InitSettingPage();
  void InitVolumeRow(const std::string& row, std::function<void(float)> apply);
  void InitQuickLanguages();
  void InitLinks();
  void ShowSettingPage();
  void ShowGameSpeed();
  /// Lays the page's rows out from the right in a language written from the right, and back from the left in others.
  void FacePageToReadingDirection();
  void FaceTabsToReadingDirection();
  void Config_OpenLanguage(bool open);
  void StepGameSpeed();

  /// The strike list's page, as tall as `page` lets it be, ending under the last row that it shows whole.
  float EndOnWholeRow(float page);

  Ref<Node> config_skill_ctn;
  /// The strike list's insets from the page's top and bottom, as designed.
  float skillListInsets = 0;
  float skillListBottom = 0;
  /// The card whose words show under the deck, or 0; the list's inset from the page's bottom and the words' height, as
  /// designed.
  int describedCard = 0;
  float deckListBottom = 0;
  float deckInfoHeight = 0;
  Ref<Node> settingPage;
  ButtonRows settingRows;
  /// Whether the page's rows stand mirrored, for a language written from the right.
  bool pageMirrored = false;
  /// As designed: the widths of the page's language title and of the bar beside it.
  Vec2 pageLanguageWidths{0, 0};
  /// In units: the page's height as designed, and where the parts above and below it stand then.
  float framedHeight = 0;
  float tabsY = 0;
  float ribbonY = 0;
  float closeY = 0;
  float pageY = 0;
  /// The gear was pressed while the camera showed a reveal: the menu opens as it ends.
  bool menuHeld = false;
};

}  // namespace quennet
