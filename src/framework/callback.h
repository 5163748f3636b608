// A callback that can be compared, so that it can be found again and removed.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/scene/ref.h"

namespace quennet {

/// Made as `{this, &Class::Method}`, it equals every other of that object and method. Made from a lambda, it equals
/// only its own copies. It may remove itself while it runs.
template <class... Args>
class Callback {
 public:
  /// A component may be destroyed first; any other target must outlive the callback's use.
  template <class Target, class Method>
  Callback(Target* target, Method method) {
    using Handle = std::conditional_t<std::is_base_of_v<Object, Target>, Ref<Target>, Target*>;
    callee = std::make_shared<BoundMethod<Handle, Method>>(target, method);
  }
  template <class Callable>
  requires(!std::same_as<Callable, Callback> && std::invocable<Callable&, Args...>) Callback(Callable callable)
      : callee(std::make_shared<Closure>(std::move(callable))) {}

  /// False once the target component is gone; the callback must not be called then.
  bool IsAlive() const { return callee->IsAlive(); }
  void operator()(Args... args) const { std::shared_ptr(callee)->Call(args...); }
  bool operator==(const Callback& other) const { return callee->Equals(*other.callee); }

 private:
  struct Callee {
    virtual ~Callee() = default;
    virtual void Call(Args... args) = 0;
    virtual bool IsAlive() const { return true; }
    virtual bool Equals(const Callee& other) const { return this == &other; }
  };

  struct Closure : Callee {
    explicit Closure(std::function<void(Args...)> function) : function(std::move(function)) {}
    void Call(Args... args) override { function(args...); }

    std::function<void(Args...)> function;
  };

  template <class Handle, class Method>
  struct BoundMethod : Callee {
    BoundMethod(Handle target, Method method) : target(target), method(method) {}
    void Call(Args... args) override { std::invoke(method, *target, args...); }
    bool IsAlive() const override { return static_cast<bool>(target); }
    bool Equals(const Callee& other) const override {
      const auto* bound = dynamic_cast<const BoundMethod*>(&other);
      return bound && bound->target == target && bound->method == method;
    }

    Handle target;
    Method method;
  };

  std::shared_ptr<Callee> callee;
};

}  // namespace quennet
