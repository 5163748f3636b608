// Plays recorded steps back through the game's own handlers. Nothing in the game records or starts a replay yet.
#pragma once

#include "game/battle/play_back_data.h"
#include "game/core/topic.h"

namespace quennet {

class Replay : public Topic {
 public:
  explicit Replay(GameMain& game);

  /// Records a step, unless a replay is running.
  void AddPlayBack(PlayBackType type, int seed, List<int> integers = {});
  /// Marks a place where the game would record a step; it records nothing.
  void AddPlayBack(PlayBackType) {}

  void UpdatePlayBack(float dt);
  void InvokePlaybackAction(const PlayBackData& step);

  List<PlayBackData> playbackList;
  bool playingBack = false;
  /// The seconds until the next step.
  float playBackCounting = 0;
  int playBackIndex = 0;

 private:
  bool IsShopOpen() const;
  bool RequireShop() const;
  void PressCards(const PlayBackData& step);
  void LeaveSummary();
  void GainItem(const List<int>& item);
  bool BuyRune(int id);
  void LoseItem(const List<int>& item);
  bool PressPowerUp(int type);
  void OfferPowerUp(int type);
  void ChoosePowerUp(int index);
  void ReorderRunes(const List<int>& moves);

  Ref<Node> root_playBack;
  bool inShopWeapon = false;
};

}  // namespace quennet
