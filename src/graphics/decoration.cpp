/*
 * Draws the frames and boxes of both screens by composing drawing macro texts and handing them to
 * the interpreter. Frames are a positioned head joined to a shared tail and are executed directly.
 * Boxes are stored once per kind in the caller's BoxMacros, and each placement runs the stored
 * text through an X reference. Both screen functions clear the screen, so they come before other
 * drawing; the bottom frame is added without clearing.
 */
#include "graphics/decoration.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace horoskop {
namespace {

constexpr int kForeground = 7;
constexpr int kBackground = 144;  // palette entry 0 becomes dark green

// The bevelled frames: a head that places the outer ring, then three tails
// that draw the inner rings. The pieces join without anything between them.
constexpr std::string_view kTallFrameHead = "bm4,4 c12 r631 c0 d55 l631 c12 u55";
// Each ring ends at its own top-left corner, so f1 steps one pixel inwards to the next, whose
// sides are two shorter: 631, 629, down to 621. Lengths are pixels only at macro scale 4, while bm
// positions are never scaled.
constexpr std::string_view kTallFrameTail =
    "c4 f1 r629 d53 l629 u53 c4 f1 r627 d51"
    "l627 u51 c4 f1 r625 d49 l625 u49 f1 r623"
    "d47 l623 u47 c4 f1 c0r621 c12 d45 l621";
constexpr std::string_view kShortFrameTail =
    "c4 f1 r629 d33 l629 u33 c4 f1 r627 d31"
    "l627 u31 c4 f1 r625 d29 l625 u29 f1 r623"
    "d27 l623 u27 c4 f1 c0 r621 c12 d25 l621";

// The four lower frames of the entry form, from top to bottom.
constexpr std::string_view kEntryFormShortFrameHeads[] = {
    "bm4,134 c12 r631 c0 d35 l631 c12 u35",
    "bm4,182 c12 r631 c0 d35 l631 c12 u35",
    "bm4,230 c12 r631 c0 d35 l631 c12 u35",
    "bm4,280 c12 r631 c0 d35 l631 c12 u35",
};
constexpr std::string_view kBottomFrameHead = "bm4,422 c12 r631 c0 d35 l631 c12 u35";

// The nine box macros; each draws from the graphics position as its top-left
// corner. Their index is their place in BoxMacros.
enum BoxMacro : std::size_t {
  kWhiteTile,
  kBlueTile,
  kGreenTile,
  kRedTile,
  kMagentaTile,
  kYellowTile,
  kColumnBox,
  kSidePanelBox,
  kHeaderBox,
  kBoxMacroCount
};

constexpr std::string_view kTileFirstPiece = "c15 r32 c7 d32 l32 c15 u32 f1 c7 r30 d30 l30 u30";

struct BoxMacroPieces {
  std::string_view first;
  std::string_view second;
};
// Rows follow the order of BoxMacro. In a tile the last ring is drawn in the fill colour, then the
// pen walks inside it to start the fill: from corner (47,350) the ring starts at (50,353), and r5
// d2 d5 r5 leads to (60,360), where p1,1 paints up to colour 1.
constexpr BoxMacroPieces kBoxMacroPieces[kBoxMacroCount] = {
    {kTileFirstPiece, "f1 r28 c7 d28 l28 c7 u28 d1 r1 c15 r26 d26 l26 u26r5 d2 c0 d5 r5 p15,15"},
    {kTileFirstPiece, "f1 r28 c15 d28 l28 c7 u28 d1 r1 c1 r26 d26 l26 u26r5 d2 c0 d5 r5 p1,1"},
    {kTileFirstPiece, "f1 r28 c15 d28 l28 c7 u28 d1 r1 c2 r26 d26 l26 u26 r5 d2 c0 d5 r5 p2,2"},
    {kTileFirstPiece, "f1 r28 c15 d28 l28 c7 u28 d1 r1 c4 r26 d26 l26 u26r5 d2 c0 d5 r5 p4,4"},
    {kTileFirstPiece, "f1 r28 c15 d28 l28 c7 u28 d1 r1 c5 r26 d26 l26 u26r5 d2 c0 d5 r5 p5,5"},
    {kTileFirstPiece, "f1 r28 c15 d28 l28 c7 u28 d1 r1 c14 r26 d26 l26 u26r5 d2 c0 d5 r5 p14,14"},
    {"c15 r32 c7 d130 l32 c15 u130 f1 c7 r30 d128 l30 u128",
     "f1 r28 c7 d126 l28 c7 u126 d1 r1 c7 r26 c15 d124 c15 l26 c7 u124"},
    {"c15 r209 c7 d172 l209 c15 u172 f1 c7 r207 d170 l207 u170",
     "f1 r205 c7 d168 l205 c7 u168 d1 r1 c7 r203 c15 d166 c15 l203 c7 u166"},
    {"c15 r619 c7 d192 l619 c15 u192 f1 c7 r617 d190 l617 u190",
     "f1 r615 c7 d188 l615 c7 u188 d1 r1 c7 r613 c15 d186 c15 l613 c7 u186"},
};

// The 22 boxes of the main screen in the order they are drawn.
struct BoxPlacement {
  BoxMacro macro = kWhiteTile;
  int x = 0;
  int y = 0;
};
constexpr BoxPlacement kMainScreenBoxes[] = {
    {kWhiteTile, 8, 350},    {kBlueTile, 47, 350},    {kGreenTile, 87, 350},   {kRedTile, 127, 350},
    {kMagentaTile, 167, 350}, {kYellowTile, 207, 350}, {kWhiteTile, 247, 350},  {kBlueTile, 287, 350},
    {kGreenTile, 327, 350},  {kRedTile, 367, 350},     {kColumnBox, 8, 210},    {kColumnBox, 47, 210},
    {kColumnBox, 87, 210},   {kColumnBox, 127, 210},   {kColumnBox, 167, 210},  {kColumnBox, 207, 210},
    {kColumnBox, 247, 210},  {kColumnBox, 287, 210},   {kColumnBox, 327, 210},  {kColumnBox, 367, 210},
    {kSidePanelBox, 419, 210}, {kHeaderBox, 8, 6},
};

// No separator is needed because each tail starts with a command letter; one starting with a digit
// would lengthen the head's last number.
std::string join(std::string_view head, std::string_view tail) {
  std::string macro(head);
  macro += tail;
  return macro;
}

}  // namespace

