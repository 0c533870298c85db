// horoskop-sim: the program on the virtual host. Keys come from a script, time
// is virtual, and the screen, the frames and the tones are written to files.
#include <CLI/CLI.hpp>

#include <cmath>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <optional>
#include <regex>
#include <sstream>

#include "app/program.h"
#include "command_line.h"
#include "data/civil_date.h"
#include "hosts/common/locale_country.h"
#include "hosts/common/square_wave.h"
#include "hosts/posix/png_file.h"
#include "hosts/virtual/virtual_host.h"
#include "hosts/virtual/wav_file.h"
#include "platform/replacement_file.h"

namespace {

using namespace horoskop;

// The date form and its check are the data tool's, so both read a date alike.
bool parseDate(const std::string& text, CalendarDate& date) {
  const std::optional<data::CivilDate> parsed = data::parseDate(text);
  // On failure date keeps its old value, as it is assigned only after the text has been accepted.
  if (!parsed) return false;
  // The weekday is derived from the day number, so it always agrees with the date given.
  date = {parsed->year, parsed->month, parsed->day, data::weekday(data::dayNumber(*parsed))};
  return true;
}

// Turns the time into seconds since midnight: 01:02:03 gives 3600 + 120 + 3 = 3723. The whole text
// must match with two digits in each place, so "7:05:00" and "07:05" are refused, and seconds is
// written only on success.
bool parseTime(const std::string& text, int& seconds) {
  std::smatch m;
  static const std::regex form(R"((\d\d):(\d\d):(\d\d))");
  if (!std::regex_match(text, m, form)) return false;
  // The pattern has let through exactly two digits for each part, so std::stoi can neither fail
  // nor overflow.
  const int h = std::stoi(m[1]), min = std::stoi(m[2]), s = std::stoi(m[3]);
  if (h > 23 || min > 59 || s > 59) return false;
  seconds = h * 3600 + min * 60 + s;
  return true;
}

constexpr int kWavRateHz = 48000;
// Beside the program's own statuses (0, 1, 3 no display, 130) and 2 for a usage error.
constexpr int kOutputNotWrittenStatus = 4;

// The tones of the run through the synthesiser of the real host, silence between.
bool writeTonesWav(const std::string& file, const std::vector<RecordedTone>& recorded) {
  // Start times are converted from seconds to counts of the timer's input clock, rounded to the
  // nearest count instead of cut off; divisor and length go over unchanged.
  std::vector<TimedTone> tones;
  tones.reserve(recorded.size());
  for (const auto& tone : recorded)
    tones.push_back(
        {std::llround(tone.startSeconds * static_cast<double>(kTimerInputHz)), tone.divisor, tone.lengthUnits});
  return writeWavFile(file, renderToneSequence(tones, kWavRateHz), kWavRateHz);
}

}  // namespace

