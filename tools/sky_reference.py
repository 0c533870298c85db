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
    day_facts(first, last)           -> what each day holds: holidays, the
                                        seasons, the Sun, the Moon and the
                                        planets entering signs, the Moon's
                                        phases and light, stations,
                                        oppositions, the bright planets in
                                        the twilight, eclipses and how they
                                        are seen here
    moon_sign(moment)                -> the Moon's sign (0 Widder ... 11
                                        Fische) and its distance in degrees
                                        from the nearest boundary of signs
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
                        r"verabschiedet sich vom Abendhimmel|verabschiedet sich vom Morgenhimmel|"
                        r"zuletzt am Abendhimmel|zuletzt am Morgenhimmel)\.")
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


def _shadow_course(new_moon):
    """Minute by minute for four hours either side of the new moon: the
    distance of the shadow's axis from the Earth's centre (gamma, in Earth
    radii), the distance from the Moon to the fundamental plane and the
    umbra's length; with the least gamma's place."""
    course = []
    for step in range(-240, 241):
        moment = ephem.Date(new_moon + step / 1440.0)
        sun, moon = _geocentric(ephem.Sun(), moment), _geocentric(ephem.Moon(), moment)
        axis = _sub(moon, sun)
        axis = [x / _norm(axis) for x in axis]
        along = -_dot(moon, axis)
        gamma = _norm([m + along * a for m, a in zip(moon, axis)]) / EARTH_KM
        course.append((gamma, along, _norm(_sub(moon, sun)) * MOON_KM / (SUN_KM - MOON_KM)))
    return course, min(range(len(course)), key=lambda i: course[i][0])


def solar_eclipse_kind(day):
    """"Partielle", "Ringförmige", "Totale" or "Hybride" for the solar eclipse
    of that day (UTC day of the new moon), from the Moon's shadow cone, or
    None when the shadow misses the Earth; with the margin in km by which the
    umbra's vertex decides it."""
    course, middle = _shadow_course(ephem.next_new_moon(ephem.Date(day) - 2))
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


# The facts a day holds, found afresh from the reference, so that a test can
# tell a line that leaves out something the sky or the calendar shows.

SIGNS_IN = ["im Widder", "im Stier", "in den Zwillingen", "im Krebs", "im Löwen", "in der Jungfrau", "in der Waage",
            "im Skorpion", "im Schützen", "im Steinbock", "im Wassermann", "in den Fischen"]
SIGNS_INTO = ["in den Widder", "in den Stier", "in die Zwillinge", "in den Krebs", "in den Löwen", "in die Jungfrau",
              "in die Waage", "in den Skorpion", "in den Schützen", "in den Steinbock", "in den Wassermann",
              "in die Fische"]
SEASONS = {0: "Frühlingsanfang", 3: "Sommeranfang", 6: "Herbstanfang", 9: "Winteranfang"}
PHASES = ["Neumond", "Erstes Viertel", "Vollmond", "Letztes Viertel"]
PLANETS_BY_NAME = {"Merkur": ephem.Mercury, "Venus": ephem.Venus, "Mars": ephem.Mars, "Jupiter": ephem.Jupiter,
                   "Saturn": ephem.Saturn}
OUTER_PLANETS = ["Mars", "Jupiter", "Saturn"]


class Fact:
    """What a line should tell: `kept` facts are in every line, within
    `slack` days either side where the reference cannot place them to the
    day; the others whenever the line has room. Any of `wordings` tells it."""

    def __init__(self, what, wordings, kept, slack=0):
        self.what, self.wordings, self.kept, self.slack = what, tuple(wordings), kept, slack

    def told_by(self, line):
        return any(wording in line for wording in self.wordings)


def ecliptic_longitude(body, moment):
    """Apparent geocentric longitude of the date, in degrees."""
    moment = ephem.Date(moment)
    body.compute(moment, epoch=moment)
    return math.degrees(float(ephem.Ecliptic(ephem.Equatorial(body.ra, body.dec, epoch=moment)).lon))


def signed_difference(a, b):
    return (b - a + 180.0) % 360.0 - 180.0


def _near_boundary(angle, width, margin):
    return min(angle % width, width - angle % width) < margin


def days_between(first, last):
    return [first + timedelta(days=i) for i in range((last - first).days + 1)]


