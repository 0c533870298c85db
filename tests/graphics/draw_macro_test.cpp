/*
 * Exercises the draw macro interpreter: a macro is a text of one-letter commands with numbers that
 * moves a position and draws on the graphics screen. Most tests run a macro on a Canvas and
 * compare the raster, the position or the fatal error number with values worked out by hand. Pen
 * colour and position belong to the screen and the scale to the interpreter, so they carry over
 * from one macro to the next. Macros can also refer to variables and to other macros through
 * five-byte references, which are resolved while the macro runs.
 */
#include "graphics/draw_macro.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"
#include "support/raster_facts.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::allPixelsAre;
using test::PixelRect;
using test::sameOutside;

// A graphics screen with its interpreter, fresh for every case.
struct Canvas {
  // Without graphics mode the first macro would end in error 5, as ExecutingNeedsTheGraphicsScreen
  // shows.
  Canvas() { screen.setMode(ScreenMode::Graphics); }
  VirtualHost host;
  GraphicsScreen screen{host};
  // The order of these three members matters: the screen is built on the host and the interpreter
  // on the screen.
  DrawMacroInterpreter macros{screen};

  const Raster& raster() const { return screen.raster(); }
  GraphicsPosition position() const { return screen.graphicsPosition(); }
  // The fatal error number the macro ends with; 0 when it returns normally.
  int errorOf(std::string_view macro) {
    // Strokes drawn before the error stay on the raster and the position stays where they left it,
    // so callers can check both afterwards.
    return test::fatalErrorNumber([&] { macros.execute(macro); });
  }
};

// Exactly the pixels of `rects` have `colour`; all others are still 0.
::testing::AssertionResult onlyDrawn(const Raster& raster, std::initializer_list<PixelRect> rects, int colour = 15) {
  // Two checks are needed: first that the rectangles are filled completely, then that nothing lies
  // outside them. The default colour 15 is the pen that graphics mode starts with.
  for (const PixelRect& rect : rects) {
    ::testing::AssertionResult result = allPixelsAre(raster, rect, colour);
    if (!result) return result;
  }
  static const Raster blank{};
  return sameOutside(blank, raster, rects);
}

PixelRect point(int x, int y) { return {x, y, x, y}; }

// `drawn` does not own its rectangles: an initializer_list only points to them. The cases must
// therefore be written out in place and used while that array is alive.
struct StrokeCase {
  const char* macro;
  std::initializer_list<PixelRect> drawn;
  GraphicsPosition end;
};

