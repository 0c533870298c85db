// The one-time entry form: asks for first name, last name and birth date on
// the graphics screen until the user confirms them.
#pragma once

#include <string>

namespace horoskop {

struct Program;

struct TypedNames {
  std::string firstName;  // as typed, not yet upper-cased
  std::string lastName;
};

// Returns the two typed names; the birth date goes to the personal data.
TypedNames runEntryForm(Program& program);

}  // namespace horoskop
