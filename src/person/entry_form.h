// The one-time entry form: asks for first name, last name and birth date on
// the graphics screen until the user confirms them.
#pragma once

#include <string>

#include "graphics/draw_macro.h"
#include "person/personal_data.h"
#include "platform/graphics_screen.h"
#include "platform/keyboard.h"
#include "platform/sound.h"

namespace horoskop {

struct TypedNames {
  std::string firstName;  // as typed, not yet upper-cased
  std::string lastName;
};

// Returns the two typed names; the birth date goes to the personal data.
TypedNames runEntryForm(GraphicsScreen& screen, DrawMacroInterpreter& macros, Keyboard& keyboard, Sound& sound,
                        PersonalData& personal);

}  // namespace horoskop
