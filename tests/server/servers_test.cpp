/*
 * Starts the whole set of servers over a folder and checks what the folder holds afterwards:
 * secrets, stores, client settings, permissions and files set aside. Most tests follow one path:
 * use the servers, stop them with servers.reset(), change files on the disk, then call Restart and
 * look at the deployment, the damaged list and the answers of each service. Stopping comes before
 * changing, as running servers have the stores open. Clients are made from the deployment of the
 * current start, because ports and secrets can differ from those before.
 */
#include "server/client.h"

namespace quennet::server {
namespace {

TEST_F(ServerTest, SecretsAreTheOwnersAloneAndLast) {
  using std::filesystem::perms;
  // A copy, since Restart replaces the servers it comes from.
  const Deployment first = servers->deployment;
  Restart();
  const Deployment settings = Deployment::Parse(ReadFile(folder / Servers::kClientSettingsFile));
  EXPECT_EQ(settings.game.appSecret, first.game.appSecret);
  EXPECT_EQ(settings.reportPublicKey, first.reportPublicKey);
  for (const Path& path : {folder, folder / "secrets.json", folder / Servers::kClientSettingsFile}) {
    // Masking out the owner's bits leaves those of group and others, which must all be off.
    EXPECT_EQ(std::filesystem::status(path).permissions() & ~perms::owner_all, perms::none) << path;
  }
  // Secrets belong to a folder, so servers in a second folder have others.
  EXPECT_NE(Servers({.folder = temporary.path / "other"}).deployment.game.appSecret, first.game.appSecret);
  // The fixture's servers still hold these ports, so starting others on them must throw.
  EXPECT_ANY_THROW(Servers({.folder = temporary.path / "clash", .ports = settings.ports}));
}

TEST_F(ServerTest, StatisticsKeepEachUploadOfAKnownSessionOnce) {
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  Client client(servers->deployment.ports.statistics, servers->deployment.statistics);
  const Json session = client.Handshake(
      "/preLogin/", {{"mobileID", "m"}, {"mobileInfo", "i"}, {"clientVersion", "1"}, {"channelID", "0"}});
  EXPECT_EQ(session["serverTime"], std::to_string(kStart));
  const auto upload = [&](const std::string& sessionId, const std::string& data) {
    // Each upload goes out from a copy, so what one Post changes in its client does not carry over
    // to the next.
    return Client(client).Post("/postData/", {{"staticsticsPK", session["staticsticsPK"]}, {"statisticsData", data}},
                               client.session, {{"sessionID", sessionId}});
  };
  EXPECT_EQ(upload("stranger", "{}")["errCode"], 1010);
  EXPECT_EQ(upload(session["sessionID"], "{")["errCode"], 1004);
  // The repeat is answered like the first, with state 1, so a client that sends again sees no
  // error, while the store below holds a single row.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(upload(session["sessionID"], R"({"a":"b"})")["state"], 1);

  const List<SqlRow> kept = Database(folder / "statistics.db").Run("SELECT data FROM uploads");
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0].Text(0), R"({"a":"b"})");
}

TEST_F(ServerTest, OnlyReportsThatDecryptAreKept) {
  const varnit::Report report = {.appName = "QNNT", .files = {{"save.txt", "progress"}}};
  const auto post = [&](const std::string& publicKey) {
    return httplib::Client(kLoopback, servers->deployment.ports.report)
        .Post(std::string(kReportPath), varnit::SealReport(report, publicKey), "application/json")
        ->status;
  };
  EXPECT_EQ(post(varnit::ReportPublicKey(std::string(varnit::kReportKeySize, 'x'))), 400);
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  EXPECT_EQ(post(servers->deployment.reportPublicKey), 200);
  // Two reports were posted; the one that got 400 must leave no trace here.
  const List<ReceivedReport> kept = Servers::Reports(folder);
  ASSERT_EQ(kept.Count(), 1);
  EXPECT_EQ(kept[0].report, report);
}

}  // namespace
}  // namespace quennet::server

