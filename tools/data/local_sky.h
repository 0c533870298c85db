// The sky as seen from the geographical centre of Germany: how high the Sun
// and the planets stand, and when the Sun passes a given altitude.
#pragma once

#include <optional>

#include "astronomy.h"

namespace horoskop::data {

constexpr double kCentreLatitude = 51.16;
constexpr double kCentreLongitude = 10.45;  // east

// The Sun's centre at rising and setting: 34' of refraction and 16' of
// semidiameter below the horizon.
constexpr double kSunriseAltitude = -0.833;
// Civil twilight ends (begins) when the Sun stands this far below the horizon.
constexpr double kCivilTwilightAltitude = -6.0;

// Geometric altitude in degrees, without refraction.
double planetAltitude(Body planet, double julianDayUt);

// The moment, to a second, at which the Sun's centre passes `altitude`
// rising (or setting) between the two moments, when it does so once there.
std::optional<double> sunPasses(double altitude, bool rising, double fromJulianDayUt, double toJulianDayUt);

}  // namespace horoskop::data
