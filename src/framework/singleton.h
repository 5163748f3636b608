// The bases of the game's managers and configuration assets. Their instances end with the engine.
#pragma once

#include <string>
#include <typeinfo>

#include "base/log.h"
#include "engine/scene/scene.h"
#include "engine/services/resources.h"

namespace quennet {

/// Without its namespaces: "TimerMgr".
std::string SimpleTypeName(const std::type_info& type);

/// A manager in the scene. An override of `OnAwake` calls this one.
template <class T>
class ComponentSingleton : public Component {
 public:
  /// The one in the scene; made on a new node named after `T` when there is none.
  static Ref<T> Instance() {
    if (_instance) return _instance;
    const List<Ref<T>> placed = Scene::Get().FindAll<T>(Search::ActiveOnly);
    _instance = placed.Empty() ? Node::Create(SimpleTypeName(typeid(T)))->Add<T>() : placed[0];
    return _instance;
  }
  /// Makes none, and is safe in destructors and after the engine has gone.
  static Ref<T> Existing() { return _instance; }

 protected:
  /// A second copy destroys its own node.
  void OnAwake() override {
    if (_instance && _instance.Get() != this) return Destroy(node);
    _instance = static_cast<T*>(this);
  }

 private:
  static inline Ref<T> _instance;
};

/// A configuration asset: a component of a template in the folder "SingletonSo", with its fields in `Describe`.
template <class T>
class SingletonSo : public Component {
 public:
  /// Empty, with an error in the log, when there is no such asset.
  static Ref<T> Instance() {
    TryLoadOrCreate();
    return _instance;
  }

  static void TryLoadOrCreate() {
    if (_instance) return;
    for (const Ref<Node>& asset : Resources::Get().LoadTemplates("SingletonSo")) {
      const Ref<T> found = asset->TryGet<T>();
      if (found && _instance) Log::Info("Duplicated sso found: {}", asset->name);
      if (!_instance) _instance = found;
    }
    if (!_instance) return Log::Error("No singleton so found at runtime!");
    static_cast<SingletonSo&>(*_instance).OnLoad();
  }

  virtual std::string InstanceName() const { return SimpleTypeName(typeid(T)); }

 protected:
  /// On becoming the instance.
  virtual void OnLoad() {}

 private:
  static inline Ref<T> _instance;
};

/// A plain object of which there is one. The subclass keeps and makes it.
template <class T>
class BaseSingleton {
 public:
  BaseSingleton(const BaseSingleton&) = delete;
  BaseSingleton& operator=(const BaseSingleton&) = delete;

 protected:
  BaseSingleton() = default;
  ~BaseSingleton() = default;
};

}  // namespace quennet
