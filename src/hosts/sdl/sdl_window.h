// The window that shows the raster: 640x480 through the palette, scaled by the
// largest whole factor that fits, nearest neighbour, black border.
#pragma once

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/common/shown_frame.h"
#include "platform/host.h"

namespace horoskop {

// The part of a drawable area of width x height pixels that shows the raster:
// centred, the largest whole multiple of 640x480 that fits, or the raster
// shrunk to fit when not even one does.
SDL_Rect rasterArea(int width, int height);

// Whether a renderer of this name, on a GL implementation of this name (empty
// when it is not a GL renderer), draws on a graphics processor. GL drivers that
// rasterise on the processor cost a dozen threads and more time than SDL's own
// software renderer, for the same picture.
bool rendererIsAccelerated(std::string_view rendererName, std::string_view glRendererName);

// "Horoskop", or "Horoskop – NAME" for the folder of a further person
// (…/profiles/NAME), so that two people's windows can be told apart.
std::string windowTitle(const std::filesystem::path& folder);

class SdlWindow {
 public:
  using Clock = std::chrono::steady_clock;

  // A hidden window, or nothing when none can be made. Video must be initialised.
  static std::unique_ptr<SdlWindow> create(std::string title);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void show();
  // Shows the raster; only rows firstRow..lastRow differ from the frame shown
  // before (none when firstRow > lastRow), unless the palette changed.
  void present(const Raster& raster, const Palette& palette, int firstRow, int lastRow);
  void redraw();    // the last frame again, after an expose or resize
  void reupload();  // the same, after the renderer lost the texture's content
  void toggleFullscreen();
  // The window's title says `note` until `until`, then its name again.
  void showNote(const std::string& note, Clock::time_point until);
  void expireNote(Clock::time_point now);
  const char* rendererName() const { return rendererName_.c_str(); }

  bool hasFrame() const { return hasFrame_; }
  const Raster& raster() const { return raster_; }
  const Palette& palette() const { return palette_; }

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, std::string title);
  void uploadRows(RowRange rows);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::string title_;
  std::string rendererName_;
  std::vector<std::uint32_t> pixels_;
  bool hasFrame_ = false;
  Raster raster_{};
  Palette palette_{};
  // Full screen done by the window itself, where no window manager does it.
  bool ownFullscreen_ = false;
  SDL_Rect windowedBounds_{};
  std::optional<Clock::time_point> noteUntil_;
};

}  // namespace horoskop
