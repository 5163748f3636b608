#include "engine/scene/ref.h"

#include <deque>
#include <vector>

namespace quennet {
namespace {

/// Like an allocator, the pool serves the whole process, so that even a handle that outlives its engine is safe.
struct LifelinePool {
  std::deque<Lifeline> all;
  std::vector<Lifeline*> free;
  uint64_t lastGeneration = 0;
  int live = 0;
};

LifelinePool& Pool() {
  static LifelinePool pool;
  return pool;
}

}  // namespace

Object::Object() {
  LifelinePool& pool = Pool();
  if (pool.free.empty()) pool.free.push_back(&pool.all.emplace_back());
  lifeline = pool.free.back();
  pool.free.pop_back();
  generation = lifeline->generation = ++pool.lastGeneration;
  instanceId = static_cast<int>(generation);
  ++pool.live;
}

Object::~Object() {
  Expire();
  Pool().free.push_back(lifeline);
  --Pool().live;
}

int Object::LiveCount() { return Pool().live; }

void Object::Expire() { lifeline->generation = 0; }

void FailDeadReference(bool wasSet) {
  throw DeadReference(wasSet ? "the object has been destroyed" : "the handle refers to no object");
}

}  // namespace quennet
