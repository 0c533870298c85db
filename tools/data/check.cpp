#include "check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string_view>

#include "civil_date.h"
#include "messages.h"
#include "person/zodiac.h"
#include "platform/cp437.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "sign_values.h"

namespace horoskop::data {
namespace {

constexpr int kChannel = 1;
constexpr int kFileNotFound = 53;
constexpr std::size_t kNumberItemBytes = 255;
constexpr unsigned char kEndOfData = 26;

constexpr std::array<std::string_view, kCategoryCount> kLabels = {"LIEBE", "BERUF", "SPORT",  "HAUS", "FREIZ.",
                                                                 "LERNEN", "GESUND", "RECHT", "GELD", "GLUECK"};
constexpr std::array<std::string_view, kCategoryCount> kPictureFiles = {
    "herz.vga", "beruf.vga", "frei.vga", "haus.vga", "schiff.vga",
    "schule.vga", "kkk.vga", "recht.vga", "geld.vga", "klee.vga"};

std::string inQuotes(std::string_view cp437) {
  std::string text = "\"";
  text += cp437ToUtf8(cp437);
  text += '"';
  return text;
}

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
    add(line, 0, "reading stops with error " + std::to_string(error.number) + "; the program would stop there too");
  }
  const std::string& file() const { return file_; }

 private:
  std::vector<Fault>& faults_;
  std::string file_;
};

// Opens the file, or reports why the program could not.
bool openOrReport(TextFile& files, Report& report) {
  try {
    files.openForReading(kChannel, report.file());
    return true;
  } catch (const FatalError& error) {
    report.add(0, 0,
               error.number == kFileNotFound
                   ? "the file is missing; the program stops with error 53 when it opens it"
                   : "the file cannot be opened; the program stops with error " + std::to_string(error.number));
    return false;
  }
}

bool isDigitOfBase(char c, int base) {
  if (base == 16) return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  return c >= '0' && c < static_cast<char>('0' + base);
}

