// A sole owner that checks its use and is cheap to compile.
#pragma once

#include <utility>

namespace quennet {

[[noreturn]] void FailEmptyOwner();

/// For a class that holds dozens of forward-declared objects: each `std::unique_ptr` member would cost every file that
/// includes it some fifty milliseconds. Using an empty one throws.
template <class T>
class Owned {
 public:
  Owned() = default;
  Owned(const Owned&) = delete;
  ~Owned() { reset(); }

  /// Takes over from a `std::unique_ptr`.
  template <class Unique>
  void operator=(Unique&& unique) {
    T* replaced = object;
    object = unique.release();
    delete replaced;
  }
  void reset() { delete std::exchange(object, nullptr); }

  T* get() const { return object; }
  explicit operator bool() const { return object != nullptr; }
  T& operator*() const { return *operator->(); }
  T* operator->() const {
    if (!object) FailEmptyOwner();
    return object;
  }

 private:
  T* object = nullptr;
};

}  // namespace quennet
