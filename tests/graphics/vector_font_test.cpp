/*
 * Checks letters drawn as strokes by draw macros, from single glyphs up to the finished screen
 * labels, by comparing where the drawing position ends and which pixels carry a colour. The tests
 * share the font state inside the program: buildGlyphMacros fills its glyph macros and sets the
 * colour to 14, buildLabels composes the labels from those macros, and drawLabels puts them on the
 * screen. The calls must come in that order, since labels composed too early stay empty. Scale and
 * colour are read from the same state only when a macro is drawn.
 */
#include "graphics/vector_font.h"

#include <gtest/gtest.h>

#include <string>

#include "app/program.h"
#include "graphics/glyph_table.h"
#include "graphics/label_placements.h"
#include "hosts/virtual/virtual_host.h"
#include "support/raster_facts.h"
#include "support/screen_paint.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::allPixelsAre;
using test::extentOf;
using test::PixelRect;
using test::pixelOf;

class VectorFontTest : public ::testing::Test {
 protected:
  VectorFontTest() { program.screen.setMode(ScreenMode::Graphics); }
  const Raster& raster() const { return program.screen.raster(); }
  VectorFontState& font() { return program.state.font; }

  // Executes a macro from a start point and returns where it ends.
  GraphicsPosition drawAt(const std::string& macro, int x, int y) {
    // Setting a pixel also moves the drawing position, which is where the macro starts. The low
    // four bits of 144 are 0, so this pixel does not count in extents measured in colour 14 or 15.
    program.screen.setPixel(x, y, 144);
    program.macros.execute(macro);
    return program.screen.graphicsPosition();
  }

  test::TempDir directory;
  VirtualHost host;
  Program program{host, directory.path()};
};

// Advances in font units, which equal pixels at the default scale of 4.
int advanceOf(char character) {
  switch (character) {
    case 'I': case '1': return 5;
    case '7': return 6;
    case 'P': case 'Q': return 8;
    case 'M': case 'N': case 'X': case 'Z': return 9;
    case '.': case ',': case ':': case ';': return 4;
    default: return 7;
  }
}

// Each glyph ends on the baseline one advance to the right and stays within
// six units above the baseline ("," and ";" reach two below it).
TEST_F(VectorFontTest, GlyphsAdvanceAlongTheBaselineWithinTheirCell) {
  buildGlyphMacros(program.macros, program.state.font);
  for (std::size_t i = 0; i < kGlyphCount; ++i) {
    const char character = kGlyphTable[i].character;
    SCOPED_TRACE(testing::Message() << "glyph '" << character << "'");
    // Without clearing, the extent would include the strokes of the glyphs before.
    program.screen.clear();
    const GraphicsPosition end = drawAt(font().glyphMacros[i], 100, 100);
    // The question mark's strokes end two units above the baseline; no label uses it.
    const int endY = character == '?' ? 98 : 100;
    EXPECT_EQ(end, (GraphicsPosition{100 + advanceOf(character), endY}));
    const auto extent = extentOf(raster(), 14);
    if (character == ' ') {
      EXPECT_FALSE(extent.has_value());
      continue;
    }
    ASSERT_TRUE(extent.has_value());
    const int lowest = character == ',' || character == ';' ? 102 : 100;
    EXPECT_GE(extent->left, 100);
    // The right edge stays strictly below the advance, which keeps at least one blank column
    // before the next glyph.
    EXPECT_LT(extent->right, 100 + advanceOf(character));
    EXPECT_GE(extent->top, 94);
    EXPECT_LE(extent->bottom, lowest);
  }
}

TEST_F(VectorFontTest, GlyphMacrosReadScaleAndColourWhenDrawn) {
  buildGlyphMacros(program.macros, program.state.font);
  EXPECT_EQ(font().scale, 4.0f);
  EXPECT_EQ(font().colour, 14.0f);
  // The macro is not rebuilt after the change. Scale 8 doubles each unit to 2 pixels, so the
  // advance of 7 becomes 14 (100 to 114) and the height of 6 becomes 12 (rows 88 to 100).
  const std::string& letterL = font().glyphMacros[glyphIndex('L')];
  font().scale = 8;
  font().colour = 15;
  EXPECT_EQ(drawAt(letterL, 100, 100), (GraphicsPosition{114, 100}));
  EXPECT_EQ(extentOf(raster(), 15), (PixelRect{102, 88, 110, 100}));
  EXPECT_FALSE(extentOf(raster(), 14).has_value());
}

