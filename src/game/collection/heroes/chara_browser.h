// Leafing through the heroes: the figure, stars, level and runes of one at a time, and the choice of the one in use.
#pragma once

#include <functional>
#include <memory>

#include "game/core/topic.h"

namespace quennet {

class CharaTrainData;

/// Makes that hero the one in use, in the profile and on the map. The profile is not saved.
void UseChara(GameMain& game, int charaId);

class CharaBrowser : public Topic {
 public:
  using Topic::Topic;

  /// Takes over the controls under `stage` and turns to the hero in use. `onTurn` is to show the hero after each turn,
  /// `onRune` hears of a tap on a rune by its index, and `closeButton`, if given, waits while a hero is being chosen.
  void Attach(Ref<Node> stage, Action onTurn, std::function<void(int)> onRune, Ref<Node> closeButton = {});
  void ShowChara(bool withExpAni);

  std::shared_ptr<CharaTrainData> Training() const;
  List<int> Runes() const;
  /// Whether the hero has room for another star, and a shard to pay for it.
  bool CanStarUp() const;
  /// Spends the shard and saves.
  void StarUp();

  int charaDetail_nowCharaId = 1;

 private:
  List<int> CharaList() const;
  void WireTurnButton(const char* path, int step, Action onTurn);
  void Choose(Ref<Node> closeButton);
  void ShowChoice();
  void ShowLevel(bool withExpAni);
  void ShowRunes();

  Ref<Node> stage;
  std::function<void(int)> onRune;
};

}  // namespace quennet
