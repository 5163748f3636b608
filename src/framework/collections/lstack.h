// A growable array that serves as a stack and as a list, and hands out references to its slots.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/list.h"
#include "framework/collections/traits.h"

namespace quennet {

/// Slots at `Count` and above keep what `Clear`, `PopBack` and `SetCount` left there. Only `[]` and `Set` check an
/// index against `Count`; every access is checked against the capacity. Growing moves the slots.
template <class T>
class LStack {
 public:
  using Enumerator = Traits::Enumerator<LStack>;

  explicit LStack(int cap = 8) { Resize(cap); }

  int Count() const { return _tail; }
  int CountOf() const { return _tail; }
  void SetCount(int value) {
    if (value < 0) throw std::overflow_error("a stack's count cannot be negative");
    EnsureCap(value);
    _tail = value;
  }
  int Capacity() const { return _buffer.Count(); }
  void EnsureCap(int newCap) {
    if (newCap > Capacity()) Resize(newCap);
  }

  void Push(T value) {
    if (_tail == Capacity()) Resize(2 * Capacity());
    _buffer[_tail] = std::move(value);
    ++_tail;
  }
  void Add(T value) { Push(std::move(value)); }
  template <class Sequence>
  void AddRange(const Sequence& values) {
    for (const auto& value : values) Push(value);
  }

  /// False when there was nothing to pop.
  bool Pop() {
    if (_tail == 0) return false;
    PopValue();
    return true;
  }
  /// The old top, or a default value when there was none.
  T PopValue() { return _tail == 0 ? T() : std::exchange(_buffer[--_tail], T()); }
  void PopBack(int countToPop) { SetCount(_tail - countToPop); }
  void Clear() { _tail = 0; }
  /// Fills the gap with the top element.
  void SwapRemoveAt(int idx) {
    std::swap(Get(idx), Top());
    Pop();
  }
  /// Keeps the order of the others.
  void RemoveAt(int idx) {
    for (int i = idx + 1; i < _tail; ++i) std::swap((*this)[i - 1], (*this)[i]);
    Pop();
  }

  T& Top() { return _buffer[_tail - 1]; }
  T& Get(int at) { return _buffer[at]; }
  const T& Get(int at) const { return _buffer[at]; }
  T& operator[](int index) { return _buffer[Live(index)]; }
  const T& operator[](int index) const { return _buffer[Live(index)]; }
  void Set(int idx, T value) { (*this)[idx] = std::move(value); }

  template <class Less = std::less<>>
  void Sort(Less less = {}) {
    std::sort(_buffer.begin(), _buffer.begin() + _tail, less);
  }

  Enumerator begin() { return {this}; }
  Traits::Enumerator<const LStack> begin() const { return {this}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  int Live(int index) const {
    if (index >= _tail) throw std::out_of_range("index");
    return index;
  }
  void Resize(int capacity) {
    while (Capacity() < capacity) _buffer.Add(T());
  }

  List<T> _buffer;
  int _tail = 0;
};

}  // namespace quennet
