#include "astronomy.h"

#include <libnova/earth.h>
#include <libnova/jupiter.h>
#include <libnova/lunar.h>
#include <libnova/mars.h>
#include <libnova/mercury.h>
#include <libnova/nutation.h>
#include <libnova/saturn.h>
#include <libnova/sidereal_time.h>
#include <libnova/venus.h>

#include <cmath>
#include <numbers>

namespace horoskop::data {
namespace {

constexpr double kJulianDayOfEpoch1970 = 2440587.5;
constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;
constexpr double kArcsecondsPerDegree = 3600.0;
constexpr double kAberrationArcseconds = 20.4898;  // constant of aberration, at 1 AU
// Dropping the ELP 2000-82B terms below this size keeps the Moon within
// 0.01 degree and makes it some fifty times faster than the full series.
constexpr double kLunarPrecision = 1e-5;
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;

double normalised(double degrees) {
  double folded = std::fmod(degrees, 360.0);
  if (folded < 0) folded += 360.0;
  return folded >= 360.0 ? 0.0 : folded;
}

struct DeltaTModel {
  double fromYear = 0;  // the polynomial holds from this year to the next row's
  double baseYear = 0;  // t = year - baseYear
  std::array<double, 6> coefficients{};  // seconds, for t^0 ... t^5
};

// Espenak and Meeus' polynomial expressions for Delta T = TT - UT; libnova's
// own extrapolation runs a minute ahead of the observed value by the 2020s.
constexpr DeltaTModel kDeltaT[] = {
    {1900, 1900, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197, 0}},
    {1920, 1920, {21.20, 0.84493, -0.076100, 0.0020936, 0, 0}},
    {1941, 1950, {29.07, 0.407, -1 / 233.0, 1 / 2547.0, 0, 0}},
    {1961, 1975, {45.45, 1.067, -1 / 260.0, -1 / 718.0, 0, 0}},
    {1986, 2000, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005, 2000, {62.92, 0.32217, 0.005589, 0, 0, 0}},
};

double deltaTSeconds(double julianDayUt) {
  const double year = 2000.0 + (julianDayUt - kJ2000) / 365.25;
  if (year >= 2050) {  // the long-term parabola, joined to the last polynomial
    const double u = (year - 1820) / 100;
    return -20 + 32 * u * u - 0.5628 * (2150 - year);
  }
  const DeltaTModel* model = &kDeltaT[0];
  for (const DeltaTModel& candidate : kDeltaT)
    if (year >= candidate.fromYear) model = &candidate;
  const double t = year - model->baseYear;
  double seconds = 0;
  for (auto coefficient = model->coefficients.rbegin(); coefficient != model->coefficients.rend(); ++coefficient)
    seconds = seconds * t + *coefficient;
  return seconds;
}

double dynamicalTime(double julianDayUt) { return julianDayUt + deltaTSeconds(julianDayUt) / 86400.0; }

// libnova gives longitudes on the ecliptic and equinox of J2000; the zodiac
// is measured from the equinox of the date, which has moved by the general
// precession in longitude since then, and it wobbles by the nutation.
double equinoxCorrection(double julianDayTt) {
  const double centuries = (julianDayTt - kJ2000) / kDaysPerCentury;
  const double precession =
      (5029.0966 * centuries + 1.11113 * centuries * centuries - 0.000006 * centuries * centuries * centuries) /
      kArcsecondsPerDegree;
  ln_nutation nutation{};
  ln_get_nutation(julianDayTt, &nutation);
  return precession + nutation.longitude;
}

double toEquinoxOfDate(double longitudeJ2000, double julianDayTt) {
  return normalised(longitudeJ2000 + equinoxCorrection(julianDayTt));
}

double longitudeOf(const ln_rect_posn& vector) { return std::atan2(vector.Y, vector.X) * kDegreesPerRadian; }

ln_rect_posn difference(const ln_rect_posn& a, const ln_rect_posn& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

using HeliocentricFunction = void (*)(double, ln_helio_posn*);

// libnova's rectangular positions are equatorial; the interpolation wants
// ecliptic ones, made here from the heliocentric ecliptic coordinates.
ln_rect_posn eclipticVector(HeliocentricFunction position, double julianDayTt) {
  ln_helio_posn spherical{};
  position(julianDayTt, &spherical);
  const double longitude = spherical.L / kDegreesPerRadian;
  const double latitude = spherical.B / kDegreesPerRadian;
  return {spherical.R * std::cos(latitude) * std::cos(longitude),
          spherical.R * std::cos(latitude) * std::sin(longitude), spherical.R * std::sin(latitude)};
}

struct Orbit {
  Body body = Body::Sun;
  HeliocentricFunction position = nullptr;
  int sampleStepDays = 1;  // chosen so that interpolation stays below 0.001 degree
};

constexpr Orbit kPlanetOrbits[] = {
    {Body::Mercury, ln_get_mercury_helio_coords, 3}, {Body::Venus, ln_get_venus_helio_coords, 6},
    {Body::Mars, ln_get_mars_helio_coords, 10},      {Body::Jupiter, ln_get_jupiter_helio_coords, 20},
    {Body::Saturn, ln_get_saturn_helio_coords, 20},
};
constexpr int kEarthSampleStepDays = 6;

constexpr int kInterpolationPoints = 6;
constexpr int kPointsBefore = kInterpolationPoints / 2 - 1;  // samples before the interval of a day

long floorDivision(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Heliocentric positions at 12:00 UT of `count` days from `first`, from
// samples every `step` days joined by six-point Lagrange interpolation. The
// samples lie on days divisible by `step`, so a day gets the same position
// whatever range it is computed in.
std::vector<ln_rect_posn> interpolatedOrbit(HeliocentricFunction position, DayNumber first, long count, int step) {
  const long firstSample = floorDivision(first, step) - kPointsBefore;
  const long lastSample = floorDivision(first + count - 1, step) + kInterpolationPoints - 1 - kPointsBefore;
  std::vector<ln_rect_posn> samples(static_cast<std::size_t>(lastSample - firstSample + 1));
  for (long j = firstSample; j <= lastSample; ++j)
    samples[static_cast<std::size_t>(j - firstSample)] =
        eclipticVector(position, dynamicalTime(julianDay(j * step, 12.0)));
  std::vector<ln_rect_posn> daily(static_cast<std::size_t>(count));
  for (long i = 0; i < count; ++i) {
    const DayNumber day = first + i;
    const long interval = floorDivision(day, step);
    const double t = static_cast<double>(day - interval * step) / step;
    ln_rect_posn& out = daily[static_cast<std::size_t>(i)];
    out = {0, 0, 0};
    for (int k = 0; k < kInterpolationPoints; ++k) {
      double weight = 1;
      for (int m = 0; m < kInterpolationPoints; ++m)
        if (m != k) weight *= (t - (m - kPointsBefore)) / (k - m);
      const ln_rect_posn& sample = samples[static_cast<std::size_t>(interval - kPointsBefore + k - firstSample)];
      out.X += weight * sample.X;
      out.Y += weight * sample.Y;
      out.Z += weight * sample.Z;
    }
  }
  return daily;
}

double apparentSunFromEarth(const ln_rect_posn& earth, double correction) {
  const double distance = std::sqrt(earth.X * earth.X + earth.Y * earth.Y + earth.Z * earth.Z);
  const double geometric = longitudeOf(earth) + 180.0;
  return normalised(geometric + correction - kAberrationArcseconds / distance / kArcsecondsPerDegree);
}

}  // namespace

bool isSupportedDay(DayNumber day) {
  return day >= dayNumber(kFirstSupportedDate) && day <= dayNumber(kLastSupportedDate);
}

double julianDay(DayNumber day, double hoursUt) {
  return kJulianDayOfEpoch1970 + static_cast<double>(day) + hoursUt / 24.0;
}

double sunLongitude(double julianDayUt) {
  const double tt = dynamicalTime(julianDayUt);
  return apparentSunFromEarth(eclipticVector(ln_get_earth_helio_coords, tt), equinoxCorrection(tt));
}

double moonLongitude(double julianDayUt) {
  const double tt = dynamicalTime(julianDayUt);
  ln_lnlat_posn moon{};
  ln_get_lunar_ecl_coords(tt, &moon, kLunarPrecision);
  return toEquinoxOfDate(moon.lng, tt);
}

double moonLatitude(double julianDayUt) {
  ln_lnlat_posn moon{};
  ln_get_lunar_ecl_coords(dynamicalTime(julianDayUt), &moon, kLunarPrecision);
  return moon.lat;
}

double moonElongation(double julianDayUt) {
  return normalised(moonLongitude(julianDayUt) - sunLongitude(julianDayUt));
}

// The phase angle is close to 180 degrees minus the Moon's angular distance
// from the Sun; the error of this is far below a per cent of the disc.
double moonIlluminatedFraction(double julianDayUt) {
  const double distanceFromSun = std::cos(moonLatitude(julianDayUt) / kDegreesPerRadian) *
                                 std::cos(moonElongation(julianDayUt) / kDegreesPerRadian);
  return (1.0 - distanceFromSun) / 2.0;
}

EclipticPosition planetPosition(Body planet, double julianDayUt) {
  constexpr double kLightDaysPerAu = 0.0057755183;
  const double tt = dynamicalTime(julianDayUt);
  HeliocentricFunction position = nullptr;
  for (const Orbit& orbit : kPlanetOrbits)
    if (orbit.body == planet) position = orbit.position;
  if (!position) return {};
  const ln_rect_posn earth = eclipticVector(ln_get_earth_helio_coords, tt);
  ln_rect_posn seen = difference(eclipticVector(position, tt), earth);
  const double distance = std::sqrt(seen.X * seen.X + seen.Y * seen.Y + seen.Z * seen.Z);
  seen = difference(eclipticVector(position, tt - distance * kLightDaysPerAu), earth);
  const double latitude = std::atan2(seen.Z, std::sqrt(seen.X * seen.X + seen.Y * seen.Y)) * kDegreesPerRadian;
  return {toEquinoxOfDate(longitudeOf(seen), tt), latitude};
}

double terrestrialTime(double julianDayUt) { return dynamicalTime(julianDayUt); }

double sunDistanceKm(double julianDayUt) {
  constexpr double kKilometresPerAu = 149597870.7;
  ln_helio_posn earth{};
  ln_get_earth_helio_coords(dynamicalTime(julianDayUt), &earth);
  return earth.R * kKilometresPerAu;
}

double moonDistanceKm(double julianDayUt) { return ln_get_lunar_earth_dist(dynamicalTime(julianDayUt)); }

double trueObliquity(double julianDayUt) {
  ln_nutation nutation{};
  ln_get_nutation(dynamicalTime(julianDayUt), &nutation);
  return nutation.ecliptic + nutation.obliquity;
}

double greenwichSiderealDegrees(double julianDayUt) {
  return normalised(ln_get_apparent_sidereal_time(julianDayUt) * 15.0);
}

int zodiacSignOf(double longitude) { return static_cast<int>(normalised(longitude) / 30.0) % 12; }

double signedDifference(double a, double b) {
  const double difference = normalised(b - a);
  return difference >= 180.0 ? difference - 360.0 : difference;
}

std::vector<SkyDay> dailySky(DayNumber first, long count) {
  // One day before and after the range, for the daily motion.
  const DayNumber start = first - 1;
  const auto span = static_cast<std::size_t>(count + 2);
  std::vector<double> correction(span);
  std::vector<std::array<double, kBodies>> longitudes(span);
  const auto earth = interpolatedOrbit(ln_get_earth_helio_coords, start, static_cast<long>(span), kEarthSampleStepDays);
  for (std::size_t i = 0; i < span; ++i) {
    const double tt = dynamicalTime(julianDay(start + static_cast<long>(i), 12.0));
    correction[i] = equinoxCorrection(tt);
    longitudes[i][bodyIndex(Body::Sun)] = apparentSunFromEarth(earth[i], correction[i]);
    ln_lnlat_posn moon{};
    ln_get_lunar_ecl_coords(tt, &moon, kLunarPrecision);
    longitudes[i][bodyIndex(Body::Moon)] = normalised(moon.lng + correction[i]);
  }
  for (const Orbit& orbit : kPlanetOrbits) {
    const auto planet = interpolatedOrbit(orbit.position, start, static_cast<long>(span), orbit.sampleStepDays);
    for (std::size_t i = 0; i < span; ++i)
      longitudes[i][bodyIndex(orbit.body)] = normalised(longitudeOf(difference(planet[i], earth[i])) + correction[i]);
  }
  std::vector<SkyDay> days(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < days.size(); ++i) {
    const auto& before = longitudes[i];
    const auto& today = longitudes[i + 1];
    const auto& after = longitudes[i + 2];
    for (int b = 0; b < kBodies; ++b) {
      days[i].longitude[b] = today[b];
      days[i].dailyMotion[b] = (signedDifference(before[b], today[b]) + signedDifference(today[b], after[b])) / 2.0;
    }
  }
  return days;
}

}  // namespace horoskop::data
