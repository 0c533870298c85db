// Picture files read as the program reads them, written in its form, and
// converted to and from PNG images in the 16 standard colours.
#include "data/picture.h"

#include <gtest/gtest.h>

#include <png.h>

#include "data/data_files.h"
#include "support/test_support.h"

namespace horoskop::data {
namespace {

// The first differing pixel, or nothing.
std::string firstDifference(const Picture& actual, const Picture& expected) {
  // The loops below take their bounds from actual alone, so the sizes must agree first or at()
  // could be asked for a pixel that expected doesn't have.
  if (actual.width != expected.width || actual.height != expected.height)
    return "size " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " instead of " +
           std::to_string(expected.width) + "x" + std::to_string(expected.height);
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if (actual.at(x, y) != expected.at(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(actual.at(x, y)) +
               " instead of " + std::to_string(expected.at(x, y));
  return "";
}

// Takes the pixels row by row, whereas the file holds them column by column: {1, 3, 5, 2, 4, 6} at
// 3 x 2 stands for the file "3 2 1 2 3 4 5 6".
Picture pictureOf(int width, int height, std::vector<std::uint8_t> rowByRow) {
  return Picture{width, height, std::move(rowByRow)};
}

TEST(PictureFile, ReadsAsTheProgramDoes) {
  struct Case {
    const char* what;
    const char* bytes;
    Picture expected;
  };
  // A half goes to the even neighbour, so W = 2.5 gives 2 but W = 3.5 gives 4. Colours are rounded
  // too, and 16 wraps round to 0. An H of 0.5 ends the reading before the huge W in front of it
  // matters.
  const Case kCases[] = {
      {"columns from the left, each from the top", "3, 2, 1, 2, 3, 4, 5, 6", pictureOf(3, 2, {1, 3, 5, 2, 4, 6})},
      {"H = 2.5 gives two rows", "1 2.5 7 8 9", pictureOf(1, 2, {7, 8})},
      {"W = 2.5 gives two columns", "2.5 1 7 8 9", pictureOf(2, 1, {7, 8})},
      {"W = 3.5 gives four columns", "3.5 1 1 2 3 4", pictureOf(4, 1, {1, 2, 3, 4})},
      {"colour 16 is 0, 14.6 is 15", "2 1 16 14.6", pictureOf(2, 1, {0, 15})},
      {"W = 0 reads nothing more", "0 5", pictureOf(0, 0, {})},
      {"H below 1 reads nothing more", "1E18 0.5", pictureOf(0, 0, {})},
      {"numbers after the last colour are ignored", "1 1 4 5 6 x", pictureOf(1, 1, {4})},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    test::TempDir directory;
    directory.write("herz.vga", c.bytes);
    EXPECT_EQ(firstDifference(readPictureFile(directory / "herz.vga"), c.expected), "");
  }
}

TEST(PictureFile, RefusesFilesThatStopTheProgram) {
  test::TempDir directory;
  // 3 x 2 pixels need six colours, and the file ends after three.
  directory.write("short.vga", "3 2 1 2 3");
  EXPECT_THROW(readPictureFile(directory / "short.vga"), ToolError);
  EXPECT_THROW(readPictureFile(directory / "missing.vga"), ToolError);
  // The same W as in the accepted "1E18 0.5", but with H = 1 there are columns to read, so the
  // size itself must be refused.
  directory.write("huge.vga", "1E18 1 1");
  EXPECT_THROW(readPictureFile(directory / "huge.vga"), ToolError);
}

TEST(PictureFile, WritesOneColumnALine) {
  test::TempDir directory;
  writePictureFile(directory / "herz.vga", pictureOf(3, 2, {1, 3, 5, 2, 4, 6}));
  EXPECT_EQ(directory.read("herz.vga"), "3 2\r\n1 2\r\n3 4\r\n5 6\r\n");
}

TEST(PictureFile, PngAndBackKeepsEveryPixel) {
  test::TempDir directory;
  std::vector<std::uint8_t> colours;
  // Within a row the step of 7 shares no factor with 16, so the colours run 0, 7, 14, 5 and so on
  // through all sixteen before one repeats.
  for (int i = 0; i < 25 * 23; ++i) colours.push_back(static_cast<std::uint8_t>((i * 7 + i / 25) % 16));
  const Picture original = pictureOf(25, 23, colours);
  writePng(directory / "herz.png", original);
  EXPECT_EQ(firstDifference(readPng(directory / "herz.png"), original), "");
  // Goes on from the PNG instead of the original, so a loss in any of the four conversions shows
  // in the last comparison.
  writePictureFile(directory / "herz.vga", readPng(directory / "herz.png"));
  EXPECT_EQ(firstDifference(readPictureFile(directory / "herz.vga"), original), "");
}

TEST(PictureFile, RgbPixelsBecomeTheNearestStandardColour) {
  struct Case {
    std::uint8_t red, green, blue;
    std::uint8_t colour;
  };
  // Exact palette colours stand beside shifted ones. In the usual VGA palette a grey of 200 is 30
  // away from light grey (170) and 55 from white (255), hence 7.
  constexpr Case kCases[] = {
      {0, 0, 0, 0},        {10, 10, 10, 0},     {255, 255, 255, 15}, {250, 250, 90, 14}, {170, 0, 0, 4},
      {160, 90, 10, 6},    {0, 0, 180, 1},      {90, 90, 255, 9},    {200, 200, 200, 7}, {80, 80, 80, 8},
      {255, 80, 255, 13},  {0, 170, 170, 3},
  };
  std::vector<png_byte> pixels;
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue));
    EXPECT_EQ(nearestStandardColour(c.red, c.green, c.blue), c.colour);
    pixels.insert(pixels.end(), {c.red, c.green, c.blue});
  }
  test::TempDir directory;  // the same through an RGB PNG file
  // The braces zero the whole structure; libpng expects that, and the version, before its
  // simplified calls.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(std::size(kCases));
  image.height = 1;
  image.format = PNG_FORMAT_RGB;
  // The zero row stride lets libpng take the rows as tightly packed, which fits three bytes a
  // pixel; RGB needs no colour map, hence the nullptr.
  ASSERT_TRUE(png_image_write_to_file(&image, (directory / "rgb.png").c_str(), 0, pixels.data(), 0, nullptr));
  const Picture picture = readPng(directory / "rgb.png");
  // Stops here on a wrong width, because the loop below reads one pixel for each case.
  ASSERT_EQ(picture.width, static_cast<int>(std::size(kCases)));
  for (std::size_t i = 0; i < std::size(kCases); ++i)
    EXPECT_EQ(picture.at(static_cast<int>(i), 0), kCases[i].colour) << i;
  directory.write("not.png", "no picture");
  EXPECT_THROW(readPng(directory / "not.png"), ToolError);
}

}  // namespace
}  // namespace horoskop::data
