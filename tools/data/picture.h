// Picture files (the column count W, the row count H, then W x H colours,
// column by column from the left, each column from the top) and their
// conversion to and from PNG images in the 16 standard colours.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace horoskop::data {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colours;  // row by row: colours[y * width + x], each 0..15
  std::uint8_t at(int x, int y) const { return colours[static_cast<std::size_t>(y) * width + x]; }
};

// Read as the program reads it (W rounded half to even, whole rows of H,
// colours rounded and reduced to 0..15); ToolError when the program would stop.
Picture readPictureFile(const std::filesystem::path& file);
// "W H", then one column a line, CR LF.
void writePictureFile(const std::filesystem::path& file, const Picture& picture);

// Any PNG; each pixel becomes the nearest of the 16 standard colours.
Picture readPng(const std::filesystem::path& file);
// An indexed PNG with the 16 standard colours as its palette.
void writePng(const std::filesystem::path& file, const Picture& picture);

// The standard colour nearest to an RGB colour.
std::uint8_t nearestStandardColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace horoskop::data
