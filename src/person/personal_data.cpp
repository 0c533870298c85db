#include "person/personal_data.h"

#include "app/program.h"

namespace horoskop {

std::string upperCase(std::string_view text) { return std::string(text); }

void writePersonalData(Program&, std::string_view, std::string_view) {}

void readPersonalData(Program&) {}

void deletePersonalData(Program&) {}

}  // namespace horoskop
