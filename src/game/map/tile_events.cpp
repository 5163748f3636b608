#include "game/map/tile_events.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/application.h"
#include "engine/services/resources.h"
#include "engine/skeleton/skeleton.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/hero_hp.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/events/common_event_panel.h"
#include "game/events/event_flow.h"
#include "game/events/special_events.h"
#include "game/map/hex_grid.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/status_bars.h"
#include "game/map/treasure_panel.h"
#include "game/runes/rune.h"
#include "game/runes/rune_bar.h"
#include "game/runes/rune_data.h"
#include "game/runes/rune_dispatch.h"
#include "game/shell/shared_popups.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/stone_shop.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

constexpr const char* kFallbackBox = "0_0";
constexpr int kHotSpringEvent = 1;
constexpr float kTreasureLightSeconds = 2;

}  // namespace

bool TileEvents::TriMapEvent(MapTilePtr data) {
  game.mapConfig->LightUpFromPoint(data->hexPoint, game.run->charaSighDistance);
  // A spring turns into plain ground at once, and must still clear its group.
  const bool force = data->type == MapEventType::温泉;
  const bool mustStop = RunAction(data);
  if (data->type == MapEventType::奖励 || data->type == MapEventType::商店) return mustStop;
  return TriMapPointKeyEvent(data, force) || mustStop;
}

bool TileEvents::RunAction(const MapTilePtr& data) {
  switch (data->type) {
    case MapEventType::无:
    case MapEventType::起点:
      if (const MapTilePtr area = game.mapConfig->TryTriAreaEvent(data->hexPoint)) TriMapEvent(area);
      return false;
    case MapEventType::灯塔:
      game.mapConfig->LightUpFromPoint(data->hexPoint, MapLightTower(data->Info()).lightDis);
      return false;
    case MapEventType::奖励: TakeReward(data); return true;
    case MapEventType::战斗: StartFight(data); return true;
    case MapEventType::传送: Teleport(data->Info()); return true;
    case MapEventType::商店: EnterShop(data); return true;
    case MapEventType::温泉: EnterHotSpring(data); return true;
    case MapEventType::NPC: TalkToNpc(data); return true;
    default: return true;
  }
}

bool TileEvents::TriMapPointKeyEvent(MapTilePtr data, bool force) {
  MapConfig& map = *game.mapConfig;
  bool revealed = false;
  if (map.hex2TriKey.Contains(data->hexPoint)) {
    const std::string key = map.hex2TriKey[data->hexPoint];
    map.hex2TriKey.Remove(data->hexPoint);
    if (key == "temp") {
      map.ClearMapEvent(data, false);
      return true;
    }
    revealed = game.mapKeys->MapAddKey(key, false, true, true);
  }

  if (!map.chooseIslandDic.Contains(data) || (data->type == MapEventType::无 && !force)) return revealed;
  List<MapEventType> gone;
  for (const MapTilePtr& member : List(map.chooseIslandDic[data])) {
    // The whole group goes at once; the map then says why the others went, and what they were.
    if (member != data && member->type != MapEventType::无) gone.Add(member->type);
    map.ClearMapEvent(member, false);
    map.chooseIslandDic.Remove(member);
  }
  if (gone.Empty() || game.map->InTown()) return true;
  choiceWord = ChoiceWord(gone);
  // The words come as the choice is made: over a spring's window, where the player still weighs it, or as a chest or
  // a stone gives what it holds. A fight, a shop or a talk takes the whole screen, and of those they tell once the
  // map shows again. A spring has already given up its kind when it comes here.
  if (data->type == MapEventType::无 || data->type == MapEventType::奖励) {
    TellOfTheChoiceNow();
  } else {
    game.StartRoutine(TellOfTheChoice());
  }
  return true;
}

std::string TileEvents::ChoiceWord(const List<MapEventType>& gone) {
  // The offer that went is named where it was one of a kind that the player saw: the others he may not have noticed.
  const MapEventType kind = gone[0];
  if (gone.Any([&](MapEventType other) { return other != kind; })) return Tr("map_choseOne");
  switch (kind) {
    case MapEventType::奖励: return Tr("map_choseOne_chest");
    case MapEventType::温泉: return Tr("map_choseOne_spring");
    case MapEventType::商店: return Tr("map_choseOne_shop");
    default: return Tr("map_choseOne");
  }
}

void TileEvents::TellOfTheChoiceNow() {
  // Over the hero's bar, clear of the numbers that rise over his head as the stop ends.
  game.sharedPopups->CallHintPopText(choiceWord, game.statusBars->dungeon_charaProfile);
}

