// The file readers on arbitrary bytes: readLine (returning a new string or
// into a reused one), readNumber and atEnd, mixed in an order taken from the
// first two input bytes, are compared step by step with a plain reading of the
// same bytes held in memory. The channel's buffer, of 1 to 572 bytes as the
// third input byte says, is refilled at block boundaries; the model has none,
// so any disagreement there shows.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/fatal_error.h"
#include "platform/number_text.h"
#include "platform/text_file.h"

namespace {

using namespace horoskop;

constexpr char kEndOfData = 26;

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

enum class Step { Line, Number, LineUnchecked, NumberUnchecked, LineIntoString };
constexpr int kStepKinds = 5;

bool sameValue(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Runs one step on both readers; false once the data are used up.
bool compareStep(TextFile& files, ModelReader& model, Step step, std::string& reused) {
  if (step == Step::Line || step == Step::Number || step == Step::LineIntoString) {
    fuzz::require(files.atEnd(1) == model.atEnd(), "atEnd differs from the model");
    if (model.atEnd()) return false;
  }
  const bool lines = step == Step::Line || step == Step::LineUnchecked;
  try {
    if (step == Step::LineIntoString) {
      const std::optional<std::string> expected = model.readLine();
      files.readLine(1, reused);
      fuzz::require(expected.has_value(), "readLine into a string read past the end");
      fuzz::require(reused == *expected, "readLine into a string differs from the model");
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
    fuzz::require(error.number == ErrorNumber::PastEnd, "a reader failed with another error than 62");
    fuzz::require(model.atEnd(), "a reader stopped before the end of the data");
    return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzz::ScratchDirectory scratch;
  if (size < 3) return 0;
  const unsigned order = data[0] | (data[1] << 8);
  const std::size_t bufferBytes = data[2] < 128 ? 1 + data[2] % 64 : 64 + 4 * (data[2] - 128);
  const std::string_view bytes = fuzz::bytesOf(data + 3, size - 3);
  scratch.write("input.txt", bytes);

  TextFile files(scratch.path(), bufferBytes);
  ModelReader model(bytes);
  files.openForReading(1, "input.txt");
  std::string reused = "left over";
  // Every step that does not fail consumes at least one byte.
  for (std::size_t step = 0; step <= bytes.size() + 1; ++step) {
    const auto kind = static_cast<Step>(((order >> (3 * (step % 5))) & 7) % kStepKinds);
    if (!compareStep(files, model, kind, reused)) break;
    fuzz::require(step <= bytes.size(), "a read consumed nothing");
  }
  files.close(1);
  return 0;
}
