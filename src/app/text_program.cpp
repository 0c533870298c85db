#include "app/text_program.h"

#include <optional>
#include <string>

#include "app/horoscope_reading.h"
#include "app/program.h"
#include "daily/daily_record.h"
#include "graphics/ticker.h"
#include "hosts/common/fatal_error_explanation.h"
#include "hosts/virtual/virtual_host.h"
#include "person/personal_data.h"
#include "platform/cp437.h"

namespace horoskop {
namespace {

constexpr std::string_view kNoEntry =
    "Es sind noch keine persönlichen Angaben gespeichert. Starten Sie einmal „horoskop“ ohne --text und --json "
    "(mit demselben --profile, falls Sie eines verwenden): Das Fenster fragt dann einmal nach Vorname, Nachname "
    "und Geburtsdatum und merkt sie sich.";
constexpr std::string_view kDateErrorExplanation =
    "Für das heutige Datum stehen keine Werte in den Daten des Sternzeichens: Das Datum des Systems ist falsch, "
    "oder es liegt nach dem letzten Tag der Daten.";

// The virtual host, which also keeps what the program tells a text reader:
// the ticker line, and a fatal error with what it means.
class ReadingHost : public VirtualHost {
 public:
  using VirtualHost::VirtualHost;
  void tickerStarted(std::string_view line) override { tickerLine = std::string(line); }
  void consoleFatalError(std::string_view report, const FatalError& error,
                         const std::filesystem::path& folder) override {
    fatalReport = cp437ToUtf8(report) + "\n" + explainFatalError(error, folder.string());
  }

  std::string tickerLine;
  std::optional<std::string> fatalReport;
};

enum class Reached { NoEntry, DateError, MainScreen };

struct Run {
  Reached reached = Reached::NoEntry;
  std::string dateError;
  HoroscopeReading reading;
};

// The sequence from the graphics mode to the ticker's first step (the one key
// typed ahead stops it), then the exit routine; the first-run check ends it
// without a step where the window would ask for the entry.
void readMainScreen(Program& program, ReadingHost& host, Run& run) {
  program.screen.setMode(ScreenMode::Graphics);
  if (!program.files.fileExists(kPersonalDataCheckedName)) return;
  const ScreenText text;
  if (showMainScreen(program) == MainScreen::DateError) {
    program.screen.present();  // the key typed ahead took the wait that would show it
    run.reached = Reached::DateError;
    run.dateError = trimmedRow(text, host.lastFrame(), kDateErrorRow);
  } else {
    ProgramState& state = program.state;
    runTicker(program.screen, program.sound, program.keyboard, state.tickerLine);
    program.screen.present();
    run.reached = Reached::MainScreen;
    run.reading = readHoroscope(text, host.lastFrame(), state.valueTexts, state.todayDateText, host.tickerLine);
  }
  exitRoutine(program);
}

}  // namespace

int runTextProgram(TextFormat format, const std::filesystem::path& directory, const TextProgramSetting& setting,
                   std::ostream& out, std::ostream& err) {
  VirtualHostOptions options;
  options.date = setting.today;
  options.countryCode = setting.countryCode;
  ReadingHost host(options);
  host.typeScript("\\r");  // stops the ticker, or acknowledges the date error
  Program program(host, directory);
  Run run;
  const ExitStatus status = runSteps(program, [&](Program& steps) { readMainScreen(steps, host, run); });
  if (status != ExitStatus::Normal) {
    err << host.fatalReport.value_or("Fehler: Das Horoskop ließ sich nicht lesen.") << "\n";
    return static_cast<int>(ExitStatus::FatalError);
  }
  switch (run.reached) {
    case Reached::NoEntry:
      err << "horoskop: " << kNoEntry << "\n";
      return 1;
    case Reached::DateError:
      err << run.dateError << "\n" << kDateErrorExplanation << "\n";
      return 1;
    case Reached::MainScreen:
      break;
  }
  out << (format == TextFormat::Json ? horoscopeJson(run.reading) : horoscopeText(run.reading));
  out.flush();
  return out ? 0 : 1;
}

}  // namespace horoskop
