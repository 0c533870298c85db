// The drawing-macro interpreter: executes texts of one-letter drawing commands
// (moves, lines, colour, scale, fill, nested macros) on the graphics screen.
// Numbers and nested macros may be 5-byte references to program variables,
// which are read each time a macro runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics_screen.h"

namespace horoskop {

class DrawMacroInterpreter {
 public:
  // How many macros X may suspend at once; one more is error 5, so that a
  // macro that executes itself ends instead of running forever.
  static constexpr int kMaxNesting = 64;
  static constexpr char kTextReferenceType = 3;
  static constexpr char kNumberReferenceType = 4;
  static constexpr std::size_t kReferenceSize = 5;  // type code + 32-bit id

  explicit DrawMacroInterpreter(GraphicsScreen& screen) : screen_(screen) {}

  // Needs the graphics screen (mode 12), else error 5; any fault inside the
  // macro is error 5. What was drawn before a fault stays drawn.
  void execute(std::string_view macro);

  // 5-byte references: type code and a 32-bit id into this interpreter's
  // registry. The same variable always gets the same id. The variables must
  // outlive every macro that names them.
  std::string makeTextReference(const std::string& variable);
  std::string makeNumberReference(const float& variable);
  // A temporary would be gone before the macro runs.
  std::string makeTextReference(const std::string&&) = delete;
  std::string makeNumberReference(const float&&) = delete;

  int scale() const { return scale_; }

  // The length a movement command reads from the start of `text`: blanks
  // skipped, an optional sign, digits; a missing number counts as 1.
  std::int64_t lengthFromText(std::string_view text) const;

  // The span fill from a point: paints colour p over everything reachable
  // without crossing colour b.
  void fill(std::int64_t x, std::int64_t y, int paint, int border);

 private:
  class Run;  // one execution: read position, nesting stack, prefix flags

  const std::string* textVariable(std::string_view reference) const;
  const float* numberVariable(std::string_view reference) const;

  GraphicsScreen& screen_;
  int scale_ = 4;
  std::vector<const std::string*> textVariables_;
  std::vector<const float*> numberVariables_;
};

}  // namespace horoskop
