// The settings tab: the sound switches, links, and the choice of language.
#pragma once

#include "engine/scene/node.h"
#include "game/core/ui_helpers.h"
#include "game/data/localization_type.h"

namespace quennet {

class SettingPanel : public Component {
 public:
  enum class BtnType {
    None,
    SfxToggle,
    BgmToggle,
    Login,
    Logout,
    FeedBack,
    GiftCode,
    UserPrivacy,
    PersonalManifest,
    GachaPercentage,
    Language,
    Exit,
    Discord = 100,
    Xspace,
    WhatsApp,
    Instagrame,
    TickTok,
    /// The languages follow in the order of `LocalizationType`.
    chs = 200,
    ar = chs + kLanguageCount - 1,
  };

  void Describe(Properties& properties) override;

  void OnInit();
  void OpenConfigPanel(bool open);
  void Refresh();
  /// Whether such an entry is shown and can be used. A link without an address is not.
  static bool CheckValidata(BtnType btnType);
  void OnButtonClick(BtnType btnType);
  void Config_OpenLanguage(bool open);
  /// In units: the height that the panel needs for what it shows now; with `open`, with room for the language list at
  /// its longest as well. Closed, it keeps no room for the list: opening it lengthens the page.
  float FittedHeight(bool open) const;
  bool LanguagesShown() const;
  /// Makes the language list reach no lower than the panel's bottom: after the panel's height has changed.
  void FitLanguageList();

  Event<> changeLanguageCallback;
  /// The language list has opened or closed.
  Event<> languagesToggled;
  /// The panel's exit entry has been used.
  Event<> onExit;

 private:
  void OnUpdate() override;
  Action Clicker(BtnType btnType, Ref<Node> bouncing = {});
  void BuildConfigs();
  void BuildButtons();
  void BuildLanguages();
  void DrawSwitch(BtnType btnType);
  void DrawLanguage();
  void ScrollLanguagesToTop();
  void ToggleVolume(BtnType btnType);
  void ChooseLanguage(LocalizationType language);
  /// Lays the rows out from the right in a language written from the right, and back from the left in the others.
  void FaceTheReadingDirection();

  const Sprite* OpenBg = nullptr;
  const Sprite* CloseBg = nullptr;
  Ref<Button> newVersionBtn;

  /// Empty until the panel has been built.
  Ref<Node> configPanel;
  /// The buttons under the language, from the gift code down.
  ButtonRows buttonRows;
  int _cachedLoginGeneration = 0;
  /// Whether the rows stand mirrored, for a language written from the right.
  bool mirrored = false;
  /// In units: the language list's height as designed, the most that it takes.
  float listHeight = 0;
  /// As designed: the widths of the language row's title and of the bar beside it.
  Vec2 languageRowWidths{0, 0};
};

/// Turns a node's place round its parent's upright middle line, and with it all that stands on it.
void Mirror(Node& node);
/// A language's own name for itself.
std::string_view LanguageName(LocalizationType language);
/// A language row's title and the bar beside it share the row, whose widths as designed are given: the one whose words
/// lack room takes it from the other, as far as the other's words keep their size. The bar keeps its outer end.
void ShareLanguageRow(Node& title, Node& bar, Vec2 designedWidths);
/// Shows a drop-down list, unfolding it, with the mask that closes it; or hides both.
void OpenDropDown(Ref<Node> list, Ref<Node> mask, bool open);

}  // namespace quennet