TEST(DrawMacroTest, StrokesDrawBetweenBothEndsAndMoveThePosition) {
  // Lengths are multiplied by the scale and divided by 4, so the starting scale of 4 leaves them
  // as they are. "s8 r6" moves 6 * 8 / 4 = 12, and "s3 l5" moves 3.75, cut to 3, from x 100 to 97.
  // A length of 0 still plots the point it stands on. In "m--4,0" the two signs cancel out, but
  // the move stays relative.
  const StrokeCase cases[] = {
      {"bm4,4 c15 r631", {{4, 4, 635, 4}}, {635, 4}},
      // B applies to exactly the next command.
      {"bm100,100 br1u6", {{101, 94, 101, 100}}, {101, 94}},
      // Leading blanks before a length; the digits end at the next blank.
      {"bm100,100 u 45 r3", {{100, 55, 100, 100}, {100, 55, 103, 55}}, {103, 55}},
      {"bm100,100 u45 r3", {{100, 55, 100, 100}, {100, 55, 103, 55}}, {103, 55}},
      // A missing length counts as 1, also after a lone sign.
      {"bm100,100 u   l24", {{100, 99, 100, 100}, {76, 99, 100, 99}}, {76, 99}},
      {"bm100,100 u- r5", {{100, 99, 100, 100}, {100, 99, 105, 99}}, {105, 99}},
      {"bm100,100 u-", {{100, 99, 100, 100}}, {100, 99}},
      {"bm100,100 r0", {point(100, 100)}, {100, 100}},
      {"bm100,100 f1", {point(100, 100), point(101, 101)}, {101, 101}},
      {"bm100,100 e3", {point(100, 100), point(101, 99), point(102, 98), point(103, 97)}, {103, 97}},
      {"bm100,100 g2h2",
       {point(100, 100), point(99, 101), point(98, 102), point(97, 101), point(96, 100)},
       {96, 100}},
      {"bm100,100 r-3", {{97, 100, 100, 100}}, {97, 100}},
      // N keeps the position; prefixes reach across blanks and separators.
      {"bm100,100 nr10 d5", {{100, 100, 110, 100}, {100, 100, 100, 105}}, {100, 105}},
      {"bm100,100 b , ; r5 d2", {{105, 100, 105, 102}}, {105, 102}},
      {"bm100,100 bnr5 r1", {{100, 100, 101, 100}}, {101, 100}},
      // A macro that ends with a prefix draws nothing more.
      {"bm100,100 r2 b", {{100, 100, 102, 100}}, {102, 100}},
      {"bm100,100 r2 n", {{100, 100, 102, 100}}, {102, 100}},
      // M: absolute without scaling, or relative when the first number is signed.
      {"bm100,100 m104,100", {{100, 100, 104, 100}}, {104, 100}},
      {"bm100,100 s8 m104,100", {{100, 100, 104, 100}}, {104, 100}},
      {"bm100,100 m+4,-4", {point(100, 100), point(101, 99), point(102, 98), point(103, 97), point(104, 96)},
       {104, 96}},
      {"bm100,100 m-4,0", {{96, 100, 100, 100}}, {96, 100}},
      {"bm100,100 m--4,0", {{100, 100, 104, 100}}, {104, 100}},
      {"bm100,100 m+0 , 3", {{100, 100, 100, 103}}, {100, 103}},
      {"bm100,100 m- 2,+1", {point(100, 100), point(99, 100), point(98, 101)}, {98, 101}},
      // Each component scaled on its own and truncated toward zero.
      {"bm100,100 s8 r6", {{100, 100, 112, 100}}, {112, 100}},
      {"bm100,100 s2 r1", {point(100, 100)}, {100, 100}},
      {"bm100,100 s3 r1", {point(100, 100)}, {100, 100}},
      {"bm100,100 s3 l5", {{97, 100, 100, 100}}, {97, 100}},
      {"bm100,100 s8 m+2,0", {{100, 100, 104, 100}}, {104, 100}},
      // A line from far off the screen is clipped at its edges.
      {"bm0,240 bl5000 r10000", {{0, 240, 639, 240}}, {5000, 240}},
  };
  for (const StrokeCase& stroke : cases) {
    SCOPED_TRACE(stroke.macro);
    // A fresh canvas for each case, because the scale and the drawn pixels would otherwise leak
    // into the next one.
    Canvas canvas;
    canvas.macros.execute(stroke.macro);
    EXPECT_TRUE(onlyDrawn(canvas.raster(), stroke.drawn));
    EXPECT_EQ(canvas.position(), stroke.end);
  }
}

TEST(DrawMacroTest, LowerAndUpperCaseDrawTheSamePicture) {
  const std::string lower = "bm20,30 c12 r40 d20 l40 u20 bf2 p3,12 c9 nl7 g5 e2 h3 m+4,7 s6 r3";
  std::string upper = lower;
  // The cast to unsigned char is needed because toupper is undefined for negative values. A macro
  // with references could not be converted like this, as their bytes might change too.
  for (char& byte : upper) byte = static_cast<char>(std::toupper(static_cast<unsigned char>(byte)));
  Canvas lowerCanvas, upperCanvas;
  lowerCanvas.macros.execute(lower);
  upperCanvas.macros.execute(upper);
  EXPECT_TRUE(sameOutside(lowerCanvas.raster(), upperCanvas.raster()));
  EXPECT_EQ(lowerCanvas.position(), upperCanvas.position());
  // Makes sure that the two equal pictures are not simply both empty: the box starts at (20, 30)
  // in colour 12, and no later stroke crosses that corner.
  EXPECT_EQ(upperCanvas.raster()[30 * kScreenWidth + 20], 12);
}

// The number itself may go up to 65535: 144 is 9 * 16 and gives 0, while 65535 gives 15.
TEST(DrawMacroTest, ColourKeepsTheLowFourBits) {
  const struct {
    const char* macro;
    int colour;
  } cases[] = {{"c3", 3}, {"c 12", 12}, {"c16", 0}, {"c144", 0}, {"c65535", 15}, {"C7", 7}};
  for (const auto& colourCase : cases) {
    SCOPED_TRACE(colourCase.macro);
    Canvas canvas;
    canvas.macros.execute(colourCase.macro);
    EXPECT_EQ(canvas.screen.penColour(), colourCase.colour);
  }
}

