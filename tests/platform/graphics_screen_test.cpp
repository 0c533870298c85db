#include "platform/graphics_screen.h"

#include <gtest/gtest.h>

#include "hosts/virtual_host.h"

namespace horoskop {
namespace {

TEST(GraphicsScreenTest, ModeTwelveStartsClearedWithStandardPalette) {
  VirtualHost host;
  GraphicsScreen screen(host);
  screen.setMode(12);
  EXPECT_EQ(screen.pixelAt(0, 0), 0);
  EXPECT_EQ(screen.palette(), GraphicsScreen::standardPalette());
  EXPECT_EQ(screen.cursorRow(), 1);
  EXPECT_EQ(screen.cursorColumn(), 1);
}

}  // namespace
}  // namespace horoskop
