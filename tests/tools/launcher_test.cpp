// The horoskop command: which folder it chooses, what it puts there, and the
// German sentence with which it refuses a folder the program could not use.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace horoskop {
namespace {

namespace fs = std::filesystem;

// The data folder lies beside the folder two levels above the command's own: /a/b/c/horoskop gives
// /a/data. A later test looks for this very spelling in the command's text, so the path must not
// be normalised.
const fs::path kBundled = fs::path(HOROSKOP_LAUNCHER).parent_path().parent_path().parent_path() / "data";

struct Launch {
  int status = -1;
  std::string out, err;
  std::string boxes;  // the messages shown in boxes, one a line
};

// Where the command reads from: nothing, as when started from the desktop,
// or a terminal.
enum class Input { None, Terminal };

// Runs `launcher` with HOME in `home` and the given variables and arguments;
// `prefix` goes before it (another user, another mount namespace).
Launch launchWith(const std::string& launcher, const test::TempDir& home, const std::string& settings,
                  const std::string& arguments, const std::string& prefix, Input input = Input::None) {
  test::TempDir capture;
  std::string from = "/dev/null";
  int terminal = -1;
  if (input == Input::Terminal) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test. The
    // other end can be opened by its name only after grantpt and unlockpt.
    terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_TRUE(terminal >= 0 && ::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
    from = ::ptsname(terminal);
  }
  // Another user adds the boxes to a file made for it.
  capture.write("boxes", "");
  fs::permissions(capture / "boxes", fs::perms::all);
  // env -i drops the tester's variables. Nothing is quoted, so paths and settings must hold no
  // blanks. The test's own shell opens the output files before the prefix takes effect, so another
  // user needs no rights to them. Both outputs are files even when the input is a terminal; only
  // standard input tells the two cases apart.
  const std::string line = prefix + "env -i PATH=/usr/bin:/bin HOME=" + home.path().string() +
                           " STAND_IN_BOXES=" + (capture / "boxes").string() + " " + settings + " " + launcher + " " +
                           arguments + " <" + from + " >" + (capture / "out").string() + " 2>" +
                           (capture / "err").string();
  const int result = std::system(line.c_str());
  // The master end stays open while the command runs; closing it earlier would hang up the
  // terminal behind its standard input.
  if (terminal >= 0) ::close(terminal);
  return {WIFEXITED(result) ? WEXITSTATUS(result) : -1, capture.read("out"), capture.read("err"),
          capture.read("boxes")};
}

Launch launch(const test::TempDir& home, const std::string& settings, const std::string& arguments = "",
              const std::string& prefix = "", Input input = Input::None) {
  return launchWith(HOROSKOP_LAUNCHER, home, settings, arguments, prefix, input);
}

// What a refusal writes: the sentence on standard error and, with no
// terminal to read it on, the same in a message box.
std::string boxed(const std::string& sentence) { return sentence + "\n"; }
std::string told(const std::string& sentence) { return "horoskop: " + sentence + "\n"; }

// The started program prints this line. Zero arguments means that --profile was used up by the
// command and not handed on.
std::string startedIn(const fs::path& folder) { return "started in " + folder.string() + " with 0 arguments\n"; }

TEST(Launcher, StartsTheProgramInTheFolderTheSettingsChoose) {
  test::TempDir home;
  struct Case {
    std::string settings, arguments;
    fs::path folder;
  };
  // HOROSKOP_DATA_DIR wins over XDG_DATA_HOME, which wins over HOME. The first is taken as it is,
  // XDG_DATA_HOME gets /horoskop added and HOME gets /.local/share/horoskop; --profile then adds
  // profiles/NAME to the folder chosen.
  const Case kCases[] = {
      {"", "", home / ".local/share/horoskop"},
      {"XDG_DATA_HOME=" + (home / "xdg").string(), "", home / "xdg/horoskop"},
      {"XDG_DATA_HOME=" + (home / "xdg").string() + " HOROSKOP_DATA_DIR=" + (home / "eigen").string(), "",
       home / "eigen"},
      {"", "--profile Jürgen", home / ".local/share/horoskop/profiles/Jürgen"},
      {"HOROSKOP_DATA_DIR=" + (home / "eigen").string(), "--profile=anna", home / "eigen/profiles/anna"},
      // A relative XDG_DATA_HOME is no setting at all.
      {"XDG_DATA_HOME=xdg", "", home / ".local/share/horoskop"},
  };
  // The cases share one home, so the last one starts in the folder the first has already set up
  // and must be just as silent.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.settings + " " + c.arguments);
    const Launch started = launch(home, c.settings, c.arguments);
    EXPECT_EQ(started.status, 0) << started.err;
    EXPECT_EQ(started.out, startedIn(c.folder));
    EXPECT_EQ(started.err, "");
    EXPECT_EQ(started.boxes, "");
  }
}

