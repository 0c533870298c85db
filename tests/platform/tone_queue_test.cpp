#include "platform/tone_queue.h"

#include <gtest/gtest.h>

#include "platform/timer.h"

namespace horoskop {
namespace {

constexpr std::int64_t kUnit = kTimerCountsPerToneUnit;

TEST(ToneQueueTest, TonesFollowEachOtherAndEndOneByOne) {
  ToneQueue queue;
  EXPECT_EQ(queue.add(100, 32), 100);                 // silent: starts now
  EXPECT_EQ(queue.add(150, 64), 100 + 32 * kUnit);    // right after the first
  EXPECT_EQ(queue.endCounts(), 100 + 96 * kUnit);
  EXPECT_EQ(queue.pending(100 + 32 * kUnit - 1), 2u);
  EXPECT_EQ(queue.pending(100 + 32 * kUnit), 1u);     // a tone ends at its end count
  EXPECT_EQ(queue.pending(100 + 96 * kUnit), 0u);
  // After a pause the next tone starts when it is queued, not when the last ended.
  EXPECT_EQ(queue.add(100 + 200 * kUnit, 1), 100 + 200 * kUnit);
}

TEST(ToneQueueTest, ClearingSilencesAtOnceAndTheNextToneStartsThen) {
  ToneQueue queue;
  queue.add(0, 1000);
  queue.add(0, 1000);
  queue.clear(5 * kUnit);
  EXPECT_EQ(queue.pending(5 * kUnit), 0u);
  EXPECT_EQ(queue.endCounts(), 5 * kUnit);
  EXPECT_EQ(queue.add(6 * kUnit, 32), 6 * kUnit);
}

}  // namespace
}  // namespace horoskop
