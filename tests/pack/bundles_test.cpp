/*
 * Packs a small set of assets, writes the result out as a game's shipped files, and starts real
 * engines that copy those bundles into a data folder and load from there. `Pack` must come before
 * `StartGame`, which uses the resources and shipped files it left. Since successive games share
 * the data folder, a test can alter the copies between two starts and see what the next game
 * repairs, keeps or reports. Log entries are gathered in the fixture, so a test can also demand
 * silence.
 */
#include <sys/resource.h>

#include <csignal>

#include "engine/skeleton/skeleton_data.h"
#include "framework/cutscene/cut_command_table.h"
#include "framework/resources/res_mgr.h"
#include "framework/stage.h"
#include "pack/steps.h"

namespace quennet {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Packs a few assets, and starts games on the result that share one data folder.
struct Bundles : testing::Test {
  void Pack(const std::string& script) {
    WriteFile(folder.path / "cuts/Chapter_0/Cut_0_1.qcut", script);
    Packer packer(folder.path, folder.path / "cache");
    // Registers an asset twice over: its bytes go to the packer, and its key marks it as one that
    // belongs in a bundle. `SingletonSo/build` below is added without that mark.
    const auto bundle = [&](ResourceKind kind, const std::string& path, const std::string& bytes) {
      packer.Add(kind, path, bytes, {});
      packer.bundled.Add({kind, path});
    };
    bundle(ResourceKind::Sprite, "BG/Forest", "0 0 200 100 0 0 0 0\n<svg/>");
    bundle(ResourceKind::Sprite, "BG/Desert", "0 0 200 100 0 0 0 0\n<svg/>");
    // Asks for Forest and not for Desert, which gives the tests a picture that was packed from but
    // cannot be loaded.
    packer.RequireBundle(ResourceKind::Sprite, "Forest", {});
    bundle(ResourceKind::Template, "UI/Hint", R"(<node name="Hint"/>)");
    bundle(ResourceKind::Rig, "Hero_1", R"(<rig><animation name="Idle" length="1"/></rig>)");
    packer.Add(ResourceKind::Template, "SingletonSo/build", "<node><GameBuildSo/></node>", {});

    // The table supplies the names and parameter types that scripts are checked against: `shake`
    // needs a number and `bgmPlay` a text.
    CutCommandTable commands;
    commands.Add("shake", [](float) {});
    commands.Add("bgmPlay", [](const std::string&) {});
    PackCuts(packer, commands);
    PackBundles(packer);
    for (const auto& [path, bytes] : packer.files) WriteFile(shipped / path, bytes);
    resources = packer.resources;
    mistakes = packer.mistakes.Items();
  }

  ResMgr& StartGame() {
    // Ends the previous game before the next one is built on the same data folder. What it copied
    // there stays, so a second call acts as a restart and not as a fresh install.
    engine.reset();
    engine.emplace(EngineOptions{
        .dataFolder = data, .shippedFolder = shipped, .resources = Archive::FromBytes(Archive::Serialize(resources))});
    RegisterFrameworkComponents(Scene::Get().componentTypes);
    ResMgr::Instance()->OnInit();
    // One step is needed per bundle, so after this loop an undisturbed game has finished loading.
    for (int frame = 0; frame < kBundles; ++frame) engine->Step();
    return *ResMgr::Instance();
  }

  /// Each takes one frame: a picture that is asked for, a template, and the two halves of a rig.
  static constexpr int kBundles = 4;
  static constexpr const char* kScript = "ver=0\n@0 Einvoke shake(1)\n";

