/*
 * Settles at start-up which servers the game talks to and fills in their addresses and keys.
 * `OnAwake` first tries a settings file in the data folder and otherwise starts servers inside the
 * game; both ways lead to `Use`, which turns a deployment into the address lists, credentials and
 * report target that callers read. What goes wrong on the way ends in the log, and for some
 * failures also in `notices`, which wait for the player. The embedded servers read `sharedTime`,
 * so it is set before they are built.
 */
#include "game/online/net/server_setting.h"

#include "base/sqlite.h"

#include "base/log.h"
#include "base/version.h"
#include "engine/services/application.h"
#include "engine/services/random.h"
#include "engine/services/resources.h"
#include "engine/services/time.h"
#include "framework/resources/game_build_so.h"
#include "server/servers.h"

namespace quennet {
namespace {

constexpr Ports kDevelopmentPorts = {8000, 8600, kStandardPorts.report};

// A port of 0 in the deployment means the usual port, and an index without a host of its own gets
// host 0. With a single host, index 5 thus leads to the same host as index 0. The host list must
// not be empty.
std::string BaseAddress(const Deployment& deployment, int index, int Ports::*service) {
  const Ports& usual = index == ServerSetting::SI__TestLocal ? kDevelopmentPorts : kStandardPorts;
  const int port = deployment.ports.*service != 0 ? deployment.ports.*service : usual.*service;
  return fmt::format("{}://{}:{}", deployment.scheme, deployment.hosts[deployment.hosts.HasIndex(index) ? index : 0],
                     port);
}

ServerRules ShippedRules() {
  const Resources& resources = Resources::Get();
  return ServerRules::Parse(resources.LoadText(ServerRules::kRulesResource),
                            resources.LoadText(ServerRules::kTiersResource), resources.LoadText("RuneCfgData"));
}

}  // namespace

ServerSetting::ServerSetting() = default;
ServerSetting::~ServerSetting() = default;

void ServerSetting::OnAwake() {
  ComponentSingleton::OnAwake();
  const Path settings = Application::Get().dataFolder / server::Servers::kClientSettingsFile;
  try {
    if (std::filesystem::exists(settings) && UseSettingsFile(settings)) return;
    StartEmbeddedServers();
  } catch (const std::exception& error) {
    Log::Warning("no servers, so the game stays offline: {}", error.what());
    if (const auto* store = dynamic_cast<const SqlError*>(&error); store && store->IsNoRoom()) {
      notices.Add({"online_diskFull", {}});
    }
  }
}

// The player wrote or copied the file to reach servers elsewhere, so it is never written over: a good copy, put back,
// leads there again.
bool ServerSetting::UseSettingsFile(const Path& file) {
  const std::optional<std::string> text = TryReadFile(file);
  // Failing here, ahead of the `try`, reaches the handler in `OnAwake`: a file that cannot be read
  // is neither set aside nor replaced by embedded servers.
  if (!text) Fail("cannot read {}", file.string());
  try {
    Use(Deployment::Parse(*text));
    return true;
  } catch (const std::exception& error) {
    Log::Warning("{} is damaged: {}", file.string(), error.what());
  }
  const Path aside = server::SetAside(file);
  Log::Warning("the damaged {} is kept as {}, and the game runs its own servers", file.filename().string(),
               aside.string());
  notices.Add({"online_settingsDamaged", aside.filename().string()});
  return false;
}

void ServerSetting::StartEmbeddedServers() {
  // The assignment below builds the new servers before it frees the old ones, so without this both
  // would work in the same folder at once.
  StopEmbeddedServers();
  // The servers' clock returns `sharedTime`, which starts at 0.
  ShareTime();
  embedded = std::make_unique<server::Servers>(server::ServerOptions{
      .folder = EmbeddedFolder(),
      .rules = ShippedRules(),
      .clock = [this] { return sharedTime.load(); },
      .seed = Random::Get().Range(0, INT32_MAX),
  });
  Use(embedded->deployment);
  if (embedded->damaged.Contains(server::Servers::kGameStoreFile)) notices.Add({"online_serverStoreDamaged", {}});
  if (embedded->damaged.Contains(server::Servers::kSecretsFile)) notices.Add({"online_serverKeysDamaged", {}});
}

void ServerSetting::StopEmbeddedServers() { embedded.reset(); }

Path ServerSetting::EmbeddedFolder() { return Application::Get().dataFolder / "server"; }

void ServerSetting::ShareTime() { sharedTime = Clock::Get().UnixMilliseconds() / 1000; }

void ServerSetting::Use(const Deployment& deployment) {
  for (int index = 0; index < kServerCount; ++index) {
    serverIPs[index] = BaseAddress(deployment, index, &Ports::game);
    statisticsServerIPs[index] = BaseAddress(deployment, index, &Ports::statistics);
  }
  game.credentials = deployment.game;
  statistics.credentials = deployment.statistics;
  // Reports go to the first host, whatever server is chosen.
  reportURL = BaseAddress(deployment, 0, &Ports::report) + std::string(kReportPath);
  reportPublicKey = deployment.reportPublicKey;
}

std::string ServerSetting::getServerIPWithIndex(int index) const {
  return serverIPs.HasIndex(index) ? serverIPs[index] : serverIP();
}

std::string ServerSetting::getStatisticsServerIPWithIndex(int index) const {
  return statisticsServerIPs.HasIndex(index) ? statisticsServerIPs[index] : statisticsServerIP();
}

int ServerSetting::GetServerWithLowestPing() const {
  // Negative pings mean failed or not measured and are skipped. A tie goes to the lower index, and
  // with no usable ping the current server stays.
  int best = serverIPIndex;
  int bestPing = INT32_MAX;
  for (int index = 0; index < kServerCount; ++index) {
    if (serverPings[index] >= 0 && serverPings[index] < bestPing) {
      best = index;
      bestPing = serverPings[index];
    }
  }
  return best;
}

std::string ClientVersion() { return fmt::format("{}.{}", Version(), GameBuildSo::Instance()->RevId); }

}  // namespace quennet
