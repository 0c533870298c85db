/*
 * Shows the raster in an SDL window, enlarged with hard pixel edges. SdlWindow::create builds a
 * hidden window with its renderer and a texture of the raster's size, and show makes it visible.
 * present copies the changed rows into the window's own raster, uploadRows converts them to 32-bit
 * pixels for the texture, and redraw scales the texture into the area that rasterArea gives.
 * Because raster and palette are kept, the picture can be redrawn or uploaded again without asking
 * the caller for it.
 */
#include "hosts/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "hosts/common/display_colour.h"
#include "hosts/posix/png_file.h"
#include "hosts/sdl/sdl_window_manager.h"
#include "hosts/sdl/window_icon.h"

namespace horoskop {
namespace {

constexpr std::string_view kTitle = "Horoskop";
constexpr std::string_view kTitleSeparator = " – ";
// The horoskop command keeps each further person's files in profiles/NAME.
constexpr std::string_view kProfilesFolder = "profiles";

// The initial size: the largest whole factor for which the window and its
// frame fit on the desktop.
int initialScale() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = usable.w / kScreenWidth;
  // A tenth of the height is left for the window's frame. The divisions round down, and the factor
  // stays at least 1 even on a desktop smaller than the raster.
  const int byHeight = (usable.h * 9 / 10) / kScreenHeight;
  return std::max(1, std::min(byWidth, byHeight));
}

Uint32 argb(std::uint8_t paletteValue) {
  const Rgb colour = paletteColour(paletteValue);
  // Opaque ARGB: red 0xAA, green 0x55 and blue 0 give 0xFFAA5500.
  return 0xFF000000u | static_cast<Uint32>(colour.red) << 16 | static_cast<Uint32>(colour.green) << 8 | colour.blue;
}

// A graphics processor shows itself as a render node of the kernel's display
// drivers; without one every renderer draws on the processor.
bool renderNodeExists() {
  // With the error code, a missing /dev/dri ends the loop before it starts instead of throwing,
  // and the answer is false.
  std::error_code error;
  for (std::filesystem::directory_iterator entry("/dev/dri", error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

// Needs a current GL context, so it is called only after an OpenGL renderer has been created.
// Gives an empty string when the function or the name cannot be had.
std::string glRendererName() {
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

// The accelerated renderer where the machine has one, else SDL's software
// renderer; a renderer the user names (SDL_RENDER_DRIVER) is taken as it is.
SDL_Renderer* createRenderer(SDL_Window* window) {
  // A named renderer skips the acceleration check; if it cannot be created, the software renderer
  // below is the fallback.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0)) return renderer;
  } else if (renderNodeExists()) {
    if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      SDL_RendererInfo info{};
      SDL_GetRendererInfo(renderer, &info);
      const std::string_view name = info.name ? info.name : "";
      // SDL may call a renderer accelerated although the GL library behind it draws on the
      // processor, so the GL name is checked too. A rejected renderer is destroyed first, as a
      // window can have only one.
      if (rendererIsAccelerated(name, name.starts_with("opengl") ? glRendererName() : "")) return renderer;
      SDL_DestroyRenderer(renderer);
    }
  }
  // The software renderer's window surface reaches the display directly, not
  // through a GL texture of its own.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

void setWindowIcon(SDL_Window* window) {
  RgbaImage icon;
  if (!readRgbaPng(windowIconPng(), icon)) return;
  // The surface borrows the pixels of icon without copying them, so it must be freed before icon
  // goes out of scope. SDL keeps its own copy of the window icon.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height, 32,
                                                            icon.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

// An empty GL name passes, so renderers other than OpenGL are judged by their own name alone:
// "opengl" with a GL name containing "llvmpipe" is refused, "opengl" with no GL name is accepted.
bool rendererIsAccelerated(std::string_view rendererName, std::string_view glRendererName) {
  if (rendererName.empty() || rendererName == "software") return false;
  for (const std::string_view software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (glRendererName.find(software) != std::string_view::npos) return false;
  return true;
}

SDL_Rect rasterArea(int width, int height) {
  // The largest whole factor that fits both ways, so that every raster pixel has the same size. A
  // window 2.5 rasters wide and 3 high gets factor 2, with a quarter raster width left free on
  // either side.
  const int scale = std::min(width / kScreenWidth, height / kScreenHeight);
  int shownWidth = kScreenWidth * scale;
  int shownHeight = kScreenHeight * scale;
  // The window is smaller than the raster in at least one direction: the picture shrinks to fit
  // and keeps its proportions.
  if (scale < 1) {
    shownWidth = std::min(width, height * kScreenWidth / kScreenHeight);
    shownHeight = std::min(height, width * kScreenHeight / kScreenWidth);
  }
  return SDL_Rect{(width - shownWidth) / 2, (height - shownHeight) / 2, shownWidth, shownHeight};
}

std::string windowTitle(const std::filesystem::path& folder) {
  // A path with a trailing slash has no file name, so its parent is taken: profiles/NAME/ and
  // profiles/NAME both give "Horoskop – NAME".
  const std::filesystem::path plain = folder.has_filename() ? folder : folder.parent_path();
  if (plain.parent_path().filename() != kProfilesFolder || plain.filename().empty()) return std::string(kTitle);
  return std::string(kTitle) + std::string(kTitleSeparator) + plain.filename().string();
}

std::unique_ptr<SdlWindow> SdlWindow::create(std::string title) {
  const int scale = initialScale();
  SDL_Window* window =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                       kScreenHeight * scale, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return nullptr;
  SDL_SetWindowMinimumSize(window, kScreenWidth, kScreenHeight);
  setWindowIcon(window);
  SDL_Renderer* renderer = createRenderer(window);
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                      SDL_TEXTUREACCESS_STREAMING, kScreenWidth, kScreenHeight)
                                  : nullptr;
  // A missing renderer also ends here, as the texture is then null. Whatever was made so far is
  // released, and the caller gets null.
  if (!texture) {
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, texture, std::move(title)));
}

SdlWindow::SdlWindow(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture, std::string title)
    : window_(window),
      renderer_(renderer),
      texture_(texture),
      title_(std::move(title)),
      pixels_(kScreenWidth * kScreenHeight, 0xFF000000u) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) rendererName_ = info.name;
}

SdlWindow::~SdlWindow() {
  // The renderer owns its textures and draws on the window, so the order runs from the dependent
  // object to the one it needs.
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

void SdlWindow::show() {
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  redraw();
}

void SdlWindow::present(const Raster& raster, const Palette& palette, int firstRow, int lastRow) {
  // A changed palette can alter pixels outside the given rows, so the old frame then counts as
  // replaced. The comparison has to come before palette_ is overwritten below.
  const RowRange rows =
      rowsToConvert(hasFrame_ && palette == palette_ ? ShownFrame::Kept : ShownFrame::Replaced, firstRow, lastRow);
  // Nothing new: the window still shows this frame.
  if (rows.empty()) return;
  const std::size_t begin = static_cast<std::size_t>(rows.first) * kScreenWidth;
  // The last row is included: rows 10 to 12 end just before the first pixel of row 13.
  const std::size_t end = static_cast<std::size_t>(rows.last + 1) * kScreenWidth;
  std::copy(raster.begin() + begin, raster.begin() + end, raster_.begin() + begin);
  palette_ = palette;
  hasFrame_ = true;
  // uploadRows reads raster_ and palette_, so both must be up to date by now.
  uploadRows(rows);
  redraw();
}

void SdlWindow::uploadRows(RowRange rows) {
  std::array<std::uint32_t, 16> colours{};
  // The 16 palette entries are converted once per upload, not once per pixel.
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = argb(palette_[i]);
  convertRows(raster_, colours, rows, pixels_.data());
  const SDL_Rect area{0, rows.first, kScreenWidth, rows.last - rows.first + 1};
  SDL_UpdateTexture(texture_, &area, pixels_.data() + static_cast<std::size_t>(rows.first) * kScreenWidth,
                    kScreenWidth * static_cast<int>(sizeof(Uint32)));
}

void SdlWindow::reupload() {
  uploadRows({0, kScreenHeight - 1});
  redraw();
}

void SdlWindow::redraw() {
  int width = 0, height = 0;
  // Asked anew on each redraw, and in pixels, which on a high-density display can differ from the
  // window's size.
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Paints the border around the picture black; after a present the old contents of the target
  // cannot be relied on.
  SDL_RenderClear(renderer_);
  const SDL_Rect area = rasterArea(width, height);
  SDL_RenderCopy(renderer_, texture_, nullptr, &area);
  SDL_RenderPresent(renderer_);
}

// Full screen is the window manager's to give. Without one, asking for it
// changes nothing on the display while SDL takes the window for the size of
// the desktop; the window then covers the display itself, without a frame.
void SdlWindow::toggleFullscreen() {
  // Tested first, because SDL's window flags do not show this borderless mode.
  if (ownFullscreen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowedBounds_.w, windowedBounds_.h);
    SDL_SetWindowPosition(window_, windowedBounds_.x, windowedBounds_.y);
    ownFullscreen_ = false;
  } else if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) {
    SDL_SetWindowFullscreen(window_, 0);
  } else if (windowManagerRuns(window_)) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_Rect display{};
    // A failed display lookup gives a negative index, which becomes the first display. If its
    // bounds cannot be read, the window stays as it was.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) return;
    // Position and size are saved before anything changes; leaving the mode restores them.
    SDL_GetWindowPosition(window_, &windowedBounds_.x, &windowedBounds_.y);
    SDL_GetWindowSize(window_, &windowedBounds_.w, &windowedBounds_.h);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    SDL_RaiseWindow(window_);
    ownFullscreen_ = true;
  }
  redraw();
}

void SdlWindow::showNote(const std::string& note, Clock::time_point until) {
  // title_ itself stays unchanged, so a second note replaces the first and expireNote can bring
  // the plain title back.
  SDL_SetWindowTitle(window_, (title_ + std::string(kTitleSeparator) + note).c_str());
  noteUntil_ = until;
}

void SdlWindow::expireNote(Clock::time_point now) {
  if (!noteUntil_ || now < *noteUntil_) return;
  SDL_SetWindowTitle(window_, title_.c_str());
  noteUntil_.reset();
}

}  // namespace horoskop
