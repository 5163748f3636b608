// Copies the shipped bundles and cut-scenes to the player's folder at start, and loads assets from the copies.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/files.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "framework/coroutine_mgr.h"

namespace quennet {

/// A bundle holds one asset and is named after it, without its folder; letter case does not matter. A name with no
/// bundle gives nothing and logs the error "Lost Asset: ".
class ResMgr : public ComponentSingleton<ResMgr> {
 public:
  using BundleResult = std::shared_ptr<CoroutineResult<AssetBundle*>>;
  static constexpr const char* abVersionKey = "ABVersion";

  static bool IsExistPath(const Path& path);
  static Path ReturnPath(std::string_view fileName, bool isLocal);

  /// Starts the copying, which takes a frame for each file.
  void OnInit();
  void InitAB();
  /// At least 1 when everything is in place.
  float ABLoadProgress() const;

  /// `LoadAsset<Node>` gives a template as a `Ref<Node>`, `LoadAsset<SkeletonData>` a pointer, and
  /// `LoadAsset<std::string>` an optional text. An asset of another kind counts as none.
  template <class T>
  auto LoadAsset(std::string_view name) {
    return LoadFromAB(ToLower(name), static_cast<T*>(nullptr));
  }
  /// The rig of that name, ready to use: its "_SkeletonData" asset, filled from its ".skel" file.
  SkeletonData* LoadSkeleton(const std::string& name);
  /// With its pivot at the centre. Whichever form of a name is asked for first is kept.
  const Sprite* LoadSprite(std::string_view name, bool isSlice = false);
  const Sprite* LoadSliceSprite(std::string_view name) { return LoadSprite(name, true); }

  /// Null when there is none, which is remembered.
  AssetBundle* GetBundle(const std::string& assetName);
  /// Opens a bundle where it ships, without copying it.
  Routine LoadLocalStreamassets(std::string name, BundleResult resultWrapper);
  /// Nothing is ever unloaded.
  void DeleteAllRes() {}

  /// Why a copy could not be written, which the game then loads from where it ships. The game takes it when it can
  /// show it to the player, once a start.
  enum class Trouble { DiskFull, CannotWrite };
  std::optional<Trouble> TakeTrouble();

 private:
  Routine InitAsyncForLocalAB();
  Routine CopyBundle(std::string name);
  void CopyMainBundle(const std::string& manifest);
  /// False, noted for the player, when the copy cannot be written.
  bool TryCopy(const std::string& fileName, std::string_view bytes);
  void NoteWriteFailure(const Path& file, int error);
  /// Records the shipped bundle under its name, for a copy that could not be written.
  AssetBundle* OpenShipped(const std::string& name, std::string bytes);
  /// A damaged or missing copy is copied again and the shipped bundle opened. Null when neither exists.
  AssetBundle* OpenCopy(const std::string& name);
  Routine LoadCutFromStreaming();

  Ref<Node> LoadFromAB(const std::string& name, Node* kind);
  SkeletonData* LoadFromAB(const std::string& name, SkeletonData* kind);
  std::optional<std::string_view> LoadFromAB(const std::string& name, std::string* kind);
  template <class Find>
  auto FindInBundle(const std::string& name, ResourceKind kind, Find find);

  std::map<std::string, Sprite> assetsDicInCache;
  int abCount = 0;
  int abTotal = 0;
  int cutCount = 0;
  int cutTotal = 0;
  std::map<std::string, AssetBundle*> abDict;
  std::set<const SkeletonData*> filledSkeletons;
  std::optional<Trouble> trouble;
  bool told = false;
};

}  // namespace quennet
