#include "person/zodiac.h"

#include "person/personal_data.h"

namespace horoskop {

const std::array<std::string_view, 12> kZodiacSigns = {
    "Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs",
    "L\x94we",    "Jungfrau", "Waage", "Skorpion", "Sch\x81tze", "Steinbock",
};

void signFromBirthDate(PersonalData&) {}

}  // namespace horoskop