namespace quennet::server {
namespace {

using std::filesystem::perms;

constexpr perms kOwnerReadWrite = perms::owner_read | perms::owner_write;

/// The fixture starts them when it is made and at each restart.
const Servers& Running(const std::optional<Servers>& servers) {
  return *servers;  // NOLINT(bugprone-unchecked-optional-access)
}

// A start must tighten what it finds: the folder from 0755 to 0700 and the files from 0644 to
// 0600. It must also widen game.db, which is left at 0400, so that its owner may write to it
// again.
TEST_F(ServerTest, EverythingInTheFolderIsForItsOwnerAloneWhateverItWasBefore) {
  LoggedIn("ann").Result(301, {{"saveData", "progress"}, {"model", "desk"}, {"time", "1"}});
  servers.reset();
  std::filesystem::permissions(
      folder, perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::filesystem::permissions(entry.path(), kOwnerReadWrite | perms::group_read | perms::others_read);
  }
  std::filesystem::permissions(folder / "game.db", perms::owner_read);
  // Beside what is not the servers' own.
  const perms shared = kOwnerReadWrite | perms::group_read | perms::others_read;
  WriteFile(folder / "notes.txt", "the operator's");
  std::filesystem::permissions(folder / "notes.txt", shared);
  Restart();
  EXPECT_EQ(std::filesystem::status(folder / "notes.txt").permissions(), shared);
  // This file has to go before the loop below, which expects 0600 of each file in the folder.
  std::filesystem::remove(folder / "notes.txt");
  EXPECT_EQ(LoggedIn("ann").Result(302)["saveData"], "progress");
  EXPECT_EQ(std::filesystem::status(folder).permissions(), perms::owner_all);
  List<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    files.Add(entry.path().filename().string());
    EXPECT_EQ(entry.status().permissions(), kOwnerReadWrite) << entry.path();
  }
  // A superset, as SQLite may keep files of its own beside the stores. Naming the five also keeps
  // an empty folder from passing.
  EXPECT_THAT(files.Items(),
              testing::IsSupersetOf({"game.db", "statistics.db", "reports.db", "secrets.json", "online.json"}));
}

// One way to spoil a file while the servers are stopped; name becomes part of the test's name.
struct Damage {
  const char* name;
  std::function<void(const Path&)> apply;
};

// SQLite takes a file of 0 bytes for a new database, so the emptied case is one that it would not
// report by itself.
const Damage kDamages[] = {
    {"garbage", [](const Path& file) { WriteFile(file, std::string(3000, '\x5a')); }},
    {"emptied", [](const Path& file) { std::filesystem::resize_file(file, 0); }},
    {"cut short", [](const Path& file) { std::filesystem::resize_file(file, std::filesystem::file_size(file) / 3); }},
    {"header flipped",
     [](const Path& file) {
       std::string bytes = ReadFile(file);
       // An SQLite store begins with the text "SQLite format 3", so byte 2 turns from L (0x4C)
       // into M (0x4D).
       bytes[2] ^= 1;
       WriteFile(file, bytes);
     }},
};

// Each of the five files meets each of the four damages, which makes 20 tests.
class DamagedFileTest : public ServerTest, public testing::WithParamInterface<std::tuple<const char*, Damage>> {
 protected:
  // A std::string, so that the comparisons with file names below compare text and not pointers.
  const std::string file = std::get<0>(GetParam());
  const Damage& damage = std::get<1>(GetParam());
};

TEST_P(DamagedFileTest, IsSetAsideAndStartedAfresh) {
  Client ann = LoggedIn("ann");
  ann.Result(301, {{"saveData", "progress"}, {"model", "desk"}, {"time", "1"}});
  Client(Running(servers).deployment.ports.statistics, Running(servers).deployment.statistics)
      .Handshake("/preLogin/", {{"mobileID", "m"}, {"mobileInfo", "i"}, {"clientVersion", "1"}, {"channelID", "0"}});
  const Deployment before = Running(servers).deployment;
  // The servers must be gone before the file is read and spoiled, or they could still write to it.
  servers.reset();
  const std::string original = ReadFile(folder / file);
  damage.apply(folder / file);
  const std::string damaged = ReadFile(folder / file);
  ASSERT_NE(damaged, original);
  Restart();

  // The client's settings are only written again; the rest is kept aside, for whoever wants to look into it.
  const bool setAside = file != Servers::kClientSettingsFile;
  // For game.db this is game.damaged-1.db.
  const Path aside =
      folder / fmt::format("{}.damaged-1{}", Path(file).stem().string(), Path(file).extension().string());
  EXPECT_EQ(TryReadFile(aside), setAside ? std::optional(damaged) : std::nullopt);
  EXPECT_EQ(Running(servers).damaged.Contains(file), setAside);
  EXPECT_NO_THROW(Deployment::Parse(ReadFile(folder / Servers::kClientSettingsFile)));
  // Both sides are truth values: the secret must stay the same for each file but secrets.json, and
  // must change for that one.
  EXPECT_EQ(Running(servers).deployment.game.appSecret == before.game.appSecret, file != "secrets.json");

  // Every service answers again, and only a lost game store loses the account's save.
  EXPECT_EQ(LoggedIn("ann").Result(302)["saveData"], file == "game.db" ? "" : "progress");
  Client statistics(Running(servers).deployment.ports.statistics, Running(servers).deployment.statistics);
  EXPECT_NO_THROW(statistics.Handshake(
      "/preLogin/", {{"mobileID", "m"}, {"mobileInfo", "i"}, {"clientVersion", "1"}, {"channelID", "0"}}));
  const varnit::Report report = {.appName = "QNNT", .files = {{"save.txt", "progress"}}};
  EXPECT_EQ(httplib::Client(kLoopback, Running(servers).deployment.ports.report)
                .Post(std::string(kReportPath), varnit::SealReport(report, Running(servers).deployment.reportPublicKey),
                      "application/json")
                ->status,
            200);
}

INSTANTIATE_TEST_SUITE_P(EachFile, DamagedFileTest,
                         testing::Combine(testing::Values("game.db", "statistics.db", "reports.db", "secrets.json",
                                                          "online.json"),
                                          testing::ValuesIn(kDamages)),
                         [](const auto& info) {
                           // GoogleTest wants names of letters, digits and underscores: game.db
                           // with "cut short" becomes game_db_cut_short.
                           std::string name =
                               fmt::format("{}_{}", std::get<0>(info.param), std::get<1>(info.param).name);
                           std::ranges::replace_if(
                               name, [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

TEST_F(ServerTest, AStoreWhoseTablesWereChangedOnTheDiskIsSetAsideAndStartedAfresh) {
  // A flipped bit in the name of a column passes SQLite's own checks, and fails only the queries that use it.
  const std::pair<const char*, const char*> kColumns[] = {
      {"game.db", "count INTEGER"}, {"statistics.db", "playerID TEXT"}, {"reports.db", "payload TEXT"}};
  // Each round spoils one store and sees it renewed, so the next round starts from sound ones.
  for (const auto& [file, column] : kColumns) {
    LoggedIn("ann");
    servers.reset();
    std::string bytes = ReadFile(folder / file);
    // SQLite keeps the text of CREATE TABLE in the file, so a column can be found there as it was
    // written.
    const size_t at = bytes.find(column);
    ASSERT_NE(at, std::string::npos) << file;
    // This flips the lowest bit of the first letter: count becomes bount, playerID qlayerID and
    // payload qayload.
    bytes[at] ^= 1;
    WriteFile(folder / file, bytes);
    Restart();
    EXPECT_TRUE(Running(servers).damaged.Contains(file)) << file;
    EXPECT_TRUE(std::filesystem::exists(folder / fmt::format("{}.damaged-1.db", Path(file).stem().string()))) << file;
    EXPECT_NO_THROW(LoggedIn("ann")) << file;
    Client statistics(Running(servers).deployment.ports.statistics, Running(servers).deployment.statistics);
    EXPECT_NO_THROW(statistics.Handshake(
        "/preLogin/", {{"mobileID", "m"}, {"mobileInfo", "i"}, {"clientVersion", "1"}, {"channelID", "0"}}));
    const varnit::Report report = {.appName = "QNNT", .files = {{"save.txt", "progress"}}};
    EXPECT_EQ(httplib::Client(kLoopback, Running(servers).deployment.ports.report)
                  .Post(std::string(kReportPath),
                        varnit::SealReport(report, Running(servers).deployment.reportPublicKey), "application/json")
                  ->status,
              200);
  }
  // A sound store is left as it is.
  Restart();
  EXPECT_TRUE(Running(servers).damaged.Empty());
}

TEST_F(ServerTest, AGameStoreLostBesideItsSecretsIsNamed) {
  LoggedIn("ann");
  servers.reset();
  std::filesystem::remove(folder / "game.db");
  Restart();
  // secrets.json is still there, so this is no first start, and the missing store is reported.
  EXPECT_EQ(Running(servers).damaged, List<std::string>{"game.db"});
  Restart();
  // The list tells of the latest start alone, and this one found the new store in place.
  EXPECT_TRUE(Running(servers).damaged.Empty());
}

}  // namespace
}  // namespace quennet::server
