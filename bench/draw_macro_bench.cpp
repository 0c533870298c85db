// The drawing-macro interpreter executing the 22 boxes and the 15 labels of the
// main screen, in macros per second, against the same strokes, fills and start
// points given straight to the screen. The strokes are worked out once from the
// same macro texts by a small reader of the commands these macros use; both
// ways must leave the same screen, or the benchmark reports an error.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "graphics/decoration.h"
#include "graphics/label_placements.h"
#include "graphics/span_fill.h"
#include "graphics/vector_font.h"
#include "hosts/virtual/virtual_host.h"

namespace {

using namespace horoskop;

// The box placements of the main screen: macro index and top-left corner.
struct BoxAt {
  // Index into state.boxMacros, so 0 to 8 for the nine box macros.
  std::size_t macro = 0;
  int x = 0;
  int y = 0;
};
constexpr BoxAt kBoxes[] = {
    {0, 8, 350},   {1, 47, 350},  {2, 87, 350},  {3, 127, 350}, {4, 167, 350}, {5, 207, 350}, {0, 247, 350},
    {1, 287, 350}, {2, 327, 350}, {3, 367, 350}, {6, 8, 210},   {6, 47, 210},  {6, 87, 210},  {6, 127, 210},
    {6, 167, 210}, {6, 207, 210}, {6, 247, 210}, {6, 287, 210}, {6, 327, 210}, {6, 367, 210}, {7, 419, 210},
    {8, 8, 6},
};
// Written out by hand: 22 must stay the length of kBoxes and 15 the number of labels drawn, or the
// reported rates are wrong.
constexpr int kMacrosPerScreen = 22 + 15;

// One thing drawn straight onto the screen.
struct Stroke {
  // Fill and Pixel use only the first point, and border matters only to Fill.
  enum class Kind { Line, Fill, Pixel } kind = Kind::Line;
  std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0;
  int border = 0;
};

// Works out the strokes of macro texts as the interpreter draws them, for the
// commands the boxes and labels use.
class StrokeReader {
 public:
  explicit StrokeReader(Program& program) : program_(program) {}

  // Sets the start of a label. The colour keeps its low four bits, so 144 becomes 0, and the
  // drawing colour in colour_ stays as it was.
  void plot(std::int64_t x, std::int64_t y, int colour) {
    strokes_.push_back({Stroke::Kind::Pixel, x, y, x, y, colour & 15, 0});
    x_ = x;
    y_ = y;
  }

