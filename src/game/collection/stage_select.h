// The list of the story's stages, chapter by chapter.
#pragma once

#include <optional>
#include <string>

#include "game/core/topic.h"

namespace quennet {

/// The stage that must be finished before this one opens, if any. Stages are named "chapter_folder_map".
std::optional<std::string> StageBefore(const std::string& stage, const List<std::string>& allStages);

class StageSelect : public Topic {
 public:
  using Topic::Topic;

  void OpenStageSelect(bool open);
  void LoadChapterList(int chapter);
  /// Writes the open panel's names again, in the language now chosen.
  void RefreshWords();

  /// Only while the panel is shown.
  Ref<Node> root_stageSelect;

 private:
  void InitStageSelect();
  void WriteChapterTabs();
  void FillStages(const List<std::string>& stages);
  void ShowStage(Ref<Node> row, int index, const std::string& stage);
  static void FitStageName(Ref<Node> row);
  bool IsFinished(const std::string& stage) const;
  void BounceLocked(Ref<Node> button, Action onEnd);

  int shownChapter = 0;
};

}  // namespace quennet
