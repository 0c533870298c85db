#include "data_files.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "astronomy.h"
#include "messages.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"
#include "sign_values.h"

namespace horoskop::data {
namespace {

void requireSupported(DayNumber day) {
  if (!isSupportedDay(day))
    throw ToolError("the day " + formatDate(day) + " lies outside the supported range " +
                    formatDate(kFirstSupportedDate) + " to " + formatDate(kLastSupportedDate));
}

}  // namespace

void writeLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  std::filesystem::path temporary = file;
  temporary += ".new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << "\r\n";
    out.close();
    if (!out) {
      const std::string reason = std::strerror(errno);
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw ToolError(file.string() + ": cannot be written (" + reason + ")");
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    throw ToolError(file.string() + ": cannot be written (" + error.message() + ")");
  }
}

void writeSignFiles(const std::filesystem::path& directory, DayNumber first, DayNumber last) {
  requireSupported(first);
  requireSupported(last);
  if (last < first) throw ToolError("the range ends (" + formatDate(last) + ") before it begins (" + formatDate(first) + ")");
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) throw ToolError(directory.string() + ": cannot be made (" + error.message() + ")");
  const long count = last - first + 1;
  const auto sky = dailySky(first, count);
  for (int sign = 1; sign <= kSigns; ++sign) {
    std::vector<std::string> lines;
    lines.reserve(sky.size());
    for (long i = 0; i < count; ++i) lines.push_back(recordLine(first + i, categoryValues(sky[static_cast<std::size_t>(i)], sign)));
    writeLines(directory / signDataFileName(sign), lines);
  }
}

void writeMessageFile(const std::filesystem::path& file, DayNumber first, long count) {
  if (count < 1 || count > kMaxMessageDays)
    throw ToolError("the message file holds 1 to " + std::to_string(kMaxMessageDays) + " days, not " + std::to_string(count));
  requireSupported(first);
  requireSupported(first + count - 1);
  writeLines(file, messageLines(first, count));
}

// Read as the program reads it; a file that would stop the program covers nothing.
bool messageFileCovers(const std::filesystem::path& file, DayNumber day) {
  const std::string date = formatDate(day);
  try {
    TextFile files(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
    files.openForReading(1, file.filename().string());
    bool covered = false;
    std::size_t entries = 0;
    while (!files.atEnd(1)) {
      countMessageEntry(entries);  // beyond the list's capacity the program stops
      if (entryNamesDate(messageEntry(files.readLine(1)), date)) covered = true;
    }
    files.close(1);
    return covered;
  } catch (const FatalError&) {
    return false;
  }
}

}  // namespace horoskop::data
