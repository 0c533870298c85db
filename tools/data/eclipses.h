// Eclipses of the Sun and the Moon, and how they look from the middle of
// Germany.
#pragma once

#include <vector>

namespace horoskop::data {

enum class EclipsedBody { Sun, Moon };
// Lunar eclipses are partial or total; the penumbral ones, which hardly show,
// are left out. A hybrid solar eclipse is annular at the ends of its path and
// total in its middle.
enum class EclipseKind { Partial, Annular, Total, Hybrid };

struct Eclipse {
  EclipsedBody body = EclipsedBody::Sun;
  EclipseKind kind = EclipseKind::Partial;
  double julianDayUt = 0;  // the greatest eclipse on Earth
  bool visibleInGermany = false;
  double localMaximumUt = 0;  // solar, when seen in Germany: its greatest phase there
  double localMagnitude = 0;  // solar: the part of the Sun's diameter covered there at that moment
  double localObscuration = 0;  // solar: the part of the Sun's disc covered there at that moment
  double umbralMagnitude = 0;  // lunar: the part of the Moon's diameter in the umbra at the greatest phase
};

// Every eclipse whose greatest phase lies between the two moments, in time order.
std::vector<Eclipse> findEclipses(double fromJulianDayUt, double toJulianDayUt);

}  // namespace horoskop::data
