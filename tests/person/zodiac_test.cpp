#include "person/zodiac.h"

#include <gtest/gtest.h>

#include <iterator>
#include <optional>
#include <string>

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
    EXPECT_EQ(personal.sign.text(), entry.sign);
    EXPECT_EQ(personal.birthDate, entry.birthDate);
  }
}

TEST(SignFromBirthDate, EachSignsFirstDayMapsToItsDataFileIndex) {
  // The first day of each sign, in the order of the sign index.
  constexpr std::string_view kFirstDays[] = {"21.01.", "20.02.", "21.03.", "21.04.", "21.05.", "22.06.",
                                             "23.07.", "24.08.", "24.09.", "24.10.", "23.11.", "22.12."};
  for (const ZodiacSign sign : ZodiacSign::all()) {
    const std::string_view firstDay = kFirstDays[static_cast<std::size_t>(sign.number() - 1)];
    SCOPED_TRACE(firstDay);
    PersonalData personal;
    personal.birthDate = std::string(firstDay) + "1970";
    signFromBirthDate(personal);
    EXPECT_EQ(personal.sign.zodiacSign(), sign);
  }
}

TEST(ZodiacSign, NumberNameAndDataFileBelongTogether) {
  struct Case {
    int number;
    std::string_view name;
    std::string_view dataFile;
  };
  constexpr Case kCases[] = {
      {1, "Wassermann", "1.vga"}, {2, "Fische", "2.vga"},       {3, "Widder", "3.vga"},
      {4, "Stier", "4.vga"},      {5, "Zwilling", "5.vga"},     {6, "Krebs", "6.vga"},
      {7, "L\x94we", "7.vga"},    {8, "Jungfrau", "8.vga"},     {9, "Waage", "9.vga"},
      {10, "Skorpion", "10.vga"}, {11, "Sch\x81tze", "11.vga"}, {12, "Steinbock", "12.vga"},
  };
  ASSERT_EQ(ZodiacSign::all().size(), std::size(kCases));
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.number);
    const ZodiacSign sign = ZodiacSign::all()[static_cast<std::size_t>(c.number - 1)];
    EXPECT_EQ(sign.number(), c.number);
    EXPECT_EQ(sign.name(), c.name);
    EXPECT_EQ(sign.dataFileName(), c.dataFile);
    EXPECT_EQ(ZodiacSign::named(c.name), sign);
  }
}

TEST(ZodiacSign, OnlyTheExactNameNamesASign) {
  for (std::string_view text : {"L\x99WE", "l\x94we", "Loewe", "Fische ", " Fische", "", "7", "7.vga"}) {
    SCOPED_TRACE(std::string(text));
    EXPECT_EQ(ZodiacSign::named(text), std::nullopt);
  }
}

// The file's fourth line is written back as it was read, whether it names a
// sign or not; the sign it names is the one the exact name gives.
TEST(SignLine, KeepsTheLineAndTheSignItNames) {
  struct Case {
    std::string_view line;
    std::optional<ZodiacSign> sign;
  };
  const Case kCases[] = {
      {"L\x94we", ZodiacSign(7)},
      {"Steinbock", ZodiacSign(12)},
      {"Niemand", std::nullopt},
      {"l\x94we", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.line));
    const SignLine line(c.line);
    EXPECT_EQ(line.text(), c.line);
    EXPECT_EQ(line.zodiacSign(), c.sign);
  }
  EXPECT_EQ(SignLine(ZodiacSign(2)).text(), "Fische");
  EXPECT_EQ(SignLine(ZodiacSign(2)), SignLine("Fische"));
}

}  // namespace
}  // namespace horoskop