// Every pass rebuilds the same macros and takes the colour back to 14.
TEST_F(VectorFontTest, RebuildingGivesTheSameMacros) {
  buildGlyphMacros(program.macros, program.state.font);
  // A copy, not a reference, because the second build writes to the same array.
  const auto firstPass = font().glyphMacros;
  font().colour = 15;
  buildGlyphMacros(program.macros, program.state.font);
  EXPECT_EQ(font().colour, 14.0f);
  EXPECT_EQ(font().glyphMacros, firstPass);
  EXPECT_EQ(font().glyphMacros[glyphIndex('A')].substr(0, 2), "S=");
  EXPECT_EQ(font().glyphMacros[glyphIndex('B')].substr(0, 2), "s=");
}

TEST_F(VectorFontTest, LabelsAdvanceByTheirWidth) {
  buildGlyphMacros(program.macros, program.state.font);
  buildLabels(program.state.font);
  // Labels are numbered from 1 here, so each lookup subtracts 1. A width is the sum of the label's
  // glyph advances, trailing space included, and so exceeds the drawn extent.
  const struct {
    int label;
    int width;
  } widths[] = {{1, 33},  {2, 35},  {3, 36}, {4, 28},  {5, 39},  {6, 46},  {7, 44},
                {8, 35},  {9, 28},  {10, 42}, {11, 131}, {14, 7}, {15, 162}};
  for (const auto& expected : widths) {
    SCOPED_TRACE(expected.label);
    const LabelPlacement& placement = kLabels[expected.label - 1];
    const GraphicsPosition end = drawAt(font().labels[expected.label - 1], placement.x, placement.y);
    EXPECT_EQ(end, (GraphicsPosition{placement.x + expected.width, placement.y}));
  }
}

