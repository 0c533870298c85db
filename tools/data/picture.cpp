/*
 * Turns pictures from one form into another: a text file of colour numbers, the Picture in memory
 * and a PNG image. The text form runs column by column and Picture row by row, so the text reader
 * and writer swap the order, while the PNG functions keep it. Both PNG directions share one table
 * of 16 standard colours: reading picks the nearest entry, writing stores the table as the
 * palette. Failures that are detected here leave as ToolError with the file's name in front.
 */
#include "picture.h"

#include <png.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "data_files.h"
#include "graphics/picture_file.h"
#include "hosts/common/display_colour.h"
#include "hosts/posix/png_file.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/graphics_screen.h"
#include "platform/replacement_file.h"
#include "platform/text_file.h"

namespace horoskop::data {
namespace {

// Pictures larger than the screen could never be shown whole.
constexpr std::int64_t kLargestWidth = 640;
constexpr std::int64_t kLargestHeight = 480;

// A bare name such as "a.txt" has an empty parent path, so "." stands in for it. The caller opens
// the name alone, relative to this directory.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
  return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// Why the program would stop reading the file: missing, too short, or else.
std::string fatalText(const std::filesystem::path& file, TextFile& files, const FatalError& error) {
  const bool missing = error.number == fileErrorNumber(ENOENT, FileOperation::OpenForReading);
  bool ended = false;
  try {
    // A missing file never opened the channel, so the end is asked for only after other errors.
    // The question can itself throw, and then `ended` stays false and the message carries the
    // number alone.
    ended = !missing && files.atEnd(kFileChannel);
  } catch (const FatalError&) {
    // the channel was closed by the failure
  }
  return file.string() + ": the program would stop with error " + std::to_string(static_cast<int>(error.number)) +
         (ended ? " (the file ends too early)" : missing ? " (the file is missing)" : "");
}

Rgb standardColour(int index) {
  return paletteColour(GraphicsScreen::standardPalette()[static_cast<std::size_t>(index)]);
}

}  // namespace

Picture readPictureFile(const std::filesystem::path& file) {
  // Declared outside the try block because the handler still asks this object whether the file had
  // ended.
  TextFile files(directoryOf(file));
  try {
    files.openForReading(kFileChannel, file.filename().string());
    PictureFile reader(files, 1);
    reader.readSize();
    // Tested before the colours are allocated, which keeps the buffer to 640 x 480 = 307200 bytes
    // at most.
    if (!(reader.columns() <= kLargestWidth && reader.rows() <= kLargestHeight))
      throw ToolError(file.string() + ": a picture of " + std::to_string(reader.columns()) + " x " +
                      std::to_string(reader.rows()) + " pixels is larger than the screen");
    Picture picture;
    picture.width = static_cast<int>(reader.columns());
    picture.height = static_cast<int>(reader.rows());
    picture.colours.assign(static_cast<std::size_t>(picture.width) * picture.height, 0);
    reader.readColours([&](std::int64_t column, std::int64_t row, std::int64_t colourNumber) {
      // Columns and rows arrive counted from 1. In a picture 10 wide, column 3 of row 2 lands at 1
      // * 10 + 2 = 12.
      picture.colours[static_cast<std::size_t>(row - 1) * picture.width + static_cast<std::size_t>(column - 1)] =
          static_cast<std::uint8_t>(pictureColour(colourNumber));
    });
    files.close(kFileChannel);
    return picture;
  } catch (const FatalError& error) {
    throw ToolError(fatalText(file, files, error));
  }
}

void writePictureFile(const std::filesystem::path& file, const Picture& picture) {
  std::vector<std::string> lines;
  lines.push_back(std::to_string(picture.width) + " " + std::to_string(picture.height));
  // A picture 2 wide and 3 high gives the line "2 3", then two lines of three numbers each.
  for (int x = 0; x < picture.width; ++x) {
    std::string column;
    for (int y = 0; y < picture.height; ++y) {
      if (y > 0) column += ' ';
      column += std::to_string(picture.at(x, y));
    }
    lines.push_back(column);
  }
  writeLines(file, lines);
}

std::uint8_t nearestStandardColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  int best = 0;
  long bestDistance = std::numeric_limits<long>::max();
  for (int index = 0; index < 16; ++index) {
    const Rgb colour = standardColour(index);
    const long dr = long{red} - colour.red, dg = long{green} - colour.green, db = long{blue} - colour.blue;
    const long distance = dr * dr + dg * dg + db * db;
    // The strict comparison lets the lowest index win a tie. Distances are squared, so differences
    // of 10, 0 and 5 count as 125.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = index;
    }
  }
  return static_cast<std::uint8_t>(best);
}

Picture readPng(const std::filesystem::path& file) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str()))
    throw ToolError(file.string() + ": not a readable PNG (" + image.message + ")");
  if (image.width > kLargestWidth || image.height > kLargestHeight) {
    // Only the finishing read releases the image by itself, so leaving before it needs this call.
    png_image_free(&image);
    throw ToolError(file.string() + ": larger than the screen");
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer from it: three bytes a pixel.
  // Without a background colour, transparent pixels blend onto the zeroed buffer, that is, onto
  // black.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    throw ToolError(file.string() + ": not a readable PNG (" + image.message + ")");
  Picture picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.colours.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (std::size_t i = 0; i < picture.colours.size(); ++i)
    picture.colours[i] = nearestStandardColour(pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]);
  return picture;
}

void writePng(const std::filesystem::path& file, const Picture& picture) {
  if (picture.width < 1 || picture.height < 1) throw ToolError(file.string() + ": a PNG needs at least one pixel");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  // With a colour map each pixel byte is an index into it, so the picture's colours, 0 to 15, are
  // passed on unchanged.
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  std::vector<png_byte> colourMap(3 * 16);
  for (int index = 0; index < 16; ++index) {
    const Rgb colour = standardColour(index);
    colourMap[3 * index] = colour.red;
    colourMap[3 * index + 1] = colour.green;
    colourMap[3 * index + 2] = colour.blue;
  }
  // Made in memory (the first call tells the size), then written whole and checked at its close.
  png_alloc_size_t size = 0;
  std::vector<png_byte> bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, picture.colours.data(), 0, colourMap.data())) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.colours.data(), 0, colourMap.data()))
      size = 0;
  }
  // Size 0 stands for a failure of either call, since the first leaves it at 0 and the second
  // resets it.
  if (size == 0) throw ToolError(file.string() + ": cannot be written (" + image.message + ")");
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), size);
  if (const int failure = replaceFileContent(file, content, LinkAtPlace::Follow); failure != 0)
    throw ToolError(file.string() + ": cannot be written (" + std::strerror(failure) + ")");
}

}  // namespace horoskop::data
