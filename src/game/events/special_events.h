// Events that are coded rather than scripted. Their tiles keep their state.
#pragma once

#include <string>

#include "base/json_fwd.h"
#include "game/map/map_records.h"

namespace quennet {

/// A row of the sheet "MapSpEvent".
struct SpEventData {
  SpEventData() = default;
  explicit SpEventData(const Json& row);

  std::string id;
  std::string info;
};

namespace SpEventMain {

/// `mapInfo` is what the tile's text holds after '='.
void TriEvent(const std::string& id, const std::string& mapInfo, MapTilePtr mapTileData);

}  // namespace SpEventMain

/// The little pineapple: a lucky touch improves the next shop, an unlucky one hurts and ends it.
namespace Sp_xbl {

void OnTri(const SpEventData& data, const std::string& mapInfo, MapTilePtr mapTileData);

}  // namespace Sp_xbl

}  // namespace quennet
