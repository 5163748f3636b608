#include "game/events/event_flow.h"

#include "base/json.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/text.h"
#include "engine/skeleton/skeleton.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "engine/ui/image.h"
#include "framework/cutscene/cut_scene_mgr.h"
#include "framework/tween/do_tween_config.h"
#include "game/core/game_main.h"
#include "game/core/player_data.h"
#include "game/core/run_save.h"
#include "game/core/scene_roots.h"
#include "game/core/sound.h"
#include "game/core/tuning.h"
#include "game/data/game_data.h"
#include "game/data/json_fields.h"
#include "game/data/local_string.h"
#include "game/data/localization.h"
#include "game/events/event_choices.h"
#include "game/events/event_commands.h"
#include "game/events/event_effects.h"
#include "game/events/event_gift.h"
#include "game/events/event_portrait.h"
#include "game/events/event_view.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"
#include "game/map/map_keys.h"
#include "game/online/statistics/statistics_collector.h"
#include "game/shell/shared_popups.h"
#include "game/shops/potion_shop.h"
#include "game/shops/rune_shop.h"
#include "game/shops/weapon_shop.h"

namespace quennet {
namespace {

using namespace DoTweenConfig;

/// A script that plays more rows than this without waiting is jumping in a circle.
constexpr int kMaxRowsAtOnce = 1000;

/// The end action that starts a fight: "battle#" and the stage.
constexpr std::string_view kFightAction = "battle#";

/// The command that names the speaker of the lines that follow.
constexpr std::string_view kNameCommand = "@name=";

bool IsCommand(std::string_view text) { return text.starts_with('@'); }

}  // namespace

void EventFlow::InitEvent() {
  game.eventView->event_btn_click->onClick.Set([this] {
    if (!eventDelaying && event_clickable && game.eventView->event_hintClick->IsActiveInHierarchy()) EventNext();
  });
}

bool EventFlow::IsOpen() const { return game.eventView->root_event->IsActiveSelf(); }

std::string EventFlow::RowText(int row) const {
  const bool hasText = nowPlayingEvent.datas.Contains(row) && !nowPlayingEvent.emptyDataIndex.Contains(row);
  return hasText ? Tr(nowPlayingEvent.datas[row]) : "";
}

void EventFlow::OpenEventWithInfo(const std::string& info) {
  const List<std::string> parts = Split(info, '$');
  const int eventId = ParseInt(parts[0]);
  if (parts.Count() < 2 || !parts[1].starts_with("ani@")) return OpenEvent(true, eventId);

  const Ref<Skeleton> companion = game.mapHero->map_playerButterfly_spine;
  game.map->clickBlock = true;
  companion->node->SetActive(true);
  DoDelay(game.node, companion->Play(Replace(parts[1], "ani@", ""))->duration, [=, this] {
    game.map->clickBlock = false;
    OpenEvent(true, eventId);
  });
}

void EventFlow::OpenEvent(bool open, int eventId, Action onEventEnd) {
  if (!open) return Close();
  const std::string sheet = EventData::SheetName(eventId);
  Log::Info("打开事件 [{}]", sheet);
  const Json events = LoadJsonFile(kEventResource);
  const Json& rows = StaticConfig::readJsonArray(StaticConfig::readJson(events, "data"), sheet);
  Open(eventId, EventData(rows, sheet), std::move(onEventEnd));
}

void EventFlow::Open(int eventId, EventData rows, Action onEventEnd) {
  nowPlayingEvent = std::move(rows);
  event_clickable = false;
  game.eventGift->eventNowItem.clear();
  game.eventGift->newCards.Clear();
  if (StatisticsCollector::CurrentStage() != VT_GlobalStage::eventCg)
    stateBeforeEvent = StatisticsCollector::CurrentStage();
  StatisticsCollector::RecordEnterMenu(VT_GlobalStage::eventCg, eventId);
  OnEventEnd = std::move(onEventEnd);
  event_endPlayCutScene.Clear();
  nowEventId = eventId;
  nowEventIndex = 0;
  eventDelaying = closing = event_start_dialogOverwride = event_start_spineOverwride = false;

  game.eventChoices->HideAll();
  game.eventGift->HideCard();
  game.eventEffects->ClearWindow();
  game.eventView->FadeInBlank([this, startRow = ResolveStartRow()] { Start(startRow); });
}

int EventFlow::ResolveStartRow() {
  int startRow = 0;
  for (Dictionary<int, int>* savePoints : {&game.playerData->event2SavePoint, &event2SavePoint_temp}) {
    int* saved = savePoints->Find(nowEventId);
    if (!saved) continue;
    if (!nowPlayingEvent.configs.Contains(*saved)) *saved = 0;
    startRow = *saved;
  }
  return startRow;
}

void EventFlow::Start(int startRow) {
  // The marks alone read in no direction and would stand at the strip's left; in a language read from the right the
  // unknown speaker stands where the names that follow stand.
  const bool fromTheRight = game.localization->localizationType == LocalizationType::ar;
  game.eventView->event_tmp_name->text = fromTheRight ? "\u200F?  ?  ?" : "?  ?  ?";
  game.eventView->RefreshRibbon();
  PlayEventConfig(startRow);
  if (IsCommand(RowText(startRow))) RunCommand(RowText(startRow));
  game.eventView->SpreadShade([this, firstRow = startRow + 1] { OpenFirstRow(firstRow); });
}

void EventFlow::OpenFirstRow(int row) {
  if (!nowPlayingEvent.datas.Contains(row)) return OpenEvent(false);
  if (!event_start_spineOverwride) game.eventPortrait->event_charaImg->color = kWhite;
  PlayEventConfig(row);
  // A talk that names its speaker before its first line opens with that name: the unknown speaker's marks would stand
  // alone over the empty box, to be replaced as soon as they had shown. The talk then goes on from the row after it.
  const bool named = RowText(row).starts_with(kNameCommand);
  if (named) RunCommand(RowText(row));

  const Action play = [=, this] {
    nowEventIndex = row;
    if (!named) return PlayEventData(true);
    if (StepToNextRow()) PlayEventData(false);
  };
  if (event_start_dialogOverwride) return play();
  // The name and the first line come in together once the box has opened: the name fading in alone, and the line only
  // after it, left the open box standing with nothing to read.
  const Action showTexts = [=, this] {
    DoGraphicAlpha(game.eventView->event_tmp_name, 0, 1, 3 * AniFrameTime, EaseType::Linear);
    play();
  };
  DoDelay(game.node, 0.5f, [=, this] { game.eventView->ShowDialog(true, showTexts); });
}

void EventFlow::EventNext() {
  if (StepToNextRow()) PlayEventData(false);
}

bool EventFlow::StepToNextRow() {
  if (closing) return false;
  if (nowPlayingEvent.datas.Contains(++nowEventIndex)) return true;
  OpenEvent(false);
  return false;
}

void EventFlow::PlayEventData(bool dontConfig) {
  for (int played = 0; played < kMaxRowsAtOnce; ++played) {
    const bool goesOn = PlayRow(dontConfig && played == 0);
    if (!goesOn || !StepToNextRow()) return;
  }
  Log::Error("event {} jumps in a circle around row {}", nowEventId, nowEventIndex);
}

bool EventFlow::PlayRow(bool dontConfig) {
  const std::string text = RowText(nowEventIndex);
  if (!dontConfig) PlayEventConfig(nowEventIndex);
  if (text.empty()) return true;
  if (!IsCommand(text)) {
    // Read again, since a jump among the config lines has moved the row.
    game.eventView->ShowEventInfo(game.eventGift->FillIn(RowText(nowEventIndex)));
    return false;
  }

  RunCommand(text);
  const bool waitsForChoice = text.starts_with("@btn") && !RowText(nowEventIndex + 1).starts_with("@btn");
  return !eventDelaying && !waitsForChoice;
}

void EventFlow::PlayEventConfig(int row) {
  for (const std::string& line : Split(nowPlayingEvent.configs.GetOr(row), '\n')) {
    if (!line.empty()) RunCommand(line);
  }
}

void EventFlow::RunCommand(const std::string& command) {
  // A malformed command is logged as an error, and ends only itself.
  Guard([&] { game.eventCommands->EventDoAtFunc(command); });
}

void EventFlow::AwaitTap() {
  eventDelaying = false;
  event_clickable = true;
  game.eventView->ShowMarker(true);
}

void EventFlow::Close() {
  if (std::exchange(closing, true)) return;
  event_clickable = false;
  game.eventGift->eventNowItem.clear();
  StatisticsCollector::RecordEnterMenu(stateBeforeEvent);
  if (stateBeforeEvent != VT_GlobalStage::combat) game.map->nowNpcGridData = nullptr;
  game.eventEffects->Amb_Play("");
  if (!game.roots->stage_fight) game.sound->Bgm_Play(game.mapConfig->startBgm, BgmType::MapBgm);
  game.eventView->FadeOutAll([this] { OnClosed(); });
}

void EventFlow::OnClosed() {
  Invoke(OnEventEnd);
  // An action that opens another event empties the queue, which ends this walk.
  bool startsFight = false;
  while (!event_endPlayCutScene.Empty()) {
    const std::string action = event_endPlayCutScene.RemoveAt(0);
    startsFight = startsFight || action.starts_with(kFightAction);
    RunEndAction(action);
  }
  // A save holds no fight in progress. One taken here would bring the hero back to the map with the event's gifts
  // kept and the figure offering them again; without it, a run resumed during the fight goes on from before the talk,
  // as it does from before any other fight.
  if (!startsFight && !game.map->InTown()) game.runSave->SaveBattleFile("事件结束");
  // The card shown during the talk went by with a tap: the map names it again, unless a fight takes the screen.
  if (!startsFight && !game.eventGift->newCards.Empty())
    game.sharedPopups->CallHintPopText(Join(game.eventGift->newCards, "\n"));
  game.eventGift->newCards.Clear();
  game.eventPortrait->ResetAtOnce();
}

void EventFlow::RunEndAction(const std::string& action) {
  const std::string argument = action.substr(action.find('#') + 1);
  if (action.starts_with(kFightAction)) {
    game.map->StartFightWithAni(argument, 0);
  } else if (action.starts_with("shop#")) {
    if (argument == "1") game.runeShop->OpenShop(true, true, true);
    if (argument == "2") game.weaponShop->OpenWeaponShop(true, false);
    if (argument == "3") game.potionShop->OpenPotionShop(true);
  } else if (action.starts_with("key#")) {
    game.mapKeys->MapAddKey(argument);
  } else if (!action.empty()) {
    CutSceneMgr::Instance()->playCutScene(action);
  }
}

}  // namespace quennet
