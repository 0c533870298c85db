/*
 * Looks through a data directory for whatever would stop the program or leave a day without its
 * record, and returns the findings as faults that mostly say what the program would do and with
 * which error number. The checks use readers and parsers shared with the program, catch the
 * FatalError these throw and turn it into a fault. checkDataDirectory runs the checks one after
 * another, and their faults go into one vector in that order, mostly through a Report bound to a
 * file name. A single BarTrial serves the sign files, so a value text that was tried once is not
 * drawn again. describeFault turns a finished fault into a line of text.
 */
#include "check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/working_files.h"
#include "civil_date.h"
#include "daily/daily_message.h"
#include "daily/daily_record.h"
#include "graphics/bar_chart.h"
#include "graphics/category_icons.h"
#include "graphics/draw_macro.h"
#include "graphics/picture_file.h"
#include "horoscope/categories.h"
#include "hosts/virtual/virtual_host.h"
#include "person/personal_data.h"
#include "person/zodiac.h"
#include "platform/cp437.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "platform/graphics_screen.h"
#include "platform/number_text.h"
#include "platform/replacement_file.h"
#include "platform/text_file.h"

namespace horoskop::data {
namespace {

int reportedNumber(const FatalError& error) { return static_cast<int>(error.number); }

// Text from the data files is in code page 437 and the messages are UTF-8, so file text passes
// through here before it joins a message.
std::string inQuotes(std::string_view cp437) {
  std::string text = "\"";
  text += cp437ToUtf8(cp437);
  text += '"';
  return text;
}

// Whole numbers of up to ten digits come out without a point or an exponent, so 1200.0 becomes
// "1200"; larger ones turn to exponent form. The longest result, such as -1.234567891e-308, has 17
// characters and fits the buffer.
std::string numberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

class Report {
 public:
  Report(std::vector<Fault>& faults, std::string file) : faults_(faults), file_(std::move(file)) {}
  void add(long line, long column, std::string message) {
    faults_.push_back({file_, line, column, std::move(message)});
  }
  void stopped(long line, const FatalError& error) {
    add(line, 0,
        "reading stops with error " + std::to_string(reportedNumber(error)) + "; the program would stop there too");
  }
  const std::string& file() const { return file_; }

 private:
  std::vector<Fault>& faults_;
  std::string file_;
};

// The exception carries a program error number and not an errno, so ENOENT goes through the same
// mapping to give something to compare with.
bool isMissingFile(const FatalError& error) {
  return error.number == fileErrorNumber(ENOENT, FileOperation::OpenForReading);
}

void reportOpenFailure(Report& report, const FatalError& error) {
  const std::string number = std::to_string(reportedNumber(error));
  if (isMissingFile(error))
    report.add(0, 0, "the file is missing; the program stops with error " + number + " when it opens it");
  else if (error.number == ErrorNumber::OutOfMemory)
    report.add(0, 0, "is far larger than any data file the program or the tool writes; the program stops with error " +
                         number + " when it opens it");
  else
    report.add(0, 0, "the file cannot be opened; the program stops with error " + number);
}

// A pipe or device gives the program whatever is written into it, and a
// silent writer keeps it waiting: the check says so and does not read it.
bool isStreamReported(const TextFile& files, Report& report) {
  std::optional<std::filesystem::path> entry;
  try {
    entry = files.findEntry(report.file());
  } catch (const FatalError&) {
    return false;  // the open reports it
  }
  struct stat status {};
  // stat follows links, so a link to a pipe counts as a pipe. A missing file, a dangling link and
  // a directory all give false here and are left to the open that follows.
  if (!entry || ::stat(entry->c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode))
    return false;
  report.add(0, 0, std::string(S_ISFIFO(status.st_mode) ? "is a pipe" : "is a device or socket") +
                       ", not a file: the program reads what arrives there and waits while nothing does, so the check "
                       "does not read it");
  return true;
}

// Opens the file, or reports why the program could not.
bool openOrReport(TextFile& files, Report& report) {
  // This test has to come before the open, because opening a pipe for reading can block until
  // somebody writes to it. When the function returns true, kFileChannel is open in files; when it
  // returns false, the fault is already recorded and the caller has only to return.
  if (isStreamReported(files, report)) return false;
  try {
    files.openForReading(kFileChannel, report.file());
    return true;
  } catch (const FatalError& error) {
    reportOpenFailure(report, error);
    return false;
  }
}

// The bar macros, run as the bar chart runs them, on a screen of their own:
// whether a value text lets the program draw its bar or stops it.
class BarTrial {
 public:
  // The screen must be in graphics mode before the first macro runs, so the constructor sets it
  // once for all trials.
  BarTrial() : screen_(host_), macros_(screen_) { screen_.setMode(ScreenMode::Graphics); }

