/*
 * Pins down how the two containers grow, drop elements and fail, and where the binary searches
 * land among equal elements. Items copies a container into a vector through its iterators, so the
 * checks see just the live elements in order. Capacity and stale slots are checked through the
 * containers' own methods.
 */
#include <gmock/gmock.h>

#include "framework/collections/lstack.h"
#include "framework/collections/ring_buffer.h"
#include "framework/collections/traits.h"

namespace quennet {
namespace {

using testing::ElementsAre;

template <class Sequence>
std::vector<int> Items(const Sequence& sequence) {
  std::vector<int> items;
  for (const int item : sequence) items.push_back(item);
  return items;
}

TEST(LStack, GrowsByDoublingOrToExactlyWhatIsAsked) {
  LStack<int> stack;
  for (int i = 0; i < 9; ++i) stack.Push(i);
  EXPECT_EQ(stack.Capacity(), 16);
  stack.EnsureCap(5);
  stack.EnsureCap(20);
  EXPECT_EQ(stack.Capacity(), 20);
  // SetCount grows to the exact count, unlike Push, which has doubled to 16 for nine elements.
  stack.SetCount(23);
  EXPECT_EQ(stack.Capacity(), 23);
  EXPECT_THROW(stack.SetCount(-1), std::overflow_error);
  EXPECT_ANY_THROW(LStack<int>(0).Push(1));
}

TEST(LStack, RemovalClearsTheSlotButClearDoesNot) {
  LStack<int> stack;
  stack.AddRange(std::vector{4, 1, 3, 2, 5});
  stack.Sort();
  stack.RemoveAt(1);
  EXPECT_THAT(Items(stack), ElementsAre(1, 3, 4, 5));
  stack.SwapRemoveAt(0);
  EXPECT_THAT(Items(stack), ElementsAre(5, 3, 4));
  // Get reads past the count and finds the freed slot zeroed, whereas the index operator checks
  // the count and throws.
  EXPECT_EQ(stack.Get(3), 0);
  EXPECT_THROW(stack[3], std::out_of_range);

  stack.Clear();
  EXPECT_FALSE(stack.Pop());
  EXPECT_ANY_THROW(stack.Top());
  stack.SetCount(2);
  // The old values reappear because Clear resets the count and leaves the storage as it was.
  EXPECT_THAT(Items(stack), ElementsAre(5, 3));
}

TEST(RingBuffer, PushesOverwriteTheOtherEndAndAddGrows) {
  RingBuffer<int> ring(3);
  for (const int value : {1, 2, 3, 4}) ring.PushBack(value);
  EXPECT_THAT(Items(ring), ElementsAre(2, 3, 4));
  ring.PushFront(0);
  EXPECT_THAT(Items(ring), ElementsAre(0, 2, 3));
  ring.Add(5);
  EXPECT_EQ(ring.Capacity(), 4);
  EXPECT_FALSE(ring.IsReadOnly());
  // In a full ring the slot behind the tail is also the front one, so the 6 replaces the 0, and
  // BumpBack then makes it the last element.
  ring.GetTailRef() = 6;
  ring.BumpBack();
  // Asking for less than the ring holds must not lose any of the four elements.
  ring.SetCapacity(2);
  EXPECT_THAT(Items(ring), ElementsAre(2, 3, 5, 6));

  ring.RemoveAt(1);
  EXPECT_FALSE(ring.Contains(3));
  EXPECT_EQ(ring.PopBack(), 6);
  EXPECT_EQ(ring.PopFront(), 2);
  ring.Clear();
  EXPECT_THROW(ring.PopBack(), std::out_of_range);
  EXPECT_THROW(RingBuffer<int>(0).PushFront(1), std::out_of_range);
}

TEST(BinarySearch, FindsTheLastAndTheFirstAmongEquals) {
  struct Probe {
    int CompareTo(int element) const { return value - element; }
    int value;
  };
  static_assert(Traits::ISlice<Traits::ListTraits<int>, int> && Traits::IRefSlice<LStack<int>, int>);
  List<int> list{9, 1, 3, 3, 5, 0};
  std::vector<int> maxLE;
  std::vector<int> minGE;
  for (int value = 0; value <= 6; ++value) {
    // The search covers indexes 1 to 4, holding 1 3 3 5; the 9 and the 0 outside would break the
    // order. For 3 this gives the last equal index, 3, and below every element it gives 0, one
    // before the range.
    maxLE.push_back(Traits::BiSearchMaxLE(Traits::ListTraits(list), Probe{value}, 1, 4));
    // For 3 this gives the first equal index, 2, and above every element it gives 5, one past the
    // range.
    minGE.push_back(Traits::BiSearchMinGE(Traits::ListTraits(list), Probe{value}, 1, 4));
  }
  EXPECT_THAT(maxLE, ElementsAre(0, 1, 1, 3, 3, 4, 4));
  EXPECT_THAT(minGE, ElementsAre(1, 1, 2, 2, 4, 4, 5));
}

}  // namespace
}  // namespace quennet
