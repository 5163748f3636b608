// The window in which tickets summon heroes and experience items.
#pragma once

#include <memory>

#include "engine/audio/audio.h"
#include "game/core/topic.h"

namespace quennet {

class CharaGachaReveal;

class CharaGachaPanel : public Topic {
 public:
  explicit CharaGachaPanel(GameMain& game);
  ~CharaGachaPanel();

  void OnInit();
  /// Closing pops the stack of panels, and is refused during a draw.
  void OpenCharaGacha(bool open);
  /// Asks the server how many draws remain until a hero is certain. It may be called before `OnInit`.
  void ServerGetGahcaData();

  Ref<Node> root;
  /// -1 when the server did not tell.
  int gachaRemain = -1;
  /// For debugging: draws are made without the server.
  bool SkipServerGacha = false;

 private:
  struct Pool;

  void WireDrawButton(const Pool& pool);
  void Close();
  void Draw(const Pool& pool);
  void CharaGacha(const List<int>& ids);
  void updateHint();

  SoundInstance bgmSfx;
  std::unique_ptr<CharaGachaReveal> reveal;
};

}  // namespace quennet
