#include "framework/resources/assets_path.h"

#include "engine/services/application.h"

namespace quennet::AssetsPath {

Path pathAndroid() { return Application::Get().dataFolder / "abs"; }
Path pathCut() { return Application::Get().dataFolder / "cuts"; }
Path pathAndroidLocal() { return Application::Get().shippedFolder / kBundleFolder; }
Path pathCutLocal() { return Application::Get().shippedFolder / kCutFolder; }

}  // namespace quennet::AssetsPath
