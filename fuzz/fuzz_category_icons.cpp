// The picture-file reader: drawCategoryIcons with one of the ten picture files
// replaced by arbitrary bytes (the first input byte picks which), the others
// small pictures of 2 x 2 pixels. A missing number at the end is error 62;
// anything else, or a pixel outside the 16 colours, is a finding.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "app/program.h"
#include "fuzz_support.h"
#include "graphics/category_icons.h"
#include "hosts/virtual/virtual_host.h"
#include "platform/fatal_error.h"

namespace {

using namespace horoskop;

// A small picture for every file: 2 x 2 pixels.
constexpr std::string_view kSmallPicture = "2 2\r\n1 2\r\n3 4\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchDirectory scratch;
  if (size == 0) return 0;
  const std::size_t fuzzed = data[0] % kCategoryPictureFiles.size();
  for (std::size_t i = 0; i < kCategoryPictureFiles.size(); ++i)
    scratch.write(kCategoryPictureFiles[i], i == fuzzed ? fuzz::bytesOf(data + 1, size - 1) : kSmallPicture);

  VirtualHost host;
  Program program(host, scratch.path());
  program.screen.setMode(ScreenMode::Graphics);
  try {
    drawCategoryIcons(program.screen, program.files);
  } catch (const FatalError& error) {
    fuzz::require(error.number == ErrorNumber::PastEnd, "a picture failed with another error than 62");
  }
  const Raster& raster = program.screen.raster();
  fuzz::require(fuzz::allColourIndices(raster.data(), raster.size()), "a pixel holds no colour index 0..15");
  return 0;
}