void drawEntryFormFrames(GraphicsScreen& screen, DrawMacroInterpreter& macros) {
  screen.setColours(kForeground, kBackground);
  screen.clear();
  macros.execute(join(kTallFrameHead, kTallFrameTail));
  for (std::string_view head : kEntryFormShortFrameHeads) macros.execute(join(head, kShortFrameTail));
}

void drawMainScreenBoxes(GraphicsScreen& screen, DrawMacroInterpreter& macros, BoxMacros& boxMacros) {
  screen.clear();
  screen.setColours(kForeground, kBackground);
  static_assert(std::tuple_size_v<std::remove_reference_t<decltype(boxMacros)>> == kBoxMacroCount);
  // All texts are set before the first box is drawn, since a reference leads to the string itself
  // and not to a copy.
  for (std::size_t i = 0; i < kBoxMacroCount; ++i)
    boxMacros[i] = join(kBoxMacroPieces[i].first, kBoxMacroPieces[i].second);
  for (const BoxPlacement& box : kMainScreenBoxes) {
    // The second box becomes "bm47,350 x" plus the five reference bytes for kBlueTile. The bm
    // moves without drawing, so the box starts at that corner. Tiles of the same kind share one
    // string and therefore one registered id.
    const std::string macro = "bm" + std::to_string(box.x) + "," + std::to_string(box.y) + " x" +
                              macros.makeTextReference(boxMacros[box.macro]);
    macros.execute(macro);
  }
}

void drawBottomFrame(DrawMacroInterpreter& macros) { macros.execute(join(kBottomFrameHead, kShortFrameTail)); }
}  // namespace horoskop
