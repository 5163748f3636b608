// The endpoint that takes error reports.
#pragma once

#include "base/sqlite.h"
#include "server/service.h"
#include "varnit/report_format.h"

namespace quennet::server {

struct ReceivedReport {
  int64_t id = 0;
  int64_t receivedAt = 0;
  varnit::Report report;
};

/// Accepts what it can decrypt, and keeps the newest reports as they came, still encrypted.
class ReportService : public Service {
 public:
  ReportService(const Path& databaseFile, std::string privateKey, Clock clock);

  Response Handle(const Request& request) override;
  /// Oldest first.
  List<ReceivedReport> Reports();

 private:
  Database db;
  const std::string privateKey;
  const Clock clock;
};

}  // namespace quennet::server
