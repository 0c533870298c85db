// The German sentence that goes with a fatal error's report: what the number
// means and which file and folder it concerns, as the text files name them.
#include "hosts/common/fatal_error_explanation.h"

#include <gtest/gtest.h>

#include <string>

#include "app/working_files.h"
#include "daily/daily_record.h"
#include "person/personal_data.h"
#include "platform/text_file.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using enum ErrorNumber;

// The folder comes in as an argument of its own, because a FatalError carries only the number, a
// second value and the file name. An empty file or folder changes the grammar of the sentence and
// not just a word in it, so both forms are spelled out.
TEST(FatalErrorExplanation, SaysWhatTheNumberMeansWithTheFileAndTheFolder) {
  struct Case {
    ErrorNumber number;
    std::string file, folder, sentence;
  };
  // AccessRefused without a file speaks of the folder instead. OutOfMemory mentions no folder
  // although it is given „/srv/h“, since the place has no bearing on that fault.
  const Case kCases[] = {
      {FileNotFound, "2.vga", "/home/anna/.local/share/horoskop",
       "Die Datei „2.vga“ fehlt im Ordner „/home/anna/.local/share/horoskop“; "
       "ein neuer Start über den Befehl "
       "„horoskop“ richtet die mitgelieferten Dateien dort wieder ein."},
      {DiskFull, "durch.dat", "/media/stick",
       "Auf dem Datenträger mit dem Ordner „/media/stick“ ist kein Platz mehr "
       "frei; die Datei „durch.dat“ ließ sich "
       "nicht schreiben."},
      {AccessRefused, "daten.vga", "/srv/h",
       "Der Zugriff auf die Datei „daten.vga“ im Ordner „/srv/h“ wird "
       "verweigert; prüfen Sie, ob Sie dort lesen und "
       "schreiben dürfen."},
      {AccessRefused, "", "/srv/h",
       "Der Zugriff auf den Ordner „/srv/h“ wird verweigert; prüfen Sie, ob "
       "Sie dort lesen und schreiben dürfen."},
      {OutOfMemory, "", "/srv/h",
       "Der Arbeitsspeicher reichte nicht aus; schließen Sie andere Programme "
       "und starten Sie das Horoskop noch "
       "einmal."},
      {PastEnd, "herz.vga", "/srv/h",
       "Die Datei „herz.vga“ im Ordner „/srv/h“ endet zu früh; sie ist "
       "unvollständig oder beschädigt."},
      // Without a folder (a web page), the sentence leaves it out.
      {FileNotFound, "2.vga", "", "Die Datei „2.vga“ fehlt."},
      {DiskFull, "", "", "Auf dem Datenträger ist kein Platz mehr frei."},
      // Braces in a name stay as they are.
      {PastEnd, "{in}.vga", "/a/{file}",
       "Die Datei „{in}.vga“ im Ordner „/a/{file}“ endet zu früh; sie ist "
       "unvollständig oder beschädigt."},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(std::to_string(numberOf(c.number)) + " " + c.file + " " +
                 c.folder);
    // The comparison covers the whole sentence, so a change of wording, down to the quotation
    // marks, has to be made here too. The 1234 must not show up: no expected sentence contains it.
    EXPECT_EQ(explainFatalError(FatalError{c.number, 1234, c.file}, c.folder),
              c.sentence);
  }
}

// Every number the program raises has a sentence of its own, with and without a
// file.
TEST(FatalErrorExplanation, EveryNumberHasItsOwnSentence) {
  // The value 999 is cast in to get the general sentence for a number without a text of its own.
  // It serves as the yardstick for the loop below.
  const std::string unknown =
      explainFatalError(FatalError{static_cast<ErrorNumber>(999), 0, {}}, "/x");
  // This list is kept by hand; a number added to the program is covered only once it is added
  // here.
  for (ErrorNumber number :
       {InvalidArgument, OutOfMemory, IndexOutsideList, ChannelNotOpen,
        FileNotFound, WrongDirection, DeviceError, DiskFull, PastEnd,
        TooManyFiles, AccessRefused, PathNotFound}) {
    SCOPED_TRACE(numberOf(number));
    const std::string withFile =
        explainFatalError(FatalError{number, 0, "water.vga"}, "/x");
    EXPECT_NE(withFile, unknown);
    // The name must appear even for numbers such as OutOfMemory, whose sentence without a file
    // names nothing.
    EXPECT_NE(withFile.find("„water.vga“"), std::string::npos) << withFile;
    // File, folder and second value equal those of the unknown call, so only the number can make
    // this sentence differ from the general one.
    EXPECT_NE(explainFatalError(FatalError{number, 0, {}}, "/x"), unknown);
  }
}

