// The text-file channels: the reading rules, the directions and their errors,
// writing, and names matched without regard to letter case.
#include "platform/text_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/number_text.h"
#include "support/test_support.h"

namespace horoskop {
namespace {

using test::fatalErrorNumber;
using test::TempDir;
// Cases sized from the buffer itself keep hitting the block boundary if the buffer size changes.
constexpr std::size_t kBlock = TextFile::kBufferBytes;

// Returns bare names of files, links and directories alike. The set makes the comparison
// independent of the order in which the system lists them, and a leftover temporary file would
// show up as an extra name.
std::set<std::string> entryNames(const std::filesystem::path& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) names.insert(entry.path().filename());
  return names;
}

// Every line of the file; read a second time into one reused string, which
// must give the same.
std::vector<std::string> readAllLines(TextFile& files, const std::string& name) {
  // Both passes use channel 1 and close it again, so a caller must not have that channel in use.
  files.openForReading(1, name);
  std::vector<std::string> lines;
  while (!files.atEnd(1)) lines.push_back(files.readLine(1));
  EXPECT_EQ(fatalErrorNumber([&] { files.readLine(1); }), 62) << "readLine after the end";
  files.close(1);

  files.openForReading(1, name);
  std::vector<std::string> reused;
  // Starts with foreign contents, so a read that appended instead of replacing would spoil the
  // first line.
  std::string line = "left over";
  while (!files.atEnd(1)) {
    files.readLine(1, line);
    reused.push_back(line);
  }
  EXPECT_EQ(fatalErrorNumber([&] { files.readLine(1, line); }), 62) << "readLine into a string after the end";
  files.close(1);
  EXPECT_EQ(reused, lines) << "lines read into one string";
  return lines;
}

// The loop trusts atEnd before each number, so it suits only data with an item left whenever atEnd
// is false. Blanks after the last line end break that rule and have a test of their own.
std::vector<double> readAllNumbers(TextFile& files, const std::string& name) {
  files.openForReading(1, name);
  std::vector<double> numbers;
  while (!files.atEnd(1)) numbers.push_back(files.readNumber(1));
  EXPECT_EQ(fatalErrorNumber([&] { files.readNumber(1); }), 62) << "readNumber after the end";
  files.close(1);
  return numbers;
}

// The bytes are a std::string and not a C string because a case may contain zero bytes.
struct LineCase {
  const char* what;
  std::string bytes;
  std::vector<std::string> lines;
};

// A carriage return ends a line and takes one directly following line feed with it; a line feed
// anywhere else is ordinary data. Ctrl-Z, byte 0x1A, ends the data wherever it stands, and a last
// line without a line end still counts.
TEST(TextFileReading, LinesEndAtCarriageReturnOrEndOfData) {
  const std::string longLine(3 * kBlock + 17, 'x');
  // With the carriage return added, these bytes fill one block exactly, so the line feed that
  // belongs to it is the first byte of the next block and must still be swallowed.
  const std::string beforeBoundary(kBlock - 1, 'a');
  // Some literals are split after \x1a because a hex escape takes in every hex digit that follows:
  // written in one piece, the e of "ei" would become part of the escape.
  const LineCase cases[] = {
      {"last line without line end", "eins\r\nzwei\r\ndrei", {"eins", "zwei", "drei"}},
      {"line end and Ctrl-Z at the end", "eins\r\nzwei\r\n\x1a", {"eins", "zwei"}},
      {"Ctrl-Z in the middle of a line", "eins\r\nzw\x1a" "ei\r\ndrei\r\n", {"eins", "zw"}},
      {"empty line between line ends", "a\r\n\r\nb\r\n", {"a", "", "b"}},
      {"line feeds only make one line", "a\nb\n", {"a\nb\n"}},
      {"lone carriage return ends a line", "a\rb", {"a", "b"}},
      {"carriage return twice before line feed", "a\r\r\nb", {"a", "", "b"}},
      {"line feed before carriage return belongs to the line", "a\n\rb", {"a\n", "b"}},
      {"carriage return as the last byte", "a\r", {"a"}},
      {"empty file", "", {}},
      {"Ctrl-Z first", "\x1a" "eins\r\n", {}},
      {"every other byte kept", std::string("\0\x81\xe1\xff\t\x1b", 6), {std::string("\0\x81\xe1\xff\t\x1b", 6)}},
      {"line longer than the buffer", longLine + "\r\nend", {longLine, "end"}},
      {"line feed in the next block", beforeBoundary + "\r\nb", {beforeBoundary, "b"}},
      {"Ctrl-Z at the start of the next block", std::string(kBlock, 'c') + "\x1a" "d", {std::string(kBlock, 'c')}},
  };
  TempDir dir;
  // Small buffers put every byte of a case next to a block's end.
  for (const std::size_t bufferBytes : {std::size_t{1}, std::size_t{3}, kBlock}) {
    // One object reads all the cases in turn, so state left over from one file would also disturb
    // the lines of the next.
    TextFile files(dir.path(), bufferBytes);
    for (const LineCase& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << bufferBytes << "-byte buffer");
      dir.write("lines.txt", c.bytes);
      EXPECT_EQ(readAllLines(files, "lines.txt"), c.lines);
    }
  }
}

TEST(TextFileReading, AtEndConsumesNothing) {
  TempDir dir;
  // After the x comes only the end mark, so atEnd has to look at the next byte to answer. Asking
  // twice shows that looking removes neither the x nor the mark.
  dir.write("a.txt", "x\x1a");
  TextFile files(dir.path());
  files.openForReading(1, "a.txt");
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_FALSE(files.atEnd(1));
  EXPECT_EQ(files.readLine(1), "x");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_TRUE(files.atEnd(1));
  files.close(1);
}

