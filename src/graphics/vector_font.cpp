#include "graphics/vector_font.h"

#include <initializer_list>
#include <string>
#include <tuple>

#include "graphics/glyph_table.h"
#include "graphics/label_placements.h"

namespace horoskop {
namespace {

constexpr float kFontScale = 4;  // one pixel per unit
constexpr float kFirstLabelColour = 14;
constexpr float kSecondLabelColour = 15;
constexpr int kStartPointColour = 144;  // index 0: the start point stays invisible

static_assert(kGlyphCount == std::tuple_size_v<decltype(VectorFontState::glyphMacros)>);
static_assert(kLabelCount == std::tuple_size_v<decltype(VectorFontState::labels)>);

void drawLabel(GraphicsScreen& screen, DrawMacroInterpreter& macros, const VectorFontState& font, std::size_t index) {
  const LabelPlacement& placement = kLabels[index];
  screen.setPixel(placement.x, placement.y, kStartPointColour);
  macros.execute(font.labels[index]);
  screen.host().labelDrawn(static_cast<int>(index) + 1, placement.text);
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

// The categories' labels and the title take the colour the variable holds;
// all labels share their glyph macros, so only the colour variable differs
// when the delete key, its hint and the banners are drawn.
void drawLabels(GraphicsScreen& screen, DrawMacroInterpreter& macros, VectorFontState& font) {
  for (std::size_t category = 0; category < kCategoryLabels.size(); ++category)
    drawLabel(screen, macros, font, category);
  drawLabel(screen, macros, font, labelIndex(Label::Title));
  font.colour = kFirstLabelColour;
  drawLabel(screen, macros, font, labelIndex(Label::DeleteKey));
  font.colour = kSecondLabelColour;
  for (Label label : {Label::DeleteHint, Label::FirstBanner, Label::SecondBanner})
    drawLabel(screen, macros, font, labelIndex(label));
}

}  // namespace horoskop
