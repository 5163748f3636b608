#include "framework/resources/res_mgr.h"

#include <cstring>

#include "engine/services/prefs.h"
#include "engine/skeleton/skeleton_data.h"
#include "framework/resources/assets_path.h"
#include "framework/resources/game_build_so.h"

namespace quennet {
namespace {

using namespace AssetsPath;

/// Left, top, right and bottom, in units.
const Vec4 kSliceBorder(0.25f, 0.25f, 0.25f, 0.3f);

/// Empty when the file cannot be read.
std::string DataOf(const Path& file) { return TryReadFile(file).value_or(""); }

void DeleteFilesIn(const Path& folder) {
  if (!is_directory(folder)) return;
  const std::vector<Path> entries(std::filesystem::directory_iterator(folder), {});
  for (const Path& entry : entries) {
    if (!is_directory(entry)) remove(entry);
  }
}

/// What a write that a kill cut short left behind.
void DeleteDraftsIn(const Path& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().filename().string().ends_with(kDraftSuffix)) {
      std::filesystem::remove(entry.path(), error);
      Log::Warning("removed {}, which a copy cut short left", entry.path().string());
    }
  }
}

/// A copy that has the size of what it copies. Changes within it are found when it is loaded; where the original
/// cannot be measured, the copy is trusted.
bool LooksWhole(const Path& copy, const Path& original) {
  std::error_code error;
  const uintmax_t size = file_size(copy, error);
  if (error) return false;
  const uintmax_t expected = file_size(original, error);
  return error || size == expected;
}

/// Copies are judged by their existence alone, so those of any other or unknown revision must go first.
void DropStaleCopies() {
  Prefs& prefs = Prefs::Get();
  const std::string revision = GameBuildSo::Instance()->ABRevId;
  if (prefs.HasKey(ResMgr::abVersionKey)) {
    const std::string stored = prefs.GetString(ResMgr::abVersionKey);
    Log::Info("oldVersion: {}", stored);
    if (stored == revision) return;
    Log::Info("currVersion: {}", revision);
  } else {
    Log::Info("current Version: {}", revision);
  }
  DeleteFilesIn(pathAndroid());
  DeleteFilesIn(pathCut());
  prefs.SetString(ResMgr::abVersionKey, revision);
}

List<std::string> BundlesNamedIn(std::string_view manifest) {
  List<std::string> names;
  for (const std::string& line : Split(manifest, '\n')) {
    if (Contains(line, kManifestNameTag)) names.Add(Trim(Replace(line, kManifestNameTag, "")));
  }
  return names;
}

}  // namespace

bool ResMgr::IsExistPath(const Path& path) {
  std::error_code ignored;
  return is_regular_file(path, ignored);
}

Path ResMgr::ReturnPath(std::string_view fileName, bool isLocal) {
  return (isLocal ? pathAndroidLocal() : pathAndroid()) / Replace(fileName, "\\", "/");
}

void ResMgr::OnInit() {
  cutTotal = GameBuildSo::Instance()->cutTotal;
  abTotal = GameBuildSo::Instance()->abTotal;
  InitAB();
}

void ResMgr::InitAB() {
  // A folder that cannot be made shows as copies that cannot be written.
  std::error_code ignored;
  create_directories(pathCut(), ignored);
  create_directories(pathAndroid(), ignored);
  cutCount = abCount = 0;
  CoroutineMgr::CreateTask(InitAsyncForLocalAB());
}

float ResMgr::ABLoadProgress() const {
  const int total = abTotal + cutTotal;
  return total == 0 ? 1 : static_cast<float>(abCount + cutCount) / static_cast<float>(total);
}

Routine ResMgr::InitAsyncForLocalAB() {
  DropStaleCopies();
  DeleteDraftsIn(pathAndroid());
  DeleteDraftsIn(pathCut());
  CoroutineMgr::CreateTask(LoadCutFromStreaming());

  const Path manifestFile = ReturnPath(kMainBundle + kManifestSuffix, true);
  const std::optional<std::string> manifest = TryReadFile(manifestFile);
  if (!manifest) co_return Log::Info("cannot read {}", manifestFile.string());
  if (manifest->empty()) co_return Log::Info("(init) Did not find {}", kMainBundle);
  const Path mainCopy = ReturnPath(kMainBundle, false);
  if (IsExistPath(mainCopy)) Log::Info("Found {}: [{}]!! ", kMainBundle, mainCopy.string());
  if (abCount >= abTotal) co_return;

  Log::Info("(init) create fileName - abTotal: {} - cutTotal: {}", abTotal, cutTotal);
  for (const std::string& name : BundlesNamedIn(*manifest)) {
    co_yield CopyBundle(name);
  }
  CopyMainBundle(*manifest);
}

