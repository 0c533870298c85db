// The SDL host's class, shared by its source files: sdl_host.cpp (start,
// display and console), sdl_host_events.cpp (window events and keys) and
// sdl_host_time.cpp (waits and tones).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "hosts/common/key_queue.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/steady_clock.h"
#include "hosts/posix/terminal_console.h"
#include "hosts/posix/termination_signals.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/host.h"
#include "platform/tone_queue.h"

namespace horoskop {

class SdlHost : public Host {
 public:
  using Clock = SteadyClock::Clock;

  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Display
  bool vgaPresent() override;
  void openGraphics() override;
  void closeGraphics() override;
  void presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) override;
  // KeyInput
  std::optional<KeyEvent> takeKey() override;
  void discardKeys() override;
  bool breakRequested() override;
  // Timer
  std::uint64_t clockTicks() override { return static_cast<std::uint64_t>(clockTickAt(clock_.nowCounts())); }
  void wait(WaitUntil until) override;
  void queueTone(std::uint16_t divisor, std::uint32_t lengthUnits) override;
  std::size_t queuedTones() override { return toneQueue_.pending(clock_.nowCounts()); }
  void stopTones() override;
  void drainTones() override;
  // Calendar
  CalendarDate today() override { return localToday(); }
  int countryCode() override { return localeCountryCode(); }
  // Console
  void consoleClear() override { console_.clear(); }
  void consoleWrite(int row, int column, std::string_view text, int foreground, int background) override {
    console_.write(row, column, text, foreground, background);
  }
  void consoleNewLine() override { console_.newLine(); }
  void consoleFinalMessage(std::string_view text) override;
  void consoleFatalError(std::string_view report, const FatalError& error,
                         const std::filesystem::path& folder) override;

 private:
  void pumpEvents();
  // The message on the console and, started from the desktop, in a box with
  // `boxAddition` after it.
  void finalMessageAndBox(std::string_view text, const std::string& boxAddition);
  void handleEvent(const SDL_Event& event);
  void handleWindowEvent(const SDL_WindowEvent& event);
  void handleKeyDown(const SDL_KeyboardEvent& event);
  void handleTextInput(const SDL_TextInputEvent& event);
  // Sleeps until the deadline, handling window events meanwhile; with
  // KeyOrNextTick it returns as soon as a key (or Ctrl+Break) is there.
  void sleepUntil(Clock::time_point deadline, WaitUntil until);
  void saveScreenshot();
  bool breakPending() const { return keys_.breakRequested() || TerminationSignals::received(); }

  TerminalConsole console_;  // declared first: the terminal is restored last
  TerminationSignals signals_;
  SteadyClock clock_;
  bool videoTried_ = false;
  bool videoReady_ = false;
  std::unique_ptr<SdlWindow> window_;
  bool windowShown_ = false;
  std::unique_ptr<SdlAudio> audio_;
  bool audioUsed_ = false;
  KeyQueue keys_;
  // Set by Ctrl+letter: the text input a system may send for the same press is dropped.
  bool dropTextOfThisPress_ = false;
  ToneQueue toneQueue_;
};

}  // namespace horoskop