struct NumberCase {
  const char* what;
  std::string bytes;
  std::vector<double> numbers;
};

// An item ends at a blank, a comma, a carriage return or the end of data, and blanks before a line
// end or comma go with that separator. So "8 \r\n9 ,10" gives three numbers, whereas "1,\r\n2"
// gives 1, then 0 for the empty item between comma and line end, then 2. An item that does not
// start as a number reads as 0.
TEST(TextFileReading, NumbersAreSeparatedByBlanksCommasAndLineEnds) {
  // Longer than the 255 bytes one item may hold: the first number takes 255 digits and the
  // remaining 45 form a second number, without any separator between them.
  const std::string digits300(300, '1');
  const NumberCase cases[] = {
      {"blank comma blank", "3 , 4", {3, 4}},
      {"empty line between two numbers", "3\r\n\r\n4\r\n", {3, 0, 4}},
      {"commas and a final line end", "1,2,3\r\n", {1, 2, 3}},
      {"two commas give an empty item", "1,,2", {1, 0, 2}},
      {"comma before the line end", "1,\r\n2", {1, 0, 2}},
      {"blanks around numbers", "  7  \r\n  8", {7, 8}},
      {"blank separated on one line", "10 20 30\r\n", {10, 20, 30}},
      {"tab and line feed inside an item are dropped", "1\t2 3\n4\r\n", {12, 34}},
      {"tabs, line feeds and quotes after an item", "5 \t\n\"\",6", {5, 6}},
      {"a quote inside an item", "\"5\",6", {0, 6}},
      {"item without a number", "abc,7,x9", {0, 7, 0}},
      {"rest of an item after the number", "12abc 4", {12, 4}},
      {"other bases and exponents", "&HFF,&B101 1.5E2\r\n-3", {255, 5, 150, -3}},
      {"Ctrl-Z ends the item and the data", "12\x1a" "34", {12}},
      {"lone line feed between numbers joins them", "1\n2", {12}},
      {"lone carriage return separates", "1\r2", {1, 2}},
      {"an item is at most 255 bytes", digits300, {std::stod(std::string(255, '1')), std::stod(std::string(45, '1'))}},
      {"number across the block boundary", std::string(kBlock - 2, ' ') + "12345", {12345}},
      {"digits only, with leading zeros, 15 digits and more", "007 123456789012345 1234567890123456789",
       {7, 123456789012345, 1234567890123456780.0}},
      {"digits then other bytes", "12.5 3E2 4x 0012.50", {12.5, 300, 4, 12.5}},
      {"one and two digits before each kind of end", "1 22,3\r\n44\r5 ,6 \r\n7", {1, 22, 3, 44, 5, 6, 7}},
      {"a blank before a line end or a comma", "8 \r\n9 ,10", {8, 9, 10}},
  };
  TempDir dir;
  TextFile files(dir.path());
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.what);
    dir.write("numbers.txt", c.bytes);
    const std::vector<double> numbers = readAllNumbers(files, "numbers.txt");
    // Stops the case on a wrong count, since the loop below indexes both vectors with the same i.
    ASSERT_EQ(numbers.size(), c.numbers.size());
    // The comparison allows for the last bits of a double. Near 1.2e18 neighbouring doubles are
    // 256 apart, so the expected 1234567890123456780 may stand for a text ending in 789.
    for (std::size_t i = 0; i < numbers.size(); ++i) EXPECT_DOUBLE_EQ(numbers[i], c.numbers[i]) << "number " << i;
  }
}

TEST(TextFileReading, ManyNumbersAcrossManyBlocks) {
  std::string bytes;
  // The numbers run from 0 to 15, with a line end after every 40th and commas elsewhere, 48000
  // bytes in all. Number 19999 is the last of its line, so nothing but the end of data follows it.
  for (int i = 0; i < 20000; ++i) bytes += std::to_string(i % 16) + (i % 40 == 39 ? "\r\n" : ",");
  TempDir dir;
  dir.write("picture.vga", bytes);
  for (const std::size_t bufferBytes : {kBlock, std::size_t{100}}) {
    SCOPED_TRACE(testing::Message() << bufferBytes << "-byte buffer");
    TextFile files(dir.path(), bufferBytes);
    files.openForReading(1, "picture.vga");
    // Asserts instead of expecting, because one lost byte would otherwise report thousands of
    // wrong numbers.
    for (int i = 0; i < 20000; ++i) ASSERT_EQ(files.readNumber(1), i % 16) << "number " << i;
    EXPECT_TRUE(files.atEnd(1));
    files.close(1);
  }
}

// A channel opened again holds nothing of the file it read before.
TEST(TextFileReading, NextFileOnAChannelReadsOnlyItsOwnBytes) {
  TempDir dir;
  // The first file is longer than those after it, so bytes left in the buffer would turn up as
  // extra numbers from the second file or as data in the empty third one.
  dir.write("first.vga", "11 12 13 14\r\n");
  dir.write("second.vga", "7");
  dir.write("third.txt", "");
  TextFile files(dir.path());
  EXPECT_EQ(readAllNumbers(files, "first.vga"), (std::vector<double>{11, 12, 13, 14}));
  EXPECT_EQ(readAllNumbers(files, "second.vga"), (std::vector<double>{7}));
  files.openForReading(1, "third.txt");
  EXPECT_TRUE(files.atEnd(1));
  EXPECT_EQ(fatalErrorNumber([&] { files.readNumber(1); }), 62);
  EXPECT_EQ(fatalErrorNumber([&] { files.readLine(1); }), 62);
  files.close(1);
}