TEST(Launcher, LinksTheBundledDataAndKeepsEachPersonsOwnFiles) {
  test::TempDir home;
  const fs::path folder = home / ".local/share/horoskop";
  ASSERT_EQ(launch(home, "").status, 0);
  for (const char* name : {"1.vga", "12.vga", "herz.vga", "klee.vga"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::is_symlink(folder / name));
    EXPECT_TRUE(fs::equivalent(folder / name, kBundled / name));
  }
  EXPECT_TRUE(fs::exists(folder / "water.vga"));
  EXPECT_FALSE(fs::exists(folder / "daten.vga"));

  // A second person's folder is set up beside the first one's personal data, not from it.
  std::ofstream(folder / "daten.vga", std::ios::binary) << "ANNA\r\nLANG\r\n01.02.1980\r\nWassermann\r\n";
  const Launch second = launch(home, "", "--profile bernd");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(fs::is_symlink(folder / "profiles/bernd/1.vga"));
  EXPECT_FALSE(fs::exists(folder / "profiles/bernd/daten.vga"));
  EXPECT_TRUE(fs::exists(folder / "daten.vga"));
}

// A user without the rights of root, so that permissions hold, runs a copy of
// the command and of the program's stand-in in a folder of its own, which it
// may enter wherever the build lies.
class Unprivileged {
 public:
  // A tester who is not root already runs without special rights, so the built command is used as
  // it is and the prefix stays empty.
  Unprivileged() {
    if (::geteuid() != 0) {
      launcher_ = HOROSKOP_LAUNCHER;
      return;
    }
    // Root may write where the mode bits forbid it, so the command runs under another user and
    // group id, with the supplementary groups dropped.
    prefix_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    fs::permissions(copies_.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                        fs::perms::others_read | fs::perms::others_exec);
    // The command is a text file with a line program="..." that names what it starts. Both files
    // are copied and that line is rewritten to point to the copy, because the other user may be
    // unable to reach the build folder.
    std::ifstream in(HOROSKOP_LAUNCHER);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch program;
    // GoogleTest's ASSERT macros cannot be used in a constructor. If the line is not found,
    // program[1] is empty and copy_file throws.
    EXPECT_TRUE(std::regex_search(text, program, std::regex("\nprogram=\"([^\"]*)\"")));
    fs::copy_file(program[1].str(), copies_ / "program");
    copies_.write("horoskop", std::regex_replace(text, std::regex("\nprogram=\"[^\"]*\""),
                                                 "\nprogram=\"" + (copies_ / "program").string() + "\""));
    for (const char* name : {"horoskop", "program"})
      fs::permissions(copies_ / name, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    launcher_ = (copies_ / "horoskop").string();
  }
  Launch launch(const test::TempDir& home, const std::string& settings) const {
    return launchWith(launcher_, home, settings, "", prefix_);
  }

 private:
  test::TempDir copies_;
  std::string launcher_, prefix_;
};

TEST(Launcher, SaysInGermanWhatIsWrongWithTheFolderAndDoesNotStart) {
  test::TempDir home;
  fs::permissions(home.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  home.write("datei", "");
  fs::create_directories(home / "gesperrt");
  fs::permissions(home / "gesperrt", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const Unprivileged unprivileged;
  struct Case {
    fs::path folder;
    bool asUser;
    std::string sentence;
  };
  const Case kCases[] = {
      {home / "datei", false,
       "„" + (home / "datei").string() +
           "“ ist kein Ordner; das Horoskop braucht dort einen Ordner für seine Dateien."},
      {home / "gesperrt/horoskop", true,
       "Der Ordner „" + (home / "gesperrt/horoskop").string() +
           "“ fehlt und lässt sich nicht anlegen. Mit HOROSKOP_DATA_DIR können Sie einen anderen Ordner wählen."},
      {home / "gesperrt", true,
       "In den Ordner „" + (home / "gesperrt").string() +
           "“ darf das Horoskop nicht schreiben; dort legt es Ihre persönlichen Angaben ab. Mit HOROSKOP_DATA_DIR "
           "können Sie einen anderen Ordner wählen."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder);
    const std::string settings = "HOROSKOP_DATA_DIR=" + c.folder.string();
    const Launch refused = c.asUser ? unprivileged.launch(home, settings) : launch(home, settings);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, told(c.sentence));
    EXPECT_EQ(refused.boxes, boxed(c.sentence));
  }
  EXPECT_TRUE(fs::is_empty(home / "gesperrt"));
  fs::permissions(home / "gesperrt", fs::perms::owner_all);

  // Nothing says where the folder is: no HOME, or one that is no full path
  // (which would put the folder wherever the command was started).
  const std::string nowhere =
      "Es ist kein Ordner für die Dateien des Horoskops bestimmt: Weder HOROSKOP_DATA_DIR noch XDG_DATA_HOME noch "
      "HOME ist als vollständiger Pfad gesetzt.";
  for (const std::string homeSetting : {"", "HOME=heim", "HOME=heim XDG_DATA_HOME=xdg"}) {
    SCOPED_TRACE(homeSetting);
    test::TempDir started;
    const std::string homeless = "cd " + started.path().string() + " && env -i PATH=/usr/bin:/bin STAND_IN_BOXES=" +
                                 (started / "boxes").string() + " " + homeSetting + " " + HOROSKOP_LAUNCHER +
                                 " </dev/null >/dev/null 2>" + (started / "err").string();
    const int status = std::system(homeless.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(started.read("err"), told(nowhere));
    EXPECT_EQ(started.read("boxes"), boxed(nowhere));
    EXPECT_FALSE(fs::exists(started / "heim"));
  }
}

// From a terminal the sentence is there to read; a usage error is told the same way.
TEST(Launcher, ShowsABoxOnlyWhenNoTerminalShowsTheSentence) {
  test::TempDir home;
  const std::string sentence = "Die Option „--farbe“ gibt es nicht. Die Hilfe zeigt „horoskop --help“.";
  // Standard error is a file in both runs, so it is the terminal on standard input that suppresses
  // the box. Status and sentence stay the same.
  const Launch fromTerminal = launch(home, "", "--farbe", "", Input::Terminal);
  EXPECT_EQ(fromTerminal.status, 2);
  EXPECT_EQ(fromTerminal.err, told(sentence));
  EXPECT_EQ(fromTerminal.boxes, "");
  const Launch fromDesktop = launch(home, "", "--farbe");
  EXPECT_EQ(fromDesktop.status, 2);
  EXPECT_EQ(fromDesktop.err, told(sentence));
  EXPECT_EQ(fromDesktop.boxes, boxed(sentence));
}

TEST(Launcher, RefusesTheBundledFolderUnderEverySpellingAndLeavesItAsItWas) {
  // A copy of the command whose bundled data are a folder of this test's own.
  test::TempDir home;
  const fs::path bundled = home / "data";
  fs::create_directories(bundled);
  const std::vector<std::pair<std::string, std::string>> kFiles = {
      {"1.vga", "bundled 1\r\n"}, {"herz.vga", "bundled herz\r\n"}, {"water.vga", "01.01.2000 old\r\n"}};
  for (const auto& [name, bytes] : kFiles) std::ofstream(bundled / name, std::ios::binary) << bytes;
  std::ifstream original(HOROSKOP_LAUNCHER, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(original), {});
  const std::string kBundledLine = "bundled=\"" + kBundled.string() + "\"";
  ASSERT_NE(text.find(kBundledLine), std::string::npos);
  text.replace(text.find(kBundledLine), kBundledLine.size(), "bundled=\"" + bundled.string() + "\"");
  const fs::path command = home / "horoskop";
  std::ofstream(command, std::ios::binary) << text;
  fs::permissions(command, fs::perms::owner_all);
  fs::create_directory_symlink(bundled, home / "link");
  fs::create_directories(home / "eigen/profiles");
  fs::create_directory_symlink(bundled, home / "eigen/profiles/anna");

  struct Case {
    std::string folder, arguments, named;
  };
  const Case kCases[] = {
      {bundled.string(), "", bundled.string()},
      {bundled.string() + "/", "", bundled.string() + "/"},
      {home.path().string() + "/./data/.", "", home.path().string() + "/./data/."},
      {(home / "link").string(), "", (home / "link").string()},
      {home.path().string() + "/link/../data", "", home.path().string() + "/link/../data"},
      {(home / "eigen").string(), "--profile anna", (home / "eigen/profiles/anna").string()},
      // Nor is a profile set up below them.
      {bundled.string(), "--profile anna", bundled.string()},
      {(home / "link").string(), "--profile=anna", (home / "link").string()},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.folder + " " + c.arguments);
    test::TempDir capture;
    const std::string line = "env -i PATH=/usr/bin:/bin HOME=" + home.path().string() +
                             " HOROSKOP_DATA_DIR=" + c.folder + " " + command.string() + " " + c.arguments + " >" +
                             (capture / "out").string() + " 2>" + (capture / "err").string();
    const int status = std::system(line.c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(capture.read("out"), "");
    EXPECT_EQ(capture.read("err"), "horoskop: „" + c.named +
                                       "“ ist der Ordner mit den mitgelieferten Daten; Ihre eigenen Dateien brauchen "
                                       "einen anderen Ordner. Mit HOROSKOP_DATA_DIR können Sie einen anderen Ordner "
                                       "wählen.\n");
    for (const auto& [name, bytes] : kFiles) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(fs::is_symlink(bundled / name));
      EXPECT_EQ(home.read("data/" + name), bytes);
    }
    EXPECT_FALSE(fs::exists(bundled / "profiles"));
  }
}

TEST(Launcher, RefusesAFolderOnAFullDisk) {
  test::TempDir home;
  const fs::path folder = home / "klein";
  fs::create_directories(folder);
  // A file system of 128 KiB, mounted for this run only.
  const std::string prefix = "unshare --user --map-root-user --mount sh -c 'mount -t tmpfs -o size=128k tmpfs " +
                             folder.string() + " && exec \"$0\" \"$@\"' ";
  // Tries a mount on its own first, since a system may forbid user namespaces or mounts in them;
  // the test is then skipped, not failed.
  if (std::system(("unshare --user --map-root-user --mount sh -c 'mount -t tmpfs tmpfs " + folder.string() +
                   "' 2>/dev/null")
                      .c_str()) != 0)
    GTEST_SKIP() << "no mount namespace for a small file system here";
  const Launch refused = launch(home, "HOROSKOP_DATA_DIR=" + folder.string(), "", prefix);
  // The empty file system of 128 KiB has 128 KB free, a quarter of the 512 KB asked for.
  const std::string sentence = "Auf dem Datenträger mit dem Ordner „" + folder.string() +
                               "“ sind nur noch 128 KB frei; das Horoskop braucht dort etwa 512 KB.";
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, told(sentence));
  EXPECT_EQ(refused.boxes, boxed(sentence));
}

// Locales of 8-bit character sets, made for the test (the machine need have
// none but C): empty when the locale sources are not installed.
class EightBitLocales {
 public:
  EightBitLocales() {
    for (const char* name : {"de_DE.ISO-8859-1", "ru_RU.KOI8-R"}) {
      const std::string locale(name);
      const std::string source = locale.substr(0, locale.find('.'));
      const std::string charmap = locale.substr(locale.find('.') + 1);
      const std::string command = "localedef -i " + source + " -f " + charmap + " " + (folder_ / locale).string() +
                                  " >/dev/null 2>&1";
      if (std::system(command.c_str()) != 0 || !fs::exists(folder_ / locale)) made_ = false;
    }
  }
  bool made() const { return made_; }
  std::string settings(const std::string& locale) const {
    return "LOCPATH=" + folder_.path().string() + " LANG=" + locale;
  }

