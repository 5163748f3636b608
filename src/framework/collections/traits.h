// What an indexable sequence offers, adapters for lists and arrays, and the binary searches over any of them.
#pragma once

#include <concepts>
#include <iterator>
#include <span>

#include "base/list.h"

namespace quennet::Traits {

template <class S>
concept IColle = requires(const S sequence) {
  { sequence.CountOf() } -> std::same_as<int>;
};
template <class S>
concept IReadOnlySlice = IColle<S> && requires(const S sequence) {
  sequence.Get(0);
};
template <class S, class T>
concept IRefSlice = IColle<S> && requires(S sequence) {
  { sequence.Get(0) } -> std::same_as<T&>;
};
template <class S, class T>
concept INativeColle = IColle<S> && requires(S sequence) {
  { sequence.GetPtr(0) } -> std::same_as<T*>;
};
template <class S, class T>
concept ISlice = IReadOnlySlice<S> && requires(S sequence, T value) {
  sequence.Set(0, value);
};
template <class S>
concept IExpandableBuffer = requires(S sequence) {
  sequence.EnsureCap(0);
};
template <class S, class T>
concept IAddableColle = IColle<S> && requires(S sequence, T value) {
  sequence.Add(value);
};
template <class S>
concept IRemovableColle = IColle<S> && requires(S sequence) {
  sequence.RemoveAt(0);
};

template <class T>
struct ListTraits {
  ListTraits(List<T>& list) : source(list) {}

  int CountOf() const { return source.Count(); }
  const T& Get(int idx) const { return source[idx]; }
  void Set(int idx, T value) { source[idx] = std::move(value); }
  void Add(T value) { source.Add(std::move(value)); }
  void RemoveAt(int idx) { source.RemoveAt(idx); }

  List<T>& source;
};

template <class T>
struct ArrayTraits {
  ArrayTraits(std::span<T> array) : source(array) {}

  int CountOf() const { return static_cast<int>(source.size()); }
  T& Get(int idx) const {
    if (idx < 0 || idx >= CountOf()) FailIndex(idx, CountOf());
    return source[idx];
  }
  void Set(int idx, const T& value) { Get(idx) = value; }

  std::span<T> source;
};

/// Walks a sequence by index. It reads the count anew at every step, so the sequence may change meanwhile.
template <class S>
struct Enumerator {
  auto& operator*() const { return source->Get(current); }
  Enumerator& operator++() {
    ++current;
    return *this;
  }
  bool operator==(std::default_sentinel_t) const { return current >= source->CountOf(); }

  S* source;
  int current = 0;
};

// The searches take `length` ascending elements, at least one, starting at `from`. `value.CompareTo(element)` is
// negative when the value is less than the element and positive when it is greater.

/// The last index whose element is at most `value`; `from - 1` when there is none.
template <IReadOnlySlice S, class Probe>
int BiSearchMaxLE(const S& slice, const Probe& value, int from, int length) {
  if (value.CompareTo(slice.Get(from)) < 0) return from - 1;
  int last = from + length - 1;
  while (from < last) {
    const int mid = last - (last - from) / 2;
    if (value.CompareTo(slice.Get(mid)) < 0) {
      last = mid - 1;
    } else {
      from = mid;
    }
  }
  return from;
}

/// The first index whose element is at least `value`; `from + length` when there is none.
template <IReadOnlySlice S, class Probe>
int BiSearchMinGE(const S& slice, const Probe& value, int from, int length) {
  int last = from + length - 1;
  if (value.CompareTo(slice.Get(last)) > 0) return last + 1;
  while (from < last) {
    const int mid = from + (last - from) / 2;
    if (value.CompareTo(slice.Get(mid)) <= 0) {
      last = mid;
    } else {
      from = mid + 1;
    }
  }
  return from;
}

}  // namespace quennet::Traits
