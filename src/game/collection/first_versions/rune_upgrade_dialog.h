// The two questions by which the first rune bag raises a rune's level for rune material. The profile is not saved.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class RuneUpgradeDialog : public Topic {
 public:
  /// `onLevel` runs after each level, and `onDone` when the dialog has closed after at least one.
  RuneUpgradeDialog(GameMain& game, Action onLevel, Action onDone);

  void callUpgradeCallback(int runeId);

 private:
  int Level() const;
  std::string Title() const;
  void AskForMaterial();
  void Upgrade(int need);

  const Action onLevel;
  const Action onDone;
  int runeId = 0;
  /// The level with which the dialog opened.
  int lvTmp = 0;
  Ref<Node> curLevelupPopwin;
  Ref<Node> curPopwin;
};

}  // namespace quennet
