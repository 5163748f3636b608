#include "server/servers.h"

#include <cstring>

#include "base/crypto.h"
#include "base/log.h"
#include "base/sqlite.h"
#include "server/game_service.h"
#include "server/listener.h"
#include "server/statistics_service.h"

namespace quennet::server {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStatisticsFile = "statistics.db";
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

std::unique_ptr<Listener> Listen(Service& service, const ServerOptions& options, int wantedPort, int lastPort) {
  const ListenerLimits limits = {.readDeadline = options.readDeadline};
  if (wantedPort != 0) return std::make_unique<Listener>(service, options.address, wantedPort, limits);
  try {
    return std::make_unique<Listener>(service, options.address, lastPort, limits);
  } catch (const Error&) {
    return std::make_unique<Listener>(service, options.address, 0, limits);
  }
}

Path WithSuffix(const Path& file, std::string_view suffix) { return file.string().append(suffix); }

/// Whether the servers wrote the file: a store with its logs, the secrets, the client settings, or a damaged copy.
bool IsOurs(const Path& file) {
  const std::string name = file.filename().string();
  const auto is = [&](std::string_view stem) { return name.starts_with(stem); };
  return is(Servers::kGameStoreFile) || is(kStatisticsFile) || is(kReportsFile) || name == Servers::kSecretsFile ||
         name == Servers::kClientSettingsFile || name.find(".damaged-") != std::string::npos;
}

/// The folder holds keys and every player's saves: none of it is for other users, whatever it was before. Files of
/// others in a folder that was given are left alone.
void KeepToOwner(const Path& folder) {
  fs::permissions(folder, fs::perms::owner_all);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file() && IsOurs(entry.path())) {
      fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write);
    }
  }
}

/// A missing store is a new one. One that SQLite would take for new, being empty, was emptied.
bool IsSound(const Path& file) {
  if (!fs::exists(file)) return true;
  if (!fs::is_regular_file(file) || fs::file_size(file) == 0) return false;
  try {
    return Database(file).Run("PRAGMA quick_check")[0].Text(0) == "ok";
  } catch (const SqlError& error) {
    if (!error.IsDamage()) throw;
    return false;
  }
}

/// Opens a service on its store, or on a fresh one when the store is damaged.
template <class T, class... Arguments>
T OpenStore(const Path& file, List<std::string>& damaged, const Arguments&... arguments) {
  if (!IsSound(file)) {
    Log::Warning("the server's {} was damaged and is kept as {}", file.filename().string(), SetAside(file).string());
    damaged.AddUnique(file.filename().string());
  }
  // What the quick check passes may still hold a schema that the service cannot use.
  try {
    return T(file, arguments...);
  } catch (const SqlError& error) {
    if (!error.IsDamage()) throw;
  }
  Log::Warning("the server's {} was damaged and is kept as {}", file.filename().string(), SetAside(file).string());
  damaged.AddUnique(file.filename().string());
  return T(file, arguments...);
}

ServerSecrets LoadSecrets(const Path& file, List<std::string>& damaged) {
  try {
    return ServerSecrets::LoadOrCreate(file);
  } catch (const std::exception& error) {
    if (!fs::exists(file)) throw;
    Log::Warning("the server's secrets cannot be read: {}", error.what());
  }
  Log::Warning("the server's secrets are made anew, and the damaged ones kept as {}", SetAside(file).string());
  damaged.Add(file.filename().string());
  return ServerSecrets::LoadOrCreate(file);
}

}  // namespace

Path SetAside(const Path& file) {
  Path aside;
  for (int number = 1; aside.empty() || fs::exists(aside) || fs::exists(WithSuffix(aside, "-wal")); ++number) {
    aside =
        file.parent_path() / fmt::format("{}.damaged-{}{}", file.stem().string(), number, file.extension().string());
  }
  // The log goes first: left beside a fresh store, it would be read into it.
  if (fs::exists(WithSuffix(file, "-wal"))) fs::rename(WithSuffix(file, "-wal"), WithSuffix(aside, "-wal"));
  fs::remove(WithSuffix(file, "-shm"));
  if (fs::exists(file)) fs::rename(file, aside);
  return aside;
}

struct Servers::Running {
  Running(const ServerOptions& options, const ServerSecrets& secrets, Ports last, List<std::string>& damaged)
      : game(OpenStore<GameService>(options.folder / kGameStoreFile, damaged, secrets.game, options.rules,
                                    options.clock, options.seed.value_or(SecureSeed()))),
        statistics(
            OpenStore<StatisticsService>(options.folder / kStatisticsFile, damaged, secrets.statistics, options.clock)),
        reports(
            OpenStore<ReportService>(options.folder / kReportsFile, damaged, secrets.reportPrivateKey, options.clock)),
        gameListener(Listen(game, options, options.ports.game, last.game)),
        statisticsListener(Listen(statistics, options, options.ports.statistics, last.statistics)),
        reportListener(Listen(reports, options, options.ports.report, last.report)) {}

  GameService game;
  StatisticsService statistics;
  ReportService reports;
  std::unique_ptr<Listener> gameListener;
  std::unique_ptr<Listener> statisticsListener;
  std::unique_ptr<Listener> reportListener;
};

Servers::Servers(const ServerOptions& options) {
  fs::create_directories(options.folder);
  KeepToOwner(options.folder);
  const Path gameStore = options.folder / kGameStoreFile;
  // Secrets are made with the first store, so a folder with secrets and no store has lost every account.
  if (fs::exists(options.folder / kSecretsFile) && !fs::exists(gameStore)) {
    Log::Warning("the server's {} is missing, so every account starts again", kGameStoreFile);
    damaged.Add(kGameStoreFile);
  }
  const ServerSecrets secrets = LoadSecrets(options.folder / kSecretsFile, damaged);
  running = std::make_unique<Running>(options, secrets, LastPorts(options.folder), damaged);
  deployment = {
      .hosts = {options.address},
      .ports = {running->gameListener->Port(), running->statisticsListener->Port(), running->reportListener->Port()},
      .game = secrets.game,
      .statistics = secrets.statistics,
      .reportPublicKey = varnit::ReportPublicKey(secrets.reportPrivateKey),
  };
  // Rebuilt at every start, whatever became of it.
  const Path settings = options.folder / kClientSettingsFile;
  if (fs::exists(settings) && !fs::is_regular_file(settings)) SetAside(settings);
  WriteFile(settings, deployment.Text(), FileAccess::OwnerOnly);
  // The stores that were made just now.
  KeepToOwner(options.folder);
}

Servers::~Servers() = default;

List<ReceivedReport> Servers::Reports(const Path& folder) {
  if (!fs::exists(folder / kReportsFile)) return {};
  const ServerSecrets secrets = ServerSecrets::LoadOrCreate(folder / kSecretsFile);
  return ReportService(folder / kReportsFile, secrets.reportPrivateKey, SystemClock).Reports();
}

}  // namespace quennet::server