// A pipe is opened without waiting for a writer; once one is there, reading
// waits for what it writes, however late.
TEST(TextFileReading, PipeIsReadWhenItsWriterWrites) {
  TempDir dir;
  const std::filesystem::path pipe = dir / "pipe.vga";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  TextFile files(dir.path());
  files.openForReading(1, "pipe.vga");
  EXPECT_TRUE(files.atEnd(1)) << "no writer: nothing to read";
  files.close(1);

  // Opening a pipe only for writing blocks until a reader exists. This non-blocking reader
  // provides one, so the next open cannot hang the test.
  const int holder = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer open at once
  ASSERT_GE(holder, 0);
  const int writer = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(writer, 0);
  // The writer end is already open but silent for 50 ms, which makes the reader wait for data and
  // not take the empty pipe for the end of a file.
  std::thread late([writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(::write(writer, "12 34\r\n", 7), 7);
    ::close(writer);
  });
  files.openForReading(1, "PIPE.VGA");
  EXPECT_EQ(files.readNumber(1), 12);
  EXPECT_EQ(files.readNumber(1), 34);
  // The thread closes the writer end before it finishes. Only after the join is the end of data
  // certain for the check of atEnd.
  late.join();
  EXPECT_TRUE(files.atEnd(1));
  files.close(1);
  ::close(holder);
}

// However small the buffer, a line, a number or an end mark that straddles
// two blocks reads as with the full buffer.
// Keys that report Ctrl+Break at the first look, or else feed the pipe.
class BreakWhileWaiting : public KeyInput {
 public:
  // A negative descriptor selects the break; otherwise it is the pipe's writing end, which stays
  // owned by the test.
  explicit BreakWhileWaiting(int feed) : feed_(feed) {}
  std::optional<KeyEvent> takeKey() override { return std::nullopt; }
  void discardKeys() override {}
  bool breakRequested() override {
    // The count lets the test tell that the waiting code looked for a break, and how often.
    ++looks;
    if (feed_ < 0) return true;
    // A failed write is reported as a break, so the test fails with an exception instead of
    // waiting for data that will not come.
    if (::write(feed_, "fed\r\n", 5) != 5) return true;
    return false;
  }
  int looks = 0;

 private:
  int feed_;
};

// A read that waits for a pipe whose writer says nothing can still be ended
// by Ctrl+Break; until then it goes on waiting for the data.
TEST(TextFileReading, WaitForASilentPipeEndsOnBreak) {
  for (const bool feeds : {false, true}) {
    SCOPED_TRACE(feeds ? "the pipe is fed while waiting" : "Ctrl+Break while waiting");
    TempDir dir;
    const auto fifo = dir / "water.vga";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // On Linux, opening a pipe for reading and writing returns at once and counts as a writer. The
    // pipe is then silent but not at its end, which is the state that has to be waited out.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    BreakWhileWaiting keys(feeds ? writer : -1);
    TextFile files(dir.path());
    files.watchForBreak(keys);
    if (feeds) {
      files.openForReading(1, "water.vga");
      EXPECT_EQ(files.readLine(1), "fed");
    } else {
      // The break already surfaces from opening, so the first block is awaited there and not at
      // the first readLine.
      EXPECT_THROW(files.openForReading(1, "water.vga"), BreakRequest);
    }
    // One look is enough in both runs: it either ends the wait or supplies the five bytes that do.
    EXPECT_EQ(keys.looks, 1);
    ::close(writer);
  }
}

TEST(TextFileReading, SmallBuffersReadAlike) {
  // Mixes the features of the tables above: empty lines, lone and doubled carriage returns,
  // quotes, other bases, and a run of 300 bytes that exceeds the limit of one item. The word after
  // Ctrl-Z must not appear in any result.
  const std::string bytes =
      "01.12.1994        7    18\r\n\r\na\rb\nc\r\r\n3 , 4\r\n\r\n5\t6\n7,\"8\" &H1F -1.5E3 12abc "
      "123456789012345 1234567890123456 0.07\r\n" + std::string(300, 'x') + "\r\nend\x1a" "hidden";
  TempDir dir;
  dir.write("mixed.txt", bytes);
  // Reads with the default buffer and sets the standard for the small ones, so this test proves
  // agreement between sizes; the tables above prove the values.
  TextFile reference(dir.path());
  const std::vector<std::string> lines = readAllLines(reference, "mixed.txt");
  const std::vector<double> numbers = readAllNumbers(reference, "mixed.txt");
  for (const std::size_t bufferBytes : {1, 2, 3, 5, 7, 8, 13, 64}) {
    SCOPED_TRACE(testing::Message() << bufferBytes << "-byte buffer");
    TextFile files(dir.path(), bufferBytes);
    EXPECT_EQ(readAllLines(files, "mixed.txt"), lines);
    EXPECT_EQ(readAllNumbers(files, "mixed.txt"), numbers);
  }
}

// Reading into one string replaces what it held, also a longer line before.
TEST(TextFileReading, LinesReadIntoOneStringReplaceItsContents) {
  TempDir dir;
  // The first line is far longer than the 64-byte buffer and is followed by a short and an empty
  // one, so remains of a longer line would be visible in both.
  dir.write("lines.txt", std::string(500, 'l') + "\r\nkurz\r\n\r\nende");
  TextFile files(dir.path(), 64);
  files.openForReading(1, "lines.txt");
  std::string line = "previous";
  std::vector<std::string> lines;
  while (!files.atEnd(1)) {
    files.readLine(1, line);
    lines.push_back(line);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{std::string(500, 'l'), "kurz", "", "ende"}));
  EXPECT_EQ(fatalErrorNumber([&] { files.readLine(1, line); }), 62);
  EXPECT_EQ(line, "ende") << "a failed read leaves the string alone";
  files.close(1);
}

