// The window that shows the raster: 640x480 through the palette, scaled by the
// largest whole factor that fits, nearest neighbour, black border.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/host.h"

namespace horoskop {

// The part of a drawable area of width x height pixels that shows the raster:
// centred, the largest whole multiple of 640x480 that fits, or the raster
// shrunk to fit when not even one does.
SDL_Rect rasterArea(int width, int height);

class SdlWindow {
 public:
  // A hidden window, or nothing when none can be made. Video must be initialised.
  static std::unique_ptr<SdlWindow> create();
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  void show();
  void present(const Raster& raster, const Palette& palette);
  void redraw();  // the last frame again, after an expose or resize
  void toggleFullscreen();
  Uint32 id() const { return SDL_GetWindowID(window_); }

  bool hasFrame() const { return hasFrame_; }
  const Raster& raster() const { return raster_; }
  const Palette& palette() const { return palette_; }

 private:
  SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::vector<Uint32> pixels_;
  bool hasFrame_ = false;
  Raster raster_{};
  Palette palette_{};
};

}  // namespace horoskop
