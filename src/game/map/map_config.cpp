// The grid in the scene, and how a cell's look follows its record.
#include "game/map/map_config.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"
#include "framework/acting/npc_act_player.h"
#include "framework/resources/game_config_so.h"
#include "framework/tween/do_tween_config.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr float kIconFadeSeconds = 1;

Dictionary<int, const Sprite*> NumberSprites(std::string_view folder) {
  // The entry for 0 makes the count 1 when the first sprite goes in, so three sprites get the ids
  // 1, 2 and 3. It also keeps the table from being empty, so even a folder without sprites is read
  // just once.
  Dictionary<int, const Sprite*> table{{0, nullptr}};
  for (const Sprite* sprite : Resources::Get().LoadSprites(folder)) table.Set(table.Count(), sprite);
  return table;
}

/// Takes the sprite away, over `seconds` when that is above 0, and leaves the renderer ready for the next.
void RemoveSprite(Ref<SpriteRenderer> renderer, float seconds) {
  // The leaving sprite is remembered because another may be set during the fade: that one then
  // stays, and the colour goes back to white so that it shows in full. The renderer itself may be
  // gone by the time this runs.
  const auto clear = [renderer, leaving = renderer->sprite] {
    if (!renderer) return;
    renderer->color = kWhite;
    if (renderer->sprite == leaving) renderer->sprite = nullptr;
  };
  if (seconds <= 0) return clear();
  DoAlpha(renderer, 1, 0, seconds, kEaseOut, clear);
}

void ReplaceSprite(Ref<SpriteRenderer> renderer, const Sprite* sprite, bool immediately) {
  renderer->sprite = sprite;
  if (!immediately) DoJump(renderer->node);
}

}  // namespace

MapTileData::MapTileData(const std::shared_ptr<Tile>& cell) : tile(cell), hexPoint(cell->hexPoint) {}

void MapTileData::LightUp(bool withAni) {
  if (lighted) return;
  // Set before the fades, so the path search can use the cell at once and a second call does
  // nothing.
  lighted = true;
  const Ref<SpriteRenderer> cover = tile->spr, ground = tile->Ground(), icon = tile->Icon();
  ground->SetEnabled(true);
  if (withAni) {
    DoAlpha(ground, 0, 1);
    DoAlpha(cover, 1, 0, kTime, kEaseOut, [cover] {
      if (cover) cover->SetEnabled(false);
    });
  } else {
    ground->color = kWhite;
    cover->SetEnabled(false);
  }
  icon->SetEnabled(true);
  if (!icon->node->TryGet<NpcActPlayer>()) DoShow(icon->node, 0, 1, kTime, EaseType::Overshoot);
}

MapConfig::MapConfig() {
  Bind(mapGridRoot, "mapGridRoot");
  Bind(mapObjRoot, "mapObjRoot");
}

MapConfig::MapConfig(Ref<Node> gridRoot, Ref<Node> objRoot) : mapGridRoot(gridRoot), mapObjRoot(objRoot) {}

void MapConfig::MakeTile(int x, int y) {
  const HexPoint point{x, y};
  if (hex2TileDic.Contains(point)) return;
  const Ref<Node> cell = Instantiate(Resources::Get().LoadTemplate("Map/mapItem"), mapGridRoot);
  cell->name = fmt::format("mapItem_{}_{}", x, y);
  cell->SetLocalPosition(LocalPosOf(point));
  // Sprites lie in the xy plane; the turn lays them into the xz plane, over which LocalPosOf
  // spreads the cells.
  cell->localRotation = Euler({90, 0, 0});

  // The new cell has neither a record nor links to its neighbours yet; IsBlocked needs the first
  // and FindPath both.
  const TilePtr tile = std::make_shared<Tile>();
  tile->spr = cell->Get<SpriteRenderer>();
  tile->hexPoint = point;
  hex2TileDic.Set(point, tile);
  transform2TileDic.Set(cell, tile);
}

void MapConfig::RefreshGridItemsWithList(const std::optional<List<MapTilePtr>>& records) {
  mapGridRoot->SetLocalPosition({mapOffset.x, 0, mapOffset.y});
  for (const Ref<Node>& oldCell : mapGridRoot->Children()) {
    // Hidden first, so that the old cells don't show beside the new ones even if they are
    // destroyed a little later.
    oldCell->SetActive(false);
    Destroy(oldCell);
  }
  hex2TileDic.Clear();
  transform2TileDic.Clear();
  tile2MapData.Clear();

  if (records) {
    for (const MapTilePtr& record : *records) SetRecord(record);
    RefreshNeighbors();
  } else {
    FillRectangle();
  }
  RefreshaAreaList();
}

