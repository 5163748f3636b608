// Where bundles and cut-scene scripts ship, where they are copied to, and what their files are called.
#pragma once

#include <string>
#include <string_view>

#include "base/files.h"

namespace quennet::AssetsPath {

// Under the shipped folder.
inline constexpr std::string_view kBundleFolder = "ABs/Android";
inline constexpr std::string_view kCutFolder = "Cuts";

inline const std::string kMainBundle = "Android";
inline const std::string kManifestSuffix = ".manifest";
/// A line of a manifest that holds this names a bundle.
inline const std::string kManifestNameTag = "Name: ";
/// A bundle's own manifest names its hash on a line that starts with this.
inline const std::string kManifestHashTag = "Hash: ";
inline const std::string kCutList = "cutlist.txt";
inline const std::string kCutSuffix = ".qcut";
/// A rig ships as two bundles: its data asset, and the file that fills it.
inline const std::string kSkeletonDataSuffix = "_SkeletonData";
inline const std::string kSkeletonFileSuffix = ".skel";

/// What a bundle's manifest gives as its hash.
std::string BundleHash(std::string_view bundle);
/// The hash that a bundle's manifest names; empty when it names none.
std::string HashNamedIn(std::string_view manifest);

/// The copies, in the player's data folder.
Path pathAndroid();
Path pathCut();
/// The shipped files.
Path pathAndroidLocal();
Path pathCutLocal();

}  // namespace quennet::AssetsPath
