// The title's way into the game: as a guest, or with an account on a chosen server.
#pragma once

#include <array>
#include <string>

#include "base/list.h"
#include "engine/scene/node.h"
#include "game/online/net/calls.h"

namespace quennet {

class SyncChoicePanel;

class Title_LoginPanel : public Component {
 public:
  /// The server indices that are pinged and offered.
  static constexpr std::array<int, 4> serversToTest = {4, 2, 6, 5};

  /// Those of `serversToTest` that lead somewhere the ones before them do not. The game's own servers answer every
  /// index at one address, and so leave one.
  static List<int> DistinctServers();

  void Describe(Properties& properties) override;
  void Open();

 private:
  void OnAwake() override;
  void OnUpdate() override;

  void _refresh_server_status();
  void _refresh_server_status_at(Ref<Node> button, int server);
  void RefreshStatusText();
  void SignIn();
  void ShowWayOut(bool shown);
  std::string _update_profile_text_with_dots_by_key(const std::string& key);

  void UseServer(int server);
  void _start_login_impl();
  void PlayAsGuest();
  void PlayOffline();
  void FetchCloudSave();
  void OnCloudSave(const Json& reply);

  Ref<Node> loggingInPanel;
  Ref<Text> loggingInTmp;
  Ref<Button> btnPlatformLogin;
  Ref<Button> btnGuest;
  Ref<Button> loggingInPlayOffline;
  Ref<SyncChoicePanel> syncChoice;
  const Sprite* lowPing = nullptr;
  const Sprite* midPing = nullptr;
  const Sprite* highPing = nullptr;
  const Sprite* offPing = nullptr;

  int _cachedUserGen = 0;
  float _dotUpdateCounter = 0;
  bool cloudSaveRequested = false;
};

}  // namespace quennet