void MapConfig::SetRecord(const MapTilePtr& record) {
  MakeTile(record->hexPoint.x, record->hexPoint.y);
  // RefreshVisual draws through the record's tile, so this link has to come first. Where the point
  // already had a cell, MakeTile has left it alone and this record takes it over.
  record->tile = hex2TileDic[record->hexPoint];
  tile2MapData.Set(record->tile, record);
  RefreshVisual(record, false);
}

void MapConfig::FillRectangle() {
  for (int x = 0; x < mapSize.x; ++x) {
    for (int y = 0; y < mapSize.y; ++y) {
      if (hex2TileDic.Contains({x, y})) continue;
      // The cell has to exist first, since the record's constructor reads the point from it; the
      // MakeTile inside SetRecord then does nothing.
      MakeTile(x, y);
      SetRecord(std::make_shared<MapTileData>(hex2TileDic[{x, y}]));
    }
  }
  RefreshNeighbors();
}

void MapConfig::RefreshGridSize() {
  for (const TilePtr& tile : hex2TileDic.Values()) {
    const HexPoint point = tile->hexPoint;
    // A size of (5, 4) keeps points up to (4, 3). Acts and links of a removed cell stay in their
    // dictionaries, where ExAddMapAct and ToSaveString pass them over because they go by the cells
    // that exist.
    if (point.x < mapSize.x && point.y < mapSize.y) continue;
    key2TileReplaceList.RemoveAll([&](const KeyReplacement& key) { return key.record->hexPoint == point; });
    hex2TriKey.Remove(point);
    hex2TileDic.Remove(point);
    tile2MapData.Remove(tile);
    transform2TileDic.Remove(tile->Object());
    Destroy(tile->Object());
  }
  FillRectangle();
}

void MapConfig::ExAddMapAct() {
  for (const auto& [point, tile] : hex2TileDic) {
    if (!hex2ActConfigDic.Contains(point) && !hex2ActHexDic.Contains(point)) continue;
    // Binding comes first because it adds the player, if the icon has none, on which Action is
    // called.
    BindActs(*tile);
    tile->Icon()->node->Get<NpcActPlayer>()->Action();
  }
}

void MapConfig::BindActs(const Tile& tile) {
  const Ref<Node> icon = tile.Icon()->node;
  const Ref<NpcActPlayer> player = icon->GetOrAdd<NpcActPlayer>();
  const List<Ref<NPCActConfig>>& acts = GameConfigSo::Instance()->actConfigs;
  player->npcT = icon;
  player->configDic.Clear();
  for (const int index : hex2ActConfigDic.GetOr(tile.hexPoint)) {
    // An index that the shared config doesn't have is passed over. The dictionary was emptied
    // above, so binding again can't mix old acts with new ones.
    if (acts.HasIndex(index)) player->configDic.Set(index, acts[index]);
  }
  const HexPoint* partner = hex2ActHexDic.Find(tile.hexPoint);
  if (partner && hex2TileDic.Contains(*partner)) player->objT = hex2TileDic[*partner]->Icon()->node;
}

void MapConfig::UnbindActs(const Tile& tile) {
  // A cell without acts ends here, so a link that it has on its own stays.
  if (!hex2ActConfigDic.Remove(tile.hexPoint)) return;
  hex2ActHexDic.Remove(tile.hexPoint);
  if (const auto player = tile.Icon()->node->TryGet<NpcActPlayer>()) player->configDic.Clear();
}

void MapConfig::RefreshVisual(const MapTilePtr& record, bool withAni) {
  RefreshIcon(*record, withAni);
  record->tile->Ground()->sprite = Id2GroundSpr().GetOr(record->groundId);
}

void MapConfig::RefreshIcon(const MapTileData& record, bool withAni) {
  const Tile& tile = *record.tile;
  if (const Sprite* sprite = Id2IconSpr().GetOr(record.iconId)) {
    tile.Icon()->sprite = sprite;
  } else {
    RemoveSprite(tile.Icon(), withAni ? kIconFadeSeconds : 0);
  }
  // Id 0 is in the table with a null sprite, so a cell without an icon still counts as known and
  // has its acts bound again; an id outside the table drops them.
  if (!Id2IconSpr().Contains(record.iconId)) {
    UnbindActs(tile);
  } else if (hex2ActConfigDic.Contains(record.hexPoint)) {
    BindActs(tile);
  }
}

