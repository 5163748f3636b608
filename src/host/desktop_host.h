// What answers the game's calls to its host application when there is only a desktop.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/singleton.h"

namespace quennet {

/// Its one account is local: a random id in a file that only the player can read. Like a real host, it answers in a
/// later frame. It has no store, achievement service, sharing or identity check, and says so where a reply can.
class DesktopHost : public ComponentSingleton<DesktopHost> {
 public:
  /// In the player's data folder. Copying it to another machine takes the account there.
  static constexpr const char* kAccountFile = "account.id";
  /// Remembers, by a mark drawn from its id, that the folder has had an account: without its file it was lost, and with
  /// another one it was changed.
  static constexpr const char* kKnownAccountKey = "LocalAccountName";

  /// The account's public name, which tells players apart on a leaderboard without giving anything of the id away:
  /// "Wanderer 0427". The server, the board and older folders keep it so; the game writes its word in the reader's
  /// language.
  static std::string NameFor(const std::string& secret);
  /// The number of a public name that `NameFor` made, "0427"; nothing for any other name.
  static std::optional<std::string> MadeNameNumber(std::string_view name);

  void Call(const std::string& method, const std::string& param);
  bool doIsHasVideoAds(const std::string&) const { return false; }

 private:
  struct Account {
    std::string userId;
    std::string displayName;
  };

  /// Made on first use, or again when it has gone missing; nothing when the file is damaged or cannot be written. Sets
  /// `notice` when the player must hear of either, or of a file that names another account than last time.
  std::optional<Account> LocalAccount();
  /// Passes `notice` on, ahead of the answer that it explains.
  void SendNotice();
  void doSDKAPI(const std::string& request);
  void Send(std::string receiver, std::string method, std::string argument = {});

  /// The path of the node that takes the answers to direct calls.
  std::string signInReceiver;
  /// The key of the text that tells what became of the account's file.
  std::string notice;
};

}  // namespace quennet
