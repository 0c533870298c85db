// Eclipses of the Sun and the Moon, and how they look from the middle of
// Germany.
#pragma once

#include <vector>

namespace horoskop::data {

enum class EclipsedBody { Sun, Moon };
// Lunar eclipses are partial or total; the penumbral ones, which hardly show,
// are left out.
enum class EclipseKind { Partial, Annular, Total };

struct Eclipse {
  EclipsedBody body = EclipsedBody::Sun;
  EclipseKind kind = EclipseKind::Partial;
  double julianDayUt = 0;  // the greatest eclipse on Earth
  bool visibleInGermany = false;
  double localMaximumUt = 0;  // solar, when seen in Germany: its greatest phase there
  double localCoverage = 0;  // solar: the part of the Sun's diameter covered there at that moment
};

// Every eclipse whose greatest phase lies between the two moments, in time order.
std::vector<Eclipse> findEclipses(double fromJulianDayUt, double toJulianDayUt);

}  // namespace horoskop::data
