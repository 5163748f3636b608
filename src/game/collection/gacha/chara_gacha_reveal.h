// The show that follows a hero draw: each hero in turn, and then all results in a grid. It advances by taps and by the
// hand-overs of its acts.
#pragma once

#include "game/collection/gacha/draws.h"
#include "game/core/topic.h"

namespace quennet {

class NpcActPlayer;

class CharaGachaReveal : public Topic {
 public:
  enum class GachaStage { Start, ShowItem, ShowPlatform, Upward, ShowTextVfx, ShowResult };

  CharaGachaReveal(GameMain& game, Ref<Node> root, Action onConfirm);

  /// Input is released when the grid opens.
  void Play(CharaDraw granted);

 private:
  Ref<NpcActPlayer> Actor(const char* path) const;
  void WireStage();
  void WireTexts();
  void WireGrid();
  void StopAll();
  void Enter(GachaStage stage);

  void OnPlatformShown();
  void Advance();
  void SkipToResult();
  void ShowNextItem();
  void FillSlot(Ref<Node> slot, const GachaInfo& result) const;
  void OpenResult();

  const Ref<Node> root;
  CharaDraw draw;
  GachaStage currentStage = GachaStage::Start;
  /// The results that have been presented, and those that the grid shows so far.
  int currentShow = 0;
  int currentItem = 0;
};

}  // namespace quennet
