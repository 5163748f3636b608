// Reusable copies of templates: `PoolMgr::Of(template)->Usable(parent)->node`. Deactivating a copy returns it.
#pragma once

#include "framework/singleton.h"

namespace quennet {

class GoPooler;

class Pooled : public Component {
 public:
  bool Usable() const { return usable; }
  void Use();

  /// On a template: its pool.
  Ref<GoPooler> goPooler;

 private:
  void OnDisable() override;

  bool usable = false;
};

class GoPooler : public Component {
 public:
  /// An active copy under `parent`, or else under the pool. A reused copy keeps its placement in the world, and
  /// everything else that its last user changed.
  Ref<Pooled> Usable(Ref<Node> parent = {});

  /// Destroys idle copies, the oldest first, while there are more than `count`.
  void TrimTo(int count);

  Ref<Pooled> Template;

 private:
  Ref<Pooled> MakeCopy(Ref<Node> parent);

  List<Ref<Pooled>> pooledList;
  int copiesMade = 0;
};

class PoolMgr : public ComponentSingleton<PoolMgr> {
 public:
  static Ref<GoPooler> Of(Ref<Node> original) { return (*Instance())[original]; }
  /// The template's pool, made on first use.
  Ref<GoPooler> operator[](Ref<Node> original);

 private:
  List<Ref<GoPooler>> _poolers;
};

}  // namespace quennet
