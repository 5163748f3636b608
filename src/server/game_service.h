// The game server: accounts, logins, and the road of a command to its handler.
#pragma once

#include <random>

#include "base/sqlite.h"
#include "server/rules.h"
#include "server/service.h"

namespace quennet::server {

class GameService : public Service {
 public:
  GameService(const Path& databaseFile, Credentials credentials, ServerRules rules, Clock clock, uint64_t seed);

  Response Handle(const Request& request) override;

 private:
  Json CheckVersion(const Parameters& parameters) const;
  Json CheckAccount(const Parameters& parameters);
  Json Login(const Parameters& parameters);
  Json CommonPost(const Request& request, Exchange& exchange);
  void RefuseIfRepeated(int64_t player, int64_t msgKey);

  Database db;
  const Credentials credentials;
  const ServerRules rules;
  const Clock clock;
  std::mt19937_64 random;
};

}  // namespace quennet::server
