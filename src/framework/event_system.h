// The event bus, which carries notifications between parts of the game that do not know each other.
#pragma once

#include <any>
#include <map>
#include <string>

#include "base/json_fwd.h"
#include "base/numbers.h"
#include "framework/callback.h"
#include "framework/singleton.h"

namespace quennet {

/// Write a listener as `{this, &Class::Method}`, both to register and to unregister it.
using OnEvent = Callback<int, const Json&>;
using OnEvent_Obj = Callback<const std::string&, const std::any&>;

/// Listeners by key. A send calls them at once, in the order of their registration: one added meanwhile is called too,
/// one removed before its turn is not. A listener's exception reaches the sender and skips the rest.
template <class Key, class Payload, class Listener>
class EventChannel {
 public:
  bool Register(const Key& key, Listener listener) {
    if (Find(wraps[key], listener) != wraps[key].end()) return false;
    wraps[key].emplace(++registrations, std::move(listener));
    return true;
  }
  void UnRegister(const Key& key, const Listener& listener) {
    if (!wraps.contains(key)) return;
    if (const auto found = Find(wraps[key], listener); found != wraps[key].end()) wraps[key].erase(found);
  }
  /// Those whose owners still live.
  int Count() const {
    int count = 0;
    for (const auto& [key, listeners] : wraps) {
      for (const auto& [number, listener] : listeners) count += listener.IsAlive() ? 1 : 0;
    }
    return count;
  }
  bool Send(Key key, const Payload& payload) {
    if (!wraps.contains(key)) return false;
    ListenerWrap& listeners = wraps[key];
    std::erase_if(listeners, [](const auto& entry) { return !entry.second.IsAlive(); });
    int64_t called = 0;
    for (auto next = listeners.begin(); next != listeners.end(); next = listeners.upper_bound(called)) {
      called = next->first;
      if (next->second.IsAlive()) next->second(key, payload);
    }
    return true;
  }

 private:
  /// By the number of their registration.
  using ListenerWrap = std::map<int64_t, Listener>;

  static auto Find(ListenerWrap& listeners, const Listener& listener) {
    return std::ranges::find_if(listeners, [&](const auto& entry) { return entry.second == listener; });
  }

  std::map<Key, ListenerWrap> wraps;
  int64_t registrations = 0;
};

/// Two channels that never meet. `Register…` is false when the listener is there already, and `Send…` when the key has
/// never had one.
class QEventSystem : public BaseSingleton<QEventSystem> {
 public:
  /// The bus of the running game.
  static QEventSystem& GetInstance();
  /// Null when there is none, as in a destructor that runs after the scene has gone.
  static QEventSystem* Existing();

  // Enum keys count by their numbers, whatever their types.
  template <class Enum>
  bool Register(Enum key, OnEvent listener) {
    return mAllListenerMap.Register(Number(key), std::move(listener));
  }
  template <class Enum>
  void UnRegister(Enum key, const OnEvent& listener) {
    mAllListenerMap.UnRegister(Number(key), listener);
  }
  template <class Enum>
  bool Send(Enum key, const Json& payload) {
    return mAllListenerMap.Send(Number(key), payload);
  }

  int ListenerCount() const { return mAllListenerMap.Count() + mAllListenerMap_2.Count(); }

  bool Register_Obj(const std::string& key, OnEvent_Obj listener);
  void UnRegister_Obj(const std::string& key, const OnEvent_Obj& listener);
  bool Send_Obj(const std::string& key, const std::any& payload);

 private:
  EventChannel<int, Json, OnEvent> mAllListenerMap;
  EventChannel<std::string, std::any, OnEvent_Obj> mAllListenerMap_2;
};

/// The string channel, for short.
namespace MyEventSystem {

void RegisterEvent(const std::string& eventKey, OnEvent_Obj listener);
/// Safe in a destructor.
void UnRegisterEvent(const std::string& eventKey, const OnEvent_Obj& listener);
void SendEvent(const std::string& eventKey, const std::any& eventData = {});

}  // namespace MyEventSystem
}  // namespace quennet
