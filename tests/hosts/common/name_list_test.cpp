// A comma-separated list holds a name only as a whole entry: a driver list
// that names "x11,wayland" asks for neither "x1" nor "x11,wayland".
#include "hosts/common/name_list.h"

#include <gtest/gtest.h>

namespace horoskop {
namespace {

TEST(NameList, HoldsANameOnlyAsAWholeEntry) {
  struct Case {
    const char* list = "";
    const char* name = "";
    bool holds = false;
  };
  for (const Case& c : {Case{"dummy", "dummy", true}, Case{"x11,dummy", "dummy", true},
                        Case{"dummy,x11", "dummy", true}, Case{"x11,,dummy", "dummy", true},
                        Case{"x11,wayland,offscreen", "wayland", true}, Case{"x11", "x1", false},
                        Case{"x1", "x11", false}, Case{"x11,wayland", "x11,wayland", false},
                        Case{"", "", false}, Case{"x11,", "", false}, Case{"", "dummy", false},
                        Case{"Dummy", "dummy", false}}) {
    SCOPED_TRACE(std::string(c.list) + " / " + c.name);
    EXPECT_EQ(nameListHolds(c.list, c.name), c.holds);
  }
}

}  // namespace
}  // namespace horoskop