// atEnd answers for bytes, not for numbers. The three blanks count as data, yet readNumber skips
// them, meets the end and raises error 62, so a false atEnd does not promise another number.
TEST(TextFileReading, NumberAfterLastLineEndIsPastTheEnd) {
  TempDir dir;
  dir.write("n.txt", "1\r\n   ");
  TextFile files(dir.path());
  files.openForReading(1, "n.txt");
  EXPECT_EQ(files.readNumber(1), 1);
  EXPECT_FALSE(files.atEnd(1));  // blanks are data
  EXPECT_EQ(fatalErrorNumber([&] { files.readNumber(1); }), 62);
  files.close(1);
}

// The expected number is 0 for an action that must succeed, because fatalErrorNumber returns 0
// when no fatal error is raised.
struct ErrorCase {
  const char* what;
  std::function<void(TextFile&)> action;
  int number;
};

TEST(TextFileErrors, ChannelsDirectionsAndNames) {
  // The table separates the causes: 52 for a channel that is closed or outside 1 to 3, 54 for the
  // wrong direction, 62 past the end, 53 for a missing file and 76 for a name that is not a plain
  // entry of the directory. A directory gives 75 when opened but 53 when deleted.
  const ErrorCase cases[] = {
      {"readLine on a closed channel", [](TextFile& f) { f.readLine(1); }, 52},
      {"readNumber on a closed channel", [](TextFile& f) { f.readNumber(2); }, 52},
      {"atEnd on a closed channel", [](TextFile& f) { f.atEnd(3); }, 52},
      {"writeText on a closed channel", [](TextFile& f) { f.writeText(1, "x"); }, 52},
      {"endLine on a closed channel", [](TextFile& f) { f.endLine(1); }, 52},
      {"channel 0", [](TextFile& f) { f.openForReading(0, "data.txt"); }, 52},
      {"channel 4", [](TextFile& f) { f.openForWriting(4, "out.txt"); }, 52},
      {"negative channel", [](TextFile& f) { f.atEnd(-1); }, 52},
      {"readLine on a writing channel", [](TextFile& f) { f.openForWriting(1, "out.txt"); f.readLine(1); }, 54},
      {"readNumber on a writing channel", [](TextFile& f) { f.openForWriting(1, "out.txt"); f.readNumber(1); }, 54},
      {"atEnd on a writing channel", [](TextFile& f) { f.openForWriting(1, "out.txt"); f.atEnd(1); }, 54},
      {"writeText on a reading channel", [](TextFile& f) { f.openForReading(1, "data.txt"); f.writeText(1, "x"); }, 54},
      {"endLine on a reading channel", [](TextFile& f) { f.openForReading(1, "data.txt"); f.endLine(1); }, 54},
      {"readLine on an empty file", [](TextFile& f) { f.openForReading(1, "empty.txt"); f.readLine(1); }, 62},
      {"readNumber on an empty file", [](TextFile& f) { f.openForReading(1, "empty.txt"); f.readNumber(1); }, 62},
      {"reading a missing file", [](TextFile& f) { f.openForReading(1, "missing.txt"); }, 53},
      {"reading a directory", [](TextFile& f) { f.openForReading(1, "folder"); }, 75},
      {"writing over a directory", [](TextFile& f) { f.openForWriting(1, "FOLDER"); }, 75},
      {"deleting with an empty name", [](TextFile& f) { f.deleteFile(""); }, 5},
      {"deleting a missing file", [](TextFile& f) { f.deleteFile("missing.txt"); }, 53},
      {"deleting a directory", [](TextFile& f) { f.deleteFile("folder"); }, 53},
      {"opening an empty name", [](TextFile& f) { f.openForReading(1, ""); }, 76},
      {"a name with a directory", [](TextFile& f) { f.openForReading(1, "folder/inner.txt"); }, 76},
      {"writing to the parent", [](TextFile& f) { f.openForWriting(1, "../escape.txt"); }, 76},
      {"the directory itself", [](TextFile& f) { f.openForReading(1, "."); }, 76},
      {"deleting the parent", [](TextFile& f) { f.deleteFile(".."); }, 76},
      {"deleting through a path", [](TextFile& f) { f.deleteFile("folder/inner.txt"); }, 76},
      {"a zero byte in a name", [](TextFile& f) { f.openForWriting(1, std::string("out\0.txt", 8)); }, 76},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh directory, since several actions open a file for writing.
    TempDir dir;
    dir.write("data.txt", "1\r\n");
    dir.write("empty.txt", "");
    std::filesystem::create_directory(dir / "folder");
    dir.write("folder/inner.txt", "inside");
    {
      // The inner block ends the life of the channels first, so the names are listed after any
      // file still open has been given up.
      TextFile files(dir.path());
      EXPECT_EQ(fatalErrorNumber([&] { c.action(files); }), c.number);
    }
    std::set<std::string> names = entryNames(dir.path());
    // Some actions open this name for writing on purpose; erasing it from the set does nothing
    // when it is absent.
    names.erase("out.txt");
    EXPECT_EQ(names, (std::set<std::string>{"data.txt", "empty.txt", "folder"})) << "nothing else created or lost";
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "escape.txt"));
    EXPECT_EQ(dir.read("folder/inner.txt"), "inside");
    EXPECT_EQ(dir.read("data.txt"), "1\r\n");
  }
}

