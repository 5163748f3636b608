/*
 * Finds, loads and updates cut-scenes. playCutScene reads a script's copy, restores it from the
 * shipped file if the two differ, parses and binds it, and pushes the scene onto _scenes; OnUpdate
 * then advances each scene until its Update gives false. Commands called by a scene can change
 * _scenes during that loop, which is why it checks the list again after each update.
 */
#include "framework/cutscene/cut_scene_mgr.h"

#include <cstring>

#include "base/text.h"
#include "engine/services/time.h"
#include "engine/skeleton/skeleton.h"
#include "framework/cutscene/cut_scene_parser.h"
#include "framework/resources/assets_path.h"

namespace quennet {
namespace {

/// A long frame must not make a scene jump.
constexpr float kLongestStep = 0.05f;

}  // namespace

Ref<Node> CutSceneMgr::FindGoByName(std::string_view path) {
  if (path.empty() || path == "/") return nullptr;
  if (path.starts_with('/')) return Scene::Get().TryFind(path.substr(1));

  Ref<Node> inactiveMatch;
  // Breadth first: children are appended behind the nodes of their parent's level, so shallower
  // starting points are tried first.
  std::vector<const Node*> starts{&Scene::Get().Top()};
  for (size_t i = 0; i < starts.size(); ++i) {
    const Ref<Node> match = starts[i]->TryFind(path);
    if (match && match->IsActiveInHierarchy()) return match;
    // Remembers only the first inactive match, for use when the whole search finds no active one.
    if (!inactiveMatch) inactiveMatch = match;
    for (const auto& child : starts[i]->RawChildren()) starts.push_back(child.get());
  }
  return inactiveMatch;
}

std::string CutSceneMgr::ScriptFileName(std::string_view csPath) {
  List<std::string> pieces = Split(Replace(csPath, "\\", "/"), '/');
  const std::string name = pieces.RemoveLast() + AssetsPath::kCutSuffix;
  // A folder without "Chapter" is dropped from the name, so "Cuts/Intro" and "Other/Intro" share
  // one copy.
  return !pieces.Empty() && Contains(pieces.Last(), "Chapter") ? pieces.Last() + "_" + name : name;
}

Path CutSceneMgr::ShippedScript(std::string_view csPath) {
  List<std::string> pieces = Split(Replace(csPath, "\\", "/"), '/');
  const std::string name = pieces.RemoveLast() + AssetsPath::kCutSuffix;
  const Path folder = AssetsPath::pathCutLocal();
  return !pieces.Empty() && Contains(pieces.Last(), "Chapter") ? folder / pieces.Last() / name : folder / name;
}

void CutSceneMgr::Describe(Properties& properties) {
  properties.Add("cardSpine", cardSpine);
  properties.Add("spineTemplate", spineTemplate);
}

void CutSceneMgr::playCutScene(std::string_view csPath) {
  Log::Info("来个过场er~~~[{}]", Replace(csPath, "\\", "/"));
  const Path file = AssetsPath::pathCut() / ScriptFileName(csPath);
  std::optional<std::string> script = TryReadFile(file);
  // A copy that differs from the shipped script was damaged on the disk, or could not be written.
  if (std::optional<std::string> shipped = TryReadFile(ShippedScript(csPath)); shipped && shipped != script) {
    Log::Warning("the copy of the cut-scene {} was {}; it is copied again from the game's files", file.string(),
                 script ? "damaged" : "missing");
    if (const int error = TryWriteFile(file, *shipped)) {
      Log::Warning("cannot copy {}: {}", file.string(), std::strerror(error));
    }
    // Plays the shipped text even when it could not be written to the copy.
    script = std::move(shipped);
  }
  if (!script) return WarnMissing("cut-scene " + file.string());

  const auto scene = std::make_shared<CutScene>();
  if (!CutSceneParser::TryParse(JUtf8String(*script), *scene, file.string())) return;
  // Binding follows a successful parse, because it sorts the clips and looks up their nodes and
  // commands; the commands must be registered by then.
  scene->BindAllClips(this);
  _scenes.Push(scene);
}

void CutSceneMgr::DropAllScenes() { _scenes = LStack<std::shared_ptr<CutScene>>(); }

void CutSceneMgr::OnUpdate() {
  // Unscaled time keeps scenes at real speed when game time is slowed or stopped. The limit of
  // 0.05 seconds is 3 frames at 60 fps.
  const float dt = std::min(Time::Get().unscaledDeltaTime, kLongestStep);
  for (int i = 0; i < _scenes.Count();) {
    // This copy of the pointer keeps the scene alive if one of its own commands calls
    // DropAllScenes.
    const std::shared_ptr<CutScene> scene = _scenes[i];
    if (scene->Update(dt)) {
      ++i;
    } else if (i < _scenes.Count() && _scenes[i] == scene) {
      // Reached only if the slot still holds the scene just updated; otherwise the removal would
      // hit another one.
      _scenes.RemoveAt(i);
    }
  }
}

}  // namespace quennet
