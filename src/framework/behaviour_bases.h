// Further singleton and behaviour bases. The plain singletons here last as long as the process, so nothing that belongs
// to one game may live in them; see singleton.h for that.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

#include "framework/singleton.h"

namespace quennet {

/// The only singleton that any thread may ask for.
template <class T>
class Singleton {
 public:
  virtual ~Singleton() = default;

  static std::shared_ptr<T> Instance() {
    if (!_instance.load()) {
      const std::lock_guard lock(mutex);
      if (!_instance.load()) _instance = std::make_shared<T>();
    }
    return _instance;
  }
  static void SetInstance(std::shared_ptr<T> instance) { _instance = std::move(instance); }

  virtual void init_status() {}

 private:
  static inline std::atomic<std::shared_ptr<T>> _instance;
  static inline std::mutex mutex;
};

/// Makes its `T` through a parameterless constructor that is not public; `T` names this class as a friend.
template <class T>
class BaseSingletonComponent {
 public:
  static T& Instance() {
    if constexpr (!std::is_default_constructible_v<T> && requires { new T(); }) {
      if (!mInstance) mInstance = new T();
      return *mInstance;
    } else {
      Fail("Non-public ctor() not found!");
    }
  }

 private:
  /// Never deleted: at exit, what its destructor needs may be gone already.
  static inline T* mInstance = nullptr;
};

/// A component whose `OnStart` and `OnUpdate` do nothing until they are overridden.
class BaseBehaviour : public Component {};

template <class T>
class BaseBehaviourSingleton : public BaseBehaviour {
 public:
  /// The first active one; else a new one, on the node named after `T`, which is made when missing.
  static Ref<T> GetInstance() {
    if (instance) return instance;
    const List<Ref<T>> placed = Scene::Get().FindAll<T>(Search::ActiveOnly);
    if (!placed.Empty()) return instance = placed[0];
    const std::string name = SimpleTypeName(typeid(T));
    const Ref<Node> named = Scene::Get().TryFind(name);
    return instance = (named ? named : Node::Create(name))->Add<T>();
  }
  /// Forgets the instance without destroying it.
  void Dispose() { instance = nullptr; }

 private:
  static inline Ref<T> instance;
};

class TestSingletonComponent : public BaseBehaviour {
 public:
  static TestSingletonComponent& Instance() { return BaseSingletonComponent<TestSingletonComponent>::Instance(); }

 private:
  friend class BaseSingletonComponent<TestSingletonComponent>;

  TestSingletonComponent() = default;
};

}  // namespace quennet