TEST(DrawMacroTest, FaultsEndWithErrorFive) {
  // Movements forgive a missing or oversized length and count it as 1, so "r32768 d" returns
  // normally. S, C, P and M insist on their numbers: S takes 1 to 255, C takes 0 to 65535, and P
  // and M need two numbers with a comma between them. A sign or a digit cannot start a command.
  const struct {
    const char* macro;
    int error;  // 0: returns normally
  } cases[] = {
      {"s255", 0},     {"s1", 0},        {"s0", 5},      {"s256", 5},      {"s", 5},        {"s-4", 5},
      {"c", 5},        {"c-1", 5},       {"c65536", 5},  {"p15", 5},       {"p15,", 5},     {"p,3", 5},
      {"p15 3", 5},    {"m5", 5},        {"m5,", 5},     {"m,3", 5},       {"m+,3", 5},     {"m-5", 5},
      {"m", 5},        {"m40000,1", 5},  {"m-0,0", 0},   {"q", 5},         {"r5 q r5", 5},  {"r5\r", 5},
      {"5", 5},        {"-", 5},         {"+r", 5},      {"=", 5},         {".", 5},        {"\x81", 5},
      {"\x03\0\0\0\0", 5}, {"x", 5},     {"x r", 5},     {"", 0},          {" \t\n,;", 0},  {"r32768 d", 0},
  };
  for (const auto& fault : cases) {
    SCOPED_TRACE(fault.macro);
    Canvas canvas;
    EXPECT_EQ(canvas.errorOf(fault.macro), fault.error);
  }
}

TEST(DrawMacroTest, AnUnknownLetterStopsAfterTheStrokesBeforeIt) {
  Canvas canvas;
  // A macro is not checked before it runs: the first r5 is drawn from x 10 to 15, and the one
  // after the unknown letter is never reached.
  EXPECT_EQ(canvas.errorOf("bm10,10 c9 r5 q r5"), 5);
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {{10, 10, 15, 10}}, 9));
}

TEST(DrawMacroTest, ExecutingNeedsTheGraphicsScreen) {
  VirtualHost host;
  GraphicsScreen screen(host);
  DrawMacroInterpreter macros(screen);
  EXPECT_EQ(test::fatalErrorNumber([&] { macros.execute("bm1,1 r5"); }), 5) << "executed on the text console";
  // The position is still the initial one, so the macro was refused before its first command moved
  // anything.
  EXPECT_EQ(screen.graphicsPosition(), GraphicsPosition{});
}

TEST(DrawMacroTest, PenScaleAndPositionPersistAcrossExecutions) {
  Canvas canvas;
  // Scale 8 doubles lengths, so the r2 in the next macro covers x 10 to 14.
  canvas.macros.execute("bm10,10 c9 s8");
  canvas.macros.execute("r2");
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {{10, 10, 14, 10}}, 9));
  // Starting the graphics screen again resets the pen colour, not the scale.
  canvas.screen.setMode(ScreenMode::Graphics);
  canvas.macros.execute("bm10,20 r2");
  // The first line is missing from the expected picture because starting the mode clears the
  // raster too. The stroke is still four pixels long, as the scale of 8 survives.
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {{10, 20, 14, 20}}, 15));
  EXPECT_EQ(canvas.macros.scale(), 8);
}

TEST(DrawMacroTest, PositionsFarOffTheScreenDoNotOverflow) {
  Canvas canvas;
  canvas.macros.execute("bm32767,32767 s255 r32767 d32767 r32767");
  // 32767 * 255 / 4 is 2088896 after truncation. Two such steps to the right end at x 4210559, far
  // beyond 16 bits, which is why positions are compared as 64-bit numbers.
  const std::int64_t step = 32767LL * 255 / 4;
  EXPECT_EQ(canvas.position(), (GraphicsPosition{32767 + 2 * step, 32767 + step}));
  // The minus sign makes the first move relative, so it is scaled by 255 as well. The absolute
  // move at the end brings the position back onto the screen. A coordinate that wrapped round on
  // the way could have left pixels there, and the raster must still be empty.
  canvas.macros.execute("bm-32767,-32768 bl-32768 s4 bm320,240");
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {}));
}

