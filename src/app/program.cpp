/*
 * Runs the program from the display check to the exit routine. runProgram builds one Program and
 * passes runSequence to runSteps, which turns the exceptions of the steps into an exit status.
 * Each pass of runSequence goes through the first-run form, the main screen, the ticker and a
 * final key. The steps hand their results on through program.state, so their order matters.
 */
#include "app/program.h"

#include <csignal>
#include <new>

#include "app/working_files.h"
#include "daily/daily_message.h"
#include "daily/daily_record.h"
#include "daily/today.h"
#include "graphics/bar_chart.h"
#include "graphics/category_icons.h"
#include "graphics/decoration.h"
#include "graphics/ticker.h"
#include "graphics/vector_font.h"
#include "person/entry_form.h"
#include "person/personal_data.h"
#include "person/zodiac.h"
#include "platform/fatal_error.h"
#include "platform/file_error.h"
#include "texts/category_texts.h"
#include "texts/text_panel.h"

namespace horoskop {
namespace {

// Byte 0x81 is the u umlaut in code page 437. The escape ends before the "r" because that is no
// hexadecimal digit.
constexpr std::string_view kNoDisplayMessage = "Nur f\x81r VGA-Grafik-Karte";

enum class PassEnd { FinalKeyRestart, ExitRoutine };

// The existence of one file decides whether the form appears. The sign is worked out after the
// form has filled personal and before personal is written.
void firstRunCheck(Program& program) {
  if (program.files.fileExists(kPersonalDataCheckedName)) return;
  PersonalData& personal = program.state.personal;
  const TypedNames typed = runEntryForm(program.screen, program.macros, program.keyboard, program.sound, personal);
  signFromBirthDate(personal);
  writePersonalData(program.files, personal, typed.firstName, typed.lastName);
}

// The ticker, then the final key.
PassEnd finishPass(Program& program) {
  runTicker(program.screen, program.sound, program.keyboard, program.state.tickerLine);
  const char finalKey = program.keyboard.waitKey();
  // L in either case deletes the personal data and asks for another pass; every other key leads to
  // the exit routine.
  if (finalKey == 'l' || finalKey == 'L') {
    deletePersonalData(program.files);
    return PassEnd::FinalKeyRestart;
  }
  return PassEnd::ExitRoutine;
}

// Text mode comes first because the report is printed on the text console, at the start of a line.
// The host receives the same report last, together with the directory.
void reportFatalError(Program& program, const FatalError& error) {
  if (program.screen.mode() != ScreenMode::Text) program.screen.setMode(ScreenMode::Text);
  TextConsole& console = program.screen.console();
  const std::string report = fatalErrorReport(error);
  if (console.cursorColumn() != 1) console.newLine();
  console.printText(report);
  console.newLine();
  program.host.consoleFatalError(report, error, program.files.directory());
}

}  // namespace

// The order follows the data: the personal data supply the sign for findDailyRecord, and
// buildTodayDateText supplies the dates for the ticker line and the daily record. Glyph macros and
// labels are built before drawLabels uses them.
MainScreen showMainScreen(Program& program) {
  ProgramState& state = program.state;
  drawMainScreenBoxes(program.screen, program.macros, state.boxMacros);
  readPersonalData(program.files, state.personal);
  drawBottomFrame(program.macros);
  drawCategoryIcons(program.screen, program.files);
  buildTodayDateText(program.host, state.todayDateText, state.tickerDateText);
  loadTickerLine(program.files, state.tickerDateText, state.tickerLine);
  buildGlyphMacros(program.macros, state.font);
  buildLabels(state.font);
  drawLabels(program.screen, program.macros, state.font);
  const DateErrorOutput dateErrorOutput{program.screen, program.sound, program.keyboard};
  // This fills the value texts and the average that the sentences, the summary line and the chart
  // need. A date error returns before any of these are drawn.
  if (findDailyRecord(program.files, dateErrorOutput, state.personal.sign.zodiacSign(), state.todayDateText,
                      state.valueTexts, state.averageValueText) == DailyRecordOutcome::DateError)
    return MainScreen::DateError;
  selectCategoryTexts(state.valueTexts, state.chosenSentences);
  showTextPanel(program.screen, state.chosenSentences);
  showSummaryLine(program.screen, weekdayName(program.host), state.todayDateText, state.averageValueText);
  showPersonalBlock(program.screen, state.personal);
  drawBarChart(program.screen, program.macros, state.valueTexts);
  return MainScreen::Complete;
}

void exitRoutine(Program& program) {
  // Another window in the same folder may end at the same moment and delete
  // the file between the look and the delete.
  for (const std::string_view name : kExitRoutineDeletes)
    if (program.files.fileExists(name)) program.files.deleteFileIfPresent(name);
  // The files are dealt with before the mode changes, so a FatalError from a deletion can arrive
  // in graphics mode; reportFatalError switches to text mode itself.
  program.screen.setMode(ScreenMode::Text);
  program.screen.clear();
  program.screen.setColours(7, 0);
  program.screen.clear();
}

void runSequence(Program& program) {
  if (!program.host.vgaPresent()) {
    program.sound.beep();
    program.screen.locate(1, 1);
    program.screen.printText(kNoDisplayMessage);
    program.screen.newLine();
    program.sound.delay(3);
    exitRoutine(program);
    // Passed to the host only after exitRoutine, which has cleared the screen and with it the
    // message printed above.
    program.host.consoleFinalMessage(kNoDisplayMessage);
    return;
  }
  // Set once, outside the loop: a restart by the final key begins its next pass without setting
  // the mode again.
  program.screen.setMode(ScreenMode::Graphics);
  while (true) {
    firstRunCheck(program);
    // A date error skips finishPass, so neither the ticker nor the wait for a final key follows.
    if (showMainScreen(program) == MainScreen::DateError) break;
    if (finishPass(program) == PassEnd::ExitRoutine) break;
  }
  exitRoutine(program);
}

ExitStatus runProgram(Host& host, const std::filesystem::path& directory, FileStore* store) {
  Program program(host, directory);
  // The store is set before the first step, so no step reads or writes a file without it.
  program.files.setStore(store);
  return runSteps(program, runSequence);
}

ExitStatus runSteps(Program& program, const std::function<void(Program&)>& steps) {
  // A write beyond a limit on file sizes then fails and is reported like a
  // full disk, instead of the signal ending the program halfway through.
  std::signal(SIGXFSZ, SIG_IGN);
  Host& host = program.host;
  ExitStatus status = ExitStatus::Normal;
  // A second fatal error or lack of memory while reporting is dropped, so the status still becomes
  // FatalError and the tones below are still drained.
  const auto report = [&](const FatalError& error) {
    try {
      reportFatalError(program, error);
    } catch (const FatalError&) {
    } catch (const std::bad_alloc&) {
    }
    status = ExitStatus::FatalError;
  };
  try {
    steps(program);
    // The message explained why; a caller such as a launcher learns it here.
    if (!host.vgaPresent()) status = ExitStatus::NoDisplay;
  } catch (const FatalError& error) {
    report(error);
  } catch (const std::bad_alloc&) {
    // Memory can run out in any operation, not only in the services that
    // report it themselves.
    report(FatalError{ErrorNumber::OutOfMemory, locationNumber(SourceLocation::current()), {}});
  } catch (const BreakRequest&) {
    // A break prints no report: waiting keys are discarded, the screen returns to text mode and
    // the status is 130. Steps not yet reached, such as exitRoutine, do not run.
    host.discardKeys();
    if (program.screen.mode() != ScreenMode::Text) program.screen.setMode(ScreenMode::Text);
    status = ExitStatus::Break;
  }
  host.drainTones();  // queued tones sound to the end before the program ends
  return status;
}

}  // namespace horoskop