  // Takes one command letter at a time and lets number() move i past the arguments. Position,
  // scale and colour are members, so they carry over from one macro to the next; the B prefix is
  // local and holds for one command only.
  void read(std::string_view macro) {
    std::size_t i = 0;
    bool noDraw = false;
    while (i < macro.size()) {
      const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(macro[i++])));
      // Separators leave the loop early so that a B before a blank still applies to the command
      // after it.
      if (command == ' ' || command == ',') continue;
      if (command == 'B') {
        noDraw = true;
        continue;
      }
      if (command == 'X') {
        // The nested macro is read at once, from the current position, and what it changes stays
        // in force for the rest of this one. A reference is five characters taken as they are,
        // never parsed as commands.
        read(*textVariable(macro.substr(skipBlanks(macro, i), 5)));
        i = skipBlanks(macro, i) + 5;
      } else if (command == 'M') {
        const std::int64_t x = number(macro, i);
        ++i;  // the comma
        const std::int64_t y = number(macro, i);
        moveTo(x, y, noDraw);
      } else if (command == 'C') {
        colour_ = static_cast<int>(number(macro, i)) & 15;
      } else if (command == 'S') {
        scale_ = number(macro, i);
      } else if (command == 'P') {
        // Fills from the current position, which does not move.
        const std::int64_t paint = number(macro, i);
        ++i;
        const std::int64_t border = number(macro, i);
        strokes_.push_back(
            {Stroke::Kind::Fill, x_, y_, x_, y_, static_cast<int>(paint & 15), static_cast<int>(border & 15)});
      } else {
        // Every other letter is taken as a direction; move() throws for one it does not know, so
        // an unsupported command cannot pass unnoticed.
        move(command, number(macro, i), noDraw);
      }
      noDraw = false;
    }
  }

  const std::vector<Stroke>& strokes() const { return strokes_; }

 private:
  static std::size_t skipBlanks(std::string_view macro, std::size_t i) {
    while (i < macro.size() && macro[i] == ' ') ++i;
    return i;
  }

  // Finds the variable by making the reference of each box macro anew and comparing. Any other
  // text throws, so the result is never null.
  const std::string* textVariable(std::string_view reference) const {
    for (const std::string& box : program_.state.boxMacros)
      if (program_.macros.makeTextReference(box) == reference) return &box;
    throw std::runtime_error("unknown text reference");
  }

  // Digits, or "=" and a number reference to the scale or colour variable.
  std::int64_t number(std::string_view macro, std::size_t& i) const {
    i = skipBlanks(macro, i);
    if (i < macro.size() && macro[i] == '=') {
      const std::string_view reference = macro.substr(i + 1, 5);
      // Steps over the "=" and the five characters of the reference.
      i += 6;
      const VectorFontState& font = program_.state.font;
      // The variable is read now, not when the stroke is drawn, so the font must hold the right
      // scale and colour before read() is called.
      if (reference == program_.macros.makeNumberReference(font.scale)) return std::lround(font.scale);
      if (reference == program_.macros.makeNumberReference(font.colour)) return std::lround(font.colour);
      throw std::runtime_error("unknown number reference");
    }
    std::int64_t value = 0;
    bool digits = false;
    for (; i < macro.size() && macro[i] >= '0' && macro[i] <= '9'; ++i, digits = true)
      value = value * 10 + (macro[i] - '0');
    // A command without digits counts as 1, so "U" moves as "U1" does.
    return digits ? value : 1;
  }

  void move(char direction, std::int64_t length, bool noDraw) {
    std::int64_t dx = 0, dy = 0;
    switch (direction) {
      case 'U': dy = -length; break;
      case 'D': dy = length; break;
      case 'L': dx = -length; break;
      case 'R': dx = length; break;
      case 'E': dx = length, dy = -length; break;
      case 'F': dx = length, dy = length; break;
      case 'G': dx = -length, dy = length; break;
      case 'H': dx = -length, dy = -length; break;
      default: throw std::runtime_error(std::string("command not read here: ") + direction);
    }
    // Scale is in quarters, so 4 leaves lengths unchanged. Multiplying before dividing keeps the
    // fraction: length 3 at scale 6 gives 18 / 4 = 4, where dividing first would give 3. Division
    // cuts towards zero, so up and down move equally far.
    moveTo(x_ + dx * scale_ / 4, y_ + dy * scale_ / 4, noDraw);
  }

  // The line runs from the old position to the new one; after a B only the position changes.
  void moveTo(std::int64_t x, std::int64_t y, bool noDraw) {
    if (!noDraw) strokes_.push_back({Stroke::Kind::Line, x_, y_, x, y, colour_, 0});
    x_ = x;
    y_ = y;
  }

  Program& program_;
  std::vector<Stroke> strokes_;
  // The starting state must equal the interpreter's on a fresh graphics screen: the middle of 640
  // x 480, scale 4, colour 15. The comparison in directStrokes depends on it.
  std::int64_t x_ = 320, y_ = 240;
  std::int64_t scale_ = 4;
  int colour_ = 15;
};

// The main screen's macros, built as the program builds them.
struct MacroScreen {
  // Declared before program, which is constructed with it.
  VirtualHost host;
  Program program{host, "."};
  std::vector<std::string> boxMacros;  // "bm X,Y x" and the reference

