/*
 * Stores the raster as a palette PNG, reads such a file back, and decodes PNG bytes to RGBA, all
 * with libpng. writeIndexedPng collects the file in a string through appendToBytes and hands it to
 * replaceFileContent; readIndexedPng reads straight from the file and turns its colours back into
 * palette values. Both use the interface where an error jumps back to the setjmp, so the structs
 * are freed there. readRgbaPng uses the simplified one, which reports errors by its return value.
 */
#include "hosts/posix/png_file.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "hosts/common/display_colour.h"
#include "platform/replacement_file.h"

namespace horoskop {

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

void appendToBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
  bytes->append(reinterpret_cast<const char*>(data), length);
}

// Passed instead of null, for which libpng would flush the io pointer as a FILE; here that pointer
// is a string.
void flushNothing(png_structp) {}

}  // namespace

// Made in memory and written in one piece, so that the file is checked at
// its close and a file of that name is replaced whole or not at all.
bool writeIndexedPng(const std::filesystem::path& file, const Raster& raster, const Palette& palette) {
  std::string bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures, as info stays null without png; the destroy call accepts a null
  // png.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &bytes, appendToBytes, flushNothing);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[16];
  for (int i = 0; i < 16; ++i) {
    const Rgb rgb = paletteColour(palette[i]);
    colours[i] = {rgb.red, rgb.green, rgb.blue};
  }
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y)
    png_write_row(png, const_cast<png_bytep>(raster.data() + static_cast<std::size_t>(y) * kScreenWidth));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return replaceFileContent(file, bytes, LinkAtPlace::Follow) == 0;
}

bool readIndexedPng(const std::filesystem::path& file, Raster& raster, Palette& palette) {
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
  if (!in) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, in.get());
  png_read_info(png, info);
  // Checked before any row is read, since the row pointers below assume exactly this size and one
  // byte per pixel.
  if (png_get_image_width(png, info) != kScreenWidth || png_get_image_height(png, info) != kScreenHeight ||
      png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  // A file may hold fewer than 16 colours; the remaining entries stay 0.
  palette.fill(0);
  for (int i = 0; i < count && i < 16; ++i) {
    // Back to the 6-bit value whose colour this is.
    auto bits = [](int level, int primary, int secondary) {
      // A level is split into 170 for the primary bit and 85 for the secondary one. Red 170, green
      // 85, blue 0 gives 4 | 16 | 0 = 20; red 255 alone gives 4 | 32 = 36.
      return ((level >= 170) << primary) | (((level % 170) >= 85) << secondary);
    };
    palette[i] = static_cast<std::uint8_t>(bits(colours[i].red, 2, 5) | bits(colours[i].green, 1, 4) |
                                           bits(colours[i].blue, 0, 3));
  }
  std::vector<png_bytep> rows(kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) rows[y] = raster.data() + static_cast<std::size_t>(y) * kScreenWidth;
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool readRgbaPng(std::span<const std::uint8_t> bytes, RgbaImage& image) {
  png_image decoder{};
  decoder.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&decoder, bytes.data(), bytes.size())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which computes from it: four bytes per pixel.
  decoder.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(decoder));
  if (!png_image_finish_read(&decoder, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&decoder);
    return false;
  }
  // Reached only on success, so a failed decode leaves the caller's image as it was.
  image = RgbaImage{static_cast<int>(decoder.width), static_cast<int>(decoder.height), std::move(pixels)};
  return true;
}

}  // namespace horoskop
