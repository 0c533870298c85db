// A deterministic host for tests and tools: a virtual clock that jumps instead
// of waiting, keys typed from a script at virtual times, and frames, tones and
// console output recorded instead of shown.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/common/key_queue.h"
#include "hosts/virtual/key_script.h"
#include "platform/host.h"
#include "platform/tone_queue.h"

namespace horoskop {

struct VirtualHostOptions {
  CalendarDate date{1994, 12, 5, 1};
  int secondsOfDay = 12 * 3600;  // local time of the start
  int countryCode = 49;
  bool vgaPresent = true;
  double maxSeconds = 600;  // then Ctrl+Break, as if the user pressed it
};

struct RecordedTone {
  double startSeconds = 0;
  std::uint16_t divisor = 0;
  std::uint32_t lengthUnits = 0;  // 1/32 clock tick
};

class VirtualHost : public Host {
 public:
  // Virtual time runs in counts of the timer input: exact ticks.
  explicit VirtualHost(VirtualHostOptions options = {});

  // Keys typed from the start; times are relative to the virtual start.
  void typeKeys(const std::vector<ScriptedKey>& keys);
  void typeScript(std::string_view script) { typeKeys(parseKeyScript(script)); }

  double elapsedSeconds() const { return timerCountsToSeconds(now_); }
  const std::vector<RecordedTone>& tones() const { return tones_; }
  const std::string& consoleTranscript() const { return transcript_; }  // UTF-8
  bool graphicsOpen() const { return graphicsOpen_; }
  int framesPresented() const { return framesPresented_; }
  // The last frame shown on the graphics screen (kept after it closes).
  const Raster& lastFrame() const { return lastFrame_; }
  const Palette& lastPalette() const { return lastPalette_; }
  bool hasFrame() const { return framesPresented_ > 0; }

  // Called with every frame shown; the runner writes them out.
  std::function<void(const Raster&, const Palette&, int frameNumber)> onFrame;
  // Console output also goes here when set (UTF-8).
  std::ostream* consoleStream = nullptr;

  // Display
  bool vgaPresent() override { return options_.vgaPresent; }
  void openGraphics() override { graphicsOpen_ = true; }
  void closeGraphics() override { graphicsOpen_ = false; }
  // Copies only the rows that changed when the raster is the one presented
  // last: a day of ticker steps is hundreds of thousands of frames.
  void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) override;
  // KeyInput
  std::optional<KeyEvent> takeKey() override;
  void discardKeys() override;
  bool breakRequested() override;
  // Timer
  std::uint64_t clockTicks() override;
  void wait(WaitUntil until) override;
  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) override;
  std::size_t queuedTones() override { return toneQueue_.pending(now_); }
  void stopTones() override { toneQueue_.clear(now_); }
  void drainTones() override { now_ = std::max(now_, toneQueue_.endCounts()); }
  // Calendar
  CalendarDate today() override;
  int countryCode() override { return options_.countryCode; }
  // Console
  void consoleClear() override {}
  void consoleWrite(int row, int column, std::string_view text, int foreground, int background) override;
  void consoleNewLine() override;
  void consoleFinalMessage(std::string_view) override {}

 private:
  struct PendingKey {
    std::int64_t atCounts = 0;
    KeyEvent key{};
    bool isBreak = false;
  };
  void deliverDueKeys();
  void emit(const std::string& utf8);

  VirtualHostOptions options_;
  std::int64_t now_ = 0;
  std::int64_t maxCounts_ = 0;
  std::deque<PendingKey> scripted_;
  KeyQueue keys_;
  std::vector<RecordedTone> tones_;
  ToneQueue toneQueue_;
  bool graphicsOpen_ = false;
  int framesPresented_ = 0;
  Raster lastFrame_{};
  Palette lastPalette_{};
  const Raster* lastSource_ = nullptr;  // the raster that lastFrame_ was copied from
  std::string transcript_;
};

}  // namespace horoskop
