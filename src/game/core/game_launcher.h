// Takes the game from the start of the scene, through the title, the consent and the login, into play.
#pragma once

#include "engine/scene/node.h"
#include "game/core/topic.h"

namespace quennet {

class GameLauncher : public Topic {
 public:
  static constexpr const char* SaveLocalPrivateKey = "SaveLocalPrivateKey";
  static constexpr const char* CachedServerKey = "yorvu_serveridx";

  explicit GameLauncher(GameMain& game);

  /// Shows the title and sets everything else going.
  void Start();
  /// Prepares the online services for the chosen server.
  void ServerCheck();
  /// Hides the title and enters the game.
  void _proceed_to_game();

 private:
  void ShowTitle();
  void ChooseServer();
  Routine _ping_server_at_delayed(int serverIndex);
  Routine SelfUpdate();
  void AskForConsent();
  void KeepUnderTheMotto(Node& box);
  void _proceed_to_login_or_game();

  Ref<Node> mainTitle;
};

}  // namespace quennet