def easter_sunday(year):
    """Gauss's rule for the Gregorian Easter, with its two exceptions."""
    a, b, c = year % 19, year % 4, year % 7
    k = year // 100
    p, q = (13 + 8 * k) // 25, k // 4
    m, n = (15 - p + k - q) % 30, (4 + k - q) % 7
    d = (19 * a + m) % 30
    e = (2 * b + 4 * c + 6 * d + n) % 7
    if d == 29 and e == 6:
        return date(year, 4, 19)
    if d == 28 and e == 6 and (11 * m + 11) % 30 < 19:
        return date(year, 4, 18)
    return date(year, 3, 22) + timedelta(days=d + e)


def holidays(day):
    """The names of the public holidays throughout Germany on that day."""
    fixed = {(1, 1): "Neujahr", (5, 1): "Tag der Arbeit", (10, 3): "Tag der Deutschen Einheit",
             (12, 25): "1. Weihnachtstag", (12, 26): "2. Weihnachtstag"}
    names = [fixed[(day.month, day.day)]] if (day.month, day.day) in fixed else []
    movable = {-2: "Karfreitag", 1: "Ostermontag", 39: "Christi Himmelfahrt", 50: "Pfingstmontag"}
    names += [name for offset, name in movable.items() if day == easter_sunday(day.year) + timedelta(days=offset)]
    if day.year <= 1994 and day.month == 11 and 16 <= day.day <= 22 and day.weekday() == 2:
        names.append("Buß- und Bettag")
    if day == date(2017, 10, 31):
        names.append("Reformationstag")
    return names


