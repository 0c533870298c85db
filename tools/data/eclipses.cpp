#include "eclipses.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "astronomy.h"
#include "local_sky.h"

namespace horoskop::data {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
constexpr double kMinute = 1.0 / 1440.0;

double sinDegrees(double degrees) { return std::sin(degrees * kRadiansPerDegree); }
double cosDegrees(double degrees) { return std::cos(degrees * kRadiansPerDegree); }

constexpr double kEarthRadiusKm = 6378.14;
constexpr double kMoonRadiusKm = 1737.4;
constexpr double kSunRadiusKm = 695700.0;  // IAU 2015 nominal value
// Danjon's rule: the Earth's atmosphere widens its shadow as if the Earth's
// radius were larger by 1/85 (with the flattening, 1.01 times the parallax).
constexpr double kShadowEnlargement = 1.01;
// The Moon's centre on the horizon, refraction included.
constexpr double kMoonriseAltitude = -0.3;

// Meeus, Astronomical Algorithms, chapter 54: whether the new or full moon
// of lunation k is an eclipse, its greatest phase and the Moon's least
// distance (gamma, in Earth radii) from the axis of the Earth's shadow.
struct Syzygy {
  double julianDayTt = 0;
  double gamma = 0;
  double u = 0;  // the radius of the umbral cone in the fundamental plane
  double meanAnomalyMoon = 0;
};

std::optional<Syzygy> eclipseCandidate(double k, bool fullMoon) {
  const double t = k / 1236.85;
  const double t2 = t * t, t3 = t2 * t, t4 = t3 * t;
  double f = 160.7108 + 390.67050284 * k - 0.0016118 * t2 - 0.00000227 * t3 + 0.000000011 * t4;
  if (std::fabs(sinDegrees(f)) > 0.36) return std::nullopt;
  const double jde = 2451550.09766 + 29.530588861 * k + 0.00015437 * t2 - 0.000000150 * t3 + 0.00000000073 * t4;
  const double m = 2.5534 + 29.10535670 * k - 0.0000014 * t2 - 0.00000011 * t3;
  const double mm = 201.5643 + 385.81693528 * k + 0.0107582 * t2 + 0.00001238 * t3 - 0.000000058 * t4;
  const double omega = 124.7746 - 1.56375588 * k + 0.0020672 * t2 + 0.00000215 * t3;
  const double e = 1 - 0.002516 * t - 0.0000074 * t2;
  const double f1 = f - 0.02665 * sinDegrees(omega);
  const double a1 = 299.77 + 0.107408 * k - 0.009173 * t2;
  double correction = fullMoon ? -0.4065 * sinDegrees(mm) + 0.1727 * e * sinDegrees(m)
                               : -0.4075 * sinDegrees(mm) + 0.1721 * e * sinDegrees(m);
  correction += 0.0161 * sinDegrees(2 * mm) - 0.0097 * sinDegrees(2 * f1) + 0.0073 * e * sinDegrees(mm - m) -
                0.0050 * e * sinDegrees(mm + m) - 0.0023 * sinDegrees(mm - 2 * f1) + 0.0021 * e * sinDegrees(2 * m) +
                0.0012 * sinDegrees(mm + 2 * f1) + 0.0006 * e * sinDegrees(2 * mm + m) - 0.0004 * sinDegrees(3 * mm) -
                0.0003 * e * sinDegrees(m + 2 * f1) + 0.0003 * sinDegrees(a1) - 0.0002 * e * sinDegrees(m - 2 * f1) -
                0.0002 * e * sinDegrees(2 * mm - m) - 0.0002 * sinDegrees(omega);
  const double p = 0.2070 * e * sinDegrees(m) + 0.0024 * e * sinDegrees(2 * m) - 0.0392 * sinDegrees(mm) +
                   0.0116 * sinDegrees(2 * mm) - 0.0073 * e * sinDegrees(mm + m) + 0.0067 * e * sinDegrees(mm - m) +
                   0.0118 * sinDegrees(2 * f1);
  const double q = 5.2207 - 0.0048 * e * cosDegrees(m) + 0.0020 * e * cosDegrees(2 * m) - 0.3299 * cosDegrees(mm) -
                   0.0060 * e * cosDegrees(mm + m) + 0.0041 * e * cosDegrees(mm - m);
  const double w = std::fabs(cosDegrees(f1));
  const double gamma = (p * cosDegrees(f1) + q * sinDegrees(f1)) * (1 - 0.0048 * w);
  const double u = 0.0059 + 0.0046 * e * cosDegrees(m) - 0.0182 * cosDegrees(mm) + 0.0004 * cosDegrees(2 * mm) -
                   0.0005 * cosDegrees(m + mm);
  return Syzygy{jde + correction, gamma, u, mm};
}

// Universal Time of a moment of Terrestrial Time (Delta T changes little within a day).
double universalTime(double julianDayTt) { return julianDayTt - (terrestrialTime(julianDayTt) - julianDayTt); }

struct Vector {
  double x = 0, y = 0, z = 0;
};

Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(const Vector& a) { return std::sqrt(dot(a, a)); }

// Geocentric equatorial position of a body at ecliptic longitude and
// latitude (of the date) and distance.
Vector equatorial(double longitude, double latitude, double distance, double obliquity) {
  const Vector ecliptic{distance * cosDegrees(latitude) * cosDegrees(longitude),
                        distance * cosDegrees(latitude) * sinDegrees(longitude), distance * sinDegrees(latitude)};
  return {ecliptic.x, ecliptic.y * cosDegrees(obliquity) - ecliptic.z * sinDegrees(obliquity),
          ecliptic.y * sinDegrees(obliquity) + ecliptic.z * cosDegrees(obliquity)};
}

// The observer at the centre of Germany, from the Earth's centre, in the same frame.
Vector observer(double julianDayUt) {
  const double localSidereal = greenwichSiderealDegrees(julianDayUt) + kCentreLongitude;
  const double reduced = std::atan(0.99664719 * std::tan(kCentreLatitude * kRadiansPerDegree));
  const double rhoCos = std::cos(reduced), rhoSin = 0.99664719 * std::sin(reduced);
  return {kEarthRadiusKm * rhoCos * cosDegrees(localSidereal), kEarthRadiusKm * rhoCos * sinDegrees(localSidereal),
          kEarthRadiusKm * rhoSin};
}

struct LocalSky {
  Vector sun, moon;  // from the observer
  Vector zenith;     // unit vector
};

LocalSky localSky(double julianDayUt) {
  const double obliquity = trueObliquity(julianDayUt);
  const Vector place = observer(julianDayUt);
  const Vector sun = equatorial(sunLongitude(julianDayUt), 0.0, sunDistanceKm(julianDayUt), obliquity);
  const Vector moon =
      equatorial(moonLongitude(julianDayUt), moonLatitude(julianDayUt), moonDistanceKm(julianDayUt), obliquity);
  const double r = length(place);
  return {sun - place, moon - place, {place.x / r, place.y / r, place.z / r}};
}

double altitude(const Vector& direction, const Vector& zenith) {
  return std::asin(dot(direction, zenith) / length(direction)) / kRadiansPerDegree;
}

double separation(const Vector& a, const Vector& b) {
  const double cosine = dot(a, b) / (length(a) * length(b));
  return std::acos(std::clamp(cosine, -1.0, 1.0)) / kRadiansPerDegree;
}

// The part of a disc of radius r covered by a disc of radius R whose centre
// lies d from its own (all in the same unit).
double coveredShare(double r, double R, double d) {
  if (d >= r + R) return 0.0;
  if (d <= std::fabs(R - r)) return R >= r ? 1.0 : (R * R) / (r * r);
  const double a = std::acos(std::clamp((d * d + r * r - R * R) / (2 * d * r), -1.0, 1.0));
  const double b = std::acos(std::clamp((d * d + R * R - r * r) / (2 * d * R), -1.0, 1.0));
  const double lens = r * r * (a - std::sin(2 * a) / 2) + R * R * (b - std::sin(2 * b) / 2);
  return lens / (std::numbers::pi * r * r);
}

// The umbral magnitude at the greatest phase, from the Moon's least distance
// from the centre of the Earth's shadow within three hours of the full moon.
double umbralMagnitude(double fullMoonUt) {
  double best = -1e9;
  for (double t = fullMoonUt - 0.125; t <= fullMoonUt + 0.125; t += kMinute) {
    const double moonKm = moonDistanceKm(t), sunKm = sunDistanceKm(t);
    const double moonRadius = std::asin(kMoonRadiusKm / moonKm) / kRadiansPerDegree;
    const double moonParallax = std::asin(kEarthRadiusKm / moonKm) / kRadiansPerDegree;
    const double sunParallax = std::asin(kEarthRadiusKm / sunKm) / kRadiansPerDegree;
    const double sunRadius = std::asin(kSunRadiusKm / sunKm) / kRadiansPerDegree;
    const double umbra = kShadowEnlargement * moonParallax - sunRadius + sunParallax;
    const double cosFromCentre = cosDegrees(moonLatitude(t)) * cosDegrees(moonLongitude(t) - sunLongitude(t) - 180.0);
    const double fromCentre = std::acos(std::clamp(cosFromCentre, -1.0, 1.0)) / kRadiansPerDegree;
    best = std::max(best, (umbra + moonRadius - fromCentre) / (2 * moonRadius));
  }
  return best;
}

// The greatest phase of a solar eclipse as seen from the centre of Germany
// while the Sun is up, within three hours of the greatest eclipse on Earth.
void seeSolarEclipseFromGermany(Eclipse& eclipse) {
  double best = 1e9;
  for (double t = eclipse.julianDayUt - 0.125; t <= eclipse.julianDayUt + 0.125; t += kMinute) {
    const LocalSky sky = localSky(t);
    if (altitude(sky.sun, sky.zenith) < kSunriseAltitude) continue;
    const double sunRadius = std::asin(kSunRadiusKm / length(sky.sun)) / kRadiansPerDegree;
    const double moonRadius = std::asin(kMoonRadiusKm / length(sky.moon)) / kRadiansPerDegree;
    const double apart = separation(sky.sun, sky.moon);
    const double overlap = sunRadius + moonRadius - apart;
    if (overlap <= 0 || apart >= best) continue;
    best = apart;
    eclipse.visibleInGermany = true;
    eclipse.localMagnitude = std::min(overlap / (2 * sunRadius), 1.0);
    eclipse.localObscuration = coveredShare(sunRadius, moonRadius, apart);
    eclipse.localMaximumUt = t;
  }
}

}  // namespace

