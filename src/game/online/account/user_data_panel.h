// The account window: who is logged in, the cloud save, logout, deletion and the problem report.
#pragma once

#include "engine/scene/node.h"
#include "game/data/localization_type.h"

namespace quennet {

class CountDownPopout;
class SyncChoicePanel;
class UI_NotificationHolder;

class YorvuUserDataPanel : public Component {
 public:
  /// The one on "userDataPanel" under the UI root.
  static Ref<YorvuUserDataPanel> Instance();

  void Describe(Properties& properties) override;
  void Open(bool toActive);

 private:
  void OnAwake() override;
  void OnUpdate() override;
  void Redraw();

  void OnClickSync();
  /// Tells how a sync that the player asked for ended, once it has.
  void TellSyncOutcome();
  void OnClickLogout();
  void LogOut();
  void OnClickReturn();
  void DeleteAccount();
  void ShowProcessing(const char* textKey);

  Ref<Text> idTmp;
  Ref<Text> loginStatusTmp;
  Ref<Text> syncStatusTmp;
  Ref<Text> logoutBtnTmp;
  Ref<Text> processingTmp;
  Ref<Button> logoutBtn;
  Ref<Button> syncSaveBtn;
  Ref<Button> deleteAccountBtn;
  Ref<Button> submitReportBtn;
  Ref<Button> returnBtn;
  Ref<CountDownPopout> confirmLogoutPopout;
  Ref<CountDownPopout> confirmDeletePopout;
  Ref<Node> processingPanel;
  Ref<SyncChoicePanel> syncChoice;
  Ref<Image> syncSaveIcon;
  const Sprite* syncOkSprite = nullptr;
  const Sprite* syncCheckingSprite = nullptr;
  const Sprite* syncConflictSprite = nullptr;
  const Sprite* syncOffSprite = nullptr;

  int _cachedUserGen = -1;
  LocalizationType _cachedLanguage = LocalizationType::none;
  /// A press of Sync waits for its outcome, to say it.
  bool _syncAsked = false;
};

/// The small header that shows the player's name or the login state, and opens the account window. Its template is
/// "Online/UserProfile".
class YorvuUserProfile : public Component {
 public:
  void Describe(Properties& properties) override;

 private:
  void OnAwake() override;
  void OnUpdate() override;

  Ref<UI_NotificationHolder> loginNot;
  Ref<Text> userNameDisplay;
  Ref<Button> openDataBtn;

  int _cachedUserGen = -1;
  LocalizationType _cachedLanguage = LocalizationType::none;
};

}  // namespace quennet