Routine ResMgr::CopyBundle(std::string name) {
  const Path shipped = ReturnPath(name, true);
  const Path shippedManifest = ReturnPath(name + kManifestSuffix, true);
  if (LooksWhole(ReturnPath(name, false), shipped) &&
      LooksWhole(ReturnPath(name + kManifestSuffix, false), shippedManifest)) {
    // Copied at an earlier start: nothing to wait a frame for.
    ++abCount;
    co_return;
  }
  if (std::string bundle = DataOf(shipped); bundle.empty()) {
    Log::Info("(init) Did not find {}", shipped.string());
    const BundleResult opened = std::make_shared<CoroutineResult<AssetBundle*>>();
    co_yield LoadLocalStreamassets(name, opened);
    if (opened->Result) ++abCount;
  } else if (const std::string manifest = DataOf(shippedManifest); manifest.empty()) {
    Log::Info("(init) Did not find manifest: {}", shippedManifest.string());
  } else {
    if (!TryCopy(name + kManifestSuffix, manifest) || !TryCopy(name, bundle)) {
      // Without a copy, the game loads the bundle from where it ships.
      OpenShipped(name, std::move(bundle));
    }
    Log::Info("(init) create fileName - abCount: {} - cutCount: {}", abCount, cutCount);
    ++abCount;
  }
  co_yield NextFrame();
}

void ResMgr::CopyMainBundle(const std::string& manifest) {
  std::string bundle = DataOf(ReturnPath(kMainBundle, true));
  if (bundle.empty()) return Log::Error("(local) Did not find {}", kMainBundle);
  Log::Info("Found {}!!", kMainBundle);
  if (!TryCopy(kMainBundle + kManifestSuffix, manifest) || !TryCopy(kMainBundle, bundle)) {
    OpenShipped(kMainBundle, std::move(bundle));
  }
  ++abCount;
}

bool ResMgr::TryCopy(const std::string& fileName, std::string_view bytes) {
  const Path copy = ReturnPath(fileName, false);
  const int error = TryWriteFile(copy, bytes);
  if (error == 0) return true;
  NoteWriteFailure(copy, error);
  return false;
}

void ResMgr::NoteWriteFailure(const Path& file, int error) {
  Log::Warning("cannot copy {}: {}", file.string(), std::strerror(error));
  const Trouble kind = IsNoRoom(error) ? Trouble::DiskFull : Trouble::CannotWrite;
  // The player hears of it once a start, and of a full disk before anything else.
  if (!told && (!trouble || kind == Trouble::DiskFull)) trouble = kind;
}

std::optional<ResMgr::Trouble> ResMgr::TakeTrouble() {
  if (trouble) told = true;
  return std::exchange(trouble, std::nullopt);
}

AssetBundle* ResMgr::OpenShipped(const std::string& name, std::string bytes) {
  if (abDict.contains(name)) return abDict[name];
  return abDict[name] = Resources::Get().AddBundle(std::move(bytes));
}

Routine ResMgr::LoadCutFromStreaming() {
  for (const std::string& line : Split(DataOf(pathCutLocal() / kCutList), '\n')) {
    if (line.empty()) continue;
    const Path copy = pathCut() / Replace(Replace(line, "/", "_"), "\\", "/");
    if (LooksWhole(copy, pathCutLocal() / line)) {
      ++cutCount;
      continue;
    }
    const std::string script = DataOf(pathCutLocal() / line);
    if (script.empty()) continue;
    Log::Info("File.WriteAllBytes [{}] [{}]", copy.string(), script.size());
    // Without a copy, the script is read from where it ships when it plays.
    if (const int error = TryWriteFile(copy, script)) NoteWriteFailure(copy, error);
    ++cutCount;
    co_yield NextFrame();
  }
}

Routine ResMgr::LoadLocalStreamassets(std::string name, BundleResult resultWrapper) {
  co_yield NextFrame();
  if (abDict.contains(name)) co_return;
  const Path file = ReturnPath(ToLower(name), true);
  AssetBundle* bundle = DataOf(file).empty() ? nullptr : Resources::Get().OpenBundle(file);
  if (!bundle) co_return Log::Error("Did not find {}", file.string());
  Log::Info("Found!! {}", file.string());
  abDict[name] = resultWrapper->Result = bundle;
}