Routine TileEvents::TellOfTheChoice() {
  const auto mapIsFree = [this] {
    const auto& tiles = game.mapConfig->hex2TileDic;
    return !tiles.Empty() && tiles.begin()->second->Box()->IsActiveAndEnabled() && !game.map->clickBlock &&
           !game.events->IsOpen() && !game.roots->battleCtn->IsActiveInHierarchy() &&
           !GameMain::IsPointerOverUIObject(0.5f * Screen::Get().Size());
  };
  do co_yield NextFrame();
  while (!mapIsFree());
  if (!game.map->InTown()) TellOfTheChoiceNow();
}

void TileEvents::OpenAfterPause(Action open) {
  game.map->clickBlock = true;
  DoDelay(game.node, 0.5f, [this, open] {
    game.map->clickBlock = false;
    open();
  });
}

void TileEvents::TakeReward(const MapTilePtr& data) {
  PlaySfx("event:/sfx/stage/zone_treasure");
  if (data->Info().empty()) {
    const int runeId = game.run->GetRandomRune(RuneRare::高级, true);
    const auto held = [this] { return game.run->nowRuneList.Count() + game.run->nowRuneList_Tali.Count(); };
    // The stone is stored as used once its rune has joined the run: a restart before that offers it again. Its box
    // tells what the rune does, and the words over the hero's bar where it came from.
    // A full row of slots takes no more: the words say so, where the rune flew to its slot and was gone unsaid.
    game.runeBar->MakeFlyRuneVfx(
        {0, 0, game.roots->uiRoot->Position().z}, runeId, RuneType::通用饰品, [this, held, before = held(), runeId] {
          game.runSave->SaveBattleFile("符文石");
          const RuneData& data = *game.data->id2RuneDataDic[runeId];
          // A talisman has slots of its own: with those taken it is lost, whatever room the runes' row has.
          const char* key = held() > before                                ? "map_stoneRune"
                            : data.equipType == Korund::RuneType::Artifact ? "map_stoneRuneNoRoom"
                                                                           : "map_stoneTalismanNoRoom";
          game.sharedPopups->CallHintPopText(Tr(key, Tr(data.title)), game.statusBars->dungeon_charaProfile);
        });
    TriMapPointKeyEvent(data);
    game.mapConfig->ClearMapEvent(data, false);
    return;
  }

  const Ref<Node> light = Instantiate(Resources::Get().LoadTemplate("Vfx/vfx_treasureLight"), game.map->stage_vfxStack);
  light->SetPosition(game.roots->map_player->Position());
  DestroyAfter(light, kTreasureLightSeconds);
  OpenAfterPause([=, this] { OpenTreasureBox(data); });
}

void TileEvents::OpenTreasureBox(const MapTilePtr& data) {
  const bool isCampBox = data->Info() == "abyssCampBox";
  std::string id = isCampBox ? fmt::format("Abyss_{}", game.abyss->nowLv) : data->Info();
  if (!game.data->id2MapBoxList.Contains(id)) {
    Log::Warning("treasureID [{}] not found in id2MapBoxList, default to [0_0], tile point {}", id,
                 data->hexPoint.ToString());
    id = kFallbackBox;
  }

  const auto onTaken = [=, this] {
    game.map->clickBlock = false;
    TriMapPointKeyEvent(data);
    game.mapConfig->ClearMapEvent(data, false);
    game.runSave->SaveBattleFile("收集宝箱");
  };
  const MapBoxData& box = *game.data->id2MapBoxList[id];
  game.treasure->OpenOnStage(game.map->IsSimulate() ? box.box_simulate : box.box, onTaken, isCampBox);
  // The box has given what it holds, to the profile at once: a run stored with the box still there would give it
  // again after a restart.
  game.runSave->SaveBattleFileUsingUp("打开宝箱", data);
}

void TileEvents::StartFight(const MapTilePtr& data) {
  game.map->nowNpcGridData = data;
  PlaySfx("event:/sfx/stage/zone_enemy");
  const std::string& attackSound = game.data->id2CharaDic[game.run->nowCharaId]->sfx_atk;
  if (!attackSound.empty()) PlaySfx(attackSound);
  DoDelay(game.node, 0.35f, [this] { game.cutCommands->camShake(0.07f); });
  game.mapHero->map_player_spine()->PlayThenLoop("Attack-1", "Idle-1");
  DoJump(data->tile->Icon()->node);

  game.map->StartFightWithAni(StageOf(*data), 1);
  game.runSave->SaveBattleFile("开始战斗");
}

std::string TileEvents::StageOf(const MapTileData& data) const {
  if (data.Info() != "100_5_1") return data.Info();
  const int level = game.abyss->nowAbyssLevel;
  return level == 1 && game.playerData->HasGameKey("0_5") ? "101_5_1" : fmt::format("10{}_5", level);
}