void MapConfig::ReplaceMapGrip(const MapTilePtr& to, bool immediately, bool visualOnly) {
  // The live record is changed in place, not swapped for `to`, so whatever else holds it, such as
  // chooseIslandDic, stays valid. Its light, ground id and triDis are left as they were.
  const MapTilePtr live = GetMapData(to->hexPoint);
  if (!live) Fail("there is no cell at {} to replace", to->hexPoint.ToString());
  if (!visualOnly) {
    live->type = to->type;
    live->spInfo = to->spInfo;
    // What the cell draws from now on: a figure that a key took away must not come back when the cell's picture is
    // refreshed, as when a resumed run quiets the figures that the hero has heard.
    live->iconId = to->iconId;
  }

  const Ref<SpriteRenderer> icon = live->tile->Icon(), ground = live->tile->Ground();
  const float fadeSeconds = immediately ? 0 : kTime;
  if (to->iconId != 0) {
    ReplaceSprite(icon, Id2IconSpr()[to->iconId], immediately);
  } else if (icon->sprite) {
    RemoveSprite(icon, fadeSeconds);
  }
  if (to->groundId != 0) {
    ReplaceSprite(ground, Id2GroundSpr()[to->groundId], immediately);
  } else if (live->groundId != 0 || visualOnly) {
    RemoveSprite(ground, fadeSeconds);
  }
}

void MapConfig::ClearMapEvent(const MapTilePtr& record, bool withAni) {
  record->iconId = 0;
  // With this type a lit cell no longer blocks the path search.
  record->type = MapEventType::无;
  record->spInfo = "";
  // Not the ground, which a key may have replaced; and nothing at all on a map that has been left since.
  if (record->tile && record->tile->spr) RefreshIcon(*record, withAni);
}

void MapConfig::StopCalling(const MapTilePtr& record) {
  constexpr std::string_view kCalling = "_calling";
  // A sprite's name is "Map/Icon/<number>_<figure>".
  const auto figure = [](const Sprite* sprite) -> std::string_view {
    if (!sprite) return {};
    const std::string_view name = sprite->name;
    // Without a slash rfind gives npos, and adding 1 wraps it to 0, so the search starts at the
    // front. "Map/Icon/12_cat_calling" gives "cat_calling", and the loop below then looks for a
    // sprite whose figure is "cat".
    const size_t underscore = name.find('_', name.rfind('/') + 1);
    return underscore == std::string_view::npos ? std::string_view{} : name.substr(underscore + 1);
  };
  const std::string_view calling = figure(Id2IconSpr().GetOr(record->iconId));
  if (!calling.ends_with(kCalling)) return;
  const std::string_view quiet = calling.substr(0, calling.size() - kCalling.size());
  // The first sprite with the quiet figure is taken; if there is none, the record keeps its
  // calling picture.
  for (const auto& [id, sprite] : Id2IconSpr()) {
    if (figure(sprite) != quiet) continue;
    record->iconId = id;
    if (record->tile && record->tile->spr) RefreshIcon(*record, false);
    return;
  }
}

std::string MapConfig::QuietFigureKey(int mapId, int mapSeed, HexPoint point) {
  // Map 3 with seed 7 and point (2, 1) gives "quiet_3_7_(2, 1, -3)". A change to
  // HexPoint::ToString would therefore make keys that a run has already stored miss.
  return fmt::format("quiet_{}_{}_{}", mapId, mapSeed, point.ToString());
}

void MapConfig::LightUpFromPoint(HexPoint point, int dis) {
  for (const HexPoint near : GetAllNeighbor(point, dis)) GetMapData(near)->LightUp(true);
}

List<MapTilePtr> MapConfig::AddKey(std::string_view key) const {
  List<MapTilePtr> records;
  for (const KeyReplacement& queued : key2TileReplaceList) {
    if (queued.key == key) records.Add(queued.record);
  }
  return records;
}

const Dictionary<int, const Sprite*>& MapConfig::Id2GroundSpr() {
  if (id2GroundSpr.Empty()) id2GroundSpr = NumberSprites("Map/Ground");
  return id2GroundSpr;
}

const Dictionary<int, const Sprite*>& MapConfig::Id2IconSpr() {
  if (id2IconSpr.Empty()) id2IconSpr = NumberSprites("Map/Icon");
  return id2IconSpr;
}

const Dictionary<int, Ref<Node>>& MapConfig::Id2Obj() {
  if (!id2Obj.Empty()) return id2Obj;
  for (const Ref<Node>& decoration : Resources::Get().LoadTemplates("Map/Obj")) {
    // "7_tree" gives id 7; a template without an underscore in its name is left out.
    if (Contains(decoration->name, "_")) id2Obj.Set(ParseInt(Split(decoration->name, '_')[0]), decoration);
  }
  return id2Obj;
}

}  // namespace quennet
