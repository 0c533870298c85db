#include "graphics/draw_macro.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "graphics/span_fill.h"
#include "platform/fatal_error.h"

namespace horoskop {
namespace {

enum class NumberKind { Unsigned, Signed };

struct NumberRange {
  std::int64_t min = 0;
  std::int64_t max = 0;
};

constexpr NumberRange rangeOf(NumberKind kind) {
  return kind == NumberKind::Unsigned ? NumberRange{0, 65535} : NumberRange{-32768, 32767};
}

// Digits beyond every range only need to stay out of range, not to grow.
constexpr std::int64_t kDigitValueCap = 1'000'000;
// What the number readers give for a missing number: outside every range, and
// a plain value rather than an optional, whose flag byte the caller would load
// back as part of a wider word and stall on (the readers run for every stroke).
constexpr std::int64_t kMissingNumber = std::numeric_limits<std::int64_t>::min();

// The eight movement letters and the unit displacement of each.
struct Direction {
  char letter = 0;
  int dx = 0;
  int dy = 0;
};
constexpr Direction kDirections[] = {
    {'U', 0, -1}, {'D', 0, 1}, {'L', -1, 0}, {'R', 1, 0}, {'E', 1, -1}, {'F', 1, 1}, {'G', -1, 1}, {'H', -1, -1},
};

// What a byte does where a command may begin, looked up once per byte:
// blanks and separators are passed over, B and N are prefixes, and each of
// the eight movement letters, in either case, stands for its direction.
enum CommandByte : std::uint8_t { kCommandLetter, kPassedOver, kNoDrawPrefix, kNoMovePrefix, kFirstDirection };

constexpr std::array<std::uint8_t, 256> commandBytes() {
  std::array<std::uint8_t, 256> kinds{};
  for (const char byte : {' ', '\t', '\n', ',', ';'}) kinds[static_cast<unsigned char>(byte)] = kPassedOver;
  kinds['B'] = kinds['b'] = kNoDrawPrefix;
  kinds['N'] = kinds['n'] = kNoMovePrefix;
  for (std::size_t k = 0; k < std::size(kDirections); ++k) {
    const char letter = kDirections[k].letter;
    kinds[static_cast<unsigned char>(letter)] = kinds[static_cast<unsigned char>(letter - 'A' + 'a')] =
        static_cast<std::uint8_t>(kFirstDirection + k);
  }
  return kinds;
}
constexpr std::array<std::uint8_t, 256> kCommandBytes = commandBytes();

// Carriage return is deliberately not a blank.
bool isBlank(char byte) { return byte == ' ' || byte == '\t' || byte == '\n'; }
bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }
char upperCase(char byte) { return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte; }

// A read position in one macro text.
struct Cursor {
  std::string_view text;
  std::size_t position = 0;

  bool atEnd() const { return position >= text.size(); }
  char peek() const { return text[position]; }
  char take() { return text[position++]; }
  std::size_t remaining() const { return text.size() - position; }
  std::string_view takeUpTo(std::size_t count) {
    const std::string_view taken = text.substr(position, std::min(count, remaining()));
    position += taken.size();
    return taken;
  }
  void skipBlanks() {
    while (!atEnd() && isBlank(peek())) ++position;
  }
};

// Nearest integer, halves to the even neighbour; missing when out of range.
std::int64_t roundedInRange(float value, NumberRange range) {
  const double exact = value;
  if (!std::isfinite(exact)) return kMissingNumber;
  double rounded = std::floor(exact);
  const double fraction = exact - rounded;
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(rounded, 2.0) != 0.0)) rounded += 1.0;
  if (rounded < static_cast<double>(range.min) || rounded > static_cast<double>(range.max)) return kMissingNumber;
  return static_cast<std::int64_t>(rounded);
}

bool looksLikeReference(char byte) {
  return byte == DrawMacroInterpreter::kTextReferenceType || byte == DrawMacroInterpreter::kNumberReferenceType;
}

// After "=": a number reference. Whatever starts with a type code takes its
// five bytes (or the rest of the text), so reference bytes are never read as
// commands; a wrong type, a short or an unknown reference gives no number.
template <typename LookupNumber>
std::int64_t readReferencedNumber(Cursor& cursor, NumberRange range, const LookupNumber& lookup) {
  cursor.skipBlanks();
  if (cursor.atEnd() || !looksLikeReference(cursor.peek())) return kMissingNumber;
  const std::string_view reference = cursor.takeUpTo(DrawMacroInterpreter::kReferenceSize);
  const float* variable = lookup(reference);
  if (variable == nullptr) return kMissingNumber;
  // The variables hold whole numbers (scale, colour, bar lengths): no rounding for those.
  const float value = *variable;
  if (value >= static_cast<float>(range.min) && value <= static_cast<float>(range.max)) {
    if (const auto whole = static_cast<std::int32_t>(value); static_cast<float>(whole) == value) return whole;
  }
  return roundedInRange(value, range);
}

