/*
 * Turns a beaten enemy's drop list into objects on the ground, collects them and leads the player
 * back to the map. EnemyDropItem sets aside the map keys, lays out the rest and offers the button.
 * Its press runs TakeEnemyDropAndReturnMap, which picks the objects up, heals the hero and opens
 * the treasure panel; OnRewardsTaken follows once the panel is done. The objects in dropItemList
 * are only for show: the panel is given the drop list itself. Keys wait in battleAddKeys until
 * ReturnMainTown hands them to the map.
 */
#include "game/battle/fight_drops.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/scene.h"
#include "engine/services/random.h"
#include "engine/skeleton/skeleton.h"
#include "engine/ui/canvas.h"
#include "engine/ui/controls.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/card_looks.h"
#include "game/battle/card_views.h"
#include "game/battle/enemy_view.h"
#include "game/battle/fight_moves.h"
#include "game/battle/hero_hp.h"
#include "game/battle/locks.h"
#include "game/collection/abyss/abyss_config.h"
#include "game/collection/stage_select.h"
#include "game/core/actor_assets.h"
#include "game/core/cut_commands.h"
#include "game/core/game_main.h"
#include "game/core/opening_steps.h"
#include "game/core/popups.h"
#include "game/core/run_save.h"
#include "game/core/run_state.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/stage_camera.h"
#include "game/data/game_data.h"
#include "game/data/local_string.h"
#include "game/data/records.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/map/treasure_panel.h"
#include "game/runes/rune_dispatch.h"

