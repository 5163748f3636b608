// The list of the story's stages, chapter by chapter.
#pragma once

#include <string>

#include "game/core/topic.h"

namespace quennet {

class StageSelect : public Topic {
 public:
  using Topic::Topic;

  void OpenStageSelect(bool open);
  void LoadChapterList(int chapter);
  /// A stage, named "chapter_folder_map", opens when the one before it in the whole story is finished.
  bool IsStageOpen(const std::string& stage) const;

  /// Only while the panel is shown.
  Ref<Node> root_stageSelect;

 private:
  void InitStageSelect();
  void ShowStage(Ref<Node> row, int index, const std::string& stage);
  bool IsFinished(const std::string& stage) const;
  void BounceLocked(Ref<Node> button, Action onEnd);
};

}  // namespace quennet