// The first byte gives the kind, 3 for a text and 4 for a number, and the other four hold an id.
// Asking again for the same variable gives the same bytes.
TEST(DrawMacroTest, ReferencesAreFiveBytesAndStable) {
  Canvas canvas;
  const std::string text = "r1";
  const std::string other = "r2";
  const float number = 1;
  const std::string textReference = canvas.macros.makeTextReference(text);
  const std::string numberReference = canvas.macros.makeNumberReference(number);
  ASSERT_EQ(textReference.size(), 5u);
  ASSERT_EQ(numberReference.size(), 5u);
  EXPECT_EQ(textReference[0], 3);
  EXPECT_EQ(numberReference[0], 4);
  EXPECT_EQ(canvas.macros.makeTextReference(text), textReference);
  EXPECT_EQ(canvas.macros.makeNumberReference(number), numberReference);
  EXPECT_NE(canvas.macros.makeTextReference(other), textReference);
}

TEST(DrawMacroTest, NumberReferencesAreReadWhenTheMacroRuns) {
  Canvas canvas;
  float scale = 4;
  float colour = 14;
  // The macro holds references to the two variables, not their values, so the same string draws
  // differently once they change. The variables must stay alive for as long as the macro is used.
  const std::string macro = "s=" + canvas.macros.makeNumberReference(scale) + "c=" +
                            canvas.macros.makeNumberReference(colour) + "bm10,10 r6";
  canvas.macros.execute(macro);
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {{10, 10, 16, 10}}, 14));
  scale = 8;
  colour = 15;
  canvas.macros.execute(macro);
  // With the scale at 8, r6 covers 6 * 8 / 4 = 12 pixels, from x 10 to 22.
  EXPECT_TRUE(allPixelsAre(canvas.raster(), {10, 10, 22, 10}, 15));
}

// After "=": the nearest integer with halves to even, or no number at all.
TEST(DrawMacroTest, NumberReferencesRoundHalfToEvenWithinTheirRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float infinity = std::numeric_limits<float>::infinity();
  // The same value is tried as a colour and as a length, and their ranges differ. 32767.5 rounds
  // to 32768, which is a valid colour with low bits 0 but too long for a movement, so that counts
  // as 1. 65535.4 gives colour 15, while 65535.5 rounds to 65536 and is an error. A value of -1 is
  // refused as a colour but moves one pixel to the left.
  const struct {
    float value;
    int penColour;       // after "c=": -1 for error 5
    std::int64_t endX;   // after "bm100,100 r=" from x 100
  } cases[] = {
      {2.5f, 2, 102},       {3.5f, 4, 104},          {13.5f, 14, 114},      {14.49f, 14, 114},
      {0.5f, 0, 100},       {-0.4f, 0, 100},         {-1.0f, -1, 99},       {-2.5f, -1, 98},
      {-3.5f, -1, 96},      {65535.4f, 15, 101},     {65535.5f, -1, 101},   {32767.5f, 0, 101},
      {-32768.4f, -1, 100 - 32768}, {nan, -1, 101},   {infinity, -1, 101},
  };
  for (const auto& rounding : cases) {
    SCOPED_TRACE(rounding.value);
    Canvas canvas;
    float variable = rounding.value;
    const std::string reference = canvas.macros.makeNumberReference(variable);
    if (rounding.penColour < 0) {
      EXPECT_EQ(canvas.errorOf("c=" + reference), 5);
    } else {
      canvas.macros.execute("c=" + reference);
      EXPECT_EQ(canvas.screen.penColour(), rounding.penColour);
    }
    // Runs on the same canvas even after the colour failed. The absolute move comes first, so the
    // end position depends only on the length.
    canvas.macros.execute("bm100,100 br=" + reference);
    EXPECT_EQ(canvas.position(), (GraphicsPosition{rounding.endX, 100}));
  }
}

// Unusable references give no number (a length of 1) and their five bytes
// are skipped, whatever they hold.
TEST(DrawMacroTest, UnusableNumberReferencesGiveNoNumber) {
  Canvas canvas;
  const std::string text = "r1";
  const std::string textReference = canvas.macros.makeTextReference(text);
  // The lengths are passed explicitly because the strings contain zero bytes. In the first case r
  // counts as 1 and reaches x 101, the five bytes are skipped, and d2 then ends at y 102. In "r5"
  // no bytes are skipped: 1 and then 5 lead to x 106.
  const struct {
    std::string afterEquals;
    GraphicsPosition end;
  } cases[] = {
      {std::string("\x04\x7f\0\0\0 d2", 8), {101, 102}},  // id not registered
      {textReference + " d2", {101, 102}},                 // a text reference
      {"r5", {106, 100}},                                  // no reference at all: r5 follows
      {std::string("\x04\x01", 2), {101, 100}},           // cut short by the end of the text
  };
  for (const auto& unusable : cases) {
    SCOPED_TRACE(testing::PrintToString(unusable.afterEquals));
    canvas.macros.execute("bm100,100 br=" + unusable.afterEquals);
    EXPECT_EQ(canvas.position(), unusable.end);
  }
}

