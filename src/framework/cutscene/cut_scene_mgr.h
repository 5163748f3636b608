// Plays cut-scene scripts, in real time and several at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/files.h"
#include "framework/collections/lstack.h"
#include "framework/cutscene/cut_command_table.h"
#include "framework/singleton.h"

namespace quennet {

class CutScene;

class CutSceneMgr : public ComponentSingleton<CutSceneMgr> {
 public:
  /// The node that a script means, or none. A path that starts with '/' starts at the top of the scene; any other may
  /// start anywhere, and the shallowest match wins, an active one before an inactive one.
  static Ref<Node> FindGoByName(std::string_view path);
  /// The file name of a script's copy: "Cuts/Chapter_0/Cut_0_1" has "Chapter_0_Cut_0_1.qcut". Only a folder with
  /// "Chapter" in its name counts.
  static std::string ScriptFileName(std::string_view csPath);
  /// Where that script ships: "Chapter_0/Cut_0_1.qcut" in the shipped cut-scene folder.
  static Path ShippedScript(std::string_view csPath);

  void Describe(Properties& properties) override;

  /// A script that is missing or malformed is logged and plays nothing.
  void playCutScene(std::string_view csPath);
  bool Playing() const { return _scenes.Count() > 0; }
  /// Drops every playing scene as it stands.
  void DropAllScenes();

  /// What `Einvoke` and `WaitIf` lines may call. The game fills it.
  CutCommandTable commands;
  /// The rig of "Card" actors. The game sets it.
  SkeletonData* cardSpine = nullptr;
  /// Skeleton actors are copies of this node, when it is set.
  Ref<Skeleton> spineTemplate;

 private:
  void OnUpdate() override;

  /// Shared, because a command may start or drop scenes in the middle of its own scene's update.
  LStack<std::shared_ptr<CutScene>> _scenes;
};

}  // namespace quennet
