/*
 * Checks where a screenshot is stored: the pictures entry in the text of a user-dirs file, the
 * file name made from date and time, and newScreenshotPath, which brings the two together on the
 * real file system. The last test steers that function through HOME and XDG_CONFIG_HOME, which
 * ScopedEnvironment sets and puts back afterwards.
 */
#include "hosts/posix/pictures_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/test_support.h"

namespace horoskop {
namespace {

TEST(PicturesFolder, ReadsThePicturesEntryOfUserDirs) {
  struct Case {
    const char* text;
    const char* expected;  // nullptr: no entry
  };
  // Only a quoted, absolute path counts, with $HOME replaced by the folder passed in. Of two
  // entries the later wins, a backslash protects a quote inside the path, and the last line may
  // lack its line break.
  constexpr Case kCases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/anna/Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"$HOME/Eigene Bilder\"",
       "/home/anna/Eigene Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/fotos\"\n", "/srv/fotos"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/anna"},
      {"XDG_PICTURES_DIR=\"$HOME/a\\\"b\"\n", "/home/anna/a\"b"},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/home/anna/Fotos"},
      {"#XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"relative/Bilder\"\n", nullptr},
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\n", nullptr},  // unterminated quote
      {"XDG_PICTURES_DIR=$HOME/Bilder\n", nullptr},
      {"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    const auto folder = picturesFolderFromUserDirs(c.text, "/home/anna");
    if (c.expected) {
      ASSERT_TRUE(folder.has_value());
      EXPECT_EQ(folder->string(), c.expected);
    } else {
      EXPECT_FALSE(folder.has_value());
    }
  }
}

TEST(PicturesFolder, FileNameCarriesDateAndTime) {
  std::tm time{};
  // A tm counts years from 1900 and months from 0, so 94 and 11 stand for December 1994.
  time.tm_year = 94;
  time.tm_mon = 11;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 3;
  EXPECT_EQ(screenshotFileName(time, 1), "horoskop-1994-12-05-090703.png");
  EXPECT_EQ(screenshotFileName(time, 2), "horoskop-1994-12-05-090703-2.png");
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      // A variable that did not exist before is removed again, not left behind as an empty one.
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; the test passes literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST(PicturesFolder, CreatesTheFolderAndNeverReusesAName) {
  // Declared first and so destroyed last: the variables are restored before the folder they point
  // to goes away.
  test::TempDir home;
  ScopedEnvironment homeVariable("HOME", home.path().string());
  ScopedEnvironment configVariable("XDG_CONFIG_HOME", (home / "config").string());
  std::tm time{};
  time.tm_year = 124;
  // The day has to be set, since a zeroed tm has day 0; month 0 is already January.
  time.tm_mday = 1;

  // Without a user-dirs file: ~/Pictures.
  auto first = newScreenshotPath(time);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(*first, home / "Pictures" / "horoskop-2024-01-01-000000.png");
  EXPECT_TRUE(std::filesystem::is_directory(home / "Pictures"));

  std::filesystem::create_directories(home / "config");
  home.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
  std::filesystem::create_directories(home / "Bilder");
  // The name for this second is already taken in the new folder, so the next path must carry the
  // suffix -2.
  home.write("Bilder/horoskop-2024-01-01-000000.png", "taken");
  auto second = newScreenshotPath(time);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(*second, home / "Bilder" / "horoskop-2024-01-01-000000-2.png");

  // A pictures folder that cannot be made (a file stands in its way): no path.
  home.write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder/horoskop-2024-01-01-000000.png/x\"\n");
  EXPECT_FALSE(newScreenshotPath(time).has_value());
}

}  // namespace
}  // namespace horoskop
