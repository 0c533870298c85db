/*
 * Turns SDL's events into queued keys, break requests and window upkeep. takeKey, discardKeys and
 * breakRequested pump the pending events first, so their answers include input that arrived just
 * before the call. handleEvent passes an event to the handler for its kind: keys and break
 * requests collect in keys_, while display events redraw the kept frame or upload it again. The
 * key and text handlers share dropTextOfThisPress_, which keeps one Ctrl+letter press from being
 * queued twice.
 */
#include "hosts/sdl/sdl_host_class.h"

#include <SDL.h>

#include <chrono>
#include <string>

#include "hosts/posix/pictures_folder.h"
#include "hosts/posix/png_file.h"
#include "hosts/sdl/sdl_keymap.h"

namespace horoskop {

std::optional<KeyEvent> SdlHost::takeKey() {
  pumpEvents();
  return keys_.take();
}

void SdlHost::discardKeys() {
  // Pumped before clearing: keys still waiting in SDL's own queue would otherwise turn up at the
  // next takeKey.
  pumpEvents();
  keys_.clear();
}

bool SdlHost::breakRequested() {
  pumpEvents();
  return breakPending();
}

void SdlHost::pumpEvents() {
  // Done ahead of the video check, so that it also happens when there is no window.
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
      // Ctrl+C arrives as code 3 and sets the flag; a letter typed without Ctrl never does.
      dropTextOfThisPress_ = down.key.code >= 1 && down.key.code <= 26 && (event.keysym.mod & KMOD_CTRL);
      break;
    case KeyAction::Break:
      keys_.requestBreak();
      break;
    case KeyAction::ToggleFullscreen:
      // A held key repeats its key-down event, which would switch the mode back and forth.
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
  // Without a path nothing is written, and the name is read below only after a successful write.
  const bool saved = file && writeIndexedPng(*file, window_->raster(), window_->palette());
  const std::string note = saved ? "Bildschirmfoto gespeichert: " + file->filename().string()
                                 : std::string("Das Bildschirmfoto konnte nicht gespeichert werden");
  window_->showNote(note, Clock::now() + std::chrono::seconds(2));
}

}  // namespace horoskop
