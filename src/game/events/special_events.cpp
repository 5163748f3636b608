#include "game/events/special_events.h"

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/hero_hp.h"
#include "game/core/game_main.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/sound.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

enum PineappleIcon { kDozing = 153, kPleased = 154, kAngry = 155 };

void SetIcon(const MapTileData& tile, PineappleIcon id) {
  tile.tile->Icon()->sprite = Game().mapConfig->Id2IconSpr()[id];
}

/// The tile's text after one more touch: their count, and a flag that alternates.
std::string NextState(const std::string& mapInfo) {
  const List<std::string> state = Split(mapInfo.empty() ? "0" : mapInfo, '#');
  const bool flagWasSet = state.HasIndex(1) && ParseInt(state[1]) > 0;
  return fmt::format("@1={}#{}", ParseInt(state[0]) + 1, flagWasSet ? 0 : 1);
}

}  // namespace

SpEventData::SpEventData(const Json& row)
    : id(StaticConfig::readString(row, "id")), info(StaticConfig::readString(row, "info")) {}

void SpEventMain::TriEvent(const std::string& id, const std::string& mapInfo, MapTilePtr mapTileData) {
  const SpEventData& row = *Game().data->id2SpEventData[id];
  if (id == "1") Sp_xbl::OnTri(row, mapInfo, std::move(mapTileData));
}

void Sp_xbl::OnTri(const SpEventData& data, const std::string& mapInfo, MapTilePtr mapTileData) {
  const List<std::string> parameters = Split(data.info, '#');
  const int bonusPercent = ParseInt(parameters[0]);
  const int threshold = ParseInt(parameters[1]);
  const int damage = ParseInt(parameters[2]);
  mapTileData->spInfo = NextState(mapInfo);

  GameMain& game = Game();
  game.mapHero->map_player_spine()->PlayThenLoop("Hello-1", "Idle-1");
  game.map->clickBlock = true;
  const Ref<Node> icon = mapTileData->tile->Icon()->node;
  const bool lucky = game.run->GetRandomValue(0, 100) > threshold;
  SetIcon(*mapTileData, lucky ? kPleased : kAngry);
  if (lucky) {
    DoJump(icon);
    PlaySfx("event:/event/generic/PineApple/touchPineApple");
    game.run->exValDic.Set(ExVal::小菠萝商店额外高级饰品出现概率, static_cast<float>(bonusPercent) / 100);
    // What the giggle means: the next rune shop looks further up the shelves.
    game.popups->OpenTempPopHint(true, Tr("map_pineapple_pleased"), TempPopHint::purple);
  } else {
    DoShake(icon, 0.25f, icon->LocalPosition());
    game.heroHp->PlayerGetHit(damage, Tr("map_hurt_pineapple"));
    // The number over his head is gone in a second, and the pineapple with it: the cost stays said until read.
    game.popups->OpenTempPopHint(true, Tr("map_pineapple_pricked", damage), TempPopHint::purple);
    PlaySfx("event:/event/generic/PineApple/PineAppleHit");
  }

  DoDelay(game.node, 0.5f, [=] {
    Game().map->clickBlock = false;
    if (lucky) return SetIcon(*mapTileData, kDozing);
    Game().mapConfig->ClearMapEvent(mapTileData, true);
    // The hit is kept at once, unless it ended the run. The chance that a giggle gives is none of the saved fields.
    if (Game().run->charaHp > 0) Game().runSave->SaveBattleFile("菠萝");
  });
}

}  // namespace quennet
