// Indexed 8-bit PNG files of the raster, with the palette as shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/host.h"

namespace horoskop {

// Writes the raster as an indexed PNG; false when the file cannot be written.
bool writeIndexedPng(const std::filesystem::path& file, const Raster& raster, const Palette& palette);

// Reads an indexed PNG written by writeIndexedPng (or any 8-bit palette PNG of
// 640x480); false when the file is not such a picture.
bool readIndexedPng(const std::filesystem::path& file, Raster& raster, Palette& palette);

// A picture of 8-bit red, green, blue and alpha values, row by row.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// Decodes PNG bytes of any kind into RGBA; false when they are no PNG.
bool readRgbaPng(std::span<const std::uint8_t> bytes, RgbaImage& image);

}  // namespace horoskop
