#include "server/servers.h"

#include <cstring>

#include "base/crypto.h"
#include "server/game_service.h"
#include "server/listener.h"
#include "server/statistics_service.h"

namespace quennet::server {
namespace {

constexpr const char* kSecretsFile = "secrets.json";
constexpr const char* kReportsFile = "reports.db";

uint64_t SecureSeed() {
  uint64_t seed = 0;
  std::memcpy(&seed, crypto::RandomBytes(sizeof(seed)).data(), sizeof(seed));
  return seed;
}

/// Clients keep whole addresses in their queue of unsent statistics, so ports had better stay the same.
Ports LastPorts(const Path& folder) {
  try {
    return Deployment::Parse(ReadFile(folder / Servers::kClientSettingsFile)).ports;
  } catch (const std::exception&) {
    return {};
  }
}

std::unique_ptr<Listener> Listen(Service& service, const std::string& address, int wantedPort, int lastPort) {
  if (wantedPort != 0) return std::make_unique<Listener>(service, address, wantedPort);
  try {
    return std::make_unique<Listener>(service, address, lastPort);
  } catch (const Error&) {
    return std::make_unique<Listener>(service, address, 0);
  }
}

}  // namespace

struct Servers::Running {
  Running(const ServerOptions& options, const ServerSecrets& secrets, Ports last)
      : game(options.folder / "game.db", secrets.game, options.rules, options.clock,
             options.seed.value_or(SecureSeed())),
        statistics(options.folder / "statistics.db", secrets.statistics, options.clock),
        reports(options.folder / kReportsFile, secrets.reportPrivateKey, options.clock),
        gameListener(Listen(game, options.address, options.ports.game, last.game)),
        statisticsListener(Listen(statistics, options.address, options.ports.statistics, last.statistics)),
        reportListener(Listen(reports, options.address, options.ports.report, last.report)) {}

  GameService game;
  StatisticsService statistics;
  ReportService reports;
  std::unique_ptr<Listener> gameListener;
  std::unique_ptr<Listener> statisticsListener;
  std::unique_ptr<Listener> reportListener;
};

Servers::Servers(const ServerOptions& options) {
  if (std::filesystem::create_directories(options.folder)) {
    std::filesystem::permissions(options.folder, std::filesystem::perms::owner_all);
  }
  const ServerSecrets secrets = ServerSecrets::LoadOrCreate(options.folder / kSecretsFile);
  running = std::make_unique<Running>(options, secrets, LastPorts(options.folder));
  deployment = {
      .hosts = {options.address},
      .ports = {running->gameListener->Port(), running->statisticsListener->Port(), running->reportListener->Port()},
      .game = secrets.game,
      .statistics = secrets.statistics,
      .reportPublicKey = varnit::ReportPublicKey(secrets.reportPrivateKey),
  };
  WriteFile(options.folder / kClientSettingsFile, deployment.Text(), FileAccess::OwnerOnly);
}

Servers::~Servers() = default;

List<ReceivedReport> Servers::Reports(const Path& folder) {
  if (!std::filesystem::exists(folder / kReportsFile)) return {};
  const ServerSecrets secrets = ServerSecrets::LoadOrCreate(folder / kSecretsFile);
  return ReportService(folder / kReportsFile, secrets.reportPrivateKey, SystemClock).Reports();
}

}  // namespace quennet::server
