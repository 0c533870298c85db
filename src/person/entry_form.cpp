#include "person/entry_form.h"

#include "app/program.h"

namespace horoskop {

TypedNames runEntryForm(Program&) { return {}; }

}  // namespace horoskop