TEST(DrawMacroTest, ReferenceBytesAreNeverReadAsCommands) {
  Canvas canvas;
  // Ids whose bytes are a blank, a comma, a letter and a digit.
  std::vector<float> numbers(200, 9.0f);
  std::vector<std::string> references;
  // Loops by reference on purpose: a copy would register the loop variable instead of the vector's
  // element. The vector must not grow afterwards either, since that could move its elements.
  for (const float& number : numbers) references.push_back(canvas.macros.makeNumberReference(number));
  for (int id : {' ', ',', 'r', 'B', '5'}) {
    SCOPED_TRACE(id);
    // The other checks mean something only if the id really puts this byte into the reference. Ids
    // count up from 0 and the lowest byte comes first, so id 114 contains the letter r.
    ASSERT_EQ(references[id][1], static_cast<char>(id));
    // Colour 0 is set first, so a pen of 9 afterwards can only come from the reference.
    canvas.macros.execute("c0c=" + references[id] + "bm100,100 r=" + references[id]);
    EXPECT_EQ(canvas.screen.penColour(), 9);
    EXPECT_EQ(canvas.position(), (GraphicsPosition{109, 100}));
  }
}

TEST(DrawMacroTest, ExecutesAReferencedMacroWithSharedState) {
  Canvas canvas;
  const std::string box = "c9 r5";
  const std::string endsWithPrefix = "r5 b";
  const std::string empty;
  // The B in front of X is used up by X itself, so the r5 inside the referenced macro does draw.
  // Its colour 9 and its end position then hold for the d3 that follows.
  canvas.macros.execute("bm10,10 bx " + canvas.macros.makeTextReference(box) + "d3");
  EXPECT_TRUE(onlyDrawn(canvas.raster(), {{10, 10, 15, 10}, {15, 10, 15, 13}}, 9));
  // A prefix left at the end of the referenced macro still applies after it.
  canvas.macros.execute("bm10,20 x" + canvas.macros.makeTextReference(endsWithPrefix) + "d3");
  EXPECT_TRUE(allPixelsAre(canvas.raster(), {10, 20, 15, 20}, 9));
  EXPECT_TRUE(allPixelsAre(canvas.raster(), {15, 21, 15, 23}, 0));
  EXPECT_EQ(canvas.position(), (GraphicsPosition{15, 23}));
  canvas.macros.execute("x" + canvas.macros.makeTextReference(empty) + "br1");
  EXPECT_EQ(canvas.position(), (GraphicsPosition{16, 23}));
}

TEST(DrawMacroTest, XNeedsAKnownTextReference) {
  Canvas canvas;
  const float number = 1;
  const std::string numberReference = canvas.macros.makeNumberReference(number);
  // Three ways to fail: the wrong kind of reference, an id that was never registered, and a
  // reference cut off after three of its five bytes.
  const std::string cases[] = {
      "x" + numberReference,
      std::string("x\x03\x09\0\0\0", 6),
      std::string("x\x03\0\0", 4),
  };
  for (const std::string& macro : cases) {
    SCOPED_TRACE(testing::PrintToString(macro));
    EXPECT_EQ(canvas.errorOf(macro), 5);
  }
}

// A chain of macros each executing the next one.
struct MacroChain {
  // The vector gets its full size at once because the references point to its elements, which must
  // not move. The last link moves one pixel without drawing, so a position one further to the
  // right proves that the chain ran to its end.
  MacroChain(DrawMacroInterpreter& macros, int length) : links(static_cast<std::size_t>(length)) {
    links.back() = "br1";
    for (int i = length - 2; i >= 0; --i) links[i] = "x" + macros.makeTextReference(links[i + 1]);
  }
  std::vector<std::string> links;
};

