// The statistics server: sessions, uploads, the time, and a client's own address.
#pragma once

#include "base/sqlite.h"
#include "server/service.h"

namespace quennet::server {

/// Keeps only the newest sessions and uploads, since it may live in a player's data folder.
class StatisticsService : public Service {
 public:
  StatisticsService(const Path& databaseFile, Credentials credentials, Clock clock);

  Response Handle(const Request& request) override;

 private:
  Json PreLogin(const Parameters& parameters);
  /// The number of the request's session, and its parameters.
  std::pair<int64_t, Parameters> OpenSession(const Request& request, Exchange& exchange);
  Json Login(int64_t session, const Parameters& parameters);
  Json PostData(int64_t session, const Parameters& parameters);

  Database db;
  const Credentials credentials;
  const Clock clock;
};

}  // namespace quennet::server
