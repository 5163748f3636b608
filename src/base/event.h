// Callbacks, and lists of them.
#pragma once

#include <atomic>
#include <functional>

#include "base/list.h"

namespace quennet {

using Action = std::function<void()>;

/// Calls the action if there is one. It is taken by value, so it may replace or clear the field it came from.
inline void Invoke(Action action) {
  if (action) action();
}

/// The listeners held by every `Event` of the process, for finding leaks.
inline std::atomic<int>& LiveEventListeners() {
  static std::atomic<int> count = 0;
  return count;
}

/// Listeners, called in the order they were added. The call works on a copy, so a listener may change the list or
/// destroy its owner. An exception from a listener reaches the caller and skips the rest.
template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// `owner` is any address by which `Remove` can find the listener again.
  void Add(Listener listener, const void* owner = nullptr) {
    if (listener) entries.Add({std::move(listener), owner, {}});
  }
  /// Makes `listener` the only one.
  void Set(Listener listener) {
    Clear();
    Add(std::move(listener));
  }
  void Remove(const void* owner) {
    entries.RemoveAll([owner](const Entry& entry) { return entry.owner == owner; });
  }
  void Clear() { entries.Clear(); }
  bool Empty() const { return entries.Empty(); }

  void Invoke(Args... args) const {
    for (const Entry& entry : List<Entry>(entries)) entry.listener(args...);
  }

 private:
  struct Counted {
    Counted() { ++LiveEventListeners(); }
    Counted(const Counted&) : Counted() {}
    Counted& operator=(const Counted&) = default;
    ~Counted() { --LiveEventListeners(); }
  };
  struct Entry {
    Listener listener;
    const void* owner;
    Counted counted{};
  };

  List<Entry> entries;
};

}  // namespace quennet
