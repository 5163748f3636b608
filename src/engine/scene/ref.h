// The checked handle by which everything holds nodes and components.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>

#include "base/error.h"

namespace quennet {

/// Thrown on using a handle that is empty or whose object is gone.
class DeadReference : public Error {
 public:
  using Error::Error;
};

/// Outlives the objects that use it one after another; its generation changes when one of them ends.
struct Lifeline {
  uint64_t generation = 1;
};

/// What a `Ref` can point to. Main thread only.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Unique among the objects of this process.
  int InstanceId() const { return instanceId; }
  /// The nodes and components of this process that have not been destroyed, wherever they hang.
  static int LiveCount();

 protected:
  /// Makes every handle test false, although the memory stays until the end of the frame.
  void Expire();
  bool HasExpired() const { return lifeline->generation != generation; }

 private:
  template <class>
  friend class Ref;

  Lifeline* lifeline;
  uint64_t generation;
  int instanceId;
};

[[noreturn]] void FailDeadReference(bool wasSet);

/// Does not own. Tests false once its object is destroyed; using it then throws `DeadReference`. Copy it freely, and
/// capture it by value in whatever runs later: `[self = Ref(this)]`.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object(object) {
    if (const Object* base = object) lifeline = base->lifeline, generation = base->generation;
  }
  template <class Derived>
  requires(!std::same_as<Derived, T> && std::convertible_to<Derived*, T*>) Ref(const Ref<Derived>& other)
      : object(other.Get()), lifeline(other.lifeline), generation(other.generation) {}

  /// Null when empty or gone.
  T* Get() const { return lifeline && lifeline->generation == generation ? object : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    T* alive = Get();
    if (!alive) FailDeadReference(lifeline != nullptr);
    return alive;
  }
  T& operator*() const { return *operator->(); }

  /// Empty unless the object is a `Derived`.
  template <class Derived>
  Ref<Derived> As() const {
    return dynamic_cast<Derived*>(Get());
  }

  /// Handles to destroyed objects equal null and one another.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  /// A stable order that survives destruction, for use as a key.
  friend bool operator<(const Ref& a, const Ref& b) { return a.generation < b.generation; }

 private:
  template <class>
  friend class Ref;

  T* object = nullptr;
  const Lifeline* lifeline = nullptr;
  uint64_t generation = 0;
};

}  // namespace quennet
