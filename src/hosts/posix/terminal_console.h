// The text console on the terminal the program was started from. On a real
// terminal it is the terminal's alternate screen, written with ANSI sequences,
// so that clearing it never wipes the user's own screen; otherwise (a pipe, a
// log) it is the plain lines of text.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace horoskop {

enum class ConsoleOutput {
  Terminal,    // alternate screen, cursor positions and colours
  PlainLines,  // text and line ends only
};

class TerminalConsole {
 public:
  static constexpr int kScrollRows = 24;  // row 25 never scrolls

  // `out` receives the console; `finalOut` the message repeated on the restored
  // terminal.
  // `signalDescriptor`: the descriptor that `out` writes to, for
  // restoreAfterSignal; -1 for none.
  TerminalConsole(std::ostream& out, std::ostream& finalOut, ConsoleOutput kind, int signalDescriptor = -1);
  ~TerminalConsole();
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  // Terminal when standard output is one.
  static ConsoleOutput standardOutputKind();
  // Whether any of the standard streams is a terminal: a program started from
  // the desktop has none that would show why it ended.
  static bool startedFromTerminal();

  void clear();
  void write(int row, int column, std::string_view cp437Text, int foreground, int background);
  void newLine();
  void finalMessage(std::string_view cp437Text);  // kept until the terminal is restored

  // Leaves the alternate screen and repeats the final message; also done on
  // destruction.
  void restore();
  // Leaves the alternate screen, if a console with a signal descriptor shows
  // it: for a handler of a signal that ends the program (async-signal-safe).
  static void restoreAfterSignal();

 private:
  void enterAlternateScreen();
  static std::string colourSequence(int foreground, int background);

  std::ostream& out_;
  std::ostream& finalOut_;
  ConsoleOutput kind_;
  int signalDescriptor_ = -1;
  bool onAlternateScreen_ = false;
  int row_ = 1;
  std::string finalMessage_;
};

}  // namespace horoskop
