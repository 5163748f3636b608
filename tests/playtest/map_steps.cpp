#include "playtest/map_steps.h"

#include "base/json.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "engine/services/application.h"
#include "engine/text/text.h"
#include "engine/ui/controls.h"
#include "game/core/game_main.h"
#include "game/core/scene_roots.h"
#include "game/data/localization.h"
#include "game/events/event_choices.h"
#include "game/events/event_flow.h"
#include "game/events/event_view.h"
#include "game/map/map_config.h"
#include "game/map/map_flow.h"
#include "game/map/map_hero.h"

namespace quennet {

bool IsMapReady() {
  const GameMain& game = Game();
  const auto& tiles = game.mapConfig->hex2TileDic;
  return !tiles.Empty() && tiles.begin()->second->Box()->IsActiveAndEnabled() && !game.map->clickBlock &&
         !game.mapHero->IsWalking() && !game.events->IsOpen();
}

void WaitForMap(Driver& driver) { driver.WaitUntil("the map", IsMapReady); }

bool CanTapTile(HexPoint point) {
  const Vec2 onScreen = Game().roots->stageCam->WorldToScreenPoint(Game().mapConfig->GetPointPos(point));
  return Screen::Get().SafeArea().Contains(onScreen) && !GameMain::IsPointerOverUIObject(onScreen);
}

void TapTile(Driver& driver, HexPoint point) {
  WaitForMap(driver);
  driver.TapWorld(Game().mapConfig->GetPointPos(point));
}

void StartRunOn(Driver& driver, std::string_view plainMapText) {
  WaitForMap(driver);
  Game().map->mapToLoad = MapText::Parse(plainMapText).ToStored();
  Game().map->InitMap();
  WaitForMap(driver);
}

void OpenScript(int eventId, const List<std::string>& rows) {
  Localization& texts = *Game().localization;
  const std::string sheet = EventData::SheetName(eventId);
  Json json = Json::array();
  for (int id = 0; id < rows.Count(); ++id) {
    const std::string text = rows[id].substr(0, rows[id].find('\n'));
    json.push_back({{"id", id}, {"desc", text}, {"config", rows[id].substr(text.size())}});
    texts.Texts(texts.localizationType).Set(EventData::TextKey(sheet, id), text);
  }
  Game().events->Open(eventId, EventData(json, sheet));
}

List<Ref<Button>> OfferedButtons() {
  const EventChoices& choices = *Game().eventChoices;
  const List<Ref<Button>> all = {choices.event_btn_left, choices.event_btn_right, choices.event_btn_mid};
  return all.Where(
      [](const Ref<Button>& button) { return button->node->IsActiveInHierarchy() && button->interactable; });
}

bool AwaitsTap() {
  const EventFlow& flow = *Game().events;
  return flow.event_clickable && !flow.eventDelaying && Game().eventView->event_hintClick->IsActiveInHierarchy();
}

std::string WaitForLine(Driver& driver) {
  const EventView& view = *Game().eventView;
  driver.WaitUntil("a line of the event", AwaitsTap);
  const Ref<Node> page = view.root_event->Find("full");
  return (page->IsActiveSelf() ? page->Get<Text>("tmp") : view.event_tmp_info)->PlainText();
}

std::string ReadLine(Driver& driver) {
  std::string line = WaitForLine(driver);
  driver.Tap("Event/btn_click");
  return line;
}

void WaitForEventEnd(Driver& driver) {
  driver.WaitUntil("the end of the event", [] { return !Game().events->IsOpen(); });
}

}  // namespace quennet
