// The glyphs built into the programs are the outline font's, rendered without
// a change: a few of them, letters, a descender, an umlaut, shading and box
// drawing that reach the cell's edges, kept pixel for pixel in a fixture. A
// renderer that shifts the baseline, mirrors a row or loses a pixel fails
// here, and so does a font package whose glyphs changed.
#include "platform/vga_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace horoskop {
namespace {

std::string rowText(std::uint8_t row) {
  std::string text;
  for (int x = 0; x < 8; ++x) text += (row & (0x80 >> x)) ? '#' : '.';
  return text;
}

TEST(VgaFont, GlyphsAreTheFontsOwnPixelForPixel) {
  std::ifstream fixture(std::string(HOROSKOP_FIXTURES) + "/vga_glyphs.txt");
  ASSERT_TRUE(fixture) << "no fixture vga_glyphs.txt";
  std::string line;
  int glyphs = 0;
  while (std::getline(fixture, line)) {
    if (line.empty() || line[0] == '#') continue;
    const int code = std::stoi(line.substr(0, 2), nullptr, 16);
    SCOPED_TRACE(line);
    for (int y = 0; y < 16; ++y) {
      ASSERT_TRUE(std::getline(fixture, line));
      EXPECT_EQ(rowText(kVgaFont[static_cast<std::size_t>(code)][static_cast<std::size_t>(y)]), line) << "row " << y;
    }
    ++glyphs;
  }
  EXPECT_GT(glyphs, 0);
}

TEST(VgaFont, TheBlankGlyphsAreBlank) {
  for (const int code : {0x00, 0x20, 0xFF}) {
    SCOPED_TRACE(code);
    EXPECT_EQ(kVgaFont[static_cast<std::size_t>(code)], Glyph{});
  }
}

}  // namespace
}  // namespace horoskop