void TileEvents::EnterShop(const MapTilePtr& data) {
  // "id", or with the stock that an earlier visit left: "id#offer_offer_offer_refreshes" in a rune shop. The stone
  // shop keeps its offers there in a form of its own, which it reads itself.
  const List<std::string> pieces = Split(data->Info(), '#');
  RuneShop& shop = *game.runeShop;
  shop.nowShopData = game.data->id2ShopDataDic.GetOr(pieces[0]).get();
  if (shop.nowShopData) {
    Log::Info("商店ID: [{}] 成功刷新{}", pieces[0], shop.nowShopData->dropMul_A);
  } else {
    Log::Warning("商店ID: [{}] 没配表，默认", pieces[0]);
  }
  const bool runeStock = !shop.nowShopData || shop.nowShopData->shopType == ShopData::ShopType::商店;
  const bool freshStock = pieces.Count() == 1 || !runeStock;
  const List<std::string> stock = Split(freshStock ? "0_0_0" : pieces[1], '_');
  for (int slot = 0; slot < RuneShop::kSlots; ++slot) shop.nowShopSelling[slot] = ParseInt(stock[slot]);
  game.run->tempRefreshCount = stock.HasIndex(RuneShop::kSlots) ? ParseInt(stock[RuneShop::kSlots]) : 0;

  game.mapHero->map_player_spine()->PlayThenLoop("Hello-1", "Idle-1");
  DoJump(data->tile->Icon()->node);
  OpenAfterPause([=, this] {
    game.map->nowNpcGridData = data;
    OpenShopPanel(freshStock);
    game.runSave->SaveBattleFile("商店前");
  });
}

void TileEvents::OpenShopPanel(bool freshStock) {
  using enum ShopData::ShopType;
  const ShopData* row = game.runeShop->nowShopData;
  switch (row ? row->shopType : 商店) {
    case 商店: return game.runeShop->OpenShop(true, freshStock, true);
    case 武器店: return game.weaponShop->OpenWeaponShop(true, false);
    case 药水店: return game.potionShop->OpenPotionShop(true);
    case 奇石店: return game.stoneShop->OpenStoneShop(true);
  }
}

void TileEvents::EnterHotSpring(const MapTilePtr& data) {
  PlaySfx("event:/sfx/stage/camp/enterCamp");
  const int heal = ParseInt(data->Info());
  game.map->clickBlock = true;
  data->type = MapEventType::无;

  const auto bathe = [=, this] {
    game.heroHp->AddHp(heal, {0, 0}, 1, Tr("spring_title") + " ");
    game.runes->TriRuneEvent(RuneEvent::进入温泉时);
    game.mapConfig->ClearMapEvent(data, true);
    game.map->clickBlock = false;
    game.runSave->SaveBattleFile("温泉后");
  };
  CommonEventPanel::Instance()->DoShow(kHotSpringEvent, bathe, bathe, std::to_string(heal));
}

void TileEvents::TalkToNpc(const MapTilePtr& data) {
  const std::string info = data->Info();
  if (info.starts_with("Event")) {
    game.mapConfig->StopCalling(data);
    game.run->SetBlackBoard(MapConfig::QuietFigureKey(game.mapConfig->nowMapId, game.run->oriSeed, data->hexPoint),
                            "1");
    game.runSave->SaveBattleFile("NPC对话");
    game.map->nowNpcGridData = data;
    game.events->OpenEventWithInfo(Replace(info, "Event_", ""));
  } else if (info.starts_with('@')) {
    game.map->nowNpcGridData = data;
    const List<std::string> fields = Split(info.substr(1), '=');
    SpEventMain::TriEvent(fields[0], fields.HasIndex(1) ? fields[1] : "", data);
  } else if (info.starts_with('-')) {
    OpenTownPanel(TryParseInt(info).value_or(0), true);
  } else if (info.starts_with('C')) {
    EnterChapter(info, true);
  } else if (const auto npc = game.data->id2NpcDic.GetOr(info)) {
    game.popups->OpenTempPopHint(true, Tr(npc->desc), TempPopHint::purple);
  } else {
    ShakeIcon(*data);
    // A figure with nothing to say is a lever. Its trigger fires once, after this: pulled again, it only shakes, and
    // the player hears why.
    if (!game.mapConfig->hex2TriKey.Contains(data->hexPoint))
      game.sharedPopups->CallHintPopText(Tr("map_leverPulled"), game.statusBars->dungeon_charaProfile);
  }
}

void TileEvents::ShakeIcon(const MapTileData& data) {
  const Ref<Node> icon = data.tile->Icon()->node;
  game.map->clickBlock = true;
  DoShake(icon, 0.1f, icon->LocalPosition(), kTime, [this] { game.map->clickBlock = false; });
}

}  // namespace quennet