TEST(TextFileErrors, MissingWorkingDirectoryIsPathNotFound) {
  TempDir dir;
  // The constructor accepts a directory that does not exist; the error comes with the first use.
  // It is 76 for deleting and searching too, so a missing directory is not mistaken for a missing
  // file.
  TextFile files(dir / "gone");
  EXPECT_EQ(fatalErrorNumber([&] { files.openForReading(1, "a.txt"); }), 76);
  EXPECT_EQ(fatalErrorNumber([&] { files.openForWriting(1, "a.txt"); }), 76);
  EXPECT_EQ(fatalErrorNumber([&] { files.deleteFile("a.txt"); }), 76);
  EXPECT_EQ(fatalErrorNumber([&] { files.fileExists("a.txt"); }), 76) << "a search that cannot be made finds nothing";
}

TEST(TextFileErrors, OperatingSystemFailuresMapToErrorNumbers) {
  struct Mapping {
    int osError;
    FileOperation operation;
    int number;
  };
  // The same system error can mean different things: ENOENT is 53 when opening for reading, 76
  // when opening for writing and 57 while reading. Testing the mapping directly covers failures
  // that are hard to provoke on a real disk.
  constexpr Mapping mappings[] = {
      {ENOENT, FileOperation::OpenForReading, 53}, {ENOENT, FileOperation::OpenForWriting, 76},
      {ENOENT, FileOperation::Remove, 53},         {ENOTDIR, FileOperation::OpenForReading, 76},
      {EMFILE, FileOperation::OpenForReading, 67}, {ENFILE, FileOperation::OpenForWriting, 67},
      {EACCES, FileOperation::OpenForReading, 75}, {EPERM, FileOperation::Remove, 75},
      {EROFS, FileOperation::Write, 75},           {EACCES, FileOperation::Write, 75},
      {ENOSPC, FileOperation::Write, 61},          {EDQUOT, FileOperation::Write, 61},
      {ENOMEM, FileOperation::OpenForReading, 7},  {EIO, FileOperation::Read, 57},
      {ENOENT, FileOperation::Read, 57},           {EIO, FileOperation::Write, 57},
      {EIO, FileOperation::OpenForWriting, 57},
  };
  for (const Mapping& m : mappings) {
    SCOPED_TRACE(std::string("errno ") + std::to_string(m.osError));
    EXPECT_EQ(numberOf(fileErrorNumber(m.osError, m.operation)), m.number);
  }
}

// What a channel writes is what the file then holds: every byte as it is,
// line ends as CR LF, nothing of a longer file before it.
TEST(TextFileWriting, TheFileHoldsExactlyWhatWasWritten) {
  // Includes carriage return, line feed and Ctrl-Z, which mean something when read but must be
  // written unchanged.
  const std::string allBytes = [] {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
  }();
  const std::string large(3 * kBlock + 5, 'z');
  struct WriteCase {
    const char* what = "";
    // Null means that the file does not exist beforehand, which differs from an empty file.
    const char* before = nullptr;  // the file's bytes before, if it exists
    std::function<void(TextFile&)> write;
    std::string after;
  };
  const WriteCase cases[] = {
      {"every byte and the line ends, across blocks", nullptr,
       [&](TextFile& files) {
         files.openForWriting(2, "out.dat");
         files.writeText(2, " 57");
         files.endLine(2);
         files.writeText(2, allBytes);
         files.writeText(2, "");
         files.writeText(2, large);
         files.endLine(2);
         files.close(2);
       },
       " 57\r\n" + allBytes + large + "\r\n"},
      {"a longer file before", "EIN SEHR LANGER ALTER INHALT\r\nZWEITE ZEILE\r\n",
       [](TextFile& files) {
         files.openForWriting(1, "out.dat");
         files.writeText(1, "ANNA");
         files.close(1);
       },
       "ANNA"},
      {"opened and closed without a write", "ANNA",
       [](TextFile& files) {
         files.openForWriting(1, "out.dat");
         files.close(1);
       },
       ""},
      {"a channel opened again closes its file first", nullptr,
       [](TextFile& files) {
         files.openForWriting(1, "out.dat");
         files.writeText(1, "first");
         // Opening the channel for reading first finishes the file being written, otherwise the
         // text would not be there to read. The second opening for writing then replaces it with
         // an empty file.
         files.openForReading(1, "out.dat");
         EXPECT_EQ(files.readLine(1), "first");
         files.openForWriting(1, "out.dat");
         files.close(1);
       },
       ""},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.before) dir.write("out.dat", c.before);
    TextFile files(dir.path());
    c.write(files);
    // The channels still exist at this point, so the contents must be complete once close returns
    // and not only when the object is destroyed.
    EXPECT_EQ(dir.read("out.dat"), c.after);
  }
}

TEST(TextFileWriting, WrittenFileReadsBack) {
  TempDir dir;
  TextFile files(dir.path());
  files.openForWriting(1, "durch.dat");
  // The text of a positive number starts with a blank. It stays part of the line for readLine,
  // while readNumber skips it.
  files.writeText(1, numberToText(57));
  files.endLine(1);
  files.close(1);
  files.openForReading(1, "durch.dat");
  EXPECT_EQ(files.readLine(1), " 57");
  EXPECT_TRUE(files.atEnd(1));
  files.close(1);
  files.openForReading(2, "durch.dat");
  EXPECT_EQ(files.readNumber(2), 57);
  files.close(2);
}

