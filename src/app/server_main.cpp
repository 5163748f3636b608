// quennet-server: the game, statistics and report servers, without the game.
#include <fmt/chrono.h>
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <csignal>

#include "base/version.h"
#include "server/servers.h"

namespace quennet {
namespace {

void PrintReports(const Path& folder) {
  const auto reports = server::Servers::Reports(folder);
  // With no reports the loop below has nothing to print, so this line is the whole output.
  if (reports.Empty()) fmt::print("No error reports have come to {}.\n", folder.string());
  for (const auto& [id, receivedAt, report] : reports) {
    fmt::print("======== report {}, {:%F %T} UTC, {} {}, flags {}\n", id, fmt::gmtime(receivedAt), report.appName,
               report.appVersion, report.flags);
    for (const varnit::ReportFile& file : report.files) fmt::print("-------- {}\n{}\n", file.name, file.content);
  }
}

void ServeUntilStopped(const server::ServerOptions& options) {
  // Blocked before any thread starts, so that only the wait below receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Threads inherit the mask of the thread that creates them, which is why this has to come before
  // the servers are constructed.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Lives until this function returns, which is after the stop signal has come.
  const server::Servers servers(options);
  for (const std::string& file : servers.damaged) {
    fmt::print(stderr, "quennet-server: {} in {} was damaged or missing and has been started afresh{}.\n", file,
               options.folder.string(), file == server::Servers::kGameStoreFile ? ": every account starts again" : "");
    if (file == server::Servers::kSecretsFile) {
      fmt::print(stderr, "quennet-server: the secrets are new, so give the players the new {}.\n",
                 server::Servers::kClientSettingsFile);
    }
  }
  // Taken from the running deployment and not from the options, where a port of 0 only asks for
  // any free one.
  const Ports& ports = servers.deployment.ports;
  fmt::print("Serving on {}: game {}, statistics {}, reports {}.\n", options.address, ports.game, ports.statistics,
             ports.report);
  fmt::print("To play here, copy {} into the game's data folder.\n",
             (options.folder / server::Servers::kClientSettingsFile).string());
  // The process sleeps from here on, so text left in the buffer would stay unseen when the output
  // is a pipe or a log.
  std::fflush(stdout);
  int received = 0;
  // Since the signals are blocked, Ctrl+C does not kill the process: the wait returns, destructors
  // run and the program ends with 0.
  sigwait(&stopSignals, &received);
}

int Run(int argc, char** argv) {
  server::ServerOptions options = {.ports = kStandardPorts};
  bool printReports = false;
  CLI::App app("The game, statistics and report servers of Quennet.");
  app.set_version_flag("--version", Version());
  // Options copy these defaults when they are added, so this has to stand before the first
  // add_option.
  app.option_defaults()->always_capture_default();
  // The folder is still empty here, so its captured default is cleared and the help describes the
  // real one in words.
  app.add_option("--data", options.folder, "Folder of the secrets and databases [server in the game's data folder]")
      ->default_str("");
  app.add_option("--address", options.address, "Address to listen on");
  const CLI::Range port(0, 65535);
  app.add_option("--game-port", options.ports.game, "0 takes any free port")->check(port);
  app.add_option("--statistics-port", options.ports.statistics)->check(port);
  app.add_option("--report-port", options.ports.report)->check(port);
  app.add_flag("--reports", printReports, "Print the error reports received so far, and exit");
  // Returns from Run by itself after --help, --version or a wrong argument, with the matching exit
  // code.
  CLI11_PARSE(app, argc, argv);
  if (options.folder.empty()) options.folder = DefaultDataFolder() / "server";

  if (printReports) {
    PrintReports(options.folder);
  } else {
    // Loaded only for serving, so that reports can be printed without the rules.
    options.rules = ServerRules::Load(ShippedFolder());
    ServeUntilStopped(options);
  }
  return 0;
}

}  // namespace
}  // namespace quennet

int main(int argc, char** argv) {
  try {
    return quennet::Run(argc, argv);
  } catch (const std::exception& error) {
    fmt::print(stderr, "quennet-server: {}\n", error.what());
    return 1;
  }
}