  // The error number that drawing the bar of category 1..kCategoryCount ends in, if any.
  std::optional<int> stopFor(int category, const std::string& valueText) {
    const auto key = std::make_pair(category, valueText);
    // The stored value is itself optional: an entry without a number means the bar was drawn
    // without a stop, while no entry means the pair has not been tried yet.
    if (const auto known = outcomes_.find(key); known != outcomes_.end()) return known->second;
    std::optional<int> outcome;
    try {
      // The macro is also built inside the try, so an error thrown while building it counts as a
      // stop just like one thrown while drawing.
      macros_.execute(barMacro(category, valueText, macros_));
    } catch (const FatalError& error) {
      outcome = reportedNumber(error);
    }
    return outcomes_.emplace(key, outcome).first->second;
  }

 private:
  // The order of these three fields matters: the screen is built on the host and the interpreter
  // on the screen, and members are initialised in the order of their declaration.
  VirtualHost host_;
  GraphicsScreen screen_;
  DrawMacroInterpreter macros_;
  // The macro depends on nothing but the category and the text.
  std::map<std::pair<int, std::string>, std::optional<int>> outcomes_;
};

// One is kept for each record whose date parses; the line number lets a duplicate or a gap be
// reported at its place after the records are sorted by day.
struct DatedRecord {
  DayNumber day = 0;
  long line = 0;
};

// `drawn`: the record is the first for its day, so its bars are drawn on that day.
void checkValueFields(Report& report, long line, std::string_view text, bool drawn, BarTrial& bars) {
  const ValueTexts values = cutValueTexts(text);
  for (std::size_t k = 0; k < values.size(); ++k) {
    const std::string& field = values[k];
    const auto column = static_cast<long>(kValueColumns[k]);
    // Categories count from 1 and the fields from 0, hence the + 1. A repeated record is not
    // tried, as its bars are never drawn; its fields are still checked for numbers.
    const std::optional<int> stop = drawn ? bars.stopFor(static_cast<int>(k) + 1, field) : std::nullopt;
    const bool number = holdsNumber(field);
    // The two tests are independent: a text may hold a number and still stop the macro, or hold
    // none and still be drawn, and either case is a fault.
    if (number && !stop) continue;
    // The last column is included, hence the - 1: a field of 3 characters starting at column 12 is
    // given as 12-14.
    std::string message = "the " + std::string(kCategoryLabels[k]) + " value (columns " + std::to_string(column) + "-" +
                          std::to_string(column + static_cast<long>(kValueTextLength) - 1) + ") ";
    if (field.empty())
      message += "is missing: the line ends before it";
    else if (!number)
      message += "holds no number: " + inQuotes(field);
    else
      message += "is " + inQuotes(field);
    // A stop takes precedence over counting as 0, because the program gets no further once drawing
    // the bar has failed.
    message += stop ? "; the program stops with error " + std::to_string(*stop) + " when it draws its bar"
                    : "; the program counts it as 0";
    report.add(line, column, message);
  }
}

// Takes the records by value because it sorts them. Each record is compared with the one before it
// by day, so only days between two records count as gaps, and with fewer than two records there is
// nothing to report.
void reportDuplicatesAndGaps(Report& report, std::vector<DatedRecord> records) {
  // The sort must be stable: records of the same day stay in file order, so of two such records
  // the later line is reported as the duplicate.
  std::stable_sort(records.begin(), records.end(),
                   [](const DatedRecord& a, const DatedRecord& b) { return a.day < b.day; });
  for (std::size_t i = 1; i < records.size(); ++i) {
    const DatedRecord& before = records[i - 1];
    const DatedRecord& record = records[i];
    if (record.day == before.day) {
      report.add(record.line, 1, "a second record for " + formatDate(record.day) + " (the first is on line " +
                                     std::to_string(before.line) + "); the program never reads this one");
    } else if (record.day - before.day == 2) {
      // A difference of 2 leaves exactly one day out: after the 10th comes the 12th, and the 11th
      // is named.
      report.add(record.line, 1, "no record for " + formatDate(before.day + 1) +
                                     "; on that day the program shows the date error");
    } else if (record.day - before.day > 2) {
      // Both ends of the gap are days that have no record: between the 10th and the 15th, 15 - 10
      // - 1 = 4 days are missing, from the 11th to the 14th.
      report.add(record.line, 1, "no records for the " + std::to_string(record.day - before.day - 1) + " days from " +
                                     formatDate(before.day + 1) + " to " + formatDate(record.day - 1) +
                                     "; on those days the program shows the date error");
    }
  }
}

// Reads the sign's file line by line, checks the date and the values of each line, and keeps the
// dated records for the comparison at the end. A line with a bad date still has its value fields
// checked, but its bars are not tried.
void checkSignFile(const std::filesystem::path& directory, int sign, BarTrial& bars, std::vector<Fault>& faults) {
  Report report(faults, ZodiacSign(sign).dataFileName());
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  std::vector<DatedRecord> records;
  std::set<DayNumber> days;
  long line = 0;
  try {
    while (!files.atEnd(kFileChannel)) {
      const std::string text = files.readLine(kFileChannel);
      ++line;
      // A start of 0 is within range even for an empty line, and a short line simply gives a
      // shorter date, which then has to get past parseDate. The view points into text and is valid
      // only within this pass of the loop.
      const std::string_view date = std::string_view(text).substr(0, kDateLength);
      bool drawn = false;
      if (const auto parsed = parseDate(date)) {
        const DayNumber day = dayNumber(*parsed);
        records.push_back({day, line});
        // insert reports true only the first time a day appears, which marks the record whose bars
        // are drawn.
        drawn = days.insert(day).second;
      } else {
        report.add(line, 1, (text.empty() ? std::string("the line is empty")
                                          : "the date " + inQuotes(date) + " is not a day in the form DD.MM.YYYY") +
                                ", so this record is never found");
      }
      checkValueFields(report, line, text, drawn, bars);
    }
  } catch (const FatalError& error) {
    report.stopped(line + 1, error);
  }
  if (line == 0) report.add(0, 0, "the file holds no records; the program shows the date error on every day");
  // This also runs after reading has stopped, so the records read up to then are still compared.
  reportDuplicatesAndGaps(report, std::move(records));
}

bool namesADay(std::string_view tickerLine) {
  // The bound is written as a sum because size() is unsigned: subtracting the date length from the
  // size of a shorter line would wrap round to a huge number. With a date length of 10, a line of
  // 12 characters is tried at 0, 1 and 2.
  for (std::size_t i = 0; i + kDateLength <= tickerLine.size(); ++i) {
    const std::string_view candidate = tickerLine.substr(i, kDateLength);
    // It is not enough that the candidate is a real day; tickerLineNamesDate must also find that
    // date in the line.
    if (parseDate(candidate) && tickerLineNamesDate(tickerLine, candidate)) return true;
  }
  return false;
}

void checkMessageFile(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  Report report(faults, std::string(kMessageFileName));
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  long line = 0;
  std::size_t tickerLines = 0;
  try {
    while (!files.atEnd(kFileChannel)) {
      const std::string text = files.readLine(kFileChannel);
      ++line;
      // The count has a try of its own, since the outer handler would report a full ticker as a
      // failure to read the file.
      try {
        countTickerLine(tickerLines);
      } catch (const FatalError& error) {
        // Ends the check, not just this pass: the program stops at this line, so later lines no
        // longer matter.
        return report.add(line, 1, "more than " + std::to_string(kTickerLineCapacity) +
                                       " lines: the program stops with error " + std::to_string(reportedNumber(error)) +
                                       " when it stores this one");
      }
      if (!namesADay(tickerLineOf(text)))
        report.add(line, 1, "the line names no day (no date DD.MM.YYYY within its first " +
                                std::to_string(kTickerLineLength) + " characters), so it is never shown");
    }
  } catch (const FatalError& error) {
    report.stopped(line + 1, error);
  }
}

// Line and column of byte offsets of a file, for pointing at a number.
class LineStarts {
 public:
  // LF, CR LF and a lone CR each end a line. Within CR LF the CR is passed over and the LF adds
  // the start, so "A\r\nB" has the starts 0 and 3, not an extra empty line.
  explicit LineStarts(const std::string& bytes) {
    starts_.push_back(0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')))
        starts_.push_back(i + 1);
  }
  std::pair<long, long> of(std::uint64_t offset) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return {static_cast<long>(next - starts_.begin()), static_cast<long>(offset - *(next - 1)) + 1};
  }