TEST(DrawMacroTest, NestingIsBoundedSoThatSelfReferenceEnds) {
  Canvas canvas;
  // The outer macro does not count towards the limit: it can start a chain of exactly kMaxNesting
  // links, and one link more ends in error 5.
  const MacroChain deepest(canvas.macros, DrawMacroInterpreter::kMaxNesting);
  canvas.macros.execute("bm0,0 x" + canvas.macros.makeTextReference(deepest.links[0]));
  EXPECT_EQ(canvas.position(), (GraphicsPosition{1, 0}));
  const MacroChain tooDeep(canvas.macros, DrawMacroInterpreter::kMaxNesting + 1);
  EXPECT_EQ(canvas.errorOf("x" + canvas.macros.makeTextReference(tooDeep.links[0])), 5);
  std::string selfReferent = "br1 x";
  // The reference stands for the variable and not for its text at this moment, so the finished
  // string executes itself.
  selfReferent += canvas.macros.makeTextReference(selfReferent);
  EXPECT_EQ(canvas.errorOf("bm0,0 x" + canvas.macros.makeTextReference(selfReferent)), 5);
  // Each level moves one pixel before it goes deeper, so x counts the levels that ran before the
  // limit was hit.
  EXPECT_EQ(canvas.position(), (GraphicsPosition{DrawMacroInterpreter::kMaxNesting, 0}));
}

TEST(DrawMacroTest, LengthFromTextReadsAsAMovementDoes) {
  // Reading stops at the first character that does not belong to the number, so "4a" gives 4 here,
  // although running such a text as a movement fails at the letter. "40000" is beyond the 16-bit
  // range and counts as 1. A blank ends a number that has only a sign, so "- 3" also gives 1,
  // unlike in M, where "m- 2,+1" moves by -2.
  const struct {
    const char* text;
    std::int64_t length;
  } cases[] = {{" 45", 45}, {"045", 45}, {"45 ", 45}, {"\t7x", 7}, {"", 1},    {"   ", 1},
               {"-5", -5},  {"+7", 7},   {"-", 1},    {"- 3", 1}, {"4a", 4}, {"40000", 1}, {"=ab", 1}};
  Canvas canvas;
  for (const auto& length : cases) {
    SCOPED_TRACE(length.text);
    EXPECT_EQ(canvas.macros.lengthFromText(length.text), length.length);
  }
}

// Random byte strings, made mostly of the bytes macros are made of, either
// draw and return or end in error 5: never a crash, a hang or a stray write.
TEST(DrawMacroTest, ArbitraryBytesEndNormallyOrInErrorFive) {
  // One canvas serves all runs, so each macro starts with the pen, scale and position that the
  // earlier ones left behind, including those that failed halfway.
  Canvas canvas;
  float number = 3;
  const std::string box = "c4 r3 d3 p2,4";
  std::string selfReferent = "r1x";
  selfReferent += canvas.macros.makeTextReference(selfReferent);
  const std::string pieces[] = {
      "u", "d", "l", "r", "e", "f", "g", "h", "m", "c", "s", "p", "x", "b", "n", "U", "M", "P", "X",
      "0", "1", "4", "9", "31", "255", "65535", "32767", "99999", "+", "-", ",", ";", " ", "\t", "\n",
      "\r", "=", "q", "\x81", std::string(1, '\0'), canvas.macros.makeNumberReference(number),
      canvas.macros.makeTextReference(box), canvas.macros.makeTextReference(selfReferent),
      std::string("\x04\xff\xff\xff\xff", 5), std::string("\x03\x00", 2),
  };
  // The fixed seed makes a failing run repeatable with the same standard library.
  std::mt19937 random(20240611);
  // The upper bound is inclusive, hence the - 1.
  std::uniform_int_distribution<std::size_t> pieceOf(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> lengthOf(1, 24);
  std::uniform_int_distribution<int> byteOf(0, 255);
  int normalEnds = 0;
  // Every fourth run uses raw bytes, which mostly fail early. The others join the pieces above and
  // so get further into numbers, references and nesting.
  for (int run = 0; run < 4000; ++run) {
    std::string macro;
    for (int i = lengthOf(random); i > 0; --i)
      macro += run % 4 == 0 ? std::string(1, static_cast<char>(byteOf(random))) : pieces[pieceOf(random)];
    // Ranges from -128 to 127, so the same reference is sometimes a valid scale or colour and
    // sometimes not.
    number = static_cast<float>(byteOf(random) - 128);
    const int error = canvas.errorOf(macro);
    if (error == 0) ++normalEnds;
    ASSERT_TRUE(error == 0 || error == 5) << testing::PrintToString(macro) << " ended in error " << error;
  }
  // Guards the test itself: if nearly every macro failed at its first byte, the loop would pass
  // without having tried much.
  EXPECT_GT(normalEnds, 100);
}

}  // namespace
}  // namespace horoskop