  MacroScreen() {
    program.screen.setMode(ScreenMode::Graphics);
    // Builds and registers the nine box macros.
    drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
    buildGlyphMacros(program.macros, program.state.font);
    buildLabels(program.state.font);
    // The first entry becomes "bm8,350 x" and the reference: move there without drawing, then run
    // the box macro.
    for (const BoxAt& box : kBoxes)
      boxMacros.push_back("bm" + std::to_string(box.x) + "," + std::to_string(box.y) + " x" +
                          program.macros.makeTextReference(program.state.boxMacros[box.macro]));
  }

  void executeAll() {
    for (const std::string& macro : boxMacros) program.macros.execute(macro);
    drawLabels(program.screen, program.macros, program.state.font);
  }

  // The strokes of executeAll, in its order and with its colours.
  std::vector<Stroke> strokesOfAll() {
    // One reader serves all macros, so position, scale and colour pass from each to the next.
    StrokeReader reader(program);
    for (const std::string& macro : boxMacros) reader.read(macro);
    VectorFontState& font = program.state.font;
    const auto label = [&](std::size_t index) {
      const LabelPlacement& placement = kLabels[index];
      reader.plot(placement.x, placement.y, 144);
      reader.read(font.labels[index]);
    };
    // Set before the labels are read, because number() resolves colour references while reading.
    // The groups and their order have to match what drawLabels draws.
    font.colour = 14;
    for (std::size_t category = 0; category < kCategoryLabels.size(); ++category) label(category);
    label(labelIndex(Label::Title));
    label(labelIndex(Label::DeleteKey));
    font.colour = 15;
    for (Label named : {Label::DeleteHint, Label::FirstBanner, Label::SecondBanner}) label(labelIndex(named));
    // Leaves the font at 14, the value that macros() also sets before each pass.
    font.colour = 14;
    return reader.strokes();
  }
};

// Strokes must be replayed in their recorded order, since a fill stops at border pixels that
// earlier lines have drawn.
void drawStrokes(GraphicsScreen& screen, const std::vector<Stroke>& strokes) {
  for (const Stroke& stroke : strokes) {
    switch (stroke.kind) {
      case Stroke::Kind::Line: screen.drawLine(stroke.x1, stroke.y1, stroke.x2, stroke.y2, stroke.colour); break;
      case Stroke::Kind::Fill: spanFill(screen, stroke.x1, stroke.y1, stroke.colour, stroke.border); break;
      case Stroke::Kind::Pixel: screen.setPixel(stroke.x1, stroke.y1, stroke.colour); break;
    }
  }
}

// The constructor has already drawn the boxes, so passes paint over an existing picture, as those
// of directStrokes do.
void macros(benchmark::State& state) {
  MacroScreen screen;
  for (auto _ : state) {
    screen.program.state.font.colour = 14;
    screen.executeAll();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMacrosPerScreen);
}

// Strokes are worked out and checked before timing starts. Graphics mode is set again before each
// of the two drawings so that both begin alike, and byMacros is a copy that the second drawing
// cannot change.
void directStrokes(benchmark::State& state) {
  MacroScreen screen;
  const std::vector<Stroke> strokes = screen.strokesOfAll();
  screen.program.screen.setMode(ScreenMode::Graphics);
  screen.executeAll();
  const Raster byMacros = screen.program.screen.raster();
  screen.program.screen.setMode(ScreenMode::Graphics);
  drawStrokes(screen.program.screen, strokes);
  if (screen.program.screen.raster() != byMacros)
    state.SkipWithError("the strokes draw another screen than the macros");
  for (auto _ : state) {
    drawStrokes(screen.program.screen, strokes);
    benchmark::ClobberMemory();
  }
  // Counts macros, not strokes, so that the rate compares directly with that of macros(); the
  // number of strokes is reported separately.
  state.SetItemsProcessed(state.iterations() * kMacrosPerScreen);
  state.counters["strokes"] = static_cast<double>(strokes.size());
}

}  // namespace

BENCHMARK(macros)->Name("Macros/BoxesAndLabels")->Unit(benchmark::kMicrosecond);
BENCHMARK(directStrokes)->Name("DirectStrokes/BoxesAndLabels")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