// Whether the number parser finds a number at the front of the text (after
// the blanks, tabs and line feeds that numberFromText skips).
bool holdsNumber(std::string_view text) {
  std::size_t i = text.find_first_not_of(" \t\n");
  if (i == std::string_view::npos) return false;
  if (text[i] == '&') {
    if (i + 1 >= text.size()) return false;
    const char letter = text[i + 1];
    auto digitAt = [&](std::size_t at, int base) { return at < text.size() && isDigitOfBase(text[at], base); };
    if (letter == 'H' || letter == 'h') return digitAt(i + 2, 16);
    if (letter == 'O' || letter == 'o' || letter == 'Q' || letter == 'q') return digitAt(i + 2, 8);
    if (letter == 'B' || letter == 'b') return digitAt(i + 2, 2);
    return digitAt(i + 1, 8);
  }
  if (text[i] == '+' || text[i] == '-') ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

struct DatedRecord {
  DayNumber day;
  long line;
};

void checkValueFields(Report& report, long line, std::string_view text) {
  for (std::size_t k = 0; k < kValueColumns.size(); ++k) {
    const auto column = static_cast<std::size_t>(kValueColumns[k]);
    const std::string_view field = text.size() >= column ? text.substr(column - 1, 3) : std::string_view();
    if (holdsNumber(field)) continue;
    report.add(line, static_cast<long>(column),
               "the " + std::string(kLabels[k]) + " value (columns " + std::to_string(column) + "-" +
                   std::to_string(column + 2) + ") " +
                   (field.empty() ? "is missing: the line ends before it" : "holds no number: " + inQuotes(field)) +
                   "; the program counts it as 0");
  }
}

void reportDuplicatesAndGaps(Report& report, std::vector<DatedRecord> records) {
  std::stable_sort(records.begin(), records.end(),
                   [](const DatedRecord& a, const DatedRecord& b) { return a.day < b.day; });
  for (std::size_t i = 1; i < records.size(); ++i) {
    const DatedRecord& before = records[i - 1];
    const DatedRecord& record = records[i];
    if (record.day == before.day) {
      report.add(record.line, 1, "a second record for " + formatDate(record.day) + " (the first is on line " +
                                     std::to_string(before.line) + "); the program never reads this one");
    } else if (record.day - before.day == 2) {
      report.add(record.line, 1, "no record for " + formatDate(before.day + 1) +
                                     "; on that day the program shows the date error");
    } else if (record.day - before.day > 2) {
      report.add(record.line, 1, "no records for the " + std::to_string(record.day - before.day - 1) + " days from " +
                                     formatDate(before.day + 1) + " to " + formatDate(record.day - 1) +
                                     "; on those days the program shows the date error");
    }
  }
}

void checkSignFile(const std::filesystem::path& directory, int sign, std::vector<Fault>& faults) {
  Report report(faults, std::to_string(sign) + ".vga");
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  std::vector<DatedRecord> records;
  long line = 0;
  try {
    while (!files.atEnd(kChannel)) {
      const std::string text = files.readLine(kChannel);
      ++line;
      const std::string_view date = std::string_view(text).substr(0, 10);
      if (const auto parsed = parseDate(date))
        records.push_back({dayNumber(*parsed), line});
      else
        report.add(line, 1, (text.empty() ? std::string("the line is empty")
                                          : "the date " + inQuotes(date) + " is not a day in the form DD.MM.YYYY") +
                                ", so this record is never found");
      checkValueFields(report, line, text);
    }
  } catch (const FatalError& error) {
    report.stopped(line + 1, error);
  }
  if (line == 0) report.add(0, 0, "the file holds no records; the program shows the date error on every day");
  reportDuplicatesAndGaps(report, std::move(records));
}

bool namesADay(std::string_view entry) {
  for (std::size_t i = 0; i + 10 <= entry.size(); ++i)
    if (parseDate(entry.substr(i, 10))) return true;
  return false;
}

void checkMessageFile(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  Report report(faults, "water.vga");
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  long line = 0;
  try {
    while (!files.atEnd(kChannel)) {
      const std::string text = files.readLine(kChannel);
      if (++line > kMaxMessageDays) {
        report.add(line, 1, "more than " + std::to_string(kMaxMessageDays) +
                                " lines: the program stops with error 9 when it stores this one");
        return;
      }
      if (!namesADay(std::string_view(text).substr(0, kMaxMessageLength)))
        report.add(line, 1, "the line names no day (no date DD.MM.YYYY within its first " +
                                std::to_string(kMaxMessageLength) + " characters), so it is never shown");
    }
  } catch (const FatalError& error) {
    report.stopped(line + 1, error);
  }
}

// Where the numbers of a file start, found by the separators that the
// program's number reading uses; only to point at a number in a report.
class NumberPositions {
 public:
  explicit NumberPositions(std::string bytes) : bytes_(std::move(bytes)) {
    findLineStarts();
    end_ = std::min(bytes_.size(), bytes_.find(static_cast<char>(kEndOfData)));
    std::size_t at = 0;
    for (;;) {
      while (at < end_ && bytes_[at] == ' ') ++at;
      if (at >= end_) break;
      starts_.push_back(at);
      for (std::size_t collected = 0; at < end_ && collected < kNumberItemBytes; ++at) {
        const char c = bytes_[at];
        if (c == ',' || c == ' ' || c == '\r') break;
        if (c != '\t' && c != '\n') ++collected;
      }
      afterLast_ = at;
      while (at < end_ && (bytes_[at] == ' ' || bytes_[at] == '\t' || bytes_[at] == '\n' || bytes_[at] == '"')) ++at;
      if (at < end_ && bytes_[at] == ',') {
        ++at;
      } else if (at < end_ && bytes_[at] == '\r') {
        ++at;
        if (at < end_ && bytes_[at] == '\n') ++at;
      }
    }
  }
  // Line and column of number `index` (0-based), or, past the last one, of
  // the place right after it, where the next number would have to stand.
  std::pair<long, long> of(double index) const {
    const std::size_t offset = index >= 0 && index < static_cast<double>(starts_.size())
                                   ? starts_[static_cast<std::size_t>(index)]
                                   : afterLast_;
    const auto next = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
    const std::size_t lineStart = *(next - 1);
    return {static_cast<long>(next - lineStarts_.begin()), static_cast<long>(offset - lineStart) + 1};
  }

 private:
  void findLineStarts() {
    lineStarts_.push_back(0);
    for (std::size_t i = 0; i < bytes_.size(); ++i)
      if (bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 >= bytes_.size() || bytes_[i + 1] != '\n')))
        lineStarts_.push_back(i + 1);
  }

  std::string bytes_;
  std::size_t end_ = 0;
  std::size_t afterLast_ = 0;
  std::vector<std::size_t> starts_;
  std::vector<std::size_t> lineStarts_;
};