AssetBundle* ResMgr::GetBundle(const std::string& assetName) {
  if (const auto known = abDict.find(assetName); known != abDict.end()) return known->second;
  // Names come from map texts too, and must not lead out of the folder.
  if (assetName.empty() || assetName.find_first_of("/\\") != assetName.npos) return nullptr;
  try {
    return abDict[assetName] = OpenCopy(ToLower(assetName));
  } catch (const std::exception& exception) {
    Log::Error("{}", exception.what());
    return nullptr;
  }
}

// The copy must hash as its shipped manifest says, since a bit that changed on the disk could make anything of it.
AssetBundle* ResMgr::OpenCopy(const std::string& name) {
  std::optional<std::string> copy = TryReadFile(ReturnPath(name, false));
  const std::optional<std::string> manifest = TryReadFile(ReturnPath(name + kManifestSuffix, true));
  const std::string expected = manifest ? HashNamedIn(*manifest) : "";
  if (copy && (expected.empty() || BundleHash(*copy) == expected)) {
    try {
      return Resources::Get().AddBundle(std::move(*copy));
    } catch (const std::exception&) {
      // As damaged as a copy that hashes wrong.
    }
  }
  std::optional<std::string> shipped = TryReadFile(ReturnPath(name, true));
  if (!shipped) {
    if (copy) Fail("the copy of the bundle {} is damaged, and the game's own is missing", name);
    return nullptr;
  }
  // Whatever becomes of this copy, the bundle is opened once a start, and then kept.
  Log::Warning("the copy of the bundle {} was {}; it is copied again from the game's files", name,
               copy ? "damaged" : "missing");
  if (manifest) TryCopy(name + kManifestSuffix, *manifest);
  TryCopy(name, *shipped);
  return Resources::Get().AddBundle(std::move(*shipped));
}

/// A bundle's asset keeps the path that it has among the sources, so it is found by its kind.
template <class Find>
auto ResMgr::FindInBundle(const std::string& name, ResourceKind kind, Find find) {
  using Asset = std::invoke_result_t<Find, AssetBundle*, std::string>;
  AssetBundle* bundle = GetBundle(name);
  if (!bundle) {
    Log::Error("Lost Asset: {}", name);
    return Asset();
  }
  const List<std::string> paths = bundle->archive.NamesAfter(ResourceKey(kind, ""));
  return paths.Empty() ? Asset() : std::invoke(find, bundle, paths[0]);
}

Ref<Node> ResMgr::LoadFromAB(const std::string& name, Node*) {
  return FindInBundle(name, ResourceKind::Template, &AssetBundle::FindTemplate);
}

SkeletonData* ResMgr::LoadFromAB(const std::string& name, SkeletonData*) {
  return FindInBundle(name, ResourceKind::Rig, &AssetBundle::FindRig);
}

std::optional<std::string_view> ResMgr::LoadFromAB(const std::string& name, std::string*) {
  return FindInBundle(name, ResourceKind::Text, &AssetBundle::FindText);
}

SkeletonData* ResMgr::LoadSkeleton(const std::string& name) {
  SkeletonData* data = LoadAsset<SkeletonData>(name + kSkeletonDataSuffix);
  if (!data || filledSkeletons.contains(data)) return data;
  const auto file = LoadAsset<std::string>(name + kSkeletonFileSuffix);
  if (!file) return nullptr;
  *data = SkeletonData(data->name, *file);
  filledSkeletons.insert(data);
  return data;
}

const Sprite* ResMgr::LoadSprite(std::string_view name, bool isSlice) {
  const std::string key = ToLower(name);
  if (const auto cached = assetsDicInCache.find(key); cached != assetsDicInCache.end()) return &cached->second;
  const Sprite* picture = FindInBundle(key, ResourceKind::Sprite, &AssetBundle::FindSprite);
  if (!picture) return nullptr;

  Sprite& sprite = assetsDicInCache.emplace(key, *picture).first->second;
  sprite.bounds.min = -0.5f * sprite.bounds.size;
  sprite.border = isSlice ? kSliceBorder : Vec4(0);
  return &sprite;
}

}  // namespace quennet