// Options are checked and the key script is read before the program starts, so a usage error ends
// the run with no output file written. Frames are written while the program runs; screenshot, tone
// log and WAV file follow from what the host has recorded.
int main(int argc, char** argv) {
  CLI::App app{"Runs the horoscope on a virtual host: scripted keys, virtual time, files for screen and tones."};
  std::string directory = ".";
  std::string dateArg, timeArg, keys, screenshot, framesDir, tonesFile, wavFile;
  // Any negative value means "not given" and selects the country of the locale further down.
  int country = -1;
  double maxSeconds = 600;
  app.add_option("--dir", directory, "working directory of the program")->check(CLI::ExistingDirectory);
  app.add_option("--date", dateArg, "today's date, DD.MM.YYYY (default: today)");
  app.add_option("--time", timeArg, "the local time of the start, HH:MM:SS (default: now)");
  app.add_option("--country", country, "country code (49 gives German weekday names)");
  app.add_option("--keys", keys, "keys typed: UTF-8 text, \\r \\e \\b \\t \\\\, {LEFT} {F1} {BREAK} {WAIT n} ...");
  app.add_option("--screenshot", screenshot, "PNG of the last frame shown");
  app.add_option("--frames", framesDir, "directory for every frame shown, as numbered PNGs")
      ->check(CLI::ExistingDirectory);
  app.add_option("--tones", tonesFile, "log of the tones: virtual time, divisor, length in 1/32 ticks");
  app.add_option("--wav", wavFile, "the tones of the run as a 16-bit mono WAV file (48000 Hz)");
  app.add_option("--max-seconds", maxSeconds, "virtual time after which the run ends as on Ctrl+Break")
      ->check(CLI::Range(0.0, 1e7));
  app.set_version_flag("--version", "horoskop-sim " HOROSKOP_VERSION, "print the version and exit");
  // A returned status means the run ends here; an empty one means carry on.
  if (const auto status = tools::parseCommandLine(app, "horoskop-sim", argc, argv)) return *status;
  // Not a number passes the range check, since every comparison with it fails.
  if (!std::isfinite(maxSeconds))
    return tools::reportUsageError("horoskop-sim", "--max-seconds: Value " +
                                                       app.get_option("--max-seconds")->results().front() +
                                                       " not in range 0.000000 to 10000000.000000");

  VirtualHostOptions options;
  // The clock is read once, so default date and default time belong to the same moment, even
  // around midnight.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  options.date = {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
  options.secondsOfDay = local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
  // Date and time are overridden independently: with --date alone the run still starts at the
  // present time of day.
  if (!dateArg.empty() && !parseDate(dateArg, options.date)) {
    return tools::reportUsageError("horoskop-sim", "--date wants a real date as DD.MM.YYYY, not " + dateArg);
  }
  if (!timeArg.empty() && !parseTime(timeArg, options.secondsOfDay)) {
    return tools::reportUsageError("horoskop-sim", "--time wants HH:MM:SS, not " + timeArg);
  }
  options.countryCode = country >= 0 ? country : localeCountryCode();
  options.maxSeconds = maxSeconds;

  VirtualHost host(options);
  try {
    // The script has to be handed over before runProgram, which takes its keys from this host.
    host.typeScript(keys);
  } catch (const KeyScriptError& error) {
    return tools::reportUsageError("horoskop-sim", error.what());
  }
  host.consoleStream = &std::cout;
  bool framesOk = true;
  if (!framesDir.empty()) {
    // The callback holds references to framesDir and framesOk, which stay alive because the run
    // takes place inside this function.
    host.onFrame = [&](const Raster& raster, const Palette& palette, int number) {
      char name[32];
      // Frame 7 becomes frame000007.png; the zeros keep the files in order when sorted by name, up
      // to 999999.
      std::snprintf(name, sizeof name, "frame%06d.png", number);
      // The write stands left of && so that later frames are still attempted after one has failed,
      // while framesOk, once false, stays false.
      framesOk = writeIndexedPng(std::filesystem::path(framesDir) / name, raster, palette) && framesOk;
    };
  }

  const ExitStatus status = runProgram(host, directory);

  // How the program ended comes first; a run that ended normally but left an
  // output unwritten says so by a status of its own.
  int result = static_cast<int>(status);
  // The message is printed in every case, but only a result of 0 changes: 130 stays 130, 0 becomes
  // 4. The run goes on to the next output after a failure, so each one that fails is named.
  const auto outputNotWritten = [&](const std::string& message) {
    std::cerr << "horoskop-sim: " << message << "\n";
    if (result == 0) result = kOutputNotWrittenStatus;
  };
  if (!screenshot.empty()) {
    // The program can end before it shows a picture, so this is asked before the last frame is
    // fetched.
    if (!host.hasFrame()) {
      outputNotWritten("no picture was shown, so there is no screenshot " + screenshot);
    } else if (!writeIndexedPng(screenshot, host.lastFrame(), host.lastPalette())) {
      outputNotWritten("cannot write " + screenshot);
    }
  }
  if (!framesOk) outputNotWritten("cannot write the frames to " + framesDir);
  if (!tonesFile.empty()) {
    // The log is built in memory and handed over whole. A tone at 0.5 seconds with divisor 1000
    // and length 32 gives the line "0.500000 1000 32"; a run without tones gives an empty log.
    std::ostringstream log;
    for (const auto& tone : host.tones())
      log << std::fixed << std::setprecision(6) << tone.startSeconds << ' ' << tone.divisor << ' '
          << tone.lengthUnits << '\n';
    if (replaceFileContent(tonesFile, log.str(), LinkAtPlace::Follow) != 0)
      outputNotWritten("cannot write " + tonesFile);
  }
  if (!wavFile.empty() && !writeTonesWav(wavFile, host.tones())) outputNotWritten("cannot write " + wavFile);
  // The program's console text went to std::cout, which makes that stream an output of the run
  // too; it is finished last, with the same status for a failed write.
  return tools::finishStandardOutput("horoskop-sim", result, kOutputNotWrittenStatus);
}
