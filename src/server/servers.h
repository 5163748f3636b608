// The three servers as one, for the game that runs them in its own process and for quennet-server.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "base/files.h"
#include "server/deployment.h"
#include "server/report_service.h"
#include "server/rules.h"

namespace quennet::server {

struct ServerOptions {
  /// Holds the secrets and the databases. It is made for its owner alone.
  Path folder;
  ServerRules rules;
  std::string address = kLoopback;
  /// A port of 0 is the one of the last run if that is free, else any.
  Ports ports;
  Clock clock = SystemClock;
  /// Of the draws; a secure random one when absent.
  std::optional<uint64_t> seed;
  /// How long a connection may take to send the whole of its request.
  std::chrono::milliseconds readDeadline = std::chrono::seconds(10);
};

/// Moves a damaged file, with the log of a database, to `<stem>.damaged-<n><extension>` beside it, and returns where.
Path SetAside(const Path& file);

class Servers {
 public:
  /// The file in the servers' folder that a client takes as its settings.
  static constexpr const char* kClientSettingsFile = "online.json";
  /// The accounts and everything that they own.
  static constexpr const char* kGameStoreFile = "game.db";
  static constexpr const char* kSecretsFile = "secrets.json";

  /// Serves until it is destroyed. Throws when it cannot start.
  explicit Servers(const ServerOptions& options);
  ~Servers();

  /// The reports kept in that folder, whether or not its servers are running.
  static List<ReceivedReport> Reports(const Path& folder);

  Deployment deployment;
  /// The files that were found damaged at the start and set aside as `<name>.damaged-<n><extension>`, and the game
  /// store when it was missing from a folder that held secrets: the servers started those afresh.
  List<std::string> damaged;

 private:
  struct Running;
  std::unique_ptr<Running> running;
};

}  // namespace quennet::server
