// The first version of the character panel. Nothing in the game opens it.
#pragma once

#include <memory>

#include "game/collection/heroes/chara_detail.h"
#include "game/collection/heroes/chara_level_up.h"

namespace quennet {

class FirstCharaDetail : public Topic {
 public:
  using Topic::Topic;

  /// Builds the panel, hidden.
  void InitCharaDetail();
  void CharaDetail_LoadChara(bool withExpAni);
  void CharaDetail_setCtn(CharaDetailCtn ctn);

  Ref<Node> charaDetail_root;

 private:
  CharaBrowser& Browser() const;
  void WireSkillTab();
  void FitToScreen();
  void OpenCharaDetail_runeDetail(int index);
  void CloseRuneDetail();
  void StarUp();

  std::unique_ptr<CharaLevelUp> levelUp;
};

}  // namespace quennet
