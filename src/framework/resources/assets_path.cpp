/*
 * Derives the folders for shipped files and for their copies, and the hash by which a copy can be
 * checked against its manifest.
 */
#include "framework/resources/assets_path.h"

#include "base/crypto.h"
#include "base/text.h"
#include "engine/services/application.h"

namespace quennet::AssetsPath {

// Keeps the first 16 hex digits, that is 8 bytes, of the SHA-256.
std::string BundleHash(std::string_view bundle) { return crypto::ToHex(crypto::Sha256(bundle)).substr(0, 16); }

std::string HashNamedIn(std::string_view manifest) {
  for (const std::string& line : Split(manifest, '\n')) {
    // The first tagged line wins.
    if (line.starts_with(kManifestHashTag)) return Trim(line.substr(kManifestHashTag.size()));
  }
  return "";
}

Path pathAndroid() { return Application::Get().dataFolder / "abs"; }
Path pathCut() { return Application::Get().dataFolder / "cuts"; }
Path pathAndroidLocal() { return Application::Get().shippedFolder / kBundleFolder; }
Path pathCutLocal() { return Application::Get().shippedFolder / kCutFolder; }

}  // namespace quennet::AssetsPath