 private:
  std::vector<std::uint64_t> starts_;
};

// A file that cannot be opened gives an empty string and no exception.
std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the channel's data are at their end; false when it cannot tell
// (a channel that a failure closed).
bool atEndOfData(TextFile& files) {
  try {
    return files.atEnd(kFileChannel);
  } catch (const FatalError&) {
    return false;
  }
}

// The picture is read with the icons' own reader; where it stops, the fault
// points at the number read last, or at the start when there is none.
void checkPictureFile(const std::filesystem::path& directory, std::string_view name, std::vector<Fault>& faults) {
  Report report(faults, std::string(name));
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  const auto path = files.findEntry(name);
  const LineStarts lines(path ? fileBytes(*path) : std::string());
  const auto add = [&](std::uint64_t offset, const std::string& message) {
    const auto [line, column] = lines.of(offset);
    report.add(line, column, message);
  };
  PictureFile picture(files, kFileChannel);
  try {
    picture.readSize();
    // A colour out of range is reported without ending the reading, so one pass finds them all.
    // The offset is asked for inside the callback, while the colour is still the number read last.
    picture.readColours([&](std::int64_t, std::int64_t, std::int64_t colourNumber) {
      if (colourNumber < 0 || colourNumber > 15)
        add(files.lastNumberItem(kFileChannel).start,
            "the colour " + std::to_string(colourNumber) + " lies outside 0-15");
    });
  } catch (const FatalError& error) {
    // An error with data still left is not a short file, so it is reported as a plain stop without
    // a line.
    if (!atEndOfData(files)) return report.stopped(0, error);
    const std::uint64_t read = picture.numbersRead();
    const std::uint64_t at = read == 0 ? 0 : files.lastNumberItem(kFileChannel).end;
    const std::string stops = "; the program stops with error " + std::to_string(reportedNumber(error));
    if (read == 0) return add(at, "the file holds no numbers" + stops + " reading W");
    if (read == 1) return add(at, "the file ends after W" + stops + " reading H");
    // W and H are the first two numbers read, hence the - 2: after 7 numbers the file has given 5
    // colours.
    add(at, "the file ends after " + std::to_string(read - 2) + " of the " + numberText(picture.colourCount()) +
                " colours it needs (" + std::to_string(picture.columns()) + " columns of " +
                std::to_string(picture.rows()) + " rows)" + stops + " here");
  }
}

void checkPersonalData(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  TextFile files(directory);
  Report report(faults, std::string(kPersonalDataFile));
  try {
    // A missing file is no fault here, so it must be ruled out before openOrReport, which would
    // report it as one.
    if (!files.fileExists(kPersonalDataCheckedName)) return;  // the program asks for the data then
  } catch (const FatalError& error) {
    return report.add(0, 0, "the program cannot look for the file and stops with error " +
                                std::to_string(reportedNumber(error)));
  }
  if (!openOrReport(files, report)) return;
  std::string sign;
  long line = 0;
  try {
    for (; line < 4; ++line) sign = files.readLine(kFileChannel);  // a field a line, as the program reads them
  } catch (const FatalError& error) {
    if (!atEndOfData(files)) return report.stopped(0, error);
    return report.add(line + 1, 0, "the file ends before line " + std::to_string(line + 1) +
                                       "; the program reads four lines and stops with error " +
                                       std::to_string(reportedNumber(error)));
  }
  if (!ZodiacSign::named(sign))
    report.add(4, 1, "the sign " + inQuotes(sign) + " is none of the twelve, so the program finds no values");
}

// What the file system answers when the program asks for something that
// changes nothing here: 0, or the errno of the refusal.
int refusalOfWrite(const std::filesystem::path& entry) {
  // Opened for writing as the program opens it, but neither created nor emptied.
  const int descriptor = ::open(entry.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // O_NONBLOCK keeps the open from waiting on a pipe that nobody reads; it fails at once with
  // ENXIO instead.
  if (descriptor < 0) return errno;
  ::close(descriptor);
  return 0;
}

int refusalOfChange(const std::filesystem::path& directory) {
  // Creating or deleting an entry takes write and search permission on the directory, not on the
  // file. AT_EACCESS asks for the effective user, under whom file operations run, and not for the
  // real one.
  return ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The files the program writes and deletes: the average file on every main
// screen, the personal data file on a first run, the working files at exit.
// Each is looked up by the program's own rules; nothing is written.
void checkWrittenFiles(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  TextFile files(directory);
  // The two optionals mean different things: an empty outer one says that the lookup failed and
  // has been reported, an empty inner one that it worked and found no such file.
  const auto entryOf = [&](std::string_view name,
                           Report& report) -> std::optional<std::optional<std::filesystem::path>> {
    try {
      return files.findEntry(name);
    } catch (const FatalError& error) {
      report.add(0, 0, "the program cannot look for the file and stops with error " +
                           std::to_string(reportedNumber(error)));
      return std::nullopt;
    }
  };
  // Asked once, as the answer serves the average file, the personal data file and the deletions
  // alike.
  const int directoryRefusal = refusalOfChange(directory);

  Report average(faults, std::string(kAverageFileName));
  if (const auto entry = entryOf(kAverageFileName, average)) {
    // A new file takes the place of a plain one (or of a link); a pipe or
    // device is written into.
    struct stat status {};
    // lstat looks at the link itself, so a link counts as something to be replaced, whatever it
    // points to. A directory counts as written into, and opening it for writing then gives the
    // refusal EISDIR.
    const bool writtenInto = *entry && ::lstat((*entry)->c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
                             !S_ISLNK(status.st_mode);
    const int refusal = writtenInto ? refusalOfWrite(**entry) : directoryRefusal;
    if (refusal != 0) {
      std::error_code ignored;
      const bool isDirectory = *entry && std::filesystem::is_directory(**entry, ignored);
      average.add(0, 0, std::string(isDirectory ? "is a directory, so " : "") +
                            "the program cannot write the average file and stops with error " +
                            std::to_string(static_cast<int>(fileErrorNumber(refusal, FileOperation::OpenForWriting))) +
                            " on every main screen");
    }
  }

  Report personal(faults, std::string(kPersonalDataFile));
  // Only a lookup that worked and found nothing means a first run, in which the file has to be
  // created.
  if (const auto entry = entryOf(kPersonalDataCheckedName, personal); entry && !*entry && directoryRefusal != 0) {
    const auto number = static_cast<int>(fileErrorNumber(directoryRefusal, FileOperation::OpenForWriting));
    personal.add(0, 0, "the directory takes no new files, so the program stops with error " + std::to_string(number) +
                           " when it stores the personal data of a first run");
  }

  for (const std::string_view name : kExitRoutineDeletes) {
    Report report(faults, std::string(name));
    const auto entry = entryOf(name, report);
    if (!entry || !*entry) continue;
    std::error_code ignored;
    // symlink_status does not follow links, so a link to a directory is treated as an entry that
    // can be deleted and not as a directory.
    if (std::filesystem::is_directory(std::filesystem::symlink_status(**entry, ignored)))
      report.add(0, 0, "is a directory, which the exit routine does not delete; the program stops there with error " +
                           std::to_string(static_cast<int>(fileErrorNumber(ENOENT, FileOperation::Remove))));
    else if (directoryRefusal != 0)
      report.add(0, 0, "the exit routine cannot delete it; the program stops there with error " +
                           std::to_string(static_cast<int>(fileErrorNumber(directoryRefusal, FileOperation::Remove))));
  }
}

// A write that was killed leaves its temporary file; the program and the tool
// remove it at their next start.
void checkAbandonedTemporaries(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  auto abandoned = abandonedTemporaries(directory);
  // Sorted so that the faults come in the same order whatever order the entries were found in.
  std::sort(abandoned.begin(), abandoned.end());
  for (const auto& path : abandoned)
    faults.push_back({path.filename().string(), 0, 0,
                      "is left by a write that was killed (its process is gone); the program and the tool remove it "
                      "at their next start"});
}

}  // namespace

std::vector<Fault> checkDataDirectory(const std::filesystem::path& directory, DataFolder folder) {
  std::vector<Fault> faults;
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    // The empty file name makes describeFault print the directory itself.
    faults.push_back({"", 0, 0, "is not a directory"});
    return faults;
  }
  // A file too large for the check's memory is a report of its own, and the check goes on.
  const auto guarded = [&](std::string_view file, const auto& check) {
    // Faults added before memory ran out stay in the list, and the remaining files are still
    // checked. Only bad_alloc is caught here; the checks handle FatalError themselves.
    try {
      check();
    } catch (const std::bad_alloc&) {
      faults.push_back({std::string(file), 0, 0,
                        "the check runs out of memory reading it; the program stops with error " +
                            std::to_string(static_cast<int>(ErrorNumber::OutOfMemory)) + " when it does"});
    }
  };
  guarded(kPersonalDataFile, [&] { checkPersonalData(directory, faults); });
  // Created once, outside the loop, so all sign files share its screen and its known outcomes.
  BarTrial bars;
  for (const ZodiacSign sign : ZodiacSign::all())
    guarded(sign.dataFileName(), [&] { checkSignFile(directory, sign.number(), bars, faults); });
  guarded(kMessageFileName, [&] { checkMessageFile(directory, faults); });
  for (std::string_view name : kCategoryPictureFiles) guarded(name, [&] { checkPictureFile(directory, name, faults); });
  if (folder == DataFolder::Own) checkWrittenFiles(directory, faults);
  checkAbandonedTemporaries(directory, faults);
  return faults;
}

std::string describeFault(const std::filesystem::path& directory, const Fault& fault) {
  // An empty name needs a case of its own, because joining it to the directory would leave a
  // separator at the end.
  std::string text = fault.file.empty() ? directory.string() : (directory / fault.file).string();
  if (fault.line > 0) {
    text += ':';
    text += std::to_string(fault.line);
  }
  if (fault.line > 0 && fault.column > 0) {
    text += ':';
    text += std::to_string(fault.column);
  }
  return text + ": " + fault.message;
}

}  // namespace horoskop::data
