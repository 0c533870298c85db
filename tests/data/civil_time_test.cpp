// German civil time from the system's zone data: the rule that holds today,
// the years in which it was another, and the events timed by it.
#include "data/civil_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/astronomy.h"
#include "data/sky_events.h"

namespace horoskop::data {
namespace {

TEST(CivilTime, LeavesTheProcessTimeZoneAsItWas) {
  // First in this file, so that it is the call that reads the zone data.
  setenv("TZ", "Asia/Tokyo", 1);
  germanClockChanges();
  ASSERT_NE(std::getenv("TZ"), nullptr);
  EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
}

TEST(CivilTime, OffsetChangesAtOneInTheMorningUniversalTime) {
  struct Case {
    CivilDate date;
    double hoursUt;
    double offset;
  };
  constexpr Case kCases[] = {
      {{2026, 3, 29}, 0.99, 1.0}, {{2026, 3, 29}, 1.01, 2.0},  // the last Sunday of March
      {{2026, 10, 25}, 0.99, 2.0}, {{2026, 10, 25}, 1.01, 1.0},  // the last Sunday of October
      {{1995, 9, 24}, 0.99, 2.0}, {{1995, 9, 24}, 1.01, 1.0},  // until 1995 it ended in September
      {{1995, 10, 29}, 12.0, 1.0},
      {{1996, 10, 27}, 0.99, 2.0}, {{1996, 10, 27}, 1.01, 1.0},
      {{1979, 7, 1}, 12.0, 1.0},  // no summer time from 1950 to 1979
      {{2080, 7, 1}, 12.0, 2.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(formatDate(c.date) + " " + std::to_string(c.hoursUt));
    EXPECT_EQ(germanUtcOffsetHours(julianDay(dayNumber(c.date), c.hoursUt)), c.offset);
  }
}

TEST(CivilTime, ListsTheClockChangesOfAYearInOrder) {
  std::vector<ClockChange> of2026;
  const double start = julianDay(dayNumber({2026, 1, 1}), 0), end = julianDay(dayNumber({2027, 1, 1}), 0);
  for (const ClockChange& change : germanClockChanges())
    if (change.julianDayUt >= start && change.julianDayUt < end) of2026.push_back(change);
  ASSERT_EQ(of2026.size(), 2u);
  EXPECT_DOUBLE_EQ(of2026[0].julianDayUt, julianDay(dayNumber({2026, 3, 29}), 1.0));
  EXPECT_EQ(of2026[0].offsetBeforeMinutes, 60);
  EXPECT_EQ(of2026[0].offsetAfterMinutes, 120);
  EXPECT_TRUE(of2026[0].summerTimeAfter);
  EXPECT_DOUBLE_EQ(of2026[1].julianDayUt, julianDay(dayNumber({2026, 10, 25}), 1.0));
  EXPECT_FALSE(of2026[1].summerTimeAfter);
  const auto& all = germanClockChanges();
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(),
                             [](const ClockChange& a, const ClockChange& b) { return a.julianDayUt < b.julianDayUt; }));
}

TEST(CivilTime, TheNewMoonAfterSummerTimeEndedIn1995IsInWinterTime) {
  // 24.09.1995, 16:55 UTC: summer time had ended that morning.
  const auto events = findSkyEvents(dayNumber({1995, 9, 20}), 10);
  const auto newMoon = std::find_if(events.begin(), events.end(), [](const SkyEvent& e) {
    return e.kind == SkyEventKind::MoonPhase && e.value == static_cast<int>(MoonPhase::NewMoon);
  });
  ASSERT_NE(newMoon, events.end());
  EXPECT_EQ(formatDate(newMoon->localDay), "24.09.1995");
  EXPECT_NEAR(newMoon->localMinute, 17 * 60 + 55, 2);
}

}  // namespace
}  // namespace horoskop::data