// Closing tolerates any channel number, even those for which opening raises error 52, so clean-up
// code may close without first asking what is open.
TEST(TextFileWriting, ClosingWhatIsNotOpenDoesNothing) {
  TempDir dir;
  TextFile files(dir.path());
  for (int channel : {-1, 0, 1, 2, 3, 4, 99}) EXPECT_EQ(fatalErrorNumber([&] { files.close(channel); }), 0) << channel;
  files.openForWriting(1, "a.txt");
  files.close(1);
  EXPECT_EQ(fatalErrorNumber([&] { files.close(1); }), 0);
}

// A file still open when the channels go was never finished: the old one stays.
TEST(TextFileWriting, AFileStillOpenWhenTheFilesGoLeavesTheOldOne) {
  TempDir dir;
  dir.write("daten.vga", "BERTA\r\n");
  {
    // The block ends with both channels open, so the destructor has to discard them. Afterwards
    // the old file is unchanged and neither the new name nor a temporary file remains.
    TextFile files(dir.path());
    files.openForWriting(1, "daten.vga");
    files.writeText(1, "ANNA");
    files.openForWriting(2, "durch.dat");
    files.writeText(2, " 57");
  }
  EXPECT_EQ(entryNames(dir.path()), std::set<std::string>{"daten.vga"});
  EXPECT_EQ(dir.read("daten.vga"), "BERTA\r\n");
}

// A limit on the size of files makes writes beyond it fail with "file too
// large", which counts as a full disk, as long as SIGXFSZ is ignored.
class FileSizeLimit {
 public:
  // The signal is ignored in the initialiser, before the limit takes effect in the body, so no
  // write can meet the limit while the signal still ends the process.
  explicit FileSizeLimit(rlim_t bytes) : oldAction_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard limit stays as it was, because a process without
    // privileges could not raise it again in the destructor.
    const struct rlimit limit {bytes, old_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldAction_);
  }
  // A copy would restore the old limit and signal action a second time, and possibly too early.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  void (*oldAction_)(int);
};

TEST(TextFileWriting, FullDiskIsFatalOnCloseAndOnAFullBuffer) {
  TempDir dir;
  TextFile files(dir.path());
  // The text written below has three bytes, one more than the limit allows. Declared after the
  // channels, the limit is lifted before they are destroyed.
  const FileSizeLimit limit(2);

  files.openForWriting(2, "durch.dat");
  files.writeText(2, " 57");
  EXPECT_EQ(fatalErrorNumber([&] { files.close(2); }), 61) << "close writes out the buffer";
  EXPECT_EQ(fatalErrorNumber([&] { files.close(2); }), 0) << "the channel is released";

  files.openForWriting(2, "DURCH.DAT");
  // A whole block fills the buffer, so the write to disk and its failure happen inside writeText
  // and not at close.
  EXPECT_EQ(fatalErrorNumber([&] { files.writeText(2, std::string(kBlock, 'x')); }), 61);
  EXPECT_EQ(fatalErrorNumber([&] { files.writeText(2, "x"); }), 52) << "the channel is released";
  EXPECT_EQ(fatalErrorNumber([&] { files.close(2); }), 0);
}

// Whatever links the directory holds, writing changes nothing outside it: the
// link is replaced by a plain file, and what it pointed to stays as it was.
TEST(TextFileWriting, WritingNeverFollowsALinkOutOfTheDirectory) {
  enum class Link { Symbolic, Dangling, Hard };
  struct LinkCase {
    const char* what;
    Link link;
    const char* entry;  // the link's name in the directory
    // The name handed to the channel, which may differ from the entry in letter case.
    const char* opened;
  };
  constexpr LinkCase cases[] = {
      {"a link to a file outside", Link::Symbolic, "durch.dat", "durch.dat"},
      {"a link in other letter case", Link::Symbolic, "DURCH.DAT", "durch.dat"},
      {"a dangling link", Link::Dangling, "daten.new", "daten.new"},
      {"a dangling link in other letter case", Link::Dangling, "Daten.New", "daten.new"},
      {"a second name of a file outside", Link::Hard, "durch.dat", "durch.dat"},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir outside;
    TempDir dir;
    const auto target = outside / "target.txt";
    // For a dangling link the target is left out, so writing through the link would create it and
    // be noticed.
    if (c.link != Link::Dangling) outside.write("target.txt", "outside\r\n");
    if (c.link == Link::Hard) {
      std::filesystem::create_hard_link(target, dir / c.entry);
    } else {
      std::filesystem::create_symlink(target, dir / c.entry);
    }
    {
      TextFile files(dir.path());
      files.openForWriting(1, c.opened);
      files.writeText(1, " 57");
      files.endLine(1);
      files.close(1);
    }
    // The entry keeps the spelling it had in the directory, even when it was opened in other
    // letter case, and no second entry appears.
    EXPECT_EQ(entryNames(dir.path()), std::set<std::string>{c.entry});
    // The status is taken of the entry itself. A check that followed links would accept a link
    // that was still in place.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / c.entry)));
    EXPECT_EQ(dir.read(c.entry), " 57\r\n");
    if (c.link == Link::Dangling) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target))) << "nothing created outside";
    } else {
      EXPECT_EQ(outside.read("target.txt"), "outside\r\n");
    }
  }
}

// Reading may go through a link: bundled data can be shared.
TEST(TextFileReading, ReadingFollowsALink) {
  TempDir outside;
  TempDir dir;
  outside.write("water.vga", "shared\r\n");
  // The link's name also differs in letter case, so the search has to match a link as it does a
  // plain file.
  std::filesystem::create_symlink(outside / "water.vga", dir / "WATER.VGA");
  TextFile files(dir.path());
  EXPECT_EQ(readAllLines(files, "water.vga"), std::vector<std::string>{"shared"});
}

