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

  Event<> changeLanguageCallback;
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
  void ScrollToCurrentLanguage();
  void ToggleVolume(BtnType btnType);
  void ChooseLanguage(LocalizationType language);

  const Sprite* OpenBg = nullptr;
  const Sprite* CloseBg = nullptr;
  Ref<Button> newVersionBtn;

  /// Empty until the panel has been built.
  Ref<Node> configPanel;
  /// The buttons under the language, from the gift code down.
  ButtonRows buttonRows;
  int _cachedLoginGeneration = 0;
};

/// A language's own name for itself.
std::string_view LanguageName(LocalizationType language);
/// Shows a drop-down list, unfolding it, with the mask that closes it; or hides both.
void OpenDropDown(Ref<Node> list, Ref<Node> mask, bool open);

}  // namespace quennet
