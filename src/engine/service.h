// The base of what a running game has exactly one of.
#pragma once

#include <typeinfo>

namespace quennet {

[[noreturn]] void FailNoService(const std::type_info& type);

/// While a `T` lives, `T::Get()` is that object. The `Engine` owns the engine's services, so none outlives it.
template <class T>
class Service {
 public:
  static T& Get() {
    if (!current) FailNoService(typeid(T));
    return *static_cast<T*>(current);
  }
  static bool Exists() { return current != nullptr; }

  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

 protected:
  Service() { current = this; }
  ~Service() {
    if (current == this) current = nullptr;
  }

 private:
  static inline Service* current = nullptr;
};

}  // namespace quennet
