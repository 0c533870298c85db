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
    return float(body.alt) * 180 / 3.141592653589793


LINE_DATE = re.compile(r"^(\d\d)\.(\d\d)\.(\d{4})")
CLOCK = re.compile(r"(\d\d):(\d\d) (Sonnenaufgang|Sonnenuntergang)\.")
APPEARANCE = re.compile(r"(Venus|Jupiter) (zeigt sich als Abendstern|zeigt sich als Morgenstern|"
                        r"erscheint am Abendhimmel|erscheint am Morgenhimmel|"
                        r"verschwindet vom Abendhimmel|verschwindet vom Morgenhimmel)\.")
ECLIPSE = re.compile(r"(\d\d):(\d\d) (Partielle|Ringförmige|Totale|Hybride) (Sonnenfinsternis|Mondfinsternis)")


def parse_line(line):
    """The day of a message line, its sunrise and sunset (local datetimes or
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
