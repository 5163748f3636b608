/*
 * Hands out copies of template nodes and reuses them. A copy is marked taken by Use and free again
 * by OnDisable, and the pool prefers the first free one to making another. The template's own
 * Pooled component remembers its pool, so repeated lookups lead to the same one.
 */
#include "framework/pool_mgr.h"

namespace quennet {

void Pooled::Use() {
  usable = false;
  Log::Info("{}: Use", node->name);
}

void Pooled::OnDisable() {
  Log::Info("{}: OnDisable", node->name);
  usable = true;
}

Ref<Pooled> GoPooler::Usable(Ref<Node> parent) {
  if (!parent) parent = node;
  // Handles of copies destroyed elsewhere are empty and must go before the search below
  // dereferences them.
  pooledList.RemoveAll([](const Ref<Pooled>& copy) { return !copy; });

  Ref<Pooled> copy = pooledList.Find([](const Ref<Pooled>& listed) { return listed->Usable(); });
  if (copy) {
    copy->node->SetParentKeepingWorld(parent);
  } else {
    copy = MakeCopy(parent);
  }
  copy->Use();
  copy->node->SetActive(true);
  return copy;
}

void GoPooler::TrimTo(int count) {
  // Walks a snapshot, because Remove changes pooledList during the loop.
  for (const Ref<Pooled>& copy : List<Ref<Pooled>>(pooledList)) {
    if (pooledList.Count() <= count) return;
    if (!copy || copy->node->IsActiveSelf()) continue;
    pooledList.Remove(copy);
    Destroy(copy->node);
  }
}

Ref<Pooled> GoPooler::MakeCopy(Ref<Node> parent) {
  const Ref<Node> copy = Instantiate(Template->node, parent);
  // The counter never goes down, so names stay distinct within a pool even after trimming.
  copy->name = fmt::format("{}_Pooled_{}", Template->node->name, copiesMade++);
  pooledList.Add(copy->Get<Pooled>());
  return pooledList.Last();
}

Ref<GoPooler> PoolMgr::operator[](Ref<Node> original) {
  const Ref<Pooled> marker = original->GetOrAdd<Pooled>();
  if (!marker->goPooler) {
    marker->goPooler = Node::Create("GoPooler_" + original->name)->Add<GoPooler>();
    marker->goPooler->Template = marker;
  }
  _poolers.AddUnique(marker->goPooler);
  return marker->goPooler;
}

}  // namespace quennet
