/*
 * Finds the clock changes of one time zone by sampling the C library's local time and answers
 * offset queries from the resulting table. The first query triggers scanZone, which switches TZ,
 * walks the range in half-day steps and narrows each difference down to a second. zoneTable keeps
 * the result, so later queries are plain searches and leave TZ alone.
 */
#include "civil_time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace horoskop::data {
namespace {

constexpr double kJulianDayOfEpoch1970 = 2440587.5;
constexpr long long kSecondsPerDay = 86400;
constexpr long long kScanStepSeconds = kSecondsPerDay / 2;  // far shorter than any period between two changes
constexpr const char* kZone = "Europe/Berlin";

struct ZoneState {
  long offsetSeconds = 0;
  bool summerTime = false;
  bool operator==(const ZoneState&) const = default;
};

// Answers for whatever zone TZ names at the moment of the call, so scanZone calls it while its
// ZoneSwitch is alive.
ZoneState stateAt(long long unixSeconds) {
  const auto moment = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&moment, &local)) throw std::runtime_error("the local time of a moment cannot be computed");
  return {local.tm_gmtoff, local.tm_isdst > 0};
}

// Sets TZ for the time of the scan and puts the caller's value back after it,
// so that nothing else in the process sees another zone.
class ZoneSwitch {
 public:
  explicit ZoneSwitch(const char* zone) {
    // The value is copied because setenv may invalidate the pointer from getenv. An empty optional
    // records that TZ was not set, which the destructor restores with unsetenv.
    if (const char* current = std::getenv("TZ")) saved_ = current;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneSwitch() {
    if (saved_)
      setenv("TZ", saved_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  ZoneSwitch(const ZoneSwitch&) = delete;
  ZoneSwitch& operator=(const ZoneSwitch&) = delete;

 private:
  std::optional<std::string> saved_;
};

long long unixSecondsOf(const CivilDate& date) { return dayNumber(date) * kSecondsPerDay; }

struct ZoneTable {
  ZoneState first;
  std::vector<ClockChange> changes;
};

ZoneTable scanZone() {
  // Must precede the first stateAt; its destructor restores TZ on return and also when the check
  // below throws.
  const ZoneSwitch zone(kZone);
  // Without the zone's file the C library quietly falls back to UTC.
  if (stateAt(unixSecondsOf({2000, 1, 15})).offsetSeconds != 3600 ||
      stateAt(unixSecondsOf({2000, 7, 15})).offsetSeconds != 7200)
    throw std::runtime_error(std::string("the time-zone data of ") + kZone + " are missing (Debian package tzdata)");
  ZoneTable table;
  const long long start = unixSecondsOf({1900, 1, 1});
  const long long end = unixSecondsOf({2100, 1, 1});
  table.first = stateAt(start);
  ZoneState previous = table.first;
  for (long long before = start; before < end; before += kScanStepSeconds) {
    const ZoneState next = stateAt(before + kScanStepSeconds);
    // Both fields are compared, so a change of the summer-time flag alone counts too. Two changes
    // within one step that cancel out would go unnoticed, hence the short step.
    if (next == previous) continue;
    long long low = before, high = before + kScanStepSeconds;  // the change lies in (low, high]
    // low keeps the previous state while high lies past the change. The 43200 seconds shrink to 1
    // in at most 16 halvings, leaving high as the first second of the new state.
    while (high - low > 1) {
      const long long middle = low + (high - low) / 2;
      (stateAt(middle) == previous ? low : high) = middle;
    }
    // Unix second 43200, for example, becomes Julian day 2440588.0.
    table.changes.push_back({kJulianDayOfEpoch1970 + static_cast<double>(high) / kSecondsPerDay,
                             static_cast<int>(previous.offsetSeconds / 60), static_cast<int>(next.offsetSeconds / 60),
                             previous.summerTime, next.summerTime});
    previous = next;
  }
  return table;
}

const ZoneTable& zoneTable() {
  // Scanned once, on first use; if the scan throws, the next call tries again.
  static const ZoneTable table = scanZone();
  return table;
}

}  // namespace

double germanUtcOffsetHours(double julianDayUt) {
  const ZoneTable& table = zoneTable();
  // Finds the first change strictly later than the moment, so a moment equal to a change already
  // gets the new offset. Before the first change the state at the start of the scan applies; after
  // the last one its offset stays in force.
  const auto after =
      std::upper_bound(table.changes.begin(), table.changes.end(), julianDayUt,
                       [](double moment, const ClockChange& change) { return moment < change.julianDayUt; });
  const int minutes = after == table.changes.begin() ? static_cast<int>(table.first.offsetSeconds / 60)
                                                     : std::prev(after)->offsetAfterMinutes;
  return minutes / 60.0;
}

const std::vector<ClockChange>& germanClockChanges() { return zoneTable().changes; }

}  // namespace horoskop::data