// An unsigned or signed number, or "=" and a number reference; kMissingNumber
// when it is missing or out of its range. A sign without digits is consumed.
template <typename LookupNumber>
std::int64_t readNumber(Cursor& cursor, NumberKind kind, const LookupNumber& lookup) {
  const NumberRange range = rangeOf(kind);
  cursor.skipBlanks();
  if (cursor.atEnd()) return kMissingNumber;
  if (cursor.peek() == '=') {
    cursor.take();
    return readReferencedNumber(cursor, range, lookup);
  }
  bool negative = false;
  if (kind == NumberKind::Signed && (cursor.peek() == '+' || cursor.peek() == '-')) negative = cursor.take() == '-';
  if (cursor.atEnd() || !isDigit(cursor.peek())) return kMissingNumber;
  std::int64_t magnitude = 0;
  const std::string_view text = cursor.text;
  std::size_t position = cursor.position;  // kept local: this loop runs for every stroke
  for (; position < text.size() && isDigit(text[position]); ++position)
    magnitude = std::min(magnitude * 10 + (text[position] - '0'), kDigitValueCap);
  cursor.position = position;
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < range.min || value > range.max) return kMissingNumber;
  return value;
}

std::uint32_t referenceId(std::string_view reference) {
  std::uint32_t id = 0;
  for (std::size_t i = DrawMacroInterpreter::kReferenceSize - 1; i >= 1; --i)
    id = (id << 8) | static_cast<std::uint8_t>(reference[i]);
  return id;
}

std::string referenceBytes(char type, std::size_t id) {
  std::string reference(1, type);
  for (int byte = 0; byte < 4; ++byte) reference += static_cast<char>((id >> (8 * byte)) & 0xFF);
  return reference;
}

// The id of a variable, registering it the first time.
template <typename Variable>
std::size_t registeredId(std::vector<const Variable*>& registry, const Variable& variable) {
  const auto found = std::find(registry.begin(), registry.end(), &variable);
  if (found != registry.end()) return static_cast<std::size_t>(found - registry.begin());
  registry.push_back(&variable);
  return registry.size() - 1;
}

template <typename Variable>
const Variable* lookupReference(const std::vector<const Variable*>& registry, char type, std::string_view reference) {
  if (reference.size() != DrawMacroInterpreter::kReferenceSize || reference[0] != type) return nullptr;
  const std::uint32_t id = referenceId(reference);
  return id < registry.size() ? registry[id] : nullptr;
}

}  // namespace

class DrawMacroInterpreter::Run {
 public:
  Run(DrawMacroInterpreter& interpreter, std::string_view macro)
      : interpreter_(interpreter), screen_(interpreter.screen_), cursor_{macro} {}

  void toEnd() {
    do {
      noDraw_ = false;
      noMove_ = false;
    } while (nextCommand());
  }

 private:
  // Reads up to and including one command; false at the end of the outermost
  // macro. Prefixes and separators do not end the reading.
  bool nextCommand() {
    while (true) {
      if (cursor_.atEnd()) {
        if (suspended_.empty()) return false;
        cursor_ = suspended_.back();
        suspended_.pop_back();
        continue;
      }
      const char byte = cursor_.take();
      switch (const std::uint8_t kind = kCommandBytes[static_cast<unsigned char>(byte)]) {
        case kPassedOver:
          continue;
        case kNoDrawPrefix:
          noDraw_ = true;
          continue;
        case kNoMovePrefix:
          noMove_ = true;
          continue;
        case kCommandLetter:
          perform(upperCase(byte));
          return true;
        default:
          move(kDirections[kind - kFirstDirection]);
          return true;
      }
    }
  }

  // A missing length, or one out of range, is 1.
  void move(const Direction& direction) {
    const std::int64_t read = number(NumberKind::Signed);
    const std::int64_t length = read == kMissingNumber ? 1 : read;
    strokeBy(direction.dx * length, direction.dy * length);
  }

  void perform(char command) {
    switch (command) {
      case 'M': return moveCommand();
      case 'C': return screen_.setPenColour(static_cast<int>(requiredNumber(NumberKind::Unsigned) & 15));
      case 'S': return scaleCommand();
      case 'P': return paintCommand();
      case 'X': return executeReferencedMacro();
      default: raiseFatalError(ErrorNumber::InvalidArgument);
    }
  }

  void moveCommand() {
    cursor_.skipBlanks();
    if (!cursor_.atEnd() && (cursor_.peek() == '+' || cursor_.peek() == '-')) {
      const bool negative = cursor_.take() == '-';
      const std::int64_t x = requiredNumber(NumberKind::Signed);
      requireComma();
      const std::int64_t y = requiredNumber(NumberKind::Signed);
      strokeBy(negative ? -x : x, y);
      return;
    }
    const std::int64_t x = requiredNumber(NumberKind::Signed);
    requireComma();
    const std::int64_t y = requiredNumber(NumberKind::Signed);
    strokeTo({x, y});
  }