std::vector<Eclipse> findEclipses(double fromJulianDayUt, double toJulianDayUt) {
  std::vector<Eclipse> eclipses;
  const double firstK = std::floor((fromJulianDayUt - 2451550.09766) / 29.530588861) - 1;
  const double lastK = std::ceil((toJulianDayUt - 2451550.09766) / 29.530588861) + 1;
  for (double k = firstK; k <= lastK; k += 0.5) {
    const bool fullMoon = k != std::floor(k);
    const auto syzygy = eclipseCandidate(k, fullMoon);
    if (!syzygy) continue;
    const double gamma = std::fabs(syzygy->gamma);
    const double u = syzygy->u;
    Eclipse eclipse;
    eclipse.julianDayUt = universalTime(syzygy->julianDayTt);
    if (eclipse.julianDayUt < fromJulianDayUt || eclipse.julianDayUt >= toJulianDayUt) continue;
    if (!fullMoon) {
      if (gamma > 1.5433 + u) continue;
      eclipse.body = EclipsedBody::Sun;
      // Meeus: a central eclipse with a small positive u is total where the
      // Earth's surface comes nearest the Moon, and annular at the path's ends.
      const double hybridLimit = 0.00464 * std::sqrt(std::max(1 - gamma * gamma, 0.0));
      eclipse.kind = gamma > 0.9972   ? EclipseKind::Partial
                     : u < 0          ? EclipseKind::Total
                     : u < hybridLimit ? EclipseKind::Hybrid
                                      : EclipseKind::Annular;
      seeSolarEclipseFromGermany(eclipse);
    } else {
      // Meeus' magnitude finds the candidates; the Moon's own course decides.
      if ((1.0128 - u - gamma) / 0.5450 <= -0.05) continue;
      eclipse.umbralMagnitude = umbralMagnitude(eclipse.julianDayUt);
      if (eclipse.umbralMagnitude <= 0) continue;
      eclipse.body = EclipsedBody::Moon;
      eclipse.kind = eclipse.umbralMagnitude >= 1 ? EclipseKind::Total : EclipseKind::Partial;
      // The Moon in the umbra for this long either side of the greatest phase.
      const double n = 0.5458 + 0.0400 * cosDegrees(syzygy->meanAnomalyMoon);
      const double partial = 1.0128 - u;
      const double halfDays = std::sqrt(std::max(partial * partial - gamma * gamma, 0.0)) / n / 24.0;
      for (double t = eclipse.julianDayUt - halfDays; t <= eclipse.julianDayUt + halfDays; t += kMinute * 5) {
        const LocalSky sky = localSky(t);
        if (altitude(sky.moon, sky.zenith) > kMoonriseAltitude) eclipse.visibleInGermany = true;
      }
    }
    eclipses.push_back(eclipse);
  }
  return eclipses;
}

}  // namespace horoskop::data
