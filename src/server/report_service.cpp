/*
 * Stores each report that the private key opens, in the encrypted form in which it came, and
 * decrypts it again only when the reports are listed.
 */
#include "server/report_service.h"

#include "base/json.h"

namespace quennet::server {
namespace {

constexpr int64_t kReportsKept = 100;

}  // namespace

ReportService::ReportService(const Path& databaseFile, std::string privateKey, Clock clock)
    : db(databaseFile), privateKey(std::move(privateKey)), clock(std::move(clock)) {
  db.MakeTables({"reports (id INTEGER PRIMARY KEY, receivedAt INTEGER, payload TEXT)"});
}

Response ReportService::Handle(const Request& request) {
  if (request.method != "POST" || request.path != kReportPath) return Response::NotFound();
  if (!varnit::OpenReport(request.body, privateKey)) return {400, R"({"error":"unreadable report"})"};
  const int64_t id =
      db.Run("INSERT INTO reports VALUES (NULL, ?, ?) RETURNING id", {clock(), request.body})[0].Integer(0);
  // Ids grow by one, so after report 250 everything up to 150 goes and 151 to 250 stay.
  db.Run("DELETE FROM reports WHERE id <= ?", {id - kReportsKept});
  return {.body = JsonText({{"report", id}})};
}

List<ReceivedReport> ReportService::Reports() {
  List<ReceivedReport> reports;
  for (const SqlRow& row : db.Run("SELECT id, receivedAt, payload FROM reports ORDER BY id")) {
    // Rows that the present key does not open, such as those from before the secrets were made
    // anew, are left out of the list.
    if (auto report = varnit::OpenReport(row.Text(2), privateKey))
      reports.Add({row.Integer(0), row.Integer(1), *report});
  }
  return reports;
}

}  // namespace quennet::server
