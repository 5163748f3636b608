// A double-ended queue over a circular array, which keeps the latest values up to its capacity.
#pragma once

#include <stdexcept>
#include <utility>

#include "base/list.h"
#include "framework/collections/traits.h"

namespace quennet {

/// A push on a full buffer overwrites the element at the other end; only `Add` grows it. Element 0 is the oldest.
template <class T>
class RingBuffer {
 public:
  using Enumerator = Traits::Enumerator<RingBuffer>;

  explicit RingBuffer(int capacity = 8) : _buffer(List<T>::Filled(capacity)) {}

  int Count() const { return _count; }
  int CountOf() const { return _count; }
  bool IsReadOnly() const { return false; }
  int Capacity() const { return _buffer.Count(); }
  /// Grows or shrinks; ignored unless there would be room for one more element.
  void SetCapacity(int value) {
    if (value <= _count) return;
    List<T> compacted = List<T>::Filled(value);
    CopyTo(compacted, 0);
    _buffer = std::move(compacted);
    _tail = _count;
  }
  void EnsureCap(int capacity) {
    if (Capacity() < capacity) SetCapacity(capacity);
  }

  /// The next back slot, to be filled in place before `BumpBack`.
  T& GetTailRef() { return _buffer[_tail]; }
  void BumpBack() {
    _tail = Wrap(_tail + 1);
    if (_count < Capacity()) ++_count;
  }
  void PushBack(T value) {
    GetTailRef() = std::move(value);
    BumpBack();
  }
  void PushFront(T value) {
    _buffer[AcutalIndex(-1)] = std::move(value);
    if (_count < Capacity()) {
      ++_count;
    } else {
      _tail = Wrap(_tail - 1);
    }
  }
  void Add(T item) {
    if (_count == Capacity()) SetCapacity(Capacity() < kSmallestGrown ? kSmallestGrown : 2 * Capacity());
    PushBack(std::move(item));
  }

  T& PeekBack() { return (*this)[_count - 1]; }
  T& PeekFront() { return (*this)[0]; }
  T PopBack() {
    T value = PeekBack();
    _tail = Wrap(_tail - 1);
    --_count;
    return value;
  }
  T PopFront() {
    T value = PeekFront();
    --_count;
    return value;
  }
  void RemoveAt(int idx) {
    for (int i = idx; i + 1 < _count; ++i) (*this)[i] = (*this)[i + 1];
    PopBack();
  }
  /// Not supported.
  bool Remove(const T&) { throw std::logic_error("RingBuffer::Remove is not implemented"); }
  void Clear() {
    for (T& element : *this) element = T();
    _count = 0;
  }

  T& operator[](int index) { return _buffer[LiveSlot(index)]; }
  const T& operator[](int index) const { return _buffer[LiveSlot(index)]; }
  T& Get(int idx) { return (*this)[idx]; }
  const T& Get(int idx) const { return (*this)[idx]; }
  void Set(int idx, T value) { (*this)[idx] = std::move(value); }

  bool Contains(const T& item) const {
    for (const T& element : *this) {
      if (element == item) return true;
    }
    return false;
  }
  void CopyTo(List<T>& array, int arrayIndex) const {
    for (int i = 0; i < _count; ++i) array[arrayIndex + i] = (*this)[i];
  }

  Enumerator begin() { return {this}; }
  Traits::Enumerator<const RingBuffer> begin() const { return {this}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  static constexpr int kSmallestGrown = 4;

  int Wrap(int slot) const {
    if (Capacity() == 0) throw std::out_of_range("the ring buffer has no slots");
    return (slot % Capacity() + Capacity()) % Capacity();
  }
  int AcutalIndex(int index) const { return Wrap(index + _tail - _count); }
  int LiveSlot(int index) const {
    if (index < 0 || index >= _count) throw std::out_of_range("index");
    return AcutalIndex(index);
  }

  int _count = 0;
  List<T> _buffer;
  /// The slot that the next push at the back writes.
  int _tail = 0;
};

}  // namespace quennet
