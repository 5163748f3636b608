// Reads a cut-scene script. assets/README.md describes the format.
#pragma once

#include <string_view>

#include "framework/cutscene/cut_scene.h"
#include "framework/native/jutf8_string.h"

namespace quennet::CutSceneParser {

/// Overwrites `scene`. Problems are logged, starting with `[inputFilename:line:column]`; after a false result the scene
/// is incomplete and must not be played.
bool TryParse(JUtf8String inputText, CutScene& scene, std::string_view inputFilename);

}  // namespace quennet::CutSceneParser