// The text files name the file a fault concerns, whichever operation meets it.
TEST(FatalErrorExplanation, TheTextFilesNameTheFileOfTheirFault) {
  struct Case {
    const char *what;
    // A plain function pointer is enough because the lambdas capture nothing; each works on the
    // TextFile made for its own round.
    void (*action)(TextFile &);
    ErrorNumber number;
    const char *file;
  };
  const Case kCases[] = {
      {"opening a missing file",
       [](TextFile &f) { f.openForReading(1, "2.vga"); }, FileNotFound,
       "2.vga"},
      {"reading past the end",
       [](TextFile &f) {
         f.openForReading(1, "kurz.vga");
         f.readLine(1);
         // The file holds a single line, so the first read succeeds and this one fails. The call
         // passes only the number 1, yet the error must name the file opened under it.
         f.readLine(1);
       },
       PastEnd, "kurz.vga"},
      {"reading a number past the end",
       [](TextFile &f) {
         f.openForReading(2, "kurz.vga");
         f.readNumber(2);
         f.readNumber(2);
       },
       PastEnd, "kurz.vga"},
      {"writing where it reads",
       [](TextFile &f) {
         f.openForReading(1, "kurz.vga");
         f.writeText(1, "x");
       },
       WrongDirection, "kurz.vga"},
      {"deleting a missing file", [](TextFile &f) { f.deleteFile("temp.dat"); },
       FileNotFound, "temp.dat"},
      {"writing over a folder",
       [](TextFile &f) { f.openForWriting(1, "ordner"); }, AccessRefused,
       "ordner"},
      {"a name that is no plain name",
       [](TextFile &f) { f.openForWriting(1, "a/b"); }, PathNotFound, "a/b"},
  };
  for (const Case &c : kCases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps files of one case out of the next. It is declared before
    // the TextFile and therefore outlives it.
    test::TempDir dir;
    dir.write("kurz.vga", "1\r\n");
    // A folder takes the name, so opening it for writing is refused rather than creating a file.
    std::filesystem::create_directory(dir / "ordner");
    TextFile files(dir.path());
    try {
      c.action(files);
      // Reached only when the action returns without throwing. The failure is recorded but does
      // not end the loop, so the remaining cases still run.
      ADD_FAILURE() << "no fault";
    } catch (const FatalError &error) {
      EXPECT_EQ(error.number, c.number);
      EXPECT_EQ(error.file, c.file);
    }
  }
}

// What helps follows whose the file is, by the names the program's layers
// give its own files: a folder in the place of each says so.
TEST(FatalErrorExplanation, KnowsTheProgramsOwnFilesByTheirNames) {
  struct Case {
    std::string_view file;
    // Only the end of the sentence, since the part before it may vary with the temporary folder.
    std::string afterwards;
  };
  const Case kCases[] = {
      {kPersonalDataFile, "beim nächsten Start fragt das Horoskop Ihre Angaben neu ab."},
      {kAverageFileName, "das Horoskop legt die Datei beim nächsten Mal selbst wieder an."},
      {kTemporaryFileName, "das Horoskop legt die Datei beim nächsten Mal selbst wieder an."},
      {"klee.vga", "ein neuer Start über den Befehl „horoskop“ richtet die mitgelieferte Datei dort wieder ein."},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    test::TempDir folder;
    // The folder on disk is what matters here: the same AccessRefused gives the plain sentence
    // about refused access in the first test, where no such folder was made.
    std::filesystem::create_directory(folder / std::string(c.file));
    const std::string sentence =
        explainFatalError(FatalError{AccessRefused, 0, std::string(c.file)}, folder.path().string());
    EXPECT_TRUE(sentence.starts_with("An der Stelle der Datei „" + std::string(c.file) + "“")) << sentence;
    EXPECT_TRUE(sentence.ends_with(c.afterwards)) << sentence;
  }
}

} // namespace
} // namespace horoskop
