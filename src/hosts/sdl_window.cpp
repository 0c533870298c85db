/*
 * Converts the 16-colour raster to 32-bit pixels, keeps them in a texture and draws that texture
 * centred in the window. present() does the whole path and ends in redraw(), which needs only the
 * texture and the current output size, so an expose, a resize or a full-screen switch costs no new
 * conversion. create() makes the window hidden, and show() reveals it and draws.
 */
#include "hosts/sdl_window.h"

#include <algorithm>

#include "hosts/png_file.h"

namespace horoskop {
namespace {

constexpr const char* kTitle = "Horoskop";

// The initial size: the largest whole factor for which the window and its
// frame fit on the desktop.
int initialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = usable.w / kScreenWidth;
  // A tenth of the height is left for the title bar. A usable area of 2560x1400 gives 4 by width
  // but 1260 / 480 = 2 by height, so the factor is 2.
  const int byHeight = (usable.h * 9 / 10) / kScreenHeight;
  // A desktop too small for even one raster still gets factor 1.
  return std::max(1, std::min(byWidth, byHeight));
}

Uint32 argb(std::uint8_t paletteValue) {
  const Rgb colour = paletteColour(paletteValue);
  return 0xFF000000u | static_cast<Uint32>(colour.red) << 16 | static_cast<Uint32>(colour.green) << 8 | colour.blue;
}

}  // namespace

SDL_Rect rasterArea(int width, int height) {
  // For 1920x1080 the factors are 3 and 2, so the raster takes 1280x960 at (320, 60).
  const int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  int shownWidth = kScreenWidth * scale;
  int shownHeight = kScreenHeight * scale;
  if (scale < 1) {
    // Multiplying before dividing matters, since 640 / 480 alone is 1 in whole numbers. An area of
    // 600x480 gives 600x450 at (0, 15).
    shownWidth = std::min(width, height * kScreenWidth / kScreenHeight);
    shownHeight = std::min(height, width * kScreenHeight / kScreenWidth);
  }
  return SDL_Rect{(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

std::unique_ptr<SdlWindow> SdlWindow::create() {
  const int scale = initialScale();
  SDL_Window* window =
      SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight)
                                  : nullptr;
  // Reached when either the renderer or the texture failed. No SdlWindow owns the handles yet, so
  // they are released by hand.
  if (!texture) {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, texture));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
    : window_(window), renderer_(renderer), texture_(texture), pixels_(kScreenWidth * kScreenHeight, 0xFF000000u) {}

SdlWindow::~SdlWindow() {
  // The texture belongs to the renderer and the renderer to the window, so they go in the reverse
  // order of their making.
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  redraw();
}

void SdlWindow::present(const Raster& raster, const Palette& palette) {
  raster_ = raster;
  palette_ = palette;
  hasFrame_ = true;
  std::array<Uint32, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(palette[i]);
  // The mask keeps the index inside the 16 colours whatever the raster's upper bits hold.
  std::transform(raster.begin(), raster.end(), pixels_.begin(), [&](std::uint8_t index) { return colours[index & 15]; });
  // The pitch is in bytes: 640 pixels of 4 bytes make 2560.
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), kScreenWidth * static_cast<int>(sizeof(Uint32)));
  redraw();
}

void SdlWindow::redraw() {
  int width = 0, height = 0;
  // The size is in pixels, which on a high-DPI display can exceed the window's own size.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Paints the border, and must be done each time because the back buffer's content is undefined
  // after a present.
  SDL_RenderClear(renderer_);
  const SDL_Rect area = rasterArea(width, height);
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
}

void SdlWindow::toggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw();
}

}  // namespace horoskop
