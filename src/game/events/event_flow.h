// Story events: opening one, stepping through its rows, closing it and running what it left for afterwards.
#pragma once

#include <string>

#include "game/core/topic.h"
#include "game/events/event_script.h"
#include "game/online/global_stage.h"

namespace quennet {

class EventFlow : public Topic {
 public:
  using Topic::Topic;

  /// Wires the tap that advances an event.
  void InitEvent();
  /// `info` is an event id, optionally followed by "$ani@" and an animation that the companion plays first.
  void OpenEventWithInfo(const std::string& info);
  /// Closing ignores the other arguments.
  void OpenEvent(bool open, int eventId = 1, Action onEventEnd = {});
  /// Opens an event whose rows are at hand.
  void Open(int eventId, EventData rows, Action onEventEnd = {});
  /// Plays the next row, or closes the event when there is none.
  void EventNext();
  /// Makes `row` the one that plays next.
  void JumpBefore(int row) { nowEventIndex = std::max(row, -1) - 1; }
  /// Ends a timed step; the player taps on.
  void AwaitTap();
  /// From the opening until the window has faded out.
  bool IsOpen() const;
  /// The localised text of a row of the open event; empty when it has none.
  std::string RowText(int row) const;

  int nowEventId = 0;
  /// 0 while the event starts.
  int nowEventIndex = 0;
  /// Runs when the window has faded out.
  Action OnEventEnd;
  /// What happens after the event: "battle#stage", "shop#1" to "shop#3", "key#key" or a cut-scene.
  List<std::string> event_endPlayCutScene;
  /// Start rows that last for this run only, by event id.
  Dictionary<int, int> event2SavePoint_temp;
  /// A timed step is running: rows do not advance and taps are ignored.
  bool eventDelaying = false;
  bool event_clickable = false;
  /// The set-up row has taken charge of the dialogue box, or of the portrait.
  bool event_start_dialogOverwride = false;
  bool event_start_spineOverwride = false;

 private:
  int ResolveStartRow();
  void Start(int startRow);
  void OpenFirstRow(int row);
  /// False when the event closes instead.
  bool StepToNextRow();
  void PlayEventData(bool dontConfig);
  /// Tells whether the script goes on by itself.
  bool PlayRow(bool dontConfig);
  void PlayEventConfig(int row);
  void RunCommand(const std::string& command);
  void Close();
  void OnClosed();
  void RunEndAction(const std::string& action);

  EventData nowPlayingEvent;
  VT_GlobalStage stateBeforeEvent = VT_GlobalStage::mainTown;
  bool closing = false;
};

}  // namespace quennet