// The outcome of an action run in a child process as a user without the
// right to list `dir`: its error number, 0 when it ends normally, -1 when
// the child could not drop to such a user.
int fatalErrorAsUserWhoCannotList(const TempDir& dir, const std::function<void(TextFile&)>& action) {
  constexpr uid_t kNobody = 65534;
  // Permission bits do not hold root back, so under root the child must become another user. Any
  // other user owns the directory and is bound by its mode.
  const bool root = ::geteuid() == 0;
  const auto chownAll = [&](uid_t user) {
    bool done = ::chown(dir.path().c_str(), user, user) == 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      done = ::lchown(entry.path().c_str(), user, user) == 0 && done;
    return done;
  };
  if (root && !chownAll(kNobody)) return -1;  // the directory and its files belong to that user
  ::chmod(dir.path().c_str(), 0300);  // may enter and write, may not list
  // Flushed before the fork so that the child does not inherit a copy of output still waiting in
  // the buffers.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // The groups go first and the user last, because after setuid the process no longer has the
    // right to change its groups. Status 255 is reserved for a child that could not take the role.
    if (root && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
    if (::access(dir.path().c_str(), W_OK | X_OK) != 0) ::_exit(255);  // a parent directory shuts the user out
    TextFile files(dir.path());
    // The number travels back as the exit status, which holds only 0 to 255; the error numbers
    // expected here fit. Leaving by _exit runs no destructors and keeps the child from carrying on
    // with the remaining tests.
    const int number = fatalErrorNumber([&] { action(files); });
    ::_exit(number);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(dir.path().c_str(), 0700);
  // Gives the directory back to root once its mode allows listing again, which chownAll needs to
  // reach the entries.
  if (root && !chownAll(0)) return -1;
  // A child ended by a signal also counts as -1, and the calling test then skips.
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// A name in other letter case can only be found by listing the directory; if
// that is refused, the answer is error 75, never "there is no such file". A
// name that exists exactly as written needs no listing.
TEST(TextFileNames, DirectoryThatCannotBeListedIsAFatalErrorNeverNotFound) {
  // Turns a plain "no" into error 53, so the table can tell it from a search that was refused with
  // 75.
  const auto exists = [](std::string_view name) {
    return [name](TextFile& f) {
      if (!f.fileExists(name)) raiseFatalError(ErrorNumber::FileNotFound);
    };
  };
  // Writing a new name needs the listing because an entry in other letter case might exist and
  // would have to be reused. Deleting needs it even for an exact name, since every spelling is to
  // be removed.
  const ErrorCase cases[] = {
      {"exists, other letter case", exists("Daten.vga"), 75},
      {"exists, a name that is not there", exists("temp.dat"), 75},
      {"exists, the exact name", exists("daten.vga"), 0},
      {"reading in other letter case", [](TextFile& f) { f.openForReading(1, "DATEN.VGA"); }, 75},
      {"reading the exact name", [](TextFile& f) { f.openForReading(1, "daten.vga"); }, 0},
      {"writing a new file", [](TextFile& f) { f.openForWriting(1, "durch.dat"); }, 75},
      {"writing over the exact name", [](TextFile& f) { f.openForWriting(1, "daten.new"); }, 0},
      {"deleting", [](TextFile& f) { f.deleteFile("daten.vga"); }, 75},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("daten.vga", "ANNA\r\n");
    dir.write("daten.new", "BERTA\r\n");
    const int number = fatalErrorAsUserWhoCannotList(dir, c.action);
    if (number < 0) GTEST_SKIP() << "no user without the right to list a directory";
    EXPECT_EQ(number, c.number);
    if (c.number != 0) {
      EXPECT_EQ(entryNames(dir.path()), (std::set<std::string>{"daten.new", "daten.vga"})) << "nothing changed";
      EXPECT_EQ(dir.read("daten.vga"), "ANNA\r\n");
    }
  }
}

TEST(TextFileNames, LetterCaseDoesNotMatter) {
  TempDir dir;
  dir.write("HERZ.VGA", "herz\r\n");
  dir.write("Daten.VGA", "daten\r\n");
  std::filesystem::create_directory(dir / "Sub");
  TextFile files(dir.path());
  struct NameCase {
    const char* name;
    bool exists;
  };
  // Directories count as existing too. Names are compared over their whole length, and the empty
  // name and the two dot names simply give false here, whereas opening them raises error 76.
  constexpr NameCase cases[] = {{"herz.vga", true}, {"HERZ.VGA", true}, {"Herz.Vga", true}, {"Daten.vga", true},
                                {"daten.vga", true}, {"sub", true},     {"SUB", true},      {"herz.vg", false},
                                {"herz.vgaa", false}, {"", false},       {".", false},       {"..", false}};
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files.fileExists(c.name), c.exists);
  }
  EXPECT_EQ(readAllLines(files, "herz.vga"), std::vector<std::string>{"herz"});
  EXPECT_EQ(readAllLines(files, "DATEN.vga"), std::vector<std::string>{"daten"});
}

// Needs a file system that tells the two spellings apart. Without the preference, the result would
// depend on which entry the listing returns first.
TEST(TextFileNames, ExactNameIsPreferred) {
  TempDir dir;
  dir.write("herz.vga", "lower\r\n");
  dir.write("HERZ.VGA", "upper\r\n");
  TextFile files(dir.path());
  EXPECT_EQ(readAllLines(files, "herz.vga"), std::vector<std::string>{"lower"});
  EXPECT_EQ(readAllLines(files, "HERZ.VGA"), std::vector<std::string>{"upper"});
  EXPECT_EQ(files.findEntry("herz.vga"), dir / "herz.vga");
}

