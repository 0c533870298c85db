// The eclipses of the years 2026 to mid-2031 as published, and what of them
// can be seen from the middle of Germany.
#include "data/eclipses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "data/astronomy.h"
#include "data/sky_events.h"

namespace horoskop::data {
namespace {

struct Expected {
  CivilDate date;  // German date of the greatest eclipse, or of the greatest phase seen here
  EclipsedBody body;
  EclipseKind kind;
  bool visible;
};

TEST(Eclipses, ListsEveryPartialAndTotalEclipseOfTheWindowWithItsVisibility) {
  using enum EclipsedBody;
  using enum EclipseKind;
  // The entries stand in order of time, because the loop compares them with the results by
  // position. Penumbral eclipses of the Moon aren't listed, which is why 2027 has none for the
  // Moon.
  constexpr Expected kExpected[] = {
      {{2026, 2, 17}, Sun, Annular, false}, {{2026, 3, 3}, Moon, Total, false},   {{2026, 8, 12}, Sun, Total, true},
      {{2026, 8, 28}, Moon, Partial, true}, {{2027, 2, 6}, Sun, Annular, false},  {{2027, 8, 2}, Sun, Total, true},
      {{2028, 1, 12}, Moon, Partial, true}, {{2028, 1, 26}, Sun, Annular, true},  {{2028, 7, 6}, Moon, Partial, false},
      {{2028, 7, 22}, Sun, Total, false},   {{2028, 12, 31}, Moon, Total, true},  {{2029, 1, 14}, Sun, Partial, false},
      {{2029, 6, 12}, Sun, Partial, true},  {{2029, 6, 26}, Moon, Total, true},   {{2029, 7, 11}, Sun, Partial, false},
      {{2029, 12, 5}, Sun, Partial, false}, {{2029, 12, 20}, Moon, Total, true},  {{2030, 6, 1}, Sun, Annular, true},
      {{2030, 6, 15}, Moon, Partial, true}, {{2030, 11, 25}, Sun, Total, false},  {{2031, 5, 21}, Sun, Annular, false},
  };
  const DayNumber first = dayNumber({2026, 1, 1});
  // 2000 days from 1 January 2026 end at 24 June 2031, after the last entry.
  const auto eclipses = findEclipses(julianDay(first, 0.0), julianDay(first + 2000, 0.0));
  // The loop indexes the table with the results' positions, so a different count must stop the
  // test here.
  ASSERT_EQ(eclipses.size(), std::size(kExpected));
  for (std::size_t i = 0; i < eclipses.size(); ++i) {
    const Eclipse& eclipse = eclipses[i];
    const Expected& expected = kExpected[i];
    SCOPED_TRACE(formatDate(expected.date));
    // A solar eclipse reaches its greatest phase at a different time in each place, so one seen
    // here is dated by its local maximum. A lunar eclipse is the same moment for everyone, and an
    // unseen solar one has only the general moment to go by.
    const bool seenHere = eclipse.body == EclipsedBody::Sun && eclipse.visibleInGermany;
    EXPECT_EQ(formatDate(germanMoment(seenHere ? eclipse.localMaximumUt : eclipse.julianDayUt).day),
              formatDate(expected.date));
    EXPECT_EQ(eclipse.body, expected.body);
    EXPECT_EQ(eclipse.kind, expected.kind);
    EXPECT_EQ(eclipse.visibleInGermany, expected.visible);
  }
}

TEST(Eclipses, HybridEclipsesAndTotalityAtTheEdgeAreNamedByTheirKind) {
  using enum EclipsedBody;
  using enum EclipseKind;
  struct Case {
    CivilDate date;  // UTC day of the greatest eclipse
    EclipsedBody body;
    EclipseKind kind;
  };
  // The lunar cases lie close to an umbral magnitude of 1 on both sides: 1.001 still counts as
  // total, 0.974 as partial.
  constexpr Case kCases[] = {
      {{2005, 4, 8}, Sun, Hybrid},  {{2013, 11, 3}, Sun, Hybrid},  {{2023, 4, 20}, Sun, Hybrid},
      {{2031, 11, 14}, Sun, Hybrid}, {{2024, 4, 8}, Sun, Total},    {{2021, 6, 10}, Sun, Annular},
      {{2015, 4, 4}, Moon, Total},  // umbral magnitude 1.001
      {{2021, 5, 26}, Moon, Total},  {{2021, 11, 19}, Moon, Partial},  // 1.009 and 0.974
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(formatDate(c.date));
    const DayNumber day = dayNumber(c.date);
    // The window is one UTC day, matching the dates in the table, and must yield exactly the one
    // eclipse.
    const auto eclipses = findEclipses(julianDay(day, 0.0), julianDay(day + 1, 0.0));
    ASSERT_EQ(eclipses.size(), 1u);
    EXPECT_EQ(eclipses[0].body, c.body);
    EXPECT_EQ(eclipses[0].kind, c.kind);
  }
}

TEST(Eclipses, ThePartOfTheSunsDiscCoveredIsLessThanThePartOfItsDiameter) {
  const DayNumber day = dayNumber({2027, 8, 2});
  const auto eclipses = findEclipses(julianDay(day, 0.0), julianDay(day + 1, 0.0));
  ASSERT_EQ(eclipses.size(), 1u);
  ASSERT_TRUE(eclipses[0].visibleInGermany);
  EXPECT_NEAR(eclipses[0].localMagnitude, 0.50, 0.02);
  // With Sun and Moon taken as equally large, half the diameter covered puts their centres one
  // radius apart, and the discs then overlap by about 0.39 of their area.
  EXPECT_NEAR(eclipses[0].localObscuration, 0.40, 0.02);
}

TEST(Eclipses, TheSolarEclipseOf2026ShowsAsADeepPartialOneAtSunset) {
  const auto eclipses =
      findEclipses(julianDay(dayNumber({2026, 8, 12}), 0.0), julianDay(dayNumber({2026, 8, 13}), 0.0));
  ASSERT_EQ(eclipses.size(), 1u);
  const Eclipse& eclipse = eclipses[0];
  // The local values compared below describe the view from Germany, so they are read only once the
  // eclipse is known to be visible there.
  ASSERT_TRUE(eclipse.visibleInGermany);
  EXPECT_NEAR(eclipse.localMagnitude, 0.88, 0.03);
  const LocalMoment greatest = germanMoment(eclipse.localMaximumUt);
  // Minutes count from midnight in German time: 20:14 is 1214, some 28 minutes after the greatest
  // eclipse on Earth at 19:46 summer time.
  EXPECT_NEAR(greatest.minute, 20 * 60 + 14, 5);
  // The greatest eclipse on Earth (Spain, 17:46 UTC) comes before the Sun sets here.
  EXPECT_NEAR(germanMoment(eclipse.julianDayUt).minute, 19 * 60 + 46, 3);
}

}  // namespace
}  // namespace horoskop::data
