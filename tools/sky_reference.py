"""The sky of the daily message file checked against an independent ephemeris.

Debian's python3-ephem (the XEphem library) gives the reference; the data
tool shares no code with it. Times are German civil time (Europe/Berlin) at
the geographical centre of Germany, as the message file tells them.

    sunrise_sunset(day)              -> (rise, set) as aware datetimes
    twilight_altitude(day, planet, evening)
                                     -> the planet's altitude in degrees when
                                        the Sun stands 6 degrees below the
                                        horizon that evening (morning)
    parse_line(line)                 -> the day and what the line tells of it
"""

import math
import re
from datetime import date, datetime, time, timedelta, timezone
from zoneinfo import ZoneInfo

import ephem

BERLIN = ZoneInfo("Europe/Berlin")
LATITUDE, LONGITUDE = "51.16", "10.45"

PLANETS = {"Venus": ephem.Venus, "Jupiter": ephem.Jupiter}


def _observer(horizon_degrees):
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.elevation = LATITUDE, LONGITUDE, 0
    observer.pressure = 0  # the horizon below carries the refraction itself
    observer.horizon = str(horizon_degrees)
    return observer


def _utc(moment):
    return moment.replace(tzinfo=timezone.utc) if moment.tzinfo is None else moment


def _to_ephem(moment):
    return ephem.Date(moment.astimezone(timezone.utc).replace(tzinfo=None))


def _to_local(ephem_date):
    return _utc(ephem_date.datetime()).astimezone(BERLIN)


def local_midnight(day):
    return datetime.combine(day, time(0), BERLIN)


def sunrise_sunset(day):
    """The first sunrise and sunset after local midnight: the Sun's centre at
    -0.833 degrees (refraction 34', semidiameter 16')."""
    observer = _observer(-0.8333)
    observer.date = _to_ephem(local_midnight(day))
    sun = ephem.Sun()
    rise = observer.next_rising(sun, use_center=True)
    observer.date = _to_ephem(local_midnight(day))
    setting = observer.next_setting(sun, use_center=True)
    return _to_local(rise), _to_local(setting)


def twilight_altitude(day, planet, evening):
    """The planet's geometric altitude at the moment the Sun's centre stands
    6 degrees below the horizon after sunset (evening) or before sunrise."""
    observer = _observer(-6)
    noon = datetime.combine(day, time(12), BERLIN)
    observer.date = _to_ephem(noon)
    sun = ephem.Sun()
    moment = observer.next_setting(sun, use_center=True) if evening else observer.previous_rising(sun, use_center=True)
    seen = _observer(0)
    seen.date = moment
    body = PLANETS[planet]()
    body.compute(seen)
    return math.degrees(float(body.alt))


LINE_DATE = re.compile(r"^(\d\d)\.(\d\d)\.(\d{4})")
CLOCK = re.compile(r"(\d\d):(\d\d) (Sonnenaufgang|Sonnenuntergang)\.")
APPEARANCE = re.compile(r"(Venus|Jupiter) (zeigt sich als Abendstern|zeigt sich als Morgenstern|"
                        r"erscheint am Abendhimmel|erscheint am Morgenhimmel|"
                        r"verabschiedet sich vom Abendhimmel|verabschiedet sich vom Morgenhimmel)\.")
ECLIPSE = re.compile(r"(\d\d):(\d\d) (Partielle|Ringförmige|Totale|Hybride) (Sonnenfinsternis|Mondfinsternis)")


def parse_line(line):
    """The day of a ticker line, its sunrise and sunset (local datetimes or
    None), its appearances [(planet, evening)] and its eclipses
    [(kind, body)]."""
    found = LINE_DATE.match(line)
    if not found:
        return None
    day = date(int(found.group(3)), int(found.group(2)), int(found.group(1)))
    times = {}
    for hour, minute, what in CLOCK.findall(line):
        times[what] = datetime.combine(day, time(int(hour), int(minute)), BERLIN)
    appearances = [(planet, "Abend" in what) for planet, what in APPEARANCE.findall(line)]
    eclipses = [(kind, body) for _, _, kind, body in ECLIPSE.findall(line)]
    return day, times.get("Sonnenaufgang"), times.get("Sonnenuntergang"), appearances, eclipses


