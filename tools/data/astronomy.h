// The sky as seen from the Earth's centre: ecliptic longitudes of the Sun, the
// Moon and the planets Mercury to Saturn, measured from the equinox of the date
// (the tropical zodiac), computed with libnova's VSOP87 and ELP 2000-82B series.
#pragma once

#include <array>
#include <vector>

#include "civil_date.h"

namespace horoskop::data {

enum class Body { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn };
constexpr int kBodies = 7;
constexpr int bodyIndex(Body body) { return static_cast<int>(body); }

// The days for which the series and the Delta T model are trusted.
constexpr CivilDate kFirstSupportedDate{1900, 1, 1};
constexpr CivilDate kLastSupportedDate{2099, 12, 31};
bool isSupportedDay(DayNumber day);

// Julian day (UT) of a calendar day at the given hour of Universal Time.
double julianDay(DayNumber day, double hoursUt);

// Apparent geocentric ecliptic longitudes in degrees, 0 <= longitude < 360.
double sunLongitude(double julianDayUt);
double moonLongitude(double julianDayUt);
double moonLatitude(double julianDayUt);
// Moon minus Sun, 0 <= elongation < 360: 0 new moon, 90 first quarter, 180 full moon.
double moonElongation(double julianDayUt);
// The illuminated part of the Moon's disc, 0 to 1.
double moonIlluminatedFraction(double julianDayUt);

// A planet's (Mercury to Saturn) apparent geocentric ecliptic position, of
// the equinox of the date, corrected for the light's travel time.
struct EclipticPosition {
  double longitude = 0;  // degrees, 0 <= longitude < 360
  double latitude = 0;   // degrees
};
EclipticPosition planetPosition(Body planet, double julianDayUt);

// Terrestrial Time (the time of the series) of a moment of Universal Time.
double terrestrialTime(double julianDayUt);
// Distances from the Earth's centre.
double sunDistanceKm(double julianDayUt);
double moonDistanceKm(double julianDayUt);
// The true obliquity of the ecliptic, in degrees.
double trueObliquity(double julianDayUt);
// Apparent sidereal time at Greenwich, in degrees.
double greenwichSiderealDegrees(double julianDayUt);

// Zodiac sign of a longitude: 0 Aries (Widder), 1 Taurus, ..., 11 Pisces.
int zodiacSignOf(double longitude);
// The angle from a to b folded to -180 <= difference < 180.
double signedDifference(double a, double b);

// One day's sky at 12:00 UT.
struct SkyDay {
  std::array<double, kBodies> longitude{};
  std::array<double, kBodies> dailyMotion{};  // degrees a day; negative when retrograde
};

// The sky at 12:00 UT of `count` days from `first`. The smooth heliocentric
// orbits of the planets and the Earth are computed every few days and
// interpolated in between (to well under 0.01 degree); the Moon every day.
std::vector<SkyDay> dailySky(DayNumber first, long count);

}  // namespace horoskop::data
