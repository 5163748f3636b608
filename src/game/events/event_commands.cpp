/*
 * Carries out a single command of an event's script. The text is parsed into a kind and an
 * argument, and one switch passes the argument to the object that handles that kind: the view,
 * portrait, choices, gift, effects, sound or flow. Commands that need more than one call have
 * their own methods below. Delay is the one that moves the script on by itself, calling EventNext
 * when its time is up.
 */
#include "game/events/event_commands.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/render/camera.h"
#include "engine/text/text.h"
#include "framework/tween/do_tween_config.h"
#include "game/battle/fight.h"
#include "game/battle/fight_drops.h"
#include "game/battle/replay.h"
#include "game/collection/gacha/common_rune_gocha_panel.h"
#include "game/collection/runes/rune_tree_panel.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/events/event_choices.h"
#include "game/events/event_effects.h"
#include "game/events/event_flow.h"
#include "game/events/event_gift.h"
#include "game/events/event_portrait.h"
#include "game/events/event_view.h"

namespace quennet {

void EventCommands::EventDoAtFunc(const std::string& info) {
  Log::Info("eventInfo: {}", info);
  const std::optional<EventCommand> command = EventCommand::Parse(info);
  // Text that does not parse has been logged above and is then dropped without effect.
  if (!command) return;

  const std::string& argument = command->argument;
  // Commands that switch something act on exactly "1" or "0"; another argument, even an empty one,
  // leaves the state as it is instead of counting as off.
  const bool isSwitch = argument == "1" || argument == "0";
  const bool on = argument == "1";
  EventFlow& flow = *game.events;
  EventView& view = *game.eventView;
  EventEffects& effects = *game.eventEffects;
  using Kind = EventCommand::Kind;
  using Side = EventChoices::Side;
  switch (command->kind) {
    case Kind::Chara: return game.eventPortrait->SetPicture(argument);
    case Kind::Bg: return view.SetBackground(argument);
    // Offer turns off event_clickable, so the script goes on through the chosen button, whose
    // handler calls EventNext.
    case Kind::Btn1: return game.eventChoices->Offer(Side::Left, EventSelectBtnInfo(argument));
    case Kind::Btn2: return game.eventChoices->Offer(Side::Right, EventSelectBtnInfo(argument));
    case Kind::Btn3: return game.eventChoices->Offer(Side::Middle, EventSelectBtnInfo(argument));
    case Kind::BlackFull:
      if (isSwitch) view.SetBlackPage(on);
      return;
    case Kind::Name: view.event_tmp_name->text = argument; return view.RefreshRibbon();
    case Kind::Item: return game.eventGift->Declare(argument);
    case Kind::GetItem: return game.eventGift->GetNowItem();
    case Kind::AddLove:
      // The bar looks the same for any amount, but the amount must be a number.
      ParseInt(argument);
      return view.AddLove();
    case Kind::Sfx: return PlaySfx(argument);
    case Kind::Bgm: return game.sound->Bgm_Play(argument, BgmType::Others);
    case Kind::Amb: return effects.Amb_Play(argument);
    case Kind::Delay: return Delay(ParseFloat(argument));
    case Kind::DialogBind: return view.BindBoxToBone(argument);
    // No EventNext follows here, whereas EventChoices::Follow makes the same jump and then calls
    // it.
    case Kind::Go: return flow.JumpBefore(ParseInt(argument));
    case Kind::DialogActive:
      // The flag is raised at index 0 before the argument is checked, so a first command that is
      // neither "1" nor "0" still sets it while the dialog stays unchanged.
      if (flow.nowEventIndex == 0) flow.event_start_dialogOverwride = true;
      if (isSwitch) view.SetDialogActive(on);
      return;
    case Kind::CharaActive:
      if (flow.nowEventIndex == 0) flow.event_start_spineOverwride = true;
      if (isSwitch) game.eventPortrait->SetVisible(on);
      return;
    case Kind::BgShade:
      if (isSwitch) view.SetShade(on);
      return;
    case Kind::Vfx: return effects.PlaceAnimation(EventEffectTarget(argument));
    case Kind::ObjVfx: return effects.PlaceObject(EventEffectTarget(argument));
    // Nothing is played at this point; the argument is only added to the flow's list.
    case Kind::EndPlayCutScene: return flow.event_endPlayCutScene.Add(argument);
    case Kind::SavePoint: return SetSavePoint(argument);
    case Kind::CamShake: return ShakeCamera(ParseFloat(argument));
    case Kind::Operate: return EventOperate(argument);
    case Kind::SpineEffect: return effects.EventSpineEffect(argument);
    case Kind::MapEffect: return effects.EventMapEffect(argument);
    case Kind::CharaEffect: return game.eventPortrait->EventCharaEffect(argument);
    case Kind::UnlockRune: return game.commonRuneGochaPanel->DoShow(ParseInt(argument));
  }
}

// An id other than these three is logged and does nothing else.
void EventCommands::EventOperate(const std::string& id) {
  Log::Info("EventOperate: {}", id);
  if (id == "return") {
    game.drops->ReturnMainTown(true);
  } else if (id == "giftPanel") {
    game.eventEffects->MakeBlackMask1s();
    game.runeTree->OpenRuneTreeV2(true);
  } else if (id == "showFightUIThenDrawCards") {
    game.fight->OnShowFightUIThenDrawCards();
  }
}

// Holds the event for the given time, with eventDelaying set and the marker hidden. The flag is
// cleared before EventNext, so that the next step does not start while the event still counts as
// delayed.
void EventCommands::Delay(float seconds) {
  game.events->eventDelaying = true;
  game.eventView->ShowMarker(false);
  // During playback the counter is set to one more than the delay: a delay of 2 gives 3.
  if (game.replay->playingBack) game.replay->playBackCounting = seconds + 1;
  DoTweenConfig::DoDelay(game.node, seconds, [this] {
    game.events->eventDelaying = false;
    game.events->EventNext();
  });
}

void EventCommands::SetSavePoint(const std::string& argument) {
  // Bound by reference, since Set on a copy would lose the save point. In event 7, "temp$12"
  // stores 12 under key 7 in the flow's temporary map, and plain "12" stores it in the player's
  // data.
  auto& savePoints =
      argument.starts_with("temp$") ? game.events->event2SavePoint_temp : game.playerData->event2SavePoint;
  savePoints.Set(game.events->nowEventId, ParseInt(Replace(argument, "temp$", "")));
}

void EventCommands::ShakeCamera(float amplitude) {
  const Ref<Node> camera = game.roots->uiCam->node;
  // The position passed keeps the camera's own localZ, so that its depth is not replaced by 0.
  DoTweenConfig::DoShake1(camera, amplitude, {0, 0, camera->localZ}, 0.75f);
}

}  // namespace quennet
