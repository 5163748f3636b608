// A map that keeps its keys in the order they were added, with checked lookup.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/list.h"

namespace quennet {

[[noreturn]] void FailKey(std::string_view key);

/// Keys need `<`. Values keep their addresses. Walk it with `for (auto& [key, value] : dictionary)`; as with `List`,
/// it may change during the walk.
template <class Key, class Value>
class Dictionary {
 public:
  using Entry = std::pair<const Key, Value>;

 private:
  template <class Seen>
  struct Cursor {
    using difference_type = std::ptrdiff_t;
    using value_type = Entry;

    Seen& operator*() const { return **position; }
    Seen* operator->() const { return *position; }
    Cursor& operator++() {
      ++position;
      return *this;
    }
    Cursor operator++(int) { return {position++}; }
    bool operator==(const Cursor&) const = default;

    typename List<Entry*>::const_iterator position;
  };

 public:
  using value_type = Entry;
  using iterator = Cursor<Entry>;
  using const_iterator = Cursor<const Entry>;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
  }
  Dictionary(const Dictionary& other) {
    for (const auto& [key, value] : other) Set(key, value);
  }
  Dictionary(Dictionary&&) = default;
  Dictionary& operator=(Dictionary other) {
    byKey.swap(other.byKey);
    std::swap(order, other.order);
    return *this;
  }

  int Count() const { return order.Count(); }
  bool Empty() const { return order.Empty(); }
  bool Contains(const Key& key) const { return byKey.contains(key); }

  /// The value of a key that must be present. It never adds one: see `Set` and `GetOrAdd`.
  Value& operator[](const Key& key) { return const_cast<Value&>(std::as_const(*this)[key]); }
  const Value& operator[](const Key& key) const {
    const Value* value = Find(key);
    if (!value) FailKey(KeyText(key));
    return *value;
  }
  /// Null when the key is absent.
  Value* Find(const Key& key) { return const_cast<Value*>(std::as_const(*this).Find(key)); }
  const Value* Find(const Key& key) const {
    const auto found = byKey.find(key);
    return found == byKey.end() ? nullptr : &found->second;
  }
  Value GetOr(const Key& key, Value absent = Value()) const {
    const Value* value = Find(key);
    return value ? *value : absent;
  }
  Value& GetOrAdd(const Key& key) {
    Value* value = Find(key);
    return value ? *value : Set(key, Value());
  }

  /// Adds the key, or replaces its value in its old place.
  Value& Set(const Key& key, Value value) {
    const auto [entry, added] = byKey.insert_or_assign(key, std::move(value));
    if (added) order.Add(&*entry);
    return entry->second;
  }
  bool Remove(const Key& key) {
    const auto found = byKey.find(key);
    if (found == byKey.end()) return false;
    order.Remove(&*found);
    byKey.erase(found);
    return true;
  }
  void Clear() {
    order.Clear();
    byKey.clear();
  }

  List<Key> Keys() const {
    List<Key> keys;
    for (const Entry* entry : order.Items()) keys.Add(entry->first);
    return keys;
  }
  List<Value> Values() const {
    List<Value> values;
    for (const Entry* entry : order.Items()) values.Add(entry->second);
    return values;
  }

  iterator begin() { return {std::as_const(order).begin()}; }
  iterator end() { return {std::as_const(order).end()}; }
  const_iterator begin() const { return {order.begin()}; }
  const_iterator end() const { return {order.end()}; }
  /// Equal entries, in any order.
  friend bool operator==(const Dictionary& a, const Dictionary& b) { return a.byKey == b.byKey; }

 private:
  static std::string KeyText([[maybe_unused]] const Key& key) {
    if constexpr (std::is_same_v<Key, std::string>) {
      return key;
    } else if constexpr (std::is_integral_v<Key> || std::is_enum_v<Key>) {
      return std::to_string(static_cast<long long>(key));
    } else {
      return "?";
    }
  }

  std::map<Key, Value> byKey;
  List<Entry*> order;
};

}  // namespace quennet
