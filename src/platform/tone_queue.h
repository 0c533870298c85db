// The bookkeeping of the loudspeaker's tone queue in timer counts: when each
// queued tone starts and ends, and so how many are still queued or sounding.
// Hosts keep it by their clock, so that the program runs the same with or
// without an audio device; the device only makes the tones audible.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

namespace horoskop {

class ToneQueue {
 public:
  // Queues a tone right after the queued ones, or now when none is; returns
  // the timer count at which it starts.
  std::int64_t add(std::int64_t nowCounts, std::uint32_t lengthUnits);
  // Tones queued or sounding at that time.
  std::size_t pending(std::int64_t nowCounts);
  // Silence from that time on: the queue is emptied.
  void clear(std::int64_t nowCounts);
  // The timer count at which the last queued tone ends (or ended).
  std::int64_t endCounts() const { return endCounts_; }

 private:
  std::deque<std::int64_t> ends_;  // in the order queued, so in ascending order
  std::int64_t endCounts_ = 0;
};

}  // namespace horoskop
