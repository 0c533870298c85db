#include "graphics/vector_font.h"

#include <initializer_list>
#include <string>
#include <tuple>

#include "app/program.h"
#include "graphics/glyph_table.h"

namespace horoskop {
namespace {

constexpr float kFontScale = 4;  // one pixel per unit
constexpr float kFirstLabelColour = 14;
constexpr float kSecondLabelColour = 15;
constexpr int kStartPointColour = 144;  // index 0: the start point stays invisible

static_assert(kGlyphCount == std::tuple_size_v<decltype(VectorFontState::glyphMacros)>);
static_assert(kLabelCount == std::tuple_size_v<decltype(VectorFontState::labels)>);

void drawLabel(Program& program, int number) {
  const LabelPlacement& placement = kLabels[number - 1];
  program.screen.setPixel(placement.x, placement.y, kStartPointColour);
  program.macros.execute(program.state.font.labels[number - 1]);
}

}  // namespace

void buildGlyphMacros(Program& program) {
  VectorFontState& font = program.state.font;
  font.scale = kFontScale;
  font.colour = kFirstLabelColour;
  const std::string scaleReference = program.macros.makeNumberReference(font.scale);
  const std::string colourReference = program.macros.makeNumberReference(font.colour);
  for (std::size_t i = 0; i < kGlyphCount; ++i) {
    const GlyphStrokes& glyph = kGlyphTable[i];
    std::string& macro = font.glyphMacros[i];
    macro = glyph.character == 'A' ? "S=" : "s=";
    macro += scaleReference;
    macro += "c=";
    macro += colourReference;
    macro += glyph.strokes;
  }
}

void buildLabels(Program& program) {
  VectorFontState& font = program.state.font;
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    std::string& label = font.labels[i];
    label.clear();
    for (char character : kLabels[i].text) label += font.glyphMacros[glyphIndex(character)];
  }
}

// Labels 14 and 15 share their glyph macros with the others; only the colour
// variable differs when they are drawn.
void drawLabels(Program& program) {
  VectorFontState& font = program.state.font;
  for (int number = 1; number <= 11; ++number) drawLabel(program, number);
  font.colour = kFirstLabelColour;
  drawLabel(program, 14);
  font.colour = kSecondLabelColour;
  for (int number : {15, 12, 13}) drawLabel(program, number);
}

}  // namespace horoskop
