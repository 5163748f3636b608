// Changed run saves, profiles, cut-scene scripts and maps, fed to the game through the calls that load them.
#include <gtest/gtest.h>

#include "base/text.h"
#include "engine/services/prefs.h"
#include "engine/text/text.h"
#include "framework/cutscene/cut_scene.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/cutscene/cut_scene_parser.h"
#include "fuzz/fuzz_loop.h"
#include "fuzz/in_game.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/scene_roots.h"
#include "game/core/text_codec.h"
#include "game/data/local_string.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "playtest/start.h"

namespace quennet {
namespace {

/// An input that begins with this byte is a plain text, packed before it is stored.
constexpr char kPlain = '\x01';

std::string Packed(const std::string& input) {
  return !input.empty() && input[0] == kPlain ? CompressStr(input.substr(1)) : input;
}

class FuzzGame : public testing::Test {
 protected:
  FuzzGame() { StartInTown(driver); }

  /// What a load may leave behind: the damaged texts that it kept aside, and its messages.
  void Tidy() {
    for (const char* key : {Key_DamagedSaveFileBattle, PlayerData::DamagedSaveFileKey}) {
      Prefs::Get().DeleteKey(key);
      for (int number = 2; Prefs::Get().HasKey(std::string(key) + "_" + std::to_string(number)); ++number) {
        Prefs::Get().DeleteKey(std::string(key) + "_" + std::to_string(number));
      }
    }
    for (Ref<Node> popup : Game().roots->PopoutWindowLayer->Children()) {
      if (popup->IsActiveSelf() && popup->TryFind("detail/statement")) popup->SetActive(false);
    }
  }

  List<std::string> RunSeeds() {
    const MapTable& maps = Game().mapConfig->library.Id2MapData_map();
    Game().map->TpMap(maps.Keys()[0]);
    driver.Wait(3);
    const std::string plain = Game().runSave->GetBattleSaveStr();
    return {kPlain + plain, CompressStr(plain)};
  }

  Driver driver;
};

Feed LoadRun(Driver& driver, const std::function<void()>& tidy) {
  return [&driver, tidy](const std::string& input) {
    // The game's only catch is its own: a false result, after which it tells the player and starts afresh.
    bool loaded = false;
    const List<std::string> warnings = InGame(driver, [&] {
      loaded = Game().runSave->LoadBattleFile(Packed(input));
      driver.Step();
    });
    if (!loaded) {
      ExpectReason(warnings, "the saved run cannot be read and is kept aside:");
      Expect(Prefs::Get().GetString(Key_DamagedSaveFileBattle) == Packed(input), "the damaged run to be kept aside");
    }
    tidy();
    return loaded;
  };
}

TEST_F(FuzzGame, RunSaves) {
  const List<std::string> seeds = RunSeeds();
  Fuzz("run-save", seeds, LoadRun(driver, [this] { Tidy(); }));
}

/// A profile whose packed entries are plain, so that changes reach what is inside them.
std::string OpenProfile(const std::string& stored) {
  std::string open;
  for (const std::string& entry : Split(stored, "↑")) {
    if (entry.empty()) continue;
    const List<std::string> parts = Split(entry, "→");
    std::string value = parts.Count() > 1 ? parts[1] : "";
    try {
      const std::string plain = DeCompressStr(value);
      if (!plain.empty()) value = kPlain + plain;
    } catch (const std::exception&) {
    }
    open += parts[0] + "→" + value + "↑";
  }
  return open;
}

std::string CloseProfile(const std::string& open) {
  std::string stored;
  for (const std::string& entry : Split(open, "↑")) {
    const size_t split = entry.find("→");
    if (split == std::string::npos) {
      stored += entry + "↑";
      continue;
    }
    const std::string value = entry.substr(split + std::string_view("→").size());
    stored += entry.substr(0, split) + "→" + Packed(value) + "↑";
  }
  return stored;
}

/// Whether a message box on the screen says that.
bool Tells(const std::string& message) {
  return Game().roots->PopoutWindowLayer->Children().Any([&](const Ref<Node>& popup) {
    const Ref<Node> statement = popup->IsActiveSelf() ? popup->TryFind("detail/statement/Text") : nullptr;
    const Ref<Text> text = statement ? statement->TryGet<Text>() : nullptr;
    return text && Contains(text->text, message);
  });
}

Feed LoadProfile(Driver& driver, const std::function<void()>& tidy) {
  return [&driver, tidy](const std::string& input) {
    InGame(driver, [&] {
      Game().playerData->LoadAllFromInfoStrOrLocal(CloseProfile(input), false);
      driver.Step();
    });
    const bool sound = !Prefs::Get().HasKey(PlayerData::DamagedSaveFileKey);
    if (!sound) Expect(Tells(Tr("save_profileDamaged")), "the player to be told that the profile is damaged");
    tidy();
    return sound;
  };
}

List<std::string> ProfileSeeds(Driver& driver) {
  PlayerData& player = *Game().playerData;
  player.AddItem("11", 320);
  player.AddItem("5", 12);
  player.event2SavePoint.Set(12, 4);
  player.savedGameKey.Set("旗", true);
  driver.Wait(1);
  const std::string stored = player.SaveAllToLocal();
  return {OpenProfile(stored), stored};
}

TEST_F(FuzzGame, Profiles) {
  const List<std::string> seeds = ProfileSeeds(driver);
  Fuzz("profile", seeds, LoadProfile(driver, [this] { Tidy(); }));
}

/// As a cut-scene is started: parsed, and bound to the game when the parse succeeds. Both name what they cannot read
/// in the log, which is their clear end; an exception here would have ended the frame.
Feed ParseAndBind(Driver& driver) {
  return [&driver](const std::string& input) {
    CutScene scene;
    bool named = false;
    const LogHook hook([&](const LogEntry& entry) { named |= Contains(entry.message, "fuzz.qcut:"); });
    const bool parsed = CutSceneParser::TryParse(JUtf8String(input), scene, "fuzz.qcut");
    if (parsed) scene.BindAllClips(CutSceneMgr::Instance());
    if (!parsed && !named) Fail("a script was refused without naming the place in it");
    return driver.CollectErrors([] {}).Empty() && parsed;
  };
}

TEST_F(FuzzGame, CutScenes) { Fuzz("cut-scene", SourceTexts("assets/cuts", ".qcut"), ParseAndBind(driver)); }

}  // namespace
}  // namespace quennet