def minutes_off(shown, reference):
    """How far a time shown to the minute lies from the reference, in whole
    minutes, after rounding the reference to the minute as the file does."""
    rounded = (reference + timedelta(seconds=30)).replace(second=0, microsecond=0)
    return abs(round((shown - rounded).total_seconds() / 60))


AU_KM = 149597870.7
EARTH_KM, MOON_KM, SUN_KM = 6378.14, 1737.4, 695700.0


def _geocentric(body, moment):
    body.compute(moment)
    ra, dec = float(body.g_ra), float(body.g_dec)
    distance = body.earth_distance * AU_KM
    return [distance * math.cos(dec) * math.cos(ra), distance * math.cos(dec) * math.sin(ra), distance * math.sin(dec)]


def _sub(a, b):
    return [x - y for x, y in zip(a, b)]


def _dot(a, b):
    return sum(x * y for x, y in zip(a, b))


def _norm(a):
    return _dot(a, a) ** 0.5


def solar_eclipse_kind(day):
    """"Partielle", "Ringförmige", "Totale" or "Hybride" for the solar eclipse
    of that day (UTC day of the new moon), from the Moon's shadow cone, or
    None when the shadow misses the Earth; with the margin in km by which the
    umbra's vertex decides it."""
    new_moon = ephem.next_new_moon(ephem.Date(day) - 2)
    course = []  # (gamma, distance from the Moon to the fundamental plane, umbra's length), minute by minute
    for step in range(-240, 241):
        moment = ephem.Date(new_moon + step / 1440.0)
        sun, moon = _geocentric(ephem.Sun(), moment), _geocentric(ephem.Moon(), moment)
        axis = _sub(moon, sun)
        axis = [x / _norm(axis) for x in axis]
        along = -_dot(moon, axis)
        gamma = _norm([m + along * a for m, a in zip(moon, axis)]) / EARTH_KM
        course.append((gamma, along, _norm(_sub(moon, sun)) * MOON_KM / (SUN_KM - MOON_KM)))
    middle = min(range(len(course)), key=lambda i: course[i][0])
    gamma, along, length = course[middle]
    if gamma > 1.5:
        return None, 0
    # The Earth's flattening: the shadow axis meets the surface up to about 0.997 radii.
    if gamma > 0.997:
        return "Partielle", (gamma - 0.997) * EARTH_KM
    nearest = along - (1 - gamma * gamma) ** 0.5 * EARTH_KM
    if length <= nearest:
        return "Ringförmige", nearest - length
    # The central line begins and ends where the axis grazes the Earth, in the fundamental plane.
    ends = [min(course[:middle], key=lambda c: abs(c[0] - 1)), min(course[middle:], key=lambda c: abs(c[0] - 1))]
    margins = [end[2] - end[1] for end in ends]
    if min(margins) >= 0:
        return "Totale", min(min(margins), length - nearest)
    return "Hybride", min(length - nearest, -min(margins))


def lunar_eclipse_magnitude(day):
    """The umbral magnitude (Danjon's rule) of the full moon nearest that day."""
    full_moon = ephem.next_full_moon(ephem.Date(day) - 2)
    best = -9
    for step in range(-180, 181, 2):
        moment = ephem.Date(full_moon + step / 1440.0)
        sun_vector, moon_vector = _geocentric(ephem.Sun(), moment), _geocentric(ephem.Moon(), moment)
        moon_km, sun_km = _norm(moon_vector), _norm(sun_vector)
        apart = math.degrees(math.acos(-_dot(sun_vector, moon_vector) / (moon_km * sun_km)))
        moon_radius = math.degrees(math.asin(MOON_KM / moon_km))
        umbra = 1.01 * math.degrees(math.asin(EARTH_KM / moon_km)) - math.degrees(math.asin(SUN_KM / sun_km)) + \
            math.degrees(math.asin(EARTH_KM / sun_km))
        best = max(best, (umbra + moon_radius - apart) / (2 * moon_radius))
    return best
