// The drawing-macro interpreter on arbitrary macro texts, with the variables
// of the program registered as the main screen registers them: the scale and
// colour variables of the vector font (number references 0 and 1) and the
// nine box macros (text references 0 to 8). Each input gets a fresh program:
// the first byte chooses an empty screen or the boxes of the main screen to
// draw and fill over, the rest is the macro. A fault is error 5; anything else,
// or a pixel outside the 16 colours, is a finding.
#include <cstdint>
#include <string_view>

#include "app/program.h"
#include "fuzz_support.h"
#include "graphics/decoration.h"
#include "graphics/vector_font.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"

namespace {

using namespace horoskop;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchDirectory scratch;
  if (size == 0) return 0;
  VirtualHost host;
  Program program(host, scratch.path());
  program.screen.setMode(ScreenMode::Graphics);
  buildGlyphMacros(program.macros, program.state.font);
  drawMainScreenBoxes(program.screen, program.macros, program.state.boxMacros);
  if ((data[0] & 1) == 0) program.screen.setMode(ScreenMode::Graphics);  // an empty screen again

  try {
    program.macros.execute(fuzz::bytesOf(data + 1, size - 1));
  } catch (const FatalError& error) {
    fuzz::require(error.number == ErrorNumber::InvalidArgument, "a macro failed with another error than 5");
  }
  const Raster& raster = program.screen.raster();
  fuzz::require(fuzz::allColourIndices(raster.data(), raster.size()), "a pixel holds no colour index 0..15");
  fuzz::require(program.macros.scale() >= 1 && program.macros.scale() <= 255, "the scale left 1..255");
  return 0;
}
