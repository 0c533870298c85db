#include "hosts/sdl/sdl_host_class.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>

namespace horoskop {

void SdlHost::sleepUntil(Clock::time_point deadline, WaitUntil until) {
  pumpEvents();
  while (true) {
    if (until == WaitUntil::KeyOrNextTick && (!keys_.empty() || breakPending())) return;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return;
    if (!windowShown_) {
      std::this_thread::sleep_until(deadline);
      continue;
    }
    // Whole milliseconds, rounded up: the loop ends at the deadline, not before.
    const auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::max<std::int64_t>(remaining.count(), 1)))) {
      handleEvent(event);
      pumpEvents();
    }
  }
}

void SdlHost::wait(WaitUntil until) { sleepUntil(clock_.timeOf(nextTickStart(clock_.nowCounts())), until); }

// The queue's timing is kept by the clock, so that the program runs the same
// without an audio device; the device only makes it audible.
void SdlHost::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  toneQueue_.add(clock_.nowCounts(), lengthUnits);
  if (audio_) {
    audio_->queueTone(divisor, lengthUnits);
    audioUsed_ = true;
  }
}

void SdlHost::stopTones() {
  toneQueue_.clear(clock_.nowCounts());
  if (audio_) audio_->stop();
}

void SdlHost::drainTones() {
  sleepUntil(clock_.timeOf(toneQueue_.endCounts()), WaitUntil::NextTick);
  if (!audio_ || !audioUsed_) return;
  // The device runs ahead of the clock by up to a buffer; let it finish, then
  // let it play out what it has been handed.
  const Clock::time_point giveUp = Clock::now() + std::chrono::milliseconds(500);
  while (!audio_->idle() && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::this_thread::sleep_for(std::chrono::duration<double>(2 * audio_->bufferSeconds()));
  audioUsed_ = false;
}

}  // namespace horoskop
