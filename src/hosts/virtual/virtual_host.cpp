/*
 * Plays the machine without a screen, keyboard or real clock, and records what the program shows,
 * sounds and prints. Time is the counter now_, in timer input counts, which wait() moves forward
 * in jumps, so a run does not depend on the computer's speed. Scripted keys wait in scripted_,
 * sorted by due time, and pass to keys_ once now_ reaches them; the methods that read keys or wait
 * trigger that delivery themselves.
 */
#include "hosts/virtual/virtual_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "hosts/common/shown_frame.h"
#include "platform/cp437.h"

namespace horoskop {
namespace {

std::int64_t secondsToCounts(double seconds) { return std::llround(seconds * static_cast<double>(kTimerInputHz)); }

}  // namespace

// The clamp bounds the count to be stored and makes a negative limit zero, which requests a break
// at the first delivery.
VirtualHost::VirtualHost(VirtualHostOptions options)
    : options_(options), maxCounts_(secondsToCounts(std::clamp(options.maxSeconds, 0.0, 1e7))) {}

void VirtualHost::typeKeys(const std::vector<ScriptedKey>& keys) {
  for (const auto& key : keys) scripted_.push_back({secondsToCounts(key.atSeconds), key.key, key.isBreak});
  // Stability matters: keys with no pause between them share one time and must stay in typed
  // order. Sorting the whole queue also merges the keys of an earlier call.
  std::stable_sort(scripted_.begin(), scripted_.end(),
                   [](const PendingKey& a, const PendingKey& b) { return a.atCounts < b.atCounts; });
  deliverDueKeys();
}

void VirtualHost::deliverDueKeys() {
  // Sorted order lets the loop stop at the first key that is not yet due.
  while (!scripted_.empty() && scripted_.front().atCounts <= now_) {
    if (scripted_.front().isBreak) {
      keys_.requestBreak();
    } else {
      keys_.push(scripted_.front().key);
    }
    scripted_.pop_front();
  }
  // Past the time limit the request is renewed at every delivery, not made just once.
  if (now_ >= maxCounts_) keys_.requestBreak();
}

void VirtualHost::presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) {
  // Another raster: nothing of the last frame can be kept. The palette is
  // kept beside the frame, so a new one replaces no row.
  const ShownFrame shown = &raster == lastSource_ ? ShownFrame::Kept : ShownFrame::Replaced;
  const RowRange rows = rowsToConvert(shown, firstRow, lastRow);
  if (!rows.empty()) {
    const std::size_t start = static_cast<std::size_t>(rows.first) * kScreenWidth;
    const std::size_t count = static_cast<std::size_t>(rows.last - rows.first + 1) * kScreenWidth;
    std::copy_n(raster.begin() + static_cast<std::ptrdiff_t>(start), count,
                lastFrame_.begin() + static_cast<std::ptrdiff_t>(start));
  }
  lastSource_ = &raster;
  lastPalette_ = palette;
  ++framesPresented_;
  // Called last, so that the receiver finds the stored frame and the count already up to date.
  if (onFrame) onFrame(raster, palette, framesPresented_);
}

std::optional<KeyEvent> VirtualHost::takeKey() {
  deliverDueKeys();
  return keys_.take();
}

// Drops only keys already delivered; those still scripted for later will come.
void VirtualHost::discardKeys() { keys_.clear(); }

bool VirtualHost::breakRequested() {
  deliverDueKeys();
  return keys_.breakRequested();
}

std::uint64_t VirtualHost::clockTicks() { return static_cast<std::uint64_t>(clockTickAt(now_)); }

// Time jumps to the next tick boundary; a wait for a key ends earlier when a
// scripted key or Ctrl+Break comes due, as the real keyboard would wake it.
void VirtualHost::wait(WaitUntil until) {
  std::int64_t next = nextTickStart(now_);
  if (until == WaitUntil::KeyOrNextTick) {
    // A key is already waiting, so the call returns without moving time.
    if (!keys_.empty()) return;
    // The max keeps an overdue key from turning time back.
    if (!scripted_.empty()) next = std::min(next, std::max(now_, scripted_.front().atCounts));
    // The limit wakes the wait only while it lies ahead; once passed, it would pull time
    // backwards.
    if (maxCounts_ > now_) next = std::min(next, maxCounts_);
  }
  now_ = next;
  deliverDueKeys();
}

CalendarDate VirtualHost::today() {
  using namespace std::chrono;
  // Whole midnights passed since the start date: a start at second 86390 and 15 seconds of run
  // give 86405 / 86400 = 1.
  const auto elapsedDays = (options_.secondsOfDay + now_ / kTimerInputHz) / 86400;
  const sys_days start = year_month_day{year{options_.date.year}, month{static_cast<unsigned>(options_.date.month)},
                                        day{static_cast<unsigned>(options_.date.day)}};
  // Counting in days since the epoch carries over month ends and leap years.
  const sys_days current = start + days{elapsedDays};
  const year_month_day ymd{current};
  // The weekday counts from Sunday as 0.
  return CalendarDate{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                      static_cast<int>(static_cast<unsigned>(ymd.day())),
                      static_cast<int>(weekday{current}.c_encoding())};
}

void VirtualHost::queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) {
  // The time recorded is the start the queue returns, not the moment of the call.
  const std::int64_t start = toneQueue_.add(now_, lengthUnits);
  tones_.push_back({timerCountsToSeconds(start), divisor, lengthUnits});
}

void VirtualHost::emit(const std::string& utf8) {
  transcript_ += utf8;
  // Flushed at each write, so the stream keeps pace with the transcript.
  if (consoleStream) consoleStream->write(utf8.data(), static_cast<std::streamsize>(utf8.size())).flush();
}

// The four unnamed numbers are ignored: the transcript keeps text in the order of writing, without
// position.
void VirtualHost::consoleWrite(int, int, std::string_view text, int, int) { emit(cp437ToUtf8(text)); }

void VirtualHost::consoleNewLine() { emit("\n"); }

}  // namespace horoskop
