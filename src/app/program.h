// The program: its services, its state, and the one sequence of steps from
// the display check to the exit routine.
#pragma once

#include <filesystem>
#include <functional>

#include "app/program_state.h"
#include "graphics/draw_macro.h"
#include "platform/graphics_screen.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/sound.h"
#include "platform/text_file.h"

namespace horoskop {

struct Program {
  Program(Host& host, const std::filesystem::path& directory)
      : host(host), screen(host), keyboard(screen), sound(screen), files(directory), macros(screen) {
    files.watchForBreak(host);  // Ctrl+Break also ends a read that waits for a pipe
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Host& host;
  GraphicsScreen screen;
  Keyboard keyboard;
  Sound sound;
  TextFile files;
  DrawMacroInterpreter macros;
  ProgramState state;  // macros hold references into it: it never moves
};

enum class ExitStatus : int { Normal = 0, FatalError = 1, NoDisplay = 3, Break = 130 };

// Runs the whole program in `directory` and returns how it ended; `store`,
// when given, is where the directory's files also live.
ExitStatus runProgram(Host& host, const std::filesystem::path& directory, FileStore* store = nullptr);

// Runs `steps` as runProgram runs the whole sequence: a fatal run-time error
// is reported, Ctrl+Break ends them, queued tones sound to the end.
ExitStatus runSteps(Program& program, const std::function<void(Program&)>& steps);

// The steps, for tests and benchmarks that drive parts of the sequence.
void runSequence(Program& program);  // throws FatalError and BreakRequest

enum class MainScreen { Complete, DateError };
// Every step of the main screen from the boxes to the bar chart; on a date
// error its message has been shown and its key read.
MainScreen showMainScreen(Program& program);
void exitRoutine(Program& program);

}  // namespace horoskop
