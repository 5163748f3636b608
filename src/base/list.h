// A growable list with checked indexing that may change while it is walked.
#pragma once

#include <algorithm>
#include <compare>
#include <iterator>
#include <utility>
#include <vector>

namespace quennet {

[[noreturn]] void FailIndex(long index, long count);

/// Indices are ints and are checked. Iterators are positions, not addresses: a walk ends at the list's current end or
/// at the end it had when the walk began, whichever comes first. Walk by value when the body may change the list.
template <class T>
class List {
  template <class Owner, class Value>
  struct Cursor {
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using reference = Value&;
    using pointer = Value*;

    Value& operator*() const { return (*list)[index]; }
    Value* operator->() const { return &**this; }
    Value& operator[](difference_type n) const { return *(*this + n); }
    Cursor& operator+=(difference_type n) {
      index += static_cast<int>(n);
      return *this;
    }
    Cursor& operator-=(difference_type n) { return *this += -n; }
    Cursor& operator++() { return *this += 1; }
    Cursor& operator--() { return *this -= 1; }
    Cursor operator++(int) { return {list, index++}; }
    Cursor operator--(int) { return {list, index--}; }
    friend Cursor operator+(Cursor a, difference_type n) { return a += n; }
    friend Cursor operator+(difference_type n, Cursor a) { return a += n; }
    friend Cursor operator-(Cursor a, difference_type n) { return a -= n; }
    friend difference_type operator-(Cursor a, Cursor b) { return a.index - b.index; }
    friend auto operator<=>(Cursor a, Cursor b) { return a.index <=> b.index; }
    friend bool operator==(Cursor a, Cursor b) {
      return a.index == b.index || (a.index >= a.list->Count() && b.index >= b.list->Count());
    }

    Owner* list = nullptr;
    int index = 0;
  };

 public:
  using value_type = T;
  using iterator = Cursor<List, T>;
  using const_iterator = Cursor<const List, const T>;

  List() = default;
  List(std::initializer_list<T> values) : items(values) {}
  explicit List(std::vector<T> values) : items(std::move(values)) {}
  template <std::input_iterator Iterator>
  List(Iterator first, Iterator last) : items(first, last) {}
  static List Filled(int count, const T& value = T()) { return List(std::vector<T>(std::max(count, 0), value)); }

  int Count() const { return static_cast<int>(items.size()); }
  bool Empty() const { return items.empty(); }
  bool HasIndex(int index) const { return index >= 0 && index < Count(); }
  T& operator[](int index) { return items.data()[Checked(index)]; }
  const T& operator[](int index) const { return items.data()[Checked(index)]; }
  T& Last() { return (*this)[Count() - 1]; }
  const T& Last() const { return (*this)[Count() - 1]; }

  void Add(T value) { items.push_back(std::move(value)); }
  /// Adds the value unless it is there, and tells whether it did.
  bool AddUnique(T value) {
    if (Contains(value)) return false;
    Add(std::move(value));
    return true;
  }
  void AddRange(List values) {
    for (T& value : values.items) Add(std::move(value));
  }
  void Insert(int index, T value) {
    items.insert(items.begin() + (index == Count() ? index : Checked(index)), std::move(value));
  }

  /// Removes the element and returns it.
  T RemoveAt(int index) {
    T value = std::move((*this)[index]);
    items.erase(items.begin() + index);
    return value;
  }
  T RemoveLast() { return RemoveAt(Count() - 1); }
  /// Removes the first equal element, and tells whether there was one.
  bool Remove(const T& value) {
    const int index = IndexOf(value);
    if (index >= 0) RemoveAt(index);
    return index >= 0;
  }
  template <class Predicate>
  int RemoveAll(Predicate matches) {
    return static_cast<int>(std::erase_if(items, matches));
  }
  void Clear() { items.clear(); }

  /// The position of the first match, or -1.
  template <class Predicate>
  int FindIndex(Predicate matches) const {
    for (int i = 0; i < Count(); ++i) {
      if (matches(items.data()[i])) return i;
    }
    return -1;
  }
  int IndexOf(const T& value) const {
    return FindIndex([&](const T& item) { return item == value; });
  }
  bool Contains(const T& value) const { return IndexOf(value) >= 0; }
  /// The first match, or a default value, which for a pointer or handle is null.
  template <class Predicate>
  T Find(Predicate matches) const {
    const int index = FindIndex(matches);
    return index >= 0 ? (*this)[index] : T();
  }
  template <class Predicate>
  bool Any(Predicate matches) const {
    return FindIndex(matches) >= 0;
  }
  template <class Predicate>
  bool All(Predicate matches) const {
    return !Any([&](const T& item) { return !matches(item); });
  }
  template <class Predicate>
  int CountIf(Predicate matches) const {
    return static_cast<int>(std::count_if(items.begin(), items.end(), matches));
  }
  template <class Predicate>
  List Where(Predicate matches) const {
    List result;
    for (const T& item : *this) {
      if (matches(item)) result.Add(item);
    }
    return result;
  }
  /// A stable sort.
  template <class Less = std::less<>>
  void Sort(Less less = {}) {
    std::stable_sort(items.begin(), items.end(), less);
  }
  void Reverse() { std::reverse(items.begin(), items.end()); }

  /// The plain vector, for libraries and for inner loops that do not change it.
  const std::vector<T>& Items() const { return items; }
  // What the standard library and the test matchers ask of a container.
  size_t size() const { return items.size(); }
  bool empty() const { return items.empty(); }
  iterator begin() { return {this, 0}; }
  iterator end() { return {this, Count()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, Count()}; }
  friend bool operator==(const List& a, const List& b) { return a.items == b.items; }

 private:
  int Checked(int index) const {
    if (!HasIndex(index)) FailIndex(index, Count());
    return index;
  }

  std::vector<T> items;
};

}  // namespace quennet
