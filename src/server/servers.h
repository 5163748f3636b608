// The three servers as one, for the game that runs them in its own process and for quennet-server.
#pragma once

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
};

class Servers {
 public:
  /// The file in the servers' folder that a client takes as its settings.
  static constexpr const char* kClientSettingsFile = "online.json";

  /// Serves until it is destroyed. Throws when it cannot start.
  explicit Servers(const ServerOptions& options);
  ~Servers();

  /// The reports kept in that folder, whether or not its servers are running.
  static List<ReceivedReport> Reports(const Path& folder);

  Deployment deployment;

 private:
  struct Running;
  std::unique_ptr<Running> running;
};

}  // namespace quennet::server
