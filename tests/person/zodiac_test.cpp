#include "person/zodiac.h"

#include <gtest/gtest.h>

#include "person/personal_data.h"

namespace horoskop {
namespace {

// Stands for the sign of an earlier pass, which an unmatched date leaves in place.
constexpr std::string_view kEarlierSign = "Krebs";

struct SignCase {
  std::string_view birthDate;
  std::string_view sign;  // kEarlierSign: no range matched
};

TEST(SignFromBirthDate, TestsTheMonthDayNumberAgainstTheRanges) {
  constexpr SignCase kCases[] = {
      {"15.03.1970", "Fische"},
      {"21.03.1970", "Widder"},
      {"20.01.1970", "Steinbock"},
      {"21.01.1970", "Wassermann"},
      {"31.12.1970", "Steinbock"},
      {"22.12.1970", "Steinbock"},
      {"21.12.1970", "Sch\x81tze"},
      {"19.02.1970", "Wassermann"},
      {"23.07.1970", "L\x94we"},
      {"23.08.1970", "L\x94we"},
      {"24.10.1970", "Skorpion"},
      // Every month runs from day 0 to day 31, whatever its real length.
      {"31.02.1970", "Fische"},
      {"00.03.1970", "Fische"},
      {"00.01.1970", "Steinbock"},
      // The day value decides the padding: " 5", "5 " and "1E" count as 5, 5 and 1.
      {" 5.03.1970", "Fische"},
      {"5 .03.1970", "Fische"},
      {"1E.03.1970", "Fische"},
      // The month text is characters 4 and 5, read with the day as one real number.
      {"15.1", "Steinbock"},        // "1" + "15" = 115
      {"02.1E.1970", "Steinbock"},  // "1E02" = 100
      {"5.3.1970", kEarlierSign},   // "19" + "05"
      {"5.12.1970", kEarlierSign},  // "2." + "05"
      {"15.3.1970", kEarlierSign},  // "3." + "15"
      {"15.00.1970", kEarlierSign},
      {"15.13.1970", kEarlierSign},
      {"32.01.1970", kEarlierSign},
      {"32.12.1970", kEarlierSign},
      {"15.", kEarlierSign},
      {"", kEarlierSign},
      {"kein Datum", kEarlierSign},
  };
  for (const SignCase& entry : kCases) {
    SCOPED_TRACE(entry.birthDate);
    PersonalData personal{"ANNA", "M\x9aLLER", std::string(entry.birthDate), std::string(kEarlierSign)};
    signFromBirthDate(personal);
    EXPECT_EQ(personal.sign, entry.sign);
    EXPECT_EQ(personal.birthDate, entry.birthDate);
  }
}

TEST(SignFromBirthDate, EachSignsFirstDayMapsToItsDataFileIndex) {
  // The first day of each sign, in the order of the sign index.
  constexpr std::string_view kFirstDays[] = {"21.01.", "20.02.", "21.03.", "21.04.", "21.05.", "22.06.",
                                             "23.07.", "24.08.", "24.09.", "24.10.", "23.11.", "22.12."};
  for (std::size_t k = 0; k < kZodiacSigns.size(); ++k) {
    SCOPED_TRACE(kFirstDays[k]);
    PersonalData personal;
    personal.birthDate = std::string(kFirstDays[k]) + "1970";
    signFromBirthDate(personal);
    EXPECT_EQ(personal.sign, kZodiacSigns[k]);
  }
}

}  // namespace
}  // namespace horoskop
