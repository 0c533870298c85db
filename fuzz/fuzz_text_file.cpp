// The file readers on arbitrary bytes: readLine, readLineInPlace,
// readLinesUntilPrefix, readNumber and atEnd, mixed in an order taken from the
// first two input bytes, are compared step by step with a plain reading of the
// same bytes held in memory. The channel's buffer, of 1 to 572 bytes as the
// third input byte says, is refilled at block boundaries; the model has none,
// so any disagreement there shows. The prefix searched for is a piece of the
// input, as the fourth and fifth bytes say.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/fatal_error.h"
#include "platform/text_file.h"

namespace {

using namespace horoskop;

constexpr char kEndOfData = 26;
constexpr int kPastEnd = 62;

// The reading rules applied to the bytes in memory.
class ModelReader {
 public:
  explicit ModelReader(std::string_view bytes) : data_(bytes.substr(0, bytes.find(kEndOfData))) {}

  bool atEnd() const { return position_ >= data_.size(); }

  std::optional<std::string> readLine() {
    if (atEnd()) return std::nullopt;
    const std::size_t end = data_.find('\r', position_);
    if (end == std::string_view::npos) {
      std::string line(data_.substr(position_));
      position_ = data_.size();
      return line;
    }
    std::string line(data_.substr(position_, end - position_));
    position_ = end + 1;
    if (next() == '\n') ++position_;
    return line;
  }

  // Lines until one that begins with the prefix; nothing at the end.
  std::optional<std::string> readLinesUntilPrefix(std::string_view prefix) {
    while (!atEnd()) {
      std::optional<std::string> line = readLine();
      if (line->substr(0, prefix.size()) == prefix) return line;
    }
    return std::nullopt;
  }

  std::optional<double> readNumber() {
    while (next() == ' ') ++position_;
    if (atEnd()) return std::nullopt;
    std::string item;
    while (item.size() < 255 && !atEnd()) {
      const char byte = data_[position_];
      if (byte == ',' || byte == ' ' || byte == '\r') break;
      ++position_;
      if (byte != '\t' && byte != '\n') item += byte;
    }
    while (next() == ' ' || next() == '\t' || next() == '\n' || next() == '"') ++position_;
    if (next() == ',') {
      ++position_;
    } else if (next() == '\r') {
      ++position_;
      if (next() == '\n') ++position_;
    }
    return parseNumber(item);
  }

 private:
  int next() const { return atEnd() ? -1 : static_cast<unsigned char>(data_[position_]); }

  std::string_view data_;
  std::size_t position_ = 0;
};

enum class Step { Line, Number, LineUnchecked, NumberUnchecked, LineInPlace, LinesUntilPrefix };
constexpr int kStepKinds = 6;

bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Runs one step on both readers; false once the data are used up.
bool compareStep(TextFile& files, ModelReader& model, Step step, std::string_view prefix) {
  if (step == Step::LinesUntilPrefix) {
    std::string spill;
    const std::optional<std::string> expected = model.readLinesUntilPrefix(prefix);
    const std::optional<std::string_view> line = files.readLinesUntilPrefix(1, prefix, spill);
    fuzz::require(line.has_value() == expected.has_value(), "readLinesUntilPrefix found another line than the model");
    if (line) fuzz::require(*line == *expected, "readLinesUntilPrefix differs from the model");
    fuzz::require(files.atEnd(1) == model.atEnd(), "atEnd after readLinesUntilPrefix differs from the model");
    return line.has_value();
  }
  if (step == Step::Line || step == Step::Number || step == Step::LineInPlace) {
    fuzz::require(files.atEnd(1) == model.atEnd(), "atEnd differs from the model");
    if (model.atEnd()) return false;
  }
  const bool lines = step == Step::Line || step == Step::LineUnchecked;
  try {
    if (step == Step::LineInPlace) {
      const std::optional<std::string> expected = model.readLine();
      std::string spill;
      const std::string_view line = files.readLineInPlace(1, spill);
      fuzz::require(expected.has_value(), "readLineInPlace read past the end");
      fuzz::require(line == *expected, "readLineInPlace differs from the model");
    } else if (lines) {
      const std::optional<std::string> expected = model.readLine();
      const std::string line = files.readLine(1);
      fuzz::require(expected.has_value(), "readLine read past the end");
      fuzz::require(line == *expected, "readLine differs from the model");
    } else {
      const std::optional<double> expected = model.readNumber();
      const double value = files.readNumber(1);
      fuzz::require(expected.has_value(), "readNumber read past the end");
      fuzz::require(sameValue(value, *expected), "readNumber differs from the model");
    }
  } catch (const FatalError& error) {
    fuzz::require(error.number == kPastEnd, "a reader failed with another error than 62");
    fuzz::require(model.atEnd(), "a reader stopped before the end of the data");
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchDirectory scratch;
  if (size < 5) return 0;
  const unsigned order = data[0] | (data[1] << 8);
  const std::size_t bufferBytes = data[2] < 128 ? 1 + data[2] % 64 : 64 + 4 * (data[2] - 128);
  const std::string_view bytes = fuzz::bytesOf(data + 5, size - 5);
  const std::string_view prefix = bytes.substr(std::min<std::size_t>(data[3], bytes.size()), data[4] % 16);
  scratch.write("input.txt", bytes);

  TextFile files(scratch.path(), bufferBytes);
  ModelReader model(bytes);
  files.openForReading(1, "input.txt");
  // Every step that does not fail consumes at least one byte.
  for (std::size_t step = 0; step <= bytes.size() + 1; ++step) {
    const auto kind = static_cast<Step>(((order >> (3 * (step % 5))) & 7) % kStepKinds);
    if (!compareStep(files, model, kind, prefix)) break;
    fuzz::require(step <= bytes.size(), "a read consumed nothing");
  }
  files.close(1);
  return 0;
}
