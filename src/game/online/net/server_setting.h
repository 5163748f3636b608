// Which servers the game talks to, and with what keys.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "framework/singleton.h"
#include "server/deployment.h"

namespace quennet {

namespace server {
class Servers;
}

/// The player's data folder may hold a settings file that names servers elsewhere. Without one, the game runs its own
/// on loopback, and every server index leads there.
class ServerSetting : public ComponentSingleton<ServerSetting> {
 public:
  enum ServerIndex { SI__TestDeprecated, SI__TestLocal, SI_Brazil, SI__TestHK, SI_SiliconValley, SI_Bangkok, SI_HK };
  static constexpr int kServerCount = 7;
  static constexpr int kPingFailed = -1;
  static constexpr int kPingNotMeasured = -2;

  static constexpr const char* checkVersionURL = "checkVersion/";
  static constexpr const char* loginURL = "login/";
  static constexpr const char* commonPostURL = "commonPost/";
  static constexpr const char* checkAccountURL = "checkAccount/";
  static constexpr const char* statisticsLoginURL = "login/";
  static constexpr const char* statisticsCommonPostDataURL = "postData/";
  static constexpr const char* statisticsPreLoginURL = "preLogin/";
  static constexpr const char* statisticsGetServerTimeURL = "getServerTime/";

  /// The state of the conversation with one server. Never log it.
  struct Link {
    Credentials credentials;
    /// Empty until a key exchange.
    KeyTexts sharedKeys;
    /// The number of the next signed request.
    int msgKey = 0;
  };

  /// What the player is to be told of the servers: a text's key, and the name of a file for its placeholder.
  struct Notice {
    std::string key;
    std::string file;
  };

  ServerSetting();
  ~ServerSetting() override;

  /// Those that have not been shown yet.
  List<Notice> TakeNotices() { return std::exchange(notices, {}); }

  std::string serverIP() const { return serverIPs[serverIPIndex]; }
  std::string statisticsServerIP() const { return statisticsServerIPs[serverIPIndex]; }
  /// An index outside the list gives the current server.
  std::string getServerIPWithIndex(int index) const;
  std::string getStatisticsServerIPWithIndex(int index) const;
  int GetServerWithLowestPing() const;

  void StartEmbeddedServers();
  void StopEmbeddedServers();
  static Path EmbeddedFolder();
  /// The embedded servers' threads cannot ask the engine for the time, so they are told before each request.
  void ShareTime();

  /// Base addresses, without a closing slash.
  List<std::string> serverIPs = List<std::string>::Filled(kServerCount);
  List<std::string> statisticsServerIPs = List<std::string>::Filled(kServerCount);
  /// In milliseconds.
  List<int> serverPings = List<int>::Filled(kServerCount, kPingNotMeasured);
  int serverIPIndex = SI_Brazil;

  Link game;
  Link statistics;
  std::string reportURL;
  std::string reportPublicKey;

 private:
  void OnAwake() override;
  void OnDestroy() override { StopEmbeddedServers(); }
  void Use(const Deployment& deployment);
  /// False when the file is damaged: it is then set aside, and the player told.
  bool UseSettingsFile(const Path& file);

  std::atomic<int64_t> sharedTime = 0;
  std::unique_ptr<server::Servers> embedded;
  List<Notice> notices;
};

/// The application's version and the build's revision, as servers and reports get it.
std::string ClientVersion();

}  // namespace quennet
