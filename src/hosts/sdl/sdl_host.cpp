#include "hosts/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <thread>

#include "hosts/common/key_queue.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/steady_clock.h"
#include "hosts/posix/pictures_folder.h"
#include "hosts/posix/png_file.h"
#include "hosts/posix/quiet_standard_error.h"
#include "hosts/posix/terminal_console.h"
#include "hosts/posix/termination_signals.h"
#include "hosts/sdl/sdl_audio.h"
#include "hosts/sdl/sdl_keymap.h"
#include "hosts/sdl/sdl_message_box.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/cp437.h"
#include "platform/fatal_error_explanation.h"
#include "platform/tone_queue.h"

namespace horoskop {
namespace {

using Clock = SteadyClock::Clock;

bool environmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// A window needs a display; SDL's own choice is respected when one is named.
bool displayAvailable() {
  return environmentSet("DISPLAY") || environmentSet("WAYLAND_DISPLAY") || environmentSet("SDL_VIDEODRIVER");
}

// Whether SDL_VIDEODRIVER (one name, or several separated by commas) names the driver.
bool driverAskedFor(std::string_view driver) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  std::string_view names = asked ? asked : "";
  while (!names.empty()) {
    const std::size_t comma = names.find(',');
    if (names.substr(0, comma) == driver) return true;
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  }
  return false;
}

// The program runs in the folder of its files.
std::string titleHere() {
  std::error_code error;
  return windowTitle(std::filesystem::current_path(error));
}

// When no display can be opened, SDL falls back to drivers that show nothing
// to anybody; a window there would wait for keys that never come.
bool driverShowsAWindow() {
  const char* current = SDL_GetCurrentVideoDriver();
  const std::string_view driver = current ? current : "";
  return (driver != "offscreen" && driver != "dummy") || driverAskedFor(driver);
}

class SdlHost : public Host {
 public:
  SdlHost();
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Display
  bool vgaPresent() override;
  void openGraphics() override;
  void closeGraphics() override;
  void present(const Raster& raster, const Palette& palette) override;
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

SdlHost::SdlHost() : console_(std::cout, std::cerr, TerminalConsole::standardOutputKind(), STDOUT_FILENO) {
  // The host handles SIGINT and SIGTERM itself, as Ctrl+Break.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A horoscope that waits for a key is no reason to keep the screen awake.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Horoskop");
  if (SDL_Init(0) != 0) return;
  // The audio device is opened at the start, so that the first tone is not
  // late by the time it takes to open it.
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) audio_ = SdlAudio::open();
}

SdlHost::~SdlHost() {
  audio_.reset();
  window_.reset();
  SDL_Quit();
}

bool SdlHost::vgaPresent() {
  if (!videoTried_) {
    videoTried_ = true;
    if (displayAvailable() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (driverShowsAWindow()) window_ = SdlWindow::create(titleHere());
      videoReady_ = window_ != nullptr;
      if (!videoReady_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
  }
  return videoReady_;
}

void SdlHost::openGraphics() {
  if (!vgaPresent()) return;
  if (!window_) window_ = SdlWindow::create(titleHere());
  if (!window_) return;
  window_->show();
  windowShown_ = true;
  SDL_StartTextInput();
  pumpEvents();
}

void SdlHost::closeGraphics() {
  pumpEvents();  // keys typed up to now stay in the queue
  window_.reset();
  windowShown_ = false;
}

void SdlHost::present(const Raster& raster, const Palette& palette) {
  presentRows(raster, palette, 0, kScreenHeight - 1);
}

void SdlHost::presentRows(const Raster& raster, const Palette& palette, int firstRow, int lastRow) {
  if (windowShown_) window_->present(raster, palette, firstRow, lastRow);
  pumpEvents();
}

// Started from the desktop, the program has no terminal that would show why
// it ended: the message also appears in a box of its own.
void SdlHost::consoleFinalMessage(std::string_view text) { finalMessageAndBox(text, {}); }

// The box says in German what the report's number means.
void SdlHost::consoleFatalError(std::string_view report, const FatalError& error, const std::filesystem::path& folder) {
  finalMessageAndBox(report, "\n\n" + explainFatalError(error, folder.string()));
}

void SdlHost::finalMessageAndBox(std::string_view text, const std::string& boxAddition) {
  console_.finalMessage(text);
  if (TerminalConsole::startedFromTerminal()) return;
  showMessageBox(cp437ToUtf8(text) + boxAddition, TerminationSignals::received);
}

std::optional<KeyEvent> SdlHost::takeKey() {
  pumpEvents();
  return keys_.take();
}

void SdlHost::discardKeys() {
  pumpEvents();
  keys_.clear();
}

bool SdlHost::breakRequested() {
  pumpEvents();
  return breakPending();
}

void SdlHost::pumpEvents() {
  if (audio_) audio_->closeWhenIdle(Clock::now());
  if (!videoReady_) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(event);
  if (windowShown_) window_->expireNote(Clock::now());
}

void SdlHost::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      keys_.requestBreak();
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      handleKeyDown(event.key);
      break;
    case SDL_KEYUP:
      dropTextOfThisPress_ = false;
      break;
    case SDL_TEXTINPUT:
      handleTextInput(event.text);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture's content may be gone: upload the kept frame again.
      if (windowShown_ && window_->hasFrame()) window_->reupload();
      break;
    default:
      break;
  }
}

void SdlHost::handleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      keys_.requestBreak();  // the close button ends the program as Ctrl+Break does
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      if (windowShown_) window_->redraw();
      break;
    default:
      break;
  }
}

void SdlHost::handleKeyDown(const SDL_KeyboardEvent& event) {
  dropTextOfThisPress_ = false;
  const KeyDown down = translateKeyDown(event.keysym.sym, event.keysym.mod);
  switch (down.action) {
    case KeyAction::Key:
      keys_.push(down.key);
      dropTextOfThisPress_ = down.key.code >= 1 && down.key.code <= 26 && (event.keysym.mod & KMOD_CTRL);
      break;
    case KeyAction::Break:
      keys_.requestBreak();
      break;
    case KeyAction::ToggleFullscreen:
      if (windowShown_ && !event.repeat) window_->toggleFullscreen();
      break;
    case KeyAction::Screenshot:
      if (!event.repeat) saveScreenshot();
      break;
    case KeyAction::None:
      break;
  }
}

void SdlHost::handleTextInput(const SDL_TextInputEvent& event) {
  if (dropTextOfThisPress_) {
    dropTextOfThisPress_ = false;
    return;
  }
  keys_.push(translateTextInput(event.text));
}

// The title confirms each screenshot for two seconds, with the file's name.
void SdlHost::saveScreenshot() {
  if (!windowShown_ || !window_->hasFrame()) return;
  const auto file = newScreenshotPath(localTimeNow());
  const bool saved = file && writeIndexedPng(*file, window_->raster(), window_->palette());
  const std::string note = saved ? "Bildschirmfoto gespeichert: " + file->filename().string()
                                 : std::string("Das Bildschirmfoto konnte nicht gespeichert werden");
  window_->showNote(note, Clock::now() + std::chrono::seconds(2));
}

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

}  // namespace

std::unique_ptr<Host> makeSdlHost() { return std::make_unique<SdlHost>(); }

}  // namespace horoskop
