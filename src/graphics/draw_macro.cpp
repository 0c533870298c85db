#include "graphics/draw_macro.h"

#include "platform/fatal_error.h"

namespace horoskop {

void DrawMacroInterpreter::execute(std::string_view) {
  if (screen_.mode() != 12) raiseFatalError(5);
}

std::string DrawMacroInterpreter::makeTextReference(const std::string& variable) {
  textVariables_.push_back(&variable);
  return std::string(5, kTextReferenceType);
}

std::string DrawMacroInterpreter::makeNumberReference(const float& variable) {
  numberVariables_.push_back(&variable);
  return std::string(5, kNumberReferenceType);
}

void DrawMacroInterpreter::fill(std::int64_t, std::int64_t, int, int) {}

}  // namespace horoskop