// The banner lines use only capitals, digits, blanks and points, and each
// ends before the next thing to its right.
TEST_F(VectorFontTest, BannerLinesKeepWithinTheirWidths) {
  buildGlyphMacros(program.macros, program.state.font);
  buildLabels(program.state.font);
  // The second line starts at x = 325, so its limit of 315 lets it end at 640 at most, the width
  // of the screen.
  const struct {
    int label;
    std::string_view text;
    int maxAdvance;
  } banners[] = {{12, kFirstBannerLine, 317}, {13, kSecondBannerLine, 315}};
  for (const auto& banner : banners) {
    SCOPED_TRACE(banner.text);
    for (char character : banner.text)
      EXPECT_TRUE((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9') ||
                  character == ' ' || character == '.')
          << "'" << character << "'";
    const LabelPlacement& placement = kLabels[banner.label - 1];
    const GraphicsPosition end = drawAt(font().labels[banner.label - 1], placement.x, placement.y);
    EXPECT_LE(end.x - placement.x, banner.maxAdvance);
    EXPECT_EQ(end.y, 470);
  }
}

class DrawnLabelsTest : public VectorFontTest {
 protected:
  // The base constructor has already switched to graphics mode. The ground must be painted before
  // the labels are drawn, and 9 differs from the 0, 14 and 15 that the tests look for.
  DrawnLabelsTest() {
    test::paintWholeScreen(program.screen, 9);  // makes the colour-0 start points show
    buildGlyphMacros(program.macros, program.state.font);
    buildLabels(program.state.font);
    drawLabels(program.screen, program.macros, program.state.font);
  }
};

TEST_F(DrawnLabelsTest, CategoryLabelsCoverTheirSpans) {
  const struct {
    int label;
    int left;
    int right;
  } spans[] = {{1, 9, 39},    {2, 47, 79},   {3, 85, 118},  {4, 129, 154}, {5, 163, 199},
               {6, 201, 244}, {7, 239, 280}, {8, 286, 318}, {9, 329, 354}, {10, 363, 402}};
  for (const auto& span : spans) {
    SCOPED_TRACE(span.label);
    const LabelPlacement& placement = kLabels[span.label - 1];
    // The box is wide enough to reach the next label's columns: label 1 ends at 39 and label 2
    // begins at 47. The exact spans therefore hold only because neighbouring labels lie at other
    // heights, outside the 8 rows above and 3 below.
    const PixelRect around{placement.x, placement.y - 8, placement.x + 50, placement.y + 3};
    EXPECT_EQ(extentOf(raster(), 14, around), (PixelRect{span.left, placement.y - 6, span.right, placement.y}));
  }
}

TEST_F(DrawnLabelsTest, SidePanelLabelsTakeTheColourOfTheirTurn) {
  EXPECT_EQ(extentOf(raster(), 14, {420, 215, 639, 240}), (PixelRect{431, 224, 559, 230}));
  EXPECT_EQ(extentOf(raster(), 14, {420, 360, 639, 375}), (PixelRect{432, 364, 436, 370}));
  // Starts at x = 450 to leave out the short label in colour 14 that ends at 436 on the same rows.
  const PixelRect deleteHint{450, 360, 639, 375};
  EXPECT_FALSE(extentOf(raster(), 15, {420, 215, 639, 240}).has_value());
  EXPECT_FALSE(extentOf(raster(), 14, deleteHint).has_value());
  const auto hint = extentOf(raster(), 15, deleteHint);
  ASSERT_TRUE(hint.has_value());
  EXPECT_EQ(hint->top, 364);
  EXPECT_EQ(hint->bottom, 370);
  // 162 is the advance of label 15, as in LabelsAdvanceByTheirWidth.
  EXPECT_LE(hint->right, 450 + 162);
}

TEST_F(DrawnLabelsTest, BannerLinesAreWhiteOnBaseline470) {
  const auto left = extentOf(raster(), 15, {0, 455, 324, 479});
  const auto right = extentOf(raster(), 15, {325, 455, 639, 479});
  ASSERT_TRUE(left.has_value());
  ASSERT_TRUE(right.has_value());
  EXPECT_GE(left->left, 8);
  // The strip reaches down to row 479, so a bottom of 470 also shows that no stroke falls below
  // the baseline.
  EXPECT_EQ(left->bottom, 470);
  EXPECT_GE(right->left, 325);
  EXPECT_EQ(right->bottom, 470);
  EXPECT_FALSE(extentOf(raster(), 14, {0, 455, 639, 479}).has_value());
}

// The start pixel must survive the label's own strokes as well as all labels drawn later.
TEST_F(DrawnLabelsTest, EachLabelLeavesItsStartPixelInColourZero) {
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(pixelOf(raster(), kLabels[i].x, kLabels[i].y), 0);
  }
}

TEST_F(DrawnLabelsTest, EndsInColourFifteenAtTheEndOfTheSecondBanner) {
  EXPECT_EQ(font().colour, 15.0f);
  // Read before drawAt moves the position. Drawing label 13 again from its start must end at the
  // same point, which shows that it was the last one drawn.
  const GraphicsPosition end = program.screen.graphicsPosition();
  EXPECT_EQ(drawAt(font().labels[12], 325, 470), end);
}

// Uses the plain fixture because DrawnLabelsTest builds the glyphs in its constructor. Drawing
// empty labels leaves no pixel in either label colour.
TEST_F(VectorFontTest, LabelsComposedBeforeTheGlyphsAreEmpty) {
  buildLabels(program.state.font);
  for (const std::string& label : font().labels) EXPECT_TRUE(label.empty());
  drawLabels(program.screen, program.macros, program.state.font);
  EXPECT_FALSE(extentOf(raster(), 15).has_value());
  EXPECT_FALSE(extentOf(raster(), 14).has_value());
}

}  // namespace
}  // namespace horoskop
