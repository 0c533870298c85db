#include "hosts/sdl/sdl_host.h"

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "hosts/common/fatal_error_explanation.h"
#include "hosts/posix/quiet_standard_error.h"
#include "hosts/posix/terminal_console.h"
#include "hosts/posix/termination_signals.h"
#include "hosts/sdl/sdl_host_class.h"
#include "hosts/sdl/sdl_message_box.h"
#include "hosts/sdl/sdl_video_driver.h"
#include "hosts/sdl/sdl_window.h"
#include "platform/cp437.h"

namespace horoskop {
namespace {

// The program runs in the folder of its files.
std::string titleHere() {
  std::error_code error;
  return windowTitle(std::filesystem::current_path(error));
}

}  // namespace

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
    // A display library that finds no display says so in English on standard
    // error (Wayland's without XDG_RUNTIME_DIR); the program's own message
    // says it in German.
    const QuietStandardError quiet;
    if (displayNamed() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (videoDriverShowsAWindow()) window_ = SdlWindow::create(titleHere());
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

std::unique_ptr<Host> makeSdlHost() { return std::make_unique<SdlHost>(); }

}  // namespace horoskop