  // The order of the members matters. The paths are built from `folder`, and the hook writes into
  // the two lists above it. `engine` comes last and so is destroyed first, while the folder, the
  // lists and the hook still exist.
  TemporaryFolder folder;
  const Path shipped = folder.path / "shipped";
  const Path data = folder.path / "data";
  Archive::Entries resources;
  std::vector<std::string> mistakes;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  LogHook hook{[this](const LogEntry& entry) {
    if (entry.IsError()) errors.push_back(entry.message);
    if (entry.type == LogType::Warning) warnings.push_back(entry.message);
  }};
  std::optional<Engine> engine;
};

TEST_F(Bundles, AreCopiedAndLoadedByName) {
  Pack(kScript);
  EXPECT_THAT(mistakes, IsEmpty());
  ResMgr& res = StartGame();
  EXPECT_EQ(res.ABLoadProgress(), 1);
  EXPECT_EQ(res.LoadAsset<Node>("HINT")->name, "Hint");
  EXPECT_TRUE(res.LoadSkeleton("Hero_1")->FindAnimation("Idle"));
  // Names are matched without regard to case, and the sliced and the plain call share one sprite
  // object. That is why pointers are compared here, both before and after everything is deleted.
  const Sprite* sliced = res.LoadSliceSprite("Forest");
  EXPECT_TRUE(sliced->IsSliced());
  EXPECT_EQ(res.LoadSprite("forest"), sliced);
  res.DeleteAllRes();  // Sprites handed out stay valid.
  EXPECT_EQ(res.LoadSprite("FOREST"), sliced);
  EXPECT_TRUE(sliced->IsSliced());

  // A name that exists as another type gives null without an error, so the list of errors below
  // has entries for the two sprites alone. The path with `..` must not reach the copy, although
  // `abs/forest` does exist in the data folder.
  EXPECT_FALSE(res.LoadAsset<Node>("Forest"));
  EXPECT_FALSE(res.LoadSprite("Desert"));
  EXPECT_FALSE(res.LoadSprite("../abs/forest"));
  EXPECT_THAT(errors, ElementsAre("Lost Asset: desert", "Lost Asset: ../abs/forest"));
}

TEST_F(Bundles, AreCopiedAgainOnlyWhenTheContentChanges) {
  const Path copy = data / "cuts/Chapter_0_Cut_0_1.qcut";
  Pack(kScript);
  StartGame();
  // Of the size of what it copies, so that it passes for whole at the start.
  const std::string kept(ReadFile(copy).size(), '#');
  WriteFile(copy, kept);
  // Packing the same script again must not count as a change. The `#` filling would be overwritten
  // if the game copied anew, so finding it intact proves that the copy was skipped.
  Pack(kScript);
  EXPECT_EQ(StartGame().ABLoadProgress(), 1);
  EXPECT_EQ(ReadFile(copy), kept);

  Pack("ver=0\n@5 Einvoke shake(2)");
  EXPECT_EQ(StartGame().ABLoadProgress(), 1);
  EXPECT_THAT(ReadFile(copy), HasSubstr("shake(2)"));
}

TEST_F(Bundles, AMissingOneIsReportedAndTheRestAreCopied) {
  Pack(kScript);
  remove(shipped / "ABs/Android/forest");
  ResMgr& res = StartGame();
  // NOLINTNEXTLINE(bugprone-unchecked-optional-access): the fixture has built it
  engine->Step();
  EXPECT_LT(res.ABLoadProgress(), 1);
  EXPECT_TRUE(res.LoadAsset<Node>("Hint"));
  EXPECT_THAT(errors, ElementsAre(HasSubstr("Did not find ")));
}

/// Until it goes, a file may grow to no more than `bytes`, as on a disk that is nearly full.
class FileSizeLimit {
 public:
  // Lowers the soft limit and keeps the hard one, so the destructor may raise it again without
  // special rights. The limit holds for the whole process. SIGXFSZ would normally kill it at the
  // first write beyond the limit; once ignored, the write fails with an error the game can handle.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limited{bytes, original.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &original); }
  // A copy would put the old limit back when it was destroyed, while the first object was still
  // meant to hold it down.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit original{};
};

TEST_F(Bundles, ADamagedCopyIsCopiedAgainOnceAndTheGamesOwnUsed) {
  const Path copy = data / "abs/hint";
  // The map is ordered by key, so the damages run alphabetically and not as written.
  const std::map<std::string, std::function<void()>> damages = {
      {"truncated", [&] { resize_file(copy, file_size(copy) / 2); }},
      {"emptied", [&] { resize_file(copy, 0); }},
      {"deleted", [&] { remove(copy); }},
      // The same size, so that only its bytes tell.
      {"changed", [&] { WriteFile(copy, Replace(ReadFile(copy), "Hint", "Hunt")); }},
      {"its manifest deleted", [&] { remove(data / "abs/hint.manifest"); }},
  };
  Pack(kScript);
  const std::string shipped = ReadFile(this->shipped / "ABs/Android/hint");
  for (const auto& [damage, apply] : damages) {
    // Every round first starts a game that puts the copies in order, so the damage applied next is
    // the only one the following start has to deal with.
    StartGame();
    apply();
    // A kill in the middle of a copy leaves its draft.
    WriteFile(data / "abs/forest.1234.part", "half");
    warnings.clear();
    ResMgr& res = StartGame();
    EXPECT_EQ(res.ABLoadProgress(), 1) << damage;
    // The name is checked as well as the pointer, because the changed bundle would still be a
    // readable template, only with the name Hunt.
    const Ref<Node> hint = res.LoadAsset<Node>("Hint");
    EXPECT_TRUE(hint && hint->name == "Hint") << damage;
    EXPECT_TRUE(res.LoadAsset<Node>("hint")) << damage;
    EXPECT_EQ(ReadFile(copy), shipped) << damage;
    EXPECT_FALSE(exists(data / "abs/forest.1234.part")) << damage;
    // `errors` is not cleared between rounds, unlike `warnings`, so an error from any earlier
    // start fails this too.
    EXPECT_THAT(errors, IsEmpty()) << damage;
    EXPECT_LE(std::ranges::count_if(warnings, [](const std::string& text) { return Contains(text, "hint"); }), 1)
        << damage;
  }
}

TEST_F(Bundles, ACopyThatCannotBeWrittenIsPlayedFromTheGamesOwnAndTheFullDiskTold) {
  Pack(kScript);
  ResMgr* res = nullptr;
  {
    // Room for the preferences, which the engine has opened, but none for a copy.
    StartGame();
    // Covers three ways to need a copy: a bundle that is gone, one cut down to 3 bytes and a
    // script that is gone. All this happens before the limit applies, so that the game starts with
    // work it cannot do.
    remove(data / "abs/hint");
    resize_file(data / "abs/forest", 3);
    remove(data / "cuts/Chapter_0_Cut_0_1.qcut");
    const FileSizeLimit full(0);
    res = &StartGame();
    EXPECT_EQ(res->ABLoadProgress(), 1);
    EXPECT_EQ(res->LoadAsset<Node>("Hint")->name, "Hint");
    EXPECT_TRUE(res->LoadSprite("Forest"));
    EXPECT_TRUE(res->LoadSkeleton("Hero_1"));
  }
  // The trouble is handed out once; the second call finds it taken. No file may be left under the
  // final name either, since a later start could mistake it for a copy.
  EXPECT_EQ(res->TakeTrouble(), ResMgr::Trouble::DiskFull);
  EXPECT_EQ(res->TakeTrouble(), std::nullopt);
  EXPECT_THAT(errors, IsEmpty());
  EXPECT_FALSE(exists(data / "abs/hint"));
}

TEST_F(Bundles, MistakesInScriptsNameTheirLines) {
  WriteFile(folder.path / "cuts/Other/a.qcut", "ver=0\n\n@0 Dance");
  Pack(R"(ver=0
          @0 Einvoke shake
          @0 Aspine_play fox:Idle
          @1 Eactor_spine fox:root:Hero_2
          @2 fmod_playOne event:/none
          @3 Einvoke bgmPlay(/nothing))");
  EXPECT_THAT(mistakes, ElementsAre(HasSubstr("Cut_0_1.qcut:2: error: Bind failed: [shake] not found"),
                                    HasSubstr(":3: error: the actor fox"), HasSubstr("Hero_2"),
                                    HasSubstr(":5: error: there is no sound:event:/none"),
                                    HasSubstr(":6: error: there is no sound:event:/nothing"),
                                    HasSubstr("a.qcut:1: error: a script belongs"),
                                    HasSubstr("a.qcut:3: error: unexpected token")));
}

}  // namespace
}  // namespace quennet
