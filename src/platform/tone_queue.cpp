/*
 * Keeps only the tones' end times, in ascending order, so counting pending tones just drops
 * expired ones from the front.
 */
#include "platform/tone_queue.h"

#include <algorithm>

#include "platform/timer.h"

namespace horoskop {

std::int64_t ToneQueue::add(std::int64_t nowCounts, std::uint32_t lengthUnits) {
  const std::int64_t start = std::max(nowCounts, endCounts_);
  endCounts_ = start + static_cast<std::int64_t>(lengthUnits) * kTimerCountsPerToneUnit;
  ends_.push_back(endCounts_);
  return start;
}

std::size_t ToneQueue::pending(std::int64_t nowCounts) {
  while (!ends_.empty() && ends_.front() <= nowCounts) ends_.pop_front();
  return ends_.size();
}

void ToneQueue::clear(std::int64_t nowCounts) {
  ends_.clear();
  // Without this reset the next tone would still wait for the discarded ones to end.
  endCounts_ = nowCounts;
}

}  // namespace horoskop