def _moon_sun_facts(days, facts):
    """The Sun and the Moon entering signs and the Moon's phases, from their
    longitudes at the local midnights either side of each day."""
    midnights = [_to_ephem(local_midnight(day)) for day in days + [days[-1] + timedelta(days=1)]]
    sun = [ecliptic_longitude(ephem.Sun(), m) for m in midnights]
    moon = [ecliptic_longitude(ephem.Moon(), m) for m in midnights]
    for i, day in enumerate(days):
        # Margins: the Sun moves 0.04 degree an hour, the Moon 0.5, its distance from the Sun 0.5.
        sign = int(sun[i + 1] // 30) % 12
        if int(sun[i] // 30) % 12 != sign:
            unsure = _near_boundary(sun[i], 30, 0.02) or _near_boundary(sun[i + 1], 30, 0.02)
            if sign in SEASONS:
                facts[day].append(Fact(SEASONS[sign], [SEASONS[sign]], True, 1 if unsure else 0))
            elif not unsure:
                facts[day].append(Fact(f"Sonne tritt {SIGNS_INTO[sign]}",
                                       [f"Sonne tritt {SIGNS_INTO[sign]}.", f"Sonne {SIGNS_IN[sign]}."], False))
        moon_unsure = _near_boundary(moon[i], 30, 0.05) or _near_boundary(moon[i + 1], 30, 0.05)
        sign = int(moon[i + 1] // 30)
        if int(moon[i] // 30) != sign and not moon_unsure:
            facts[day].append(Fact(f"Mond tritt {SIGNS_INTO[sign]}",
                                   [f"Mond tritt {SIGNS_INTO[sign]}.", f"Mond {SIGNS_IN[sign]}."], False))
        before, after = (moon[i] - sun[i]) % 360, (moon[i + 1] - sun[i + 1]) % 360
        if _near_boundary(before, 90, 0.05) or _near_boundary(after, 90, 0.05):
            continue
        if int(before // 90) != int(after // 90):
            phase = PHASES[int(after // 90)]
            facts[day].append(Fact(phase, [f" {phase} ", f" {phase}."], False))
        else:
            facts[day].append(Fact("the Moon's light", [" % beleuchtet."], False))


def _planet_facts(days, facts):
    """Stations, sign entries and oppositions, from the noon (UT) longitudes;
    the two ephemerides may differ by a few hundredths of a degree."""
    noons = [ephem.Date(datetime.combine(day, time(12))) for day in
             [days[0] - timedelta(days=2)] + [days[0] - timedelta(days=1)] + days + [days[-1] + timedelta(days=1)]]
    sun = [ecliptic_longitude(ephem.Sun(), noon) for noon in noons]
    for name, body in PLANETS_BY_NAME.items():
        longitude = [ecliptic_longitude(body(), noon) for noon in noons]
        # The motion of each day: the mean of the steps from the day before and to the day after.
        motion = [None] + [signed_difference(longitude[i - 1], longitude[i + 1]) / 2
                           for i in range(1, len(noons) - 1)] + [None]
        for i, day in enumerate(days, start=2):
            if (motion[i - 1] < 0) != (motion[i] < 0):
                turns = [f"{name} wird rückläufig"] if motion[i] < 0 else \
                    [f"{name} wird wieder rechtläufig", f"{name} wird rechtläufig"]
                facts[day].append(Fact(turns[0], turns, True, 1))
            if int(longitude[i - 1] // 30) != int(longitude[i] // 30) and not (
                    _near_boundary(longitude[i - 1], 30, 0.03) or _near_boundary(longitude[i], 30, 0.03)):
                sign = int(longitude[i] // 30)
                facts[day].append(Fact(f"{name} {SIGNS_INTO[sign]}",
                                       [f"{name} tritt {SIGNS_INTO[sign]}.", f"{name} kehrt {SIGNS_INTO[sign]} zurück.",
                                        f"{name} {SIGNS_IN[sign]}.", f"{name} zurück {SIGNS_IN[sign]}."], False))
            was = signed_difference(sun[i - 1], longitude[i - 1])
            now = signed_difference(sun[i], longitude[i])
            if name in OUTER_PLANETS and (was > 0) != (now > 0) and abs(now) > 90:
                facts[day].append(Fact(f"{name} opposite the Sun", [f"{name} steht der Sonne gegenüber", f"{name} in Opposition"], True, 1))


SEEN_ALTITUDE = 3.0
TWILIGHT_WORDS = {("Venus", True): ("Venus zeigt sich als Abendstern", "Venus verabschiedet sich vom Abendhimmel",
                                    "Venus zuletzt am Abendhimmel"),
                  ("Venus", False): ("Venus zeigt sich als Morgenstern", "Venus verabschiedet sich vom Morgenhimmel",
                                     "Venus zuletzt am Morgenhimmel"),
                  ("Jupiter", True): ("Jupiter erscheint am Abendhimmel", "Jupiter verabschiedet sich vom Abendhimmel",
                                      "Jupiter zuletzt am Abendhimmel"),
                  ("Jupiter", False): ("Jupiter erscheint am Morgenhimmel",
                                       "Jupiter verabschiedet sich vom Morgenhimmel", "Jupiter zuletzt am Morgenhimmel")}


def _twilight_facts(days, facts):
    """The first and last day of each run of Venus or Jupiter standing 3
    degrees high in the twilight; a run the reference sees start or end
    within a tenth of a degree of that height may be placed a day off."""
    around = [days[0] - timedelta(days=1)] + days + [days[-1] + timedelta(days=1)]
    for (planet, evening), (start, end, short_end) in TWILIGHT_WORDS.items():
        altitude = [twilight_altitude(day, planet, evening) for day in around]
        seen = [a >= SEEN_ALTITUDE for a in altitude]
        for i, day in enumerate(days, start=1):
            slack = 1 if any(abs(a - SEEN_ALTITUDE) < 0.1 for a in altitude[i - 1:i + 2]) else 0
            if seen[i] and not seen[i - 1]:
                facts[day].append(Fact(start, [start], True, slack))
            elif seen[i] and not seen[i + 1]:
                facts[day].append(Fact(end, [end, short_end], True, slack))


def _obscuration(r, big_r, d):
    if d >= r + big_r:
        return 0.0
    if d <= abs(big_r - r):
        return 1.0 if big_r >= r else big_r * big_r / (r * r)
    a = math.acos(max(-1, min(1, (d * d + r * r - big_r * big_r) / (2 * d * r))))
    b = math.acos(max(-1, min(1, (d * d + big_r * big_r - r * r) / (2 * d * big_r))))
    return (r * r * (a - math.sin(2 * a) / 2) + big_r * big_r * (b - math.sin(2 * b) / 2)) / (math.pi * r * r)


def solar_obscuration_here(new_moon):
    """The largest part of the Sun's disc the Moon covers, seen from the
    centre of Germany while the Sun is up, within five hours of the new
    moon, and its moment."""
    observer = _observer(0)
    best, when = 0.0, None
    for step in range(-300, 301):
        observer.date = ephem.Date(new_moon + step / 1440.0)
        sun, moon = ephem.Sun(observer), ephem.Moon(observer)
        if math.degrees(float(sun.alt)) < -0.8333:
            continue
        share = _obscuration(float(sun.radius), float(moon.radius), float(ephem.separation(sun, moon)))
        if share > best:
            best, when = share, observer.date
    return best, when


def lunar_umbra_altitude(full_moon):
    """The highest the Moon stands at the centre of Germany while in the
    Earth's umbra, or None when it does not enter it."""
    observer, highest = _observer(0), None
    for step in range(-240, 241, 2):
        moment = ephem.Date(full_moon + step / 1440.0)
        sun_vector, moon_vector = _geocentric(ephem.Sun(), moment), _geocentric(ephem.Moon(), moment)
        moon_km, sun_km = _norm(moon_vector), _norm(sun_vector)
        apart = math.degrees(math.acos(-_dot(sun_vector, moon_vector) / (moon_km * sun_km)))
        umbra = 1.01 * math.degrees(math.asin(EARTH_KM / moon_km)) - math.degrees(math.asin(SUN_KM / sun_km)) + \
            math.degrees(math.asin(EARTH_KM / sun_km))
        if apart < umbra + math.degrees(math.asin(MOON_KM / moon_km)):
            observer.date = moment
            altitude = math.degrees(float(ephem.Moon(observer).alt))
            highest = altitude if highest is None else max(highest, altitude)
    return highest


def _eclipse_facts(days, facts):
    """Every eclipse of the Sun and every entry of the Moon into the umbra,
    with how it is seen from the centre of Germany."""
    moment = ephem.Date(_to_ephem(local_midnight(days[0])) - 1)
    end = _to_ephem(local_midnight(days[-1] + timedelta(days=1)))
    while True:
        new_moon, full_moon = ephem.next_new_moon(moment), ephem.next_full_moon(moment)
        syzygy = min(new_moon, full_moon)
        if syzygy > end + 1:
            break
        moment = ephem.Date(syzygy + 1)
        solar, slack = syzygy == new_moon, 0
        moon = ephem.Moon(syzygy)
        latitude = math.degrees(float(ephem.Ecliptic(moon).lat))
        if abs(latitude) > (1.7 if solar else 1.2):  # beyond the eclipse limits
            continue
        body = "Sonnenfinsternis" if solar else "Mondfinsternis"
        if solar:
            course, middle = _shadow_course(new_moon)
            if course[middle][0] > 1.52:  # the penumbra's edge lies near 1.54 Earth radii: closer calls are left alone
                continue
            share, when = solar_obscuration_here(new_moon)
            day = _to_local(when or new_moon).date()
            if share >= 0.999:
                wordings = ["Totale Sonnenfinsternis"]
            elif share >= 0.01:
                percent = round(share * 100)
                wordings = [f"Sonnenfinsternis, {p} % " for p in range(percent - 2, percent + 3)]
            elif share > 0:
                wordings = [body]
            else:
                wordings = [f"{body}, in Deutschland nicht zu sehen", f"{body}, hier nicht zu sehen"]
                slack = 1  # told at the greatest eclipse on Earth, which may lie across a midnight
            what = f"solar eclipse, {share:.0%} of the Sun covered here" if share > 0 else "solar eclipse, not seen here"
        else:
            if lunar_eclipse_magnitude(_to_local(full_moon).strftime("%Y/%m/%d")) < 0.01:
                continue
            local = _to_local(full_moon)
            day, highest = local.date(), lunar_umbra_altitude(full_moon)
            # Told at the greatest eclipse, which may lie across a midnight from the full moon.
            slack = 1 if min(local.hour * 60 + local.minute, 1440 - local.hour * 60 - local.minute) < 90 else 0
            if highest is not None and highest > 1:
                wordings = [f"{body}, in Deutschland zu sehen", f"{body}, hier zu sehen"]
            elif highest is None or highest < -1.5:
                wordings = [f"{body}, in Deutschland nicht zu sehen", f"{body}, hier nicht zu sehen"]
            else:
                wordings = [body]
            what = f"lunar eclipse, seen here up to {highest if highest is not None else -90:.1f} degrees high"
        if day in facts:
            facts[day].append(Fact(what, wordings, True, slack))


def day_facts(first, last):
    """{day: [Fact]} for every day from first to last."""
    days = days_between(first, last)
    facts = {day: [] for day in days}
    for day in days:
        names = holidays(day)
        if names:
            facts[day].append(Fact(" und ".join(names), [" und ".join(names)], True))
    _moon_sun_facts(days, facts)
    _planet_facts(days, facts)
    _twilight_facts(days, facts)
    _eclipse_facts(days, facts)
    return facts


def moon_sign(moment):
    longitude = ecliptic_longitude(ephem.Moon(), moment)
    return int(longitude // 30) % 12, min(longitude % 30, 30 - longitude % 30)


PHASE_FINDERS = {"Neumond": ephem.next_new_moon, "Erstes Viertel": ephem.next_first_quarter_moon,
                 "Vollmond": ephem.next_full_moon, "Letztes Viertel": ephem.next_last_quarter_moon}


def phase_moment(day, phase):
    """The moment (ephem date) of that phase on that local day."""
    return PHASE_FINDERS[phase](ephem.Date(_to_ephem(local_midnight(day)) - 1 / 1440.0))  # rounded into the day
