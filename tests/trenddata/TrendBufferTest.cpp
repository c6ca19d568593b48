// The ring buffer of the last 50,000 samples: indices, count, wrap-around and
// the order in which the records are handed out.

#include "TrendBuffer.h"
#include "AllocationCount.h"

#include <gtest/gtest.h>

namespace {

// NextIndexWrapsAtTheLastPlace shows the places numbered 1 to 50000, with 50000 wrapping to 1; the
// other tests reach the last place through this constant.
constexpr int Capacity = TrendSampleBuffer::Capacity;

// Sample k carries k in every channel and k as its time.
void storeSamples(TrendSampleBuffer& buffer, int first, int last) {
    // The sixth channel holds -k, so a check on Values[6] tells that channel apart from the other
    // five.
    for (int k = first; k <= last; ++k)
        buffer.StoreSample(TrendValues{k, k, k, k, k, -k}, k);
}

} // namespace

// An empty buffer has start equal to end; a full one does too, so count is what tells them apart.
TEST(TrendBufferTest, StartsEmptyWithBothIndicesAtOne) {
    TrendSampleBuffer buffer;
    EXPECT_EQ(buffer.start(), 1);
    EXPECT_EQ(buffer.end(), 1);
    EXPECT_EQ(buffer.count(), 0);
    EXPECT_TRUE(buffer.isEmpty());
}

TEST(TrendBufferTest, StoresInOrderUntilFull) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, 3);
    EXPECT_EQ(buffer.start(), 1);
    EXPECT_EQ(buffer.end(), 4);
    EXPECT_EQ(buffer.count(), 3);
    EXPECT_EQ(buffer.at(2).Values[6], -2);
    EXPECT_EQ(buffer.at(3).Time, 3);

    // Filling the last place wraps end back to 1, the same place as start, while count reaches
    // Capacity.
    storeSamples(buffer, 4, Capacity);
    EXPECT_EQ(buffer.start(), 1);
    EXPECT_EQ(buffer.end(), 1);
    EXPECT_EQ(buffer.count(), Capacity);
    EXPECT_EQ(buffer.oldest(1).Time, 1);
    EXPECT_EQ(buffer.oldest(Capacity).Time, Capacity);
}

// Sample Capacity+1 lands in place 1 and pushes start to 2, so at(1) holds the newest sample and
// oldest(1) the one in place 2.
TEST(TrendBufferTest, OneMoreThanFullOverwritesTheOldest) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, Capacity + 1);
    EXPECT_EQ(buffer.start(), 2);
    EXPECT_EQ(buffer.end(), 2);
    EXPECT_EQ(buffer.count(), Capacity);
    EXPECT_EQ(buffer.at(1).Time, Capacity + 1);
    EXPECT_EQ(buffer.oldest(1).Time, 2);
    EXPECT_EQ(buffer.oldest(Capacity).Time, Capacity + 1);
}

// After more than three turns, start lies in the middle of the places. oldest(k) must be the very
// object at the k-th place counted from start, and Capacity steps from start end on end. With
// 50,000 places, 151,234 stores leave oldest(1) at time 101,235.
TEST(TrendBufferTest, OldestFollowsTheIndicesAfterManyTurns) {
    TrendSampleBuffer buffer;
    const int stored = 3 * Capacity + 1234;
    storeSamples(buffer, 1, stored);
    ASSERT_EQ(buffer.count(), Capacity);
    int index = buffer.start();
    for (int k = 1; k <= Capacity; ++k) {
        ASSERT_EQ(&buffer.oldest(k), &buffer.at(index)) << k;
        ASSERT_EQ(buffer.oldest(k).Time, stored - Capacity + k);
        TrendSampleBuffer::NextTrendIndex(index);
    }
    EXPECT_EQ(index, buffer.end());
}

TEST(TrendBufferTest, ResetEmptiesAndStartsAgainAtOne) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, Capacity + 7);
    // Reset also puts both indices back to 1, so the next sample goes to place 1 and end moves to
    // 2.
    buffer.ResetTrendBuffer();
    EXPECT_EQ(buffer.start(), 1);
    EXPECT_EQ(buffer.end(), 1);
    EXPECT_EQ(buffer.count(), 0);
    storeSamples(buffer, 9, 9);
    EXPECT_EQ(buffer.count(), 1);
    EXPECT_EQ(buffer.oldest(1).Time, 9);
    EXPECT_EQ(buffer.end(), 2);
}

TEST(TrendBufferTest, NextIndexWrapsAtTheLastPlace) {
    const std::pair<int, int> cases[] = {{1, 2}, {49999, 50000}, {50000, 1}};
    for (const auto& [from, to] : cases) {
        int index = from;
        TrendSampleBuffer::NextTrendIndex(index);
        EXPECT_EQ(index, to) << from;
    }
}

TEST(TrendBufferTest, TheRecorderBufferIsOneLongLivedInstance) {
    EXPECT_EQ(&TrendBuffer(), &TrendBuffer());
}

// Three turns, a reset and more stores must not allocate. The probe afterwards shows that the
// counter sees operator new, so an unchanged count cannot come from a counter that sees nothing.
TEST(TrendBufferTest, StoringAllocatesNothing) {
    TrendSampleBuffer buffer;
    const long before = AllocationCount();
    storeSamples(buffer, 1, 3 * Capacity);
    buffer.ResetTrendBuffer();
    storeSamples(buffer, 1, 10);
    EXPECT_EQ(AllocationCount(), before);
    // The counter does see allocations.
    auto probe = std::make_unique<TrendSampleBuffer>();
    EXPECT_GT(AllocationCount(), before);
}