  void scaleCommand() {
    const std::int64_t scale = requiredNumber(NumberKind::Unsigned);
    if (scale < 1 || scale > 255) raiseFatalError(ErrorNumber::InvalidArgument);
    interpreter_.scale_ = static_cast<int>(scale);
  }

  // The prefixes do not apply to the fill, and it leaves the position alone.
  void paintCommand() {
    const std::int64_t paint = requiredNumber(NumberKind::Unsigned);
    requireComma();
    const std::int64_t border = requiredNumber(NumberKind::Unsigned);
    const GraphicsPosition start = screen_.graphicsPosition();
    interpreter_.fill(start.x, start.y, static_cast<int>(paint & 15), static_cast<int>(border & 15));
  }

  void executeReferencedMacro() {
    cursor_.skipBlanks();
    const std::string* macro = interpreter_.textVariable(cursor_.text.substr(cursor_.position, kReferenceSize));
    if (macro == nullptr) raiseFatalError(ErrorNumber::InvalidArgument);
    cursor_.position += kReferenceSize;
    if (suspended_.size() >= static_cast<std::size_t>(kMaxNesting)) raiseFatalError(ErrorNumber::InvalidArgument);
    suspended_.push_back(cursor_);
    cursor_ = Cursor{*macro};
  }

  // Scaled per component, exactly, truncated toward zero.
  void strokeBy(std::int64_t dx, std::int64_t dy) {
    const std::int64_t scale = interpreter_.scale_;
    const GraphicsPosition from = screen_.graphicsPosition();
    strokeTo({from.x + dx * scale / 4, from.y + dy * scale / 4});
  }

  void strokeTo(GraphicsPosition target) {
    const GraphicsPosition from = screen_.graphicsPosition();
    if (!noDraw_) screen_.drawLine(from.x, from.y, target.x, target.y, screen_.penColour());
    screen_.setGraphicsPosition(noMove_ ? from : target);
  }

  std::int64_t number(NumberKind kind) {
    // Most numbers are digits straight after their command letter: read here,
    // at once, as readNumber would read them.
    const std::string_view text = cursor_.text;
    std::size_t at = cursor_.position;
    if (at < text.size() && isDigit(text[at])) {
      std::int64_t magnitude = 0;
      for (; at < text.size() && isDigit(text[at]); ++at)
        magnitude = std::min(magnitude * 10 + (text[at] - '0'), kDigitValueCap);
      cursor_.position = at;
      return magnitude <= rangeOf(kind).max ? magnitude : kMissingNumber;
    }
    return readNumber(cursor_, kind, [this](std::string_view reference) {
      return interpreter_.numberVariable(reference);
    });
  }

  std::int64_t requiredNumber(NumberKind kind) {
    const std::int64_t value = number(kind);
    if (value == kMissingNumber) raiseFatalError(ErrorNumber::InvalidArgument);
    return value;
  }

  void requireComma() {
    cursor_.skipBlanks();
    if (cursor_.atEnd() || cursor_.take() != ',') raiseFatalError(ErrorNumber::InvalidArgument);
  }

  DrawMacroInterpreter& interpreter_;
  GraphicsScreen& screen_;
  Cursor cursor_;
  std::vector<Cursor> suspended_;  // the nesting stack of X
  bool noDraw_ = false;
  bool noMove_ = false;
};

void DrawMacroInterpreter::execute(std::string_view macro) {
  if (screen_.mode() != ScreenMode::Graphics) raiseFatalError(ErrorNumber::InvalidArgument);
  Run(*this, macro).toEnd();
}

std::string DrawMacroInterpreter::makeTextReference(const std::string& variable) {
  return referenceBytes(kTextReferenceType, registeredId(textVariables_, variable));
}

std::string DrawMacroInterpreter::makeNumberReference(const float& variable) {
  return referenceBytes(kNumberReferenceType, registeredId(numberVariables_, variable));
}

const std::string* DrawMacroInterpreter::textVariable(std::string_view reference) const {
  return lookupReference(textVariables_, kTextReferenceType, reference);
}

const float* DrawMacroInterpreter::numberVariable(std::string_view reference) const {
  return lookupReference(numberVariables_, kNumberReferenceType, reference);
}

std::int64_t DrawMacroInterpreter::lengthFromText(std::string_view text) const {
  Cursor cursor{text};
  const auto lookup = [this](std::string_view reference) { return numberVariable(reference); };
  const std::int64_t length = readNumber(cursor, NumberKind::Signed, lookup);
  return length == kMissingNumber ? 1 : length;
}

void DrawMacroInterpreter::fill(std::int64_t x, std::int64_t y, int paint, int border) {
  spanFill(screen_, x, y, paint, border);
}

}  // namespace horoskop
