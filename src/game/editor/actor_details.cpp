/*
 * Edits which acts a cell's icon plays and which cell is its partner, and plays or stops them.
 * Opening the actor panel loads a cell as the main actor, unless a partner is being chosen, when
 * that cell becomes the partner instead. Confirming writes the acts and any partner to the map
 * under the main actor's hex, then binds them. Both panels share mainActor, so a cell must be
 * given before their buttons are used.
 */
#include "game/editor/actor_details.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/sprite_renderer.h"
#include "framework/acting/npc_act_player.h"
#include "framework/resources/game_config_so.h"
#include "game/core/ui_helpers.h"
#include "game/editor/editor_helpers.h"
#include "game/editor/map_edit.h"
#include "game/map/map_config.h"

namespace quennet {

List<int> ParseActIndices(std::string_view text, int actCount) {
  List<int> indices;
  for (const std::string& part : Split(text, '-')) {
    const int index = ParseInt(part);
    if (!indices.Contains(index)) indices.Add(index >= 0 && index < actCount ? index : 0);
  }
  return indices;
}

// The handlers capture this, so the object must keep its address for as long as the buttons can be
// clicked.
ActorDetails::ActorDetails(MapEdit& editor)
    : map(*editor.mapConfig),
      detailActors_root(editor.uiRoot->Find("detailActors")),
      detailPlayer_root(editor.uiRoot->Find("detailPlayer")) {
  OnClick(detailActors_root, "setActor", [this] {
    isSetActor = true;
    OpenDetail_Actors(false);
  });
  OnClick(detailActors_root, "btn", [this] {
    SetActor();
    isSetActor = false;
    map.RefreshVisual(mainActor, false);
  });
  OnClick(detailActors_root, "btn_remove", [this] { RemoveActs(); });

  OnClick(detailPlayer_root, "play", [this] {
    if (Player()) Player()->Action();
  });
  OnClick(detailPlayer_root, "stop", [this] {
    if (Player()) Player()->Cut();
  });
  OnClick(detailPlayer_root, "btn_close", [this] { OpenDetail_Player(false); });
}

// Requires mainActor to be set; Forget clears it, but hides both panels first.
Ref<NpcActPlayer> ActorDetails::Player() const { return mainActor->tile->Icon()->node->TryGet<NpcActPlayer>(); }

void ActorDetails::Forget() {
  OpenDetail_Actors(false);
  OpenDetail_Player(false);
  isSetActor = false;
  mainActor = nullptr;
  SetPartner(nullptr);
}

void ActorDetails::OpenDetail_Actors(bool open, const MapTilePtr& nowActor) {
  detailActors_root->SetActive(open);
  if (open) isSetActor ? SetPartner(nowActor) : ShowMainActor(nowActor);
}

void ActorDetails::OpenDetail_Player(bool open, const MapTilePtr& nowActor) {
  detailPlayer_root->SetActive(open);
  if (!open) return;
  // The other panel would apply its text to this new main actor.
  OpenDetail_Actors(false);
  mainActor = nowActor;
}

void ActorDetails::ShowMainActor(const MapTilePtr& actor) {
  mainActor = actor;
  SetText(detailActors_root, "actor1", actor->hexPoint.ToString());
  FillField(detailActors_root, "InputField", Join(map.hex2ActConfigDic.GetOr(actor->hexPoint), "-"));
  const HexPoint* partner = map.hex2ActHexDic.Find(actor->hexPoint);
  // Without a stored partner this clears the former cell's, which SetActor would otherwise save
  // for this one.
  SetPartner(partner ? map.GetMapData(*partner) : nullptr);
}

void ActorDetails::SetPartner(const MapTilePtr& partner) {
  secActor = partner;
  SetText(detailActors_root, "setActor/tmp", partner ? partner->hexPoint.ToString() : "设置Actor2");
}

void ActorDetails::SetActor() {
  const std::string text = FieldText(detailActors_root);
  if (text.empty()) return;
  try {
    // The text is parsed before Set is called, so a part that is no integer leaves the stored acts
    // as they were and the panel open.
    map.hex2ActConfigDic.Set(mainActor->hexPoint, ParseActIndices(text, GameConfigSo::Instance()->actConfigs.Count()));
  } catch (const Error& error) {
    return Log::Warning("{}", error.what());
  }
  if (secActor) map.hex2ActHexDic.Set(mainActor->hexPoint, secActor->hexPoint);
  map.BindActs(*mainActor->tile);
  OpenDetail_Actors(false);
}

void ActorDetails::RemoveActs() {
  if (Player()) Player()->Cut();
  map.UnbindActs(*mainActor->tile);
  // This comes last because the steps above reach the tile through mainActor, which it clears.
  Forget();
}

}  // namespace quennet