std::string fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void checkPictureFile(const std::filesystem::path& directory, std::string_view name, std::vector<Fault>& faults) {
  Report report(faults, std::string(name));
  TextFile files(directory);
  if (!openOrReport(files, report)) return;
  const auto path = files.findEntry(name);
  const NumberPositions positions(path ? fileBytes(*path) : std::string());
  auto add = [&](double index, const std::string& message) {
    const auto [line, column] = positions.of(index);
    report.add(line, column, message);
  };
  try {
    if (files.atEnd(kChannel)) return add(0, "the file holds no numbers; the program stops with error 62 reading W");
    const double width = std::nearbyint(files.readNumber(kChannel));
    if (files.atEnd(kChannel)) return add(1, "the file ends after W; the program stops with error 62 reading H");
    const double height = files.readNumber(kChannel);
    const double columns = width >= 1 ? width : 0;
    const double rows = height >= 1 ? std::floor(height) : 0;
    const double needed = columns * rows;
    for (double read = 0; read < needed; ++read) {
      if (files.atEnd(kChannel))
        return add(2 + read, "the file ends after " + numberText(read) + " of the " + numberText(needed) +
                                 " colours it needs (" + numberText(columns) + " columns of " + numberText(rows) +
                                 " rows); the program stops with error 62 here");
      const double colour = std::nearbyint(files.readNumber(kChannel));
      if (!(colour >= 0 && colour <= 15))
        add(2 + read, "the colour " + numberText(colour) + " lies outside 0-15");
    }
  } catch (const FatalError& error) {
    report.stopped(0, error);
  }
}

void checkPersonalData(const std::filesystem::path& directory, std::vector<Fault>& faults) {
  TextFile files(directory);
  if (!files.fileExists("daten.vga")) return;  // the program asks for the data then
  Report report(faults, "daten.vga");
  if (!openOrReport(files, report)) return;
  try {
    std::string sign;
    for (long line = 1; line <= 4; ++line) {
      if (files.atEnd(kChannel))
        return report.add(line, 0, "the file ends before line " + std::to_string(line) +
                                       "; the program reads four lines and stops with error 62");
      sign = files.readLine(kChannel);
    }
    if (std::find(kZodiacSigns.begin(), kZodiacSigns.end(), sign) == kZodiacSigns.end())
      report.add(4, 1, "the sign " + inQuotes(sign) + " is none of the twelve, so the program finds no values");
  } catch (const FatalError& error) {
    report.stopped(0, error);
  }
}

}  // namespace

std::vector<Fault> checkDataDirectory(const std::filesystem::path& directory) {
  std::vector<Fault> faults;
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    faults.push_back({"", 0, 0, "is not a directory"});
    return faults;
  }
  checkPersonalData(directory, faults);
  for (int sign = 1; sign <= kSigns; ++sign) checkSignFile(directory, sign, faults);
  checkMessageFile(directory, faults);
  for (std::string_view name : kPictureFiles) checkPictureFile(directory, name, faults);
  return faults;
}

std::string describeFault(const std::filesystem::path& directory, const Fault& fault) {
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
