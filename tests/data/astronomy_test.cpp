// The sky checked against published facts about 2026: the beginnings of the
// seasons, the full and new moons (German civil dates and times), and
// oppositions and conjunctions of planets.
#include "data/astronomy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/sky_events.h"

namespace horoskop::data {
namespace {

std::vector<SkyEvent> eventsOf2026(SkyEventKind kind) {
  std::vector<SkyEvent> chosen;
  for (const SkyEvent& event : findSkyEvents(dayNumber({2026, 1, 1}), 365))
    if (event.kind == kind) chosen.push_back(event);
  return chosen;
}

struct Moment {
  CivilDate date;
  int hour;
  int minute;
};

// Published times, within two minutes.
void expectMoment(const SkyEvent& event, const Moment& expected) {
  EXPECT_EQ(formatDate(event.localDay), formatDate(expected.date));
  EXPECT_NEAR(event.localMinute, expected.hour * 60 + expected.minute, 2);
}

TEST(Astronomy, SeasonsOf2026BeginOnTheirDays) {
  struct Case {
    int sign;  // the Sun enters it
    Moment moment;
  };
  constexpr Case kCases[] = {
      {0, {{2026, 3, 20}, 15, 46}},  // March equinox, 14:46 UTC
      {3, {{2026, 6, 21}, 10, 24}},  // June solstice, 08:24 UTC
      {6, {{2026, 9, 23}, 2, 5}},    // September equinox, 00:05 UTC
      {9, {{2026, 12, 21}, 21, 50}},  // December solstice, 20:50 UTC
  };
  const auto entries = eventsOf2026(SkyEventKind::SunEntersSign);
  ASSERT_EQ(entries.size(), 12u);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.sign);
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const SkyEvent& e) { return e.value == c.sign; });
    ASSERT_NE(entry, entries.end());
    expectMoment(*entry, c.moment);
  }
}

TEST(Astronomy, FullMoonsOf2026) {
  constexpr Moment kFullMoons[] = {
      {{2026, 1, 3}, 11, 3},   {{2026, 2, 1}, 23, 9},   {{2026, 3, 3}, 12, 38},  {{2026, 4, 2}, 4, 12},
      {{2026, 5, 1}, 19, 23},  {{2026, 5, 31}, 10, 45}, {{2026, 6, 30}, 1, 57},  {{2026, 7, 29}, 16, 36},
      {{2026, 8, 28}, 6, 18},  {{2026, 9, 26}, 18, 49}, {{2026, 10, 26}, 5, 12}, {{2026, 11, 24}, 15, 53},
      {{2026, 12, 24}, 2, 28},
  };
  std::vector<SkyEvent> fullMoons;
  for (const SkyEvent& phase : eventsOf2026(SkyEventKind::MoonPhase))
    if (phase.value == static_cast<int>(MoonPhase::FullMoon)) fullMoons.push_back(phase);
  ASSERT_EQ(fullMoons.size(), std::size(kFullMoons));
  for (std::size_t i = 0; i < fullMoons.size(); ++i) {
    SCOPED_TRACE(formatDate(kFullMoons[i].date));
    expectMoment(fullMoons[i], kFullMoons[i]);
  }
}

TEST(Astronomy, PhasesFollowEachOtherInOrder) {
  const auto phases = eventsOf2026(SkyEventKind::MoonPhase);
  ASSERT_GE(phases.size(), 49u);
  for (std::size_t i = 1; i < phases.size(); ++i) EXPECT_EQ(phases[i].value, (phases[i - 1].value + 1) % 4) << i;
  // The new moon of 18.01.2026, 19:52 UTC, and the total lunar eclipse's full moon of 03.03.2026.
  const auto newMoon = std::find_if(phases.begin(), phases.end(), [](const SkyEvent& e) { return e.value == 0; });
  ASSERT_NE(newMoon, phases.end());
  expectMoment(*newMoon, {{2026, 1, 18}, 20, 52});
}

TEST(Astronomy, PlanetsStandWherePublishedEphemeridesPutThem) {
  const DayNumber first = dayNumber({2026, 1, 1});
  const auto sky = dailySky(first, 365);
  auto on = [&](CivilDate date) { return sky[static_cast<std::size_t>(dayNumber(date) - first)]; };
  auto elongation = [](const SkyDay& day, Body body) {
    return signedDifference(day.longitude[bodyIndex(Body::Sun)], day.longitude[bodyIndex(body)]);
  };
  EXPECT_NEAR(std::fabs(elongation(on({2026, 1, 10}), Body::Jupiter)), 180.0, 0.5);  // Jupiter's opposition
  EXPECT_NEAR(elongation(on({2026, 1, 6}), Body::Venus), 0.0, 0.5);  // Venus's superior conjunction
  // Jupiter moves backwards in January (near its opposition), Mercury forwards.
  EXPECT_LT(on({2026, 1, 10}).dailyMotion[bodyIndex(Body::Jupiter)], 0.0);
  EXPECT_GT(on({2026, 1, 10}).dailyMotion[bodyIndex(Body::Mercury)], 1.0);
  EXPECT_EQ(zodiacSignOf(on({2026, 1, 10}).longitude[bodyIndex(Body::Jupiter)]), 3);  // in Cancer
}

TEST(Astronomy, DailyTableAgreesWithTheDirectComputation) {
  const DayNumber first = dayNumber({2026, 3, 1});
  const auto sky = dailySky(first, 40);
  for (long i = 0; i < 40; ++i) {
    const double noon = julianDay(first + i, 12.0);
    const SkyDay& day = sky[static_cast<std::size_t>(i)];
    EXPECT_NEAR(signedDifference(sunLongitude(noon), day.longitude[bodyIndex(Body::Sun)]), 0.0, 0.001) << i;
    EXPECT_NEAR(signedDifference(moonLongitude(noon), day.longitude[bodyIndex(Body::Moon)]), 0.0, 0.001) << i;
  }
}

}  // namespace
}  // namespace horoskop::data
