// Packs cuts/: each script is parsed, bound to the game's commands, checked, and shipped as it is.
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "framework/cutscene/cut_clips.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/cutscene/cut_scene_parser.h"
#include "framework/resources/assets_path.h"
#include "game/core/cut_commands.h"
#include "pack/steps.h"

namespace quennet {
namespace {

/// Whatever the parser logs is a mistake, even what the game would only warn of.
bool Parse(Packer& packer, const Path& file, std::string_view script, CutScene& scene) {
  // Collects messages as long as it lives, so it has to be there before the parser starts.
  const LogHook hook([&](const LogEntry& entry) {
    // With no file name, a message reads "[:line:column]: reason".
    const int line = ParseInt(Split(entry.message, ':')[1]);
    packer.Mistake({file, std::max(line, 1)}, entry.message.substr(entry.message.find(' ') + 1));
  });
  // Gives the parser's own verdict. A script with mere warnings may still return true, and its
  // clips are then checked as well.
  return CutSceneParser::TryParse(JUtf8String(script), scene, "");
}

/// Checks the clips of one scene against the commands, the other assets and one another.
class ClipChecker {
 public:
  ClipChecker(Packer& packer, const CutCommandTable& commands, const CutScene& scene)
      : packer(packer), commands(commands), scene(scene) {}

  // At most one branch applies to a clip, and a kind that none of them names has just its start
  // frame checked. Mistakes are recorded and do not end the check, so one run can tell of several.
  void Check(CutClipBase& clip, const Place& place) {
    if (clip.startFrame < 0) packer.Mistake(place, "this line comes before frame 0 and would never run");

    if (auto* call = dynamic_cast<CutClip_Einvoke*>(&clip)) {
      // Binding tells of its problems through the log, where they carry no place. The hook reports
      // them at the clip's line.
      const LogHook hook([&](const LogEntry& entry) { packer.Mistake(place, entry.message); });
      call->BindCommand(commands);
      // As the command reads it: the scheme may be left out.
      if (call->methodName == "bgmPlay" && call->arguments.strArg) {
        const std::string& path = *call->arguments.strArg;
        // An argument of "theme" asks for the sound "event:theme", and one that already has the
        // scheme is used as it is.
        packer.Require(ResourceKind::Sound, path.starts_with("event:") ? path : "event:" + path, place);
      }
    } else if (const auto* spawn = dynamic_cast<CutClip_Eactor_spine*>(&clip)) {
      // kCard stands in the place of a rig's name but needs no rig bundle.
      if (spawn->spineID != spawn->kCard) packer.RequireBundle(ResourceKind::Rig, spawn->spineID, place);
    } else if (const auto* once = dynamic_cast<CutClip_fmod_playOne*>(&clip)) {
      packer.Require(ResourceKind::Sound, once->fmodEvent, place);
    } else if (const auto* sound = dynamic_cast<CutClip_Afmod_play*>(&clip)) {
      packer.Require(ResourceKind::Sound, sound->fmodEvent, place);
      RequireActor(sound->actorID, clip, place);
    } else if (const auto* play = dynamic_cast<CutClip_Aspine_play*>(&clip)) {
      // An ID that begins with a slash is not looked for among the spawned actors.
      if (!play->actorID.starts_with('/')) RequireActor(play->actorID, clip, place);
    } else if (const auto* tween = dynamic_cast<CutClip_DoTween*>(&clip)) {
      if (tween->targetIsActor) RequireActor(tween->targetName, clip, place);
    } else if (const auto* disable = dynamic_cast<CutClip_Eactor_disable*>(&clip)) {
      RequireActor(disable->actorID, clip, place);
    }
  }

 private:
  void RequireActor(const std::string& actorID, const CutClipBase& user, const Place& place) {
    // The spawn must come strictly earlier by frame, and by clip ID within a frame. For a user at
    // frame 10 with ID 5, a spawn at frame 10 with ID 3 will do, but one with ID 7 will not.
    const bool spawned = scene.clips.Any([&](const auto& clip) {
      const auto* spawn = dynamic_cast<const CutClip_EactorSpawnerBase*>(clip.get());
      return spawn && spawn->actorID == actorID &&
             std::tie(spawn->startFrame, spawn->clipID) < std::tie(user.startFrame, user.clipID);
    });
    if (!spawned) packer.Mistake(place, "the actor " + actorID + " has not been spawned by then");
  }

  Packer& packer;
  const CutCommandTable& commands;
  const CutScene& scene;
};

void CheckScript(Packer& packer, const Path& file, std::string_view script, const CutCommandTable& commands) {
  CutScene scene;
  // After a failed parse the scene may be incomplete, and checking it would add misleading
  // mistakes.
  if (!Parse(packer, file, script, scene)) return;
  if (scene.clips.Empty()) packer.Mistake({file}, "the script has no clips");
  ClipChecker checker(packer, commands, scene);
  // Starts when the whole scene is read, because the search for a spawn goes through all of its
  // clips, in whatever order the script lists them.
  for (const auto& clip : scene.clips) checker.Check(*clip, {file, clip->line});
}

}  // namespace

void PackCuts(Packer& packer, const CutCommandTable& commands) {
  using namespace AssetsPath;
  std::string list;
  for (const Path& file : packer.Files("cuts", kCutSuffix)) {
    const Path relative = file.lexically_relative(packer.sources / "cuts");
    // Compares the file name that the game works out for a script with its path here, slashes
    // turned into underscores. Where they differ, the game would look for another name.
    if (CutSceneMgr::ScriptFileName(Path(relative).replace_extension().string()) !=
        Replace(relative.string(), "/", "_")) {
      packer.Mistake({file}, "a script belongs in cuts/ itself, or in a folder there with \"Chapter\" in its name");
    }
    const std::string script = ReadFile(file);
    CheckScript(packer, file, script, commands);
    // An empty script is neither shipped nor listed, so the list names just the files that are
    // there.
    if (script.empty()) continue;
    packer.files[kCutFolder / relative] = script;
    list += relative.string() + '\n';
  }
  // Written even when there are no scripts, and then empty.
  packer.files[Path(kCutFolder) / kCutList] = list;
}

// Supplies the game's own commands. The overload above takes any table, so scripts can also be
// checked against other commands.
void PackCuts(Packer& packer) {
  CutCommandTable commands;
  CutCommands::Register(commands);
  PackCuts(packer, commands);
}

}  // namespace quennet