TEST(TextFileNames, WritingGoesToTheExistingEntry) {
  TempDir dir;
  dir.write("DATEN.VGA", "old contents\r\n");
  TextFile files(dir.path());
  // The old spelling is kept, so the directory does not end up with two files that differ only in
  // letter case.
  files.openForWriting(1, "daten.vga");
  files.writeText(1, "new");
  files.close(1);
  EXPECT_EQ(entryNames(dir.path()), std::set<std::string>{"DATEN.VGA"});
  EXPECT_EQ(dir.read("DATEN.VGA"), "new");
}

TEST(TextFileNames, DeleteRemovesEveryMatchingFileAndNothingElse) {
  TempDir dir;
  for (const char* name : {"daten.vga", "DATEN.VGA", "Daten.Vga", "daten.vga2", "xdaten.vga", "other.vga"})
    dir.write(name, "x");
  // Its name matches as well, but only files are deleted. It therefore survives, a second delete
  // finds no file and raises 53, and fileExists still answers true.
  std::filesystem::create_directory(dir / "DATEN.vga");
  TextFile files(dir.path());
  files.deleteFile("Daten.vga");
  EXPECT_EQ(entryNames(dir.path()), (std::set<std::string>{"DATEN.vga", "daten.vga2", "xdaten.vga", "other.vga"}));
  EXPECT_EQ(fatalErrorNumber([&] { files.deleteFile("daten.vga"); }), 53) << "only the directory is left";
  EXPECT_TRUE(files.fileExists("daten.vga"));
}

TEST(TextFileNames, DeleteRemovesALinkNotItsTarget) {
  TempDir dir;
  dir.write("target.txt", "kept");
  // The link is found under another spelling and removed as an entry of its own; following it
  // would delete target.txt instead.
  std::filesystem::create_symlink(dir / "target.txt", dir / "TEMP.DAT");
  TextFile files(dir.path());
  files.deleteFile("temp.dat");
  EXPECT_EQ(entryNames(dir.path()), std::set<std::string>{"target.txt"});
}

// Reads in binary mode so that line ends are compared as stored.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A store that serves one file on request and records what it is told to keep,
// with the file's content or its absence at that moment.
class RecordingStore : public FileStore {
 public:
  std::string servedName = "3.vga";
  std::string servedBytes = "01.01.2026 050\r\n";
  std::vector<std::string> broughtIn;
  std::vector<std::string> kept;  // "name=content" or "name gone"
  bool full = false;

  // Every request is noted, but the file is written only if it is not there yet, so a local copy
  // is not overwritten.
  void bringIn(const std::filesystem::path& directory, std::string_view name) override {
    broughtIn.emplace_back(name);
    if (name == servedName && !std::filesystem::exists(directory / servedName))
      std::ofstream(directory / servedName, std::ios::binary) << servedBytes;
  }
  void keep(const std::filesystem::path& path) override {
    const std::string name = path.filename();
    // The content is read during the call. That proves the file was already complete, or already
    // gone, when the store was told.
    kept.push_back(std::filesystem::exists(path) ? name + "=" + fileBytes(path) : name + " gone");
    // Raised after recording, so it stands for a store that was told of the change and could not
    // hold it.
    if (full) raiseFatalError(ErrorNumber::DiskFull);
  }
};

TEST(TextFileStore, FilesAreBroughtInBeforeReadingAndKeptAfterEachChange) {
  TempDir dir;
  TextFile files(dir.path());
  RecordingStore store;
  files.setStore(&store);

  EXPECT_FALSE(files.fileExists("Daten.vga"));
  files.openForReading(1, "3.vga");
  EXPECT_EQ(files.readLine(1), "01.01.2026 050");
  files.close(1);
  // A mere question about existence goes to the store too, and the name arrives as the caller
  // spelled it, before any match of letter case.
  EXPECT_EQ(store.broughtIn, (std::vector<std::string>{"Daten.vga", "3.vga"}));
  EXPECT_TRUE(store.kept.empty()) << "reading changes nothing";

  files.openForWriting(1, "daten.vga");
  files.writeText(1, "ANNA");
  EXPECT_TRUE(store.kept.empty()) << "kept only once written out";
  files.close(1);
  files.deleteFile("DATEN.VGA");
  // The deletion is reported under the entry's real spelling, not the one asked for, and only
  // after the file is gone.
  EXPECT_EQ(store.kept, (std::vector<std::string>{"daten.vga=ANNA", "daten.vga gone"}));
}

TEST(TextFileStore, FileTheStoreCannotGetIsMissingAndOneItCannotKeepIsFatal) {
  TempDir dir;
  TextFile files(dir.path());
  RecordingStore store;
  files.setStore(&store);
  // The store is asked but does not serve this name and raises nothing itself; the missing file is
  // then noticed by the normal search.
  EXPECT_EQ(fatalErrorNumber([&] { files.openForReading(1, "5.vga"); }), 53);

  store.full = true;
  files.openForWriting(1, "daten.vga");
  files.writeText(1, "ANNA");
  // The store's error comes out of close, because that is where the finished file is handed over.
  EXPECT_EQ(fatalErrorNumber([&] { files.close(1); }), 61);
  EXPECT_EQ(fatalErrorNumber([&] { files.close(1); }), 0) << "the channel is closed all the same";
}

}  // namespace
}  // namespace horoskop
