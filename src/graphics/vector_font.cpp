#include "graphics/vector_font.h"

#include <initializer_list>
#include <string>
#include <tuple>

#include "graphics/glyph_table.h"

namespace horoskop {
namespace {

constexpr float kFontScale = 4;  // one pixel per unit
constexpr float kFirstLabelColour = 14;
constexpr float kSecondLabelColour = 15;
constexpr int kStartPointColour = 144;  // index 0: the start point stays invisible

static_assert(kGlyphCount == std::tuple_size_v<decltype(VectorFontState::glyphMacros)>);
static_assert(kLabelCount == std::tuple_size_v<decltype(VectorFontState::labels)>);

void drawLabel(GraphicsScreen& screen, DrawMacroInterpreter& macros, const VectorFontState& font, int number) {
  const LabelPlacement& placement = kLabels[number - 1];
  screen.setPixel(placement.x, placement.y, kStartPointColour);
  macros.execute(font.labels[number - 1]);
}

}  // namespace

void buildGlyphMacros(DrawMacroInterpreter& macros, VectorFontState& font) {
  font.scale = kFontScale;
  font.colour = kFirstLabelColour;
  const std::string scaleReference = macros.makeNumberReference(font.scale);
  const std::string colourReference = macros.makeNumberReference(font.colour);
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

void buildLabels(VectorFontState& font) {
  for (std::size_t i = 0; i < kLabelCount; ++i) {
    std::string& label = font.labels[i];
    label.clear();
    for (char character : kLabels[i].text) label += font.glyphMacros[glyphIndex(character)];
  }
}

// Labels 14 and 15 share their glyph macros with the others; only the colour
// variable differs when they are drawn.
void drawLabels(GraphicsScreen& screen, DrawMacroInterpreter& macros, VectorFontState& font) {
  for (int number = 1; number <= 11; ++number) drawLabel(screen, macros, font, number);
  font.colour = kFirstLabelColour;
  drawLabel(screen, macros, font, 14);
  font.colour = kSecondLabelColour;
  for (int number : {15, 12, 13}) drawLabel(screen, macros, font, number);
}

}  // namespace horoskop