 private:
  test::TempDir folder_;
  bool made_ = true;
};

// The words of a sentence as a Latin-1 terminal shows them: »…« for „…“,
// which Latin-1 lacks, and each letter of U+0080 to U+00FF as its one byte.
std::string inLatin1(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (utf8.compare(i, 3, "„") == 0 || utf8.compare(i, 3, "“") == 0) {
      out += utf8.compare(i, 3, "„") == 0 ? '\xBB' : '\xAB';
      i += 2;
    } else if (byte == 0xC2 || byte == 0xC3) {
      out += static_cast<char>(((byte & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F));
    } else {
      out += utf8[i];
    }
  }
  return out;
}
// ... and as a terminal without umlauts shows them (KOI8-R): spelt out in ASCII.
std::string spelledOut(const std::string& words) {
  std::string text = words;
  const std::pair<std::string, std::string> kSpellings[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"},
                                                            {"Ä", "Ae"}, {"Ö", "Oe"}, {"Ü", "Ue"},
                                                            {"ß", "ss"}, {"„", "\""}, {"“", "\""}};
  for (const auto& [letter, spelling] : kSpellings)
    for (std::size_t at = text.find(letter); at != std::string::npos; at = text.find(letter, at + spelling.size()))
      text.replace(at, letter.size(), spelling);
  return text;
}

// Bash takes a byte of „ or “ for part of a variable's name in an 8-bit
// locale; every sentence still arrives whole: in the terminal in the locale's
// character set, in the box in UTF-8, a name the system gave as it is there.
TEST(Launcher, TellsEverySentenceWholeInALocaleOfAnotherCharacterSet) {
  const EightBitLocales locales;
  if (!locales.made()) GTEST_SKIP() << "no locale sources (the locales package) to make an 8-bit locale from";
  test::TempDir home;
  struct Locale {
    std::string name;
    std::string (*words)(const std::string&);
    std::string fileName, fileNameInUtf8;  // a name in the locale's own bytes
  };
  const Locale kLocales[] = {
      {"de_DE.ISO-8859-1", inLatin1, "M\xFCller", "Müller"},
      {"ru_RU.KOI8-R", spelledOut, "\xCD\xC9\xD2", "мир"},
  };
  for (const Locale& locale : kLocales) {
    home.write(locale.fileName, "");
    struct Case {
      std::string settings, arguments;
      int status;
      std::string before, name, after;  // the sentence around the name it shows
    };
    const Case kCases[] = {
        {"", "--profile .x", 2, "Der Profilname „", ".x",
         "“ geht nicht: Er darf weder mit einem Punkt beginnen noch einen Schrägstrich enthalten. Die Hilfe zeigt "
         "„horoskop --help“."},
        {"HOROSKOP_DATA_DIR=" + kBundled.string(), "", 1, "„", kBundled.string(),
         "“ ist der Ordner mit den mitgelieferten Daten; Ihre eigenen Dateien brauchen einen anderen Ordner. Mit "
         "HOROSKOP_DATA_DIR können Sie einen anderen Ordner wählen."},
        {"HOROSKOP_DATA_DIR=" + (home / locale.fileName).string(), "", 1, "„" + home.path().string() + "/",
         locale.fileName, "“ ist kein Ordner; das Horoskop braucht dort einen Ordner für seine Dateien."},
    };
    for (const Case& c : kCases) {
      SCOPED_TRACE(locale.name + " " + c.settings + c.arguments);
      const Launch refused = launch(home, locales.settings(locale.name) + " " + c.settings, c.arguments);
      EXPECT_EQ(refused.status, c.status);
      EXPECT_EQ(refused.err, "horoskop: " + locale.words(c.before) + c.name + locale.words(c.after) + "\n");
      const std::string nameInUtf8 = c.name == locale.fileName ? locale.fileNameInUtf8 : c.name;
      EXPECT_EQ(refused.boxes, c.before + nameInUtf8 + c.after + "\n");
    }
  }
}

// A pipe or a device where the program or the tool reads a data file would
// keep them waiting for ever, a folder cannot be read: each is told in German
// with what helps, before anything reads it, and left as it is.
TEST(Launcher, TellsOfAPipeADeviceOrAFolderInADataFilesPlaceWithoutReadingIt) {
  struct Case {
    std::string name;
    enum class Thing { Pipe, Device, Folder } thing;
    std::string sentence;  // after the place's name
  };
  const Case kCases[] = {
      {"water.vga", Case::Thing::Pipe,
       "“ ist eine benannte Pipe und keine gewöhnliche Datei; das Horoskop würde beim Lesen dort stehen bleiben. "
       "Entfernen Sie sie, dann richtet horoskop die Datei wieder ein."},
      {"herz.vga", Case::Thing::Device,
       "“ ist eine Gerätedatei und keine gewöhnliche Datei; das Horoskop würde beim Lesen dort stehen bleiben. "
       "Entfernen Sie sie, dann richtet horoskop die Datei wieder ein."},
      {"7.vga", Case::Thing::Pipe,
       "“ ist eine benannte Pipe und keine gewöhnliche Datei; das Horoskop würde beim Lesen dort stehen bleiben. "
       "Entfernen Sie sie, dann richtet horoskop die Datei wieder ein."},
      {"durch.dat", Case::Thing::Pipe,
       "“ ist eine benannte Pipe und keine gewöhnliche Datei; das Horoskop würde beim Lesen dort stehen bleiben. "
       "Entfernen Sie sie, dann legt das Horoskop die Datei selbst wieder an."},
      {"daten.vga", Case::Thing::Folder,
       "“ ist ein Ordner; das Horoskop braucht an dieser Stelle eine Datei. Benennen Sie den Ordner um oder "
       "verschieben Sie ihn, dann fragt das Horoskop Ihre Angaben neu ab."},
      {"beruf.vga", Case::Thing::Folder,
       "“ ist ein Ordner; das Horoskop braucht an dieser Stelle eine Datei. Benennen Sie den Ordner um oder "
       "verschieben Sie ihn, dann richtet horoskop die Datei wieder ein."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    test::TempDir home;
    const fs::path place = home / c.name;
    switch (c.thing) {
      case Case::Thing::Pipe: ASSERT_EQ(::mkfifo(place.c_str(), 0600), 0); break;
      case Case::Thing::Device: fs::create_symlink("/dev/zero", place); break;
      case Case::Thing::Folder: fs::create_directories(place / "inhalt"); break;
    }
    // A launcher that waits is ended, and fails the case.
    const Launch refused = launch(home, "HOROSKOP_DATA_DIR=" + home.path().string(), "", "timeout 20 ");
    const std::string sentence = "„" + place.string() + c.sentence;
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, told(sentence));
    EXPECT_EQ(refused.boxes, boxed(sentence));
    EXPECT_EQ(fs::is_fifo(place), c.thing == Case::Thing::Pipe);
    if (c.thing == Case::Thing::Folder) {
      EXPECT_TRUE(fs::exists(place / "inhalt"));
    }
  }
}

}  // namespace
}  // namespace horoskop
