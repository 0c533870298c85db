/*
 * Checks three free functions of the window host without opening a window: whether a renderer
 * counts as accelerated, where the raster sits in a given client size, and what title a data
 * folder gets. Each test runs a table of inputs and expected results and traces the input, so a
 * failure names its row.
 */
#include "hosts/sdl/sdl_window.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

TEST(SdlWindow, GlDriversThatDrawOnTheProcessorCountAsSoftware) {
  struct Case {
    const char* renderer;
    const char* glRenderer;
    bool accelerated;
  };
  const Case cases[] = {
      {"software", "", false},
      {"", "", false},
      {"opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"opengles2", "softpipe", false},
      {"opengl", "Software Rasterizer", false},
      {"opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
      {"opengl", "NVIDIA GeForce GTX 1660/PCIe/SSE2", true},
      {"direct3d11", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.renderer) + " / " + c.glRenderer);
    EXPECT_EQ(rendererIsAccelerated(c.renderer, c.glRenderer), c.accelerated);
  }
}

TEST(SdlWindow, TheRasterTakesTheLargestWholeScaleThatFitsCentred) {
  struct Case {
    int width, height;
    SDL_Rect area;
  };
  // In the 1920x1080 row the width allows 3 times 640 but the height only 2.25 times 480, so the
  // scale is 2 and the margins are (1920-1280)/2 = 320 and (1080-960)/2 = 60. The last row is
  // narrower than 640, so the raster shrinks to half size.
  const Case cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {320, 60, 1280, 960}},
      {1024, 768, {192, 144, 640, 480}},
      {2560, 1440, {320, 0, 1920, 1440}},
      {320, 480, {0, 120, 320, 240}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const SDL_Rect area = rasterArea(c.width, c.height);
    EXPECT_EQ(area.x, c.area.x);
    EXPECT_EQ(area.y, c.area.y);
    EXPECT_EQ(area.w, c.area.w);
    EXPECT_EQ(area.h, c.area.h);
  }
}

// The horoskop command runs a further person's program in profiles/NAME.
TEST(SdlWindow, TheTitleNamesTheProfileOfTheFolder) {
  struct Case {
    const char* folder;
    const char* title;
  };
  // A title needs a name after the profiles folder: a trailing slash is ignored, while a path that
  // ends in profiles itself gets the plain title.
  const Case cases[] = {
      {"/home/anna/.local/share/horoskop", "Horoskop"},
      {"/home/anna/.local/share/horoskop/profiles/Bernd", "Horoskop – Bernd"},
      {"/home/anna/.local/share/horoskop/profiles/Jürgen/", "Horoskop – Jürgen"},
      {"/srv/profiles", "Horoskop"},
      {"", "Horoskop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(windowTitle(c.folder), c.title);
  }
}

}  // namespace
}  // namespace horoskop
