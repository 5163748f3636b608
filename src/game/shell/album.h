// The album of collectables, with the current collection quest. `Navigation::OpenCollection` shows and hides it.
#pragma once

#include <memory>

#include "game/core/topic.h"

namespace quennet {

class TaskInstance;

class Album : public Topic {
 public:
  using Topic::Topic;

  /// Builds `root_collection`.
  void InitCollection();
  void CollectionRefreshQuest();
  /// Null when every quest is finished.
  static std::shared_ptr<TaskInstance> CollectionGetNowQuest();

  /// Empty while the album is closed.
  Ref<Node> root_collection;

 private:
  void ShowTile(Ref<Node> tile, int index);
  void OpenCollection_Detail(bool open, int index = 0);
  void ClaimQuest();
  bool IsOwned(int index) const;

  int nowCollectionIndex = 0;
};

}  // namespace quennet
