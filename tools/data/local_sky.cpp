/*
 * Computes altitudes above the horizon at one fixed place and searches for the moment the Sun
 * crosses a given altitude. Both public functions share one conversion from ecliptic position to
 * altitude. A planet's position is computed for the exact moment, while the Sun's is interpolated
 * between the ends of the interval, so that the search can test many moments cheaply.
 */
#include "local_sky.h"

#include <cmath>
#include <numbers>

namespace horoskop::data {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kOneSecondInDays = 1.0 / 86400.0;
// The Sun climbs or sinks at most 15 degrees an hour: half-hour steps cannot
// step over a rising and the setting that follows it.
constexpr double kScanStepDays = 1.0 / 48.0;

double sinDegrees(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double cosDegrees(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

double altitudeOf(const EclipticPosition& position, double obliquity, double julianDayUt) {
  const double lambda = position.longitude, beta = position.latitude;
  const double sinDeclination =
      sinDegrees(beta) * cosDegrees(obliquity) + cosDegrees(beta) * sinDegrees(obliquity) * sinDegrees(lambda);
  const double declination = std::asin(sinDeclination) / kRadiansPerDegree;
  // Both arguments are divided by the cosine of the latitude, which is positive, so atan2 still
  // finds the right quadrant.
  const double rightAscension = std::atan2(sinDegrees(lambda) * cosDegrees(obliquity) -
                                               std::tan(beta * kRadiansPerDegree) * sinDegrees(obliquity),
                                           cosDegrees(lambda)) /
                                kRadiansPerDegree;
  // East longitude is added. The angle needs no reduction to 0..360 because only its cosine is
  // used.
  const double hourAngle = greenwichSiderealDegrees(julianDayUt) + kCentreLongitude - rightAscension;
  const double sinAltitude = sinDegrees(kCentreLatitude) * sinDeclination +
                             cosDegrees(kCentreLatitude) * cosDegrees(declination) * cosDegrees(hourAngle);
  return std::asin(sinAltitude) / kRadiansPerDegree;
}

}  // namespace

double planetAltitude(Body planet, double julianDayUt) {
  return altitudeOf(planetPosition(planet, julianDayUt), trueObliquity(julianDayUt), julianDayUt);
}

// Returns the first crossing in the wanted direction; an interval that is empty or reversed yields
// nothing.
std::optional<double> sunPasses(double altitude, bool rising, double fromJulianDayUt, double toJulianDayUt) {
  // Within a day or two the Sun's longitude grows evenly (its rate changes by
  // 0.001 degree a day per day), and the obliquity stands still.
  const double span = toJulianDayUt - fromJulianDayUt;
  const double startLongitude = sunLongitude(fromJulianDayUt);
  const double motion = signedDifference(startLongitude, sunLongitude(toJulianDayUt)) / span;
  const double obliquity = trueObliquity((fromJulianDayUt + toJulianDayUt) / 2);
  const auto above = [&](double t) {
    const EclipticPosition sun{startLongitude + motion * (t - fromJulianDayUt), 0.0};
    return altitudeOf(sun, obliquity, t) > altitude;
  };
  bool wasAbove = above(fromJulianDayUt);
  for (double before = fromJulianDayUt; before < toJulianDayUt; before += kScanStepDays) {
    // The last step is cut short so that no moment past the end is tested.
    double after = std::min(before + kScanStepDays, toJulianDayUt);
    const bool isAbove = above(after);
    // A crossing in the other direction only updates the state, and the scan goes on.
    if (isAbove != wasAbove && isAbove == rising) {
      // The crossing stays between `before` and `after`: a middle already on the far side becomes
      // the new end, any other the new start. A full half-hour step takes eleven halvings, 1800 s
      // to about 0.9 s.
      while (after - before > kOneSecondInDays) {
        const double middle = (before + after) / 2;
        (above(middle) == rising ? after : before) = middle;
      }
      return (before + after) / 2;
    }
    wasAbove = isAbove;
  }
  return std::nullopt;
}

}  // namespace horoskop::data