namespace quennet {

using namespace DoTweenConfig;

namespace {

constexpr std::string_view kKeyPrefix = "key_";
constexpr const char* kMoneyItem = "1";
constexpr const char* kHealingItem = "3";
constexpr int kMoneyPerCoin = 20;

// An entry reads "id#count". CountOf needs the part after '#', so callers check the id first and
// ask for a count only of money and healing.
std::string ItemOf(const std::string& entry) { return Split(entry, '#')[0]; }
int CountOf(const std::string& entry) { return ParseInt(Split(entry, '#')[1]); }

/// The first four drops go one by one, and the rest in a rush.
float PickUpDelay(int index) {
  // The two ranges meet at index 3, which gives 0.45 s either way; index 4 then gives 0.5 s and
  // index 5 gives 0.55 s.
  const auto place = static_cast<float>(index);
  return index < 4 ? 0.15f * place : 0.45f + 0.05f * (place - 3);
}

}  // namespace

void PickUpDrop(Ref<Node> drop) {
  if (!drop) return;
  const Ref<Node> body = drop->Child(0);
  // The body fades and rises while the shadow stays on the ground. The shadow's fade carries the
  // destruction of the whole drop, so the body is gone after 0.3 s too.
  DoGraphicAlpha(body->FirstInTree<Graphic>(), 1, 0);
  DoMove(body, {0, 0, 0}, {0, 1, 0});
  DoGraphicAlpha(drop->Get<Graphic>("shadow"), 1, 0, 0.3f, kEaseOut, [drop] { Destroy(drop); });
}

FightDrops::FightDrops(GameMain& game) : Topic(game) {
  Bind(btn_enemyDrop, "btn_enemyDrop");
  Bind(DropRangeX, "DropRangeX");
  Bind(DropRangeY, "DropRangeY");
}

List<std::string> FightDrops::DropList() const { return game.run->NowStageData()->DropList(game.map->IsSimulate()); }

void FightDrops::EnemyDropItem() {
  if (game.mapConfig->IsAbyssMap()) ++game.abyss->enemyKilled;
  PlaySfx("event:/sfx/battle/Reward_drop");
  DoCanvasAlpha(game.enemy->slider_enemyHp->node->Get<CanvasGroup>(), 1, 0);
  // Keys left from an earlier fight must not be counted as won in this one.
  battleAddKeys.Clear();
  for (const std::string& entry : DropList()) {
    if (entry.starts_with(kKeyPrefix)) {
      battleAddKeys.Add(entry.substr(kKeyPrefix.size()));
    } else {
      MakeDropItemVfx(entry);
    }
  }

  game.cardViews->PutHandAway();
  btn_enemyDrop->node->SetActive(true);
  // The button is there at once but cannot be pressed, and its face has no size. It opens after
  // 1.5 s, when the drops, which slide for 0.75 s, have come to rest.
  btn_enemyDrop->interactable = false;
  const Ref<Node> face = btn_enemyDrop->node->Find("face");
  face->SetScale(0);
  DoDelay(game.node, 1.5f, [this, face] {
    btn_enemyDrop->interactable = true;
    DoShow(face, 0, 1, kTime, EaseType::Overshoot);
  });
}

void FightDrops::MakeDropItemVfx(const std::string& entry) {
  // Experience and the like have nothing to lay on the ground.
  if (!game.data->id2ItemDataDic.Contains(ItemOf(entry))) return;
  // Money is laid out as one coin per 20, rounded down: "1#50" gives two coins, and less than 20
  // gives none. Any other item is a single object, whatever its count.
  const int objects = ItemOf(entry) == kMoneyItem ? CountOf(entry) / kMoneyPerCoin : 1;
  for (int i = 0; i < objects; ++i) MakeDrop(entry);
}

void FightDrops::MakeDrop(const std::string& entry) {
  const float sideways = Random::Get().Range(DropRangeX.x, DropRangeX.y);
  const float depth = Random::Get().Range(DropRangeY.x, DropRangeY.y);
  const Vec3 enemy = game.enemy->spine_enemy->node->Position();
  const Vec3 from(enemy.x, 0, enemy.z + 1);
  const Ref<Node> drop = AddDrop(entry);
  drop->SetLocalPosition(from);
  // The drop itself slides along the ground while its first child hops, so the shadow stays low.
  // The two hops take 0.5 s and 0.15 s and are over before the slide ends.
  DoMove(drop, from, from + Vec3(sideways, 0, depth), 0.75f, EaseType::Linear);
  DoMove(DoMove(drop->Child(0), {0, 0, 0}, {0, 2, 0}, 0.5f, EaseType::Parabolic), {0, 0, 0}, {0, 0.5f, 0}, 0.15f,
         EaseType::Parabolic);
}

// The item must be known to id2ItemDataDic, since its picture is read unchecked; MakeDropItemVfx
// tests this beforehand. A drop made here joins dropItemList, so it is picked up in its turn and
// removed by DestroyDrops.
Ref<Node> FightDrops::AddDrop(const std::string& entry) {
  const Ref<Node> drop = Instantiate(LoadResource("Vfx/StageObj_drop"), game.roots->stage_root);
  drop->name = Replace(entry, "#", "_");
  drop->Child(0)->FirstInTree<SpriteRenderer>()->sprite = game.data->id2ItemDataDic[ItemOf(entry)]->img;
  dropItemList.Add(drop);
  return drop;
}

void FightDrops::TakeEnemyDropAndReturnMap() {
  // Closed first, so that a second press cannot start the collection again.
  btn_enemyDrop->interactable = false;
  DoHide(btn_enemyDrop->node->Find("face"));
  PlaySfx("event:/sfx/battle/Reward_collect");
  for (int i = 0; i < dropItemList.Count(); ++i)
    DoDelay(game.node, PickUpDelay(i), [drop = dropItemList[i]] { PickUpDrop(drop); });
  HealFromDrops();

  // Waits for the last drop's turn plus kTime: with six drops, 0.55 s and kTime. With no drops the
  // index would be -1 and the delay negative, hence the lower bound of 0.
  DoDelay(game.node, PickUpDelay(std::max(dropItemList.Count() - 1, 0)) + kTime, [this] {
    if (const MapTilePtr tile = std::exchange(game.map->nowNpcGridData, nullptr))
      game.mapConfig->ClearMapEvent(tile, false);
    // The list is emptied before the panel opens, so that nothing collected is left in it for the
    // next fight.
    DestroyDrops();
    game.treasure->OpenOnStage(DropList(), [this] { OnRewardsTaken(); });
  });
}

void FightDrops::HealFromDrops() {
  struct Trail {
    float delay, bow;
    int points;
  };
  // Three trails with different bows set off 0.06 s apart and fly side by side.
  constexpr std::array<Trail, 3> kTrails = {{{0, 0.274f, 42}, {0.06f, -0.414f, 51}, {0.12f, 0.195f, 47}}};
  constexpr Color kColor{0, 205 / 255.f, 223 / 255.f, 0.3f};

  // Healing entries are summed: "3#5" and "3#2" heal 7 in one go. Without any, no trail is shown.
  int amount = 0;
  for (const std::string& entry : DropList()) {
    if (ItemOf(entry) == kHealingItem) amount += CountOf(entry);
  }
  if (amount <= 0) return;
  for (const Trail& trail : kTrails) {
    Action onArrival;
    // Only the last trail carries the healing; given to each of them, it would be added three
    // times. The comparison by address needs the loop to run by reference.
    if (&trail == &kTrails.back()) onArrival = [this, amount] { game.heroHp->AddHp(amount); };
    DoDelay(game.node, trail.delay, [=, this] {
      game.cutCommands->_showTrailTowardsHero(kColor, 0.3f, BowedPath(-1.376f, trail.bow, trail.points), 0.3f,
                                              onArrival);
    });
  }
}

void FightDrops::OnRewardsTaken() {
  if (game.run->nowFightStageId == kFirstFightStage) {
    // The opening's first fight is won: a restart from here on comes back to the owl, not to the story's start.
    StoreOpeningStep(game, OpeningStep::owl, "战斗结束");
    // The cut scene takes over here, so the return to the map, the clearing of locks and the save
    // below are skipped.
    return CutSceneMgr::Instance()->playCutScene("Cuts/Chapter_0/Cut_0_3");
  }
  ReturnMainTown(false);
  // The stage's locks are lifted before the runes hear that the battle is over, and the save comes
  // last, after that event has been sent.
  DoDelay(game.node, 1, [this] {
    game.locks->ClearRuneLock(RuneLockType::stage);
    game.locks->ClearCardLock();
    game.runes->TriRuneEvent(RuneEvent::战斗结束, game.run->NowStageData()->isBoss);
    game.runSave->SaveBattleFile("战斗结束");
  });
}

void FightDrops::DestroyDrops() {
  // Runs both after the pick-up and in ShowMap. Taking the list out first leaves it empty, so the
  // second run finds nothing to do.
  for (const Ref<Node>& drop : std::exchange(dropItemList, {})) Destroy(drop);
}

// The work is done in the callback of the scene switch, not on the call itself. Both ways show the
// map and hand over the keys; going to town also deletes the battle file and loads the town map,
// while staying only announces a won stage and restarts the map's music.
void FightDrops::ReturnMainTown(bool goMainTown) {
  game.popups->MakeSceneSwitch(1, [this, goMainTown] {
    ShowMap();
    if (goMainTown) RunSave::ClearBattleFile();
    std::string won;
    for (const std::string& key : std::exchange(battleAddKeys, {})) {
      game.mapKeys->MapAddKey(key);
      // If several keys each stand for a won stage, the last one is announced.
      if (const std::string stage = MapKey(key).WonStage(); !stage.empty()) won = stage;
    }
    if (!goMainTown && !won.empty()) TellOfTheStageWon(won);
    if (!goMainTown) return game.sound->Bgm_Play(game.mapConfig->startBgm, BgmType::MapBgm);
    game.mapConfig->LoadMap(game.mapConfig->library.Id2MapData_map()[MapFlow::kTownMapId], false, true);
    game.map->MapBuildAni(MapFlow::kTownMapId);
  });
}

// The boss's fall passes the stage, and the run goes on over the same map: the player hears it as the map comes
// back, with what it opens, and not only from the portal at the road's end.
void FightDrops::TellOfTheStageWon(const std::string& stage) {
  const auto& stages = game.data->id2MapDataDic;
  if (!stages.Contains(stage)) return;
  const List<std::string> all = game.mapConfig->library.Chapter2MapDic().Keys();
  // Looks for the stage whose predecessor is the one just won. When no stage follows it, `opened`
  // is not in the data and the message names only the stage won.
  const std::string opened = all.Find([&](const std::string& next) { return StageBefore(next, all) == stage; });
  const std::string word = stages.Contains(opened)
                               ? Tr("map_stageWon_opens", stages[stage]->Title(), stages[opened]->Title())
                               : Tr("map_stageWon", stages[stage]->Title());
  game.popups->OpenTempPopHint(true, word, TempPopHint::purple);
}

void FightDrops::ShowMap() {
  const SceneRoots& roots = *game.roots;
  MapConfig& map = *game.mapConfig;
  // A run can be given up with cards selected and the camera leaning in.
  if (roots.stage_fight) roots.stageCam->node->SetRotation(Euler(game.fightMoves->BattleDfts_stageCamRot));
  game.cardViews->OpenCardDesc(0);
  roots.btn_config->SetActive(true);
  btn_enemyDrop->node->SetActive(false);
  game.map->ActiveEnemyStage(false);
  DestroyDrops();
  map.mapGridRoot->SetActive(true);
  roots.dungeonCtn->SetActive(true);
  roots.battleCtn->SetActive(false);
  // This runs on every return, also when the run is given up, so the event on the hero's tile is
  // cleared even if no reward was taken.
  if (const MapTilePtr tile = map.GetMapData(game.mapHero->path_playerNowPoint)) map.ClearMapEvent(tile, false);

  const Ref<Node> marker = game.mapHero->map_player_point;
  marker->SetActive(true);
  // Hero and camera are both placed by the map marker, so the view is framed on him from the
  // start.
  roots.map_player->SetPosition(marker->Position());
  game.camera->SetStageCamPos(game.camera->FramedCamPos(marker->Position()));
}

}  // namespace quennet
