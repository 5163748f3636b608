// The stack of the town's panels, which brings back the one beneath when a panel closes, and the panels' openers.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

enum class UIType {
  None = 0,
  Abyss = 1,
  RuneBag = 2,
  RuneGacha = 3,
  CharaInfo = 4,
  CharaGacha = 5,
  RuneTree = 6,
  /// The stages to set off to, where enemies are met.
  StageSelect = 7,
  SevenDaysTask = 8,
  DailyTask = 9,
  Collection = 10,
  CollectionTask = 11,
};

/// The tabs of the in-run settings panel.
enum class ConfigType { skill, deck, setting };

class Navigation : public Topic {
 public:
  explicit Navigation(GameMain& game);

  /// A type that is on the stack already becomes its top, and what was above it leaves.
  void PushUI(UIType ui);
  /// Drops the top and opens the panel beneath it again.
  void PopUI();
  void OpenTargetUI(UIType ui);

  void OpenAbyssPrepare(bool open);
  void OpenRuneGachaPanel(bool open);
  /// Always opens.
  void OpenCharaDetail(bool open);
  void OpenRuneTree(bool open);
  void OpenCollection(bool open);
  /// The list of a hero's skills; -1 is the hero that the character panel shows.
  void OpenCharaDetail_skill(bool open, int id = -1);
  void OpenDungeonTeamSelectPanel(bool toOpen, int mapId, const std::string& chapter);
  void OpenStageSelect(bool open);
  /// The spinner that covers the screen during a request.
  void OpenLoading(bool open);
  void OpenConfig(bool open, ConfigType configType = ConfigType::skill, bool showTop = true);

  /// Plays a story cut-scene once for each profile, which remembers it by `key`.
  void TutorialTri(const std::string& key, const std::string& cutScene);

  /// The visible panel is last.
  List<UIType> uiStack;

 private:
  Ref<Node> loadingRotationCtn;
};

}  // namespace quennet
