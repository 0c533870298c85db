#include "platform/text_file.h"

#include <cmath>
#include <fstream>

#include "platform/fatal_error.h"

namespace horoskop {

struct TextFile::Channel {};

TextFile::TextFile(std::filesystem::path directory) : directory_(std::move(directory)) {}
TextFile::~TextFile() = default;

void TextFile::openForReading(int, std::string_view) { raiseFatalError(53); }
void TextFile::openForWriting(int, std::string_view) { raiseFatalError(75); }
std::string TextFile::readLine(int) { raiseFatalError(52); }
double TextFile::readNumber(int) { raiseFatalError(52); }
bool TextFile::atEnd(int) { raiseFatalError(52); }
void TextFile::writeText(int, std::string_view) { raiseFatalError(52); }
void TextFile::endLine(int) { raiseFatalError(52); }
void TextFile::close(int) {}

std::optional<std::filesystem::path> TextFile::findEntry(std::string_view name) const {
  std::error_code error;
  const auto path = directory_ / std::filesystem::path(std::string(name));
  if (std::filesystem::exists(path, error)) return path;
  return std::nullopt;
}

bool TextFile::fileExists(std::string_view name) const { return findEntry(name).has_value(); }

void TextFile::deleteFile(std::string_view name) {
  auto path = findEntry(name);
  if (!path) raiseFatalError(53);
  std::filesystem::remove(*path);
}

void TextFile::renameFile(std::string_view, std::string_view) {}

double parseNumber(std::string_view) { return 0; }
double numberFromText(std::string_view text) { return parseNumber(text); }
std::string numberToText(double value) {
  return (value < 0 ? "-" : " ") + std::to_string(static_cast<long long>(std::fabs(value)));
}

}  // namespace horoskop
