/*
 * Shows the text console as ANSI sequences on a terminal, or as bare UTF-8 text elsewhere. On a
 * terminal, clear, write and newLine enter the alternate screen on first use; restore leaves it
 * and then prints the final message. row_ carries the current row from one call to the next for
 * newLine. alternateScreenDescriptor is shared with restoreAfterSignal, which works without the
 * object and its streams.
 */
#include "hosts/posix/terminal_console.h"

#include <unistd.h>

#include <array>
#include <atomic>

#include "platform/cp437.h"

namespace horoskop {
namespace {

constexpr std::string_view kEnterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view kLeaveAlternateScreen = "\x1b[?1049l";
constexpr std::string_view kDefaultColours = "\x1b[0m";
constexpr std::string_view kClearScreen = "\x1b[2J\x1b[H";

// The text console's colour numbers (blue 1, green 2, cyan 3, red 4 ...) as
// ANSI colour numbers (red 1, green 2, yellow 3, blue 4 ...).
constexpr std::array<int, 8> kAnsiColour = {0, 4, 2, 6, 1, 5, 3, 7};

std::string cursorTo(int row, int column) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// The descriptor of the console that shows the alternate screen, or -1.
static std::atomic<int> alternateScreenDescriptor{-1};
// A signal handler may use an atomic only when it takes no lock.
static_assert(std::atomic<int>::is_always_lock_free);

TerminalConsole::TerminalConsole(std::ostream& out, std::ostream& finalOut, ConsoleOutput kind, int signalDescriptor)
    : out_(out), finalOut_(finalOut), kind_(kind), signalDescriptor_(signalDescriptor) {}

void TerminalConsole::restoreAfterSignal() {
  static constexpr char kLeave[] = "\x1b[0m\x1b[?1049l";
  // Taking the descriptor out in one step lets only the first caller write the sequence.
  const int descriptor = alternateScreenDescriptor.exchange(-1);
  if (descriptor >= 0 && ::write(descriptor, kLeave, sizeof kLeave - 1) < 0) {
    // Nothing more can be done from a signal handler.
  }
}

TerminalConsole::~TerminalConsole() { restore(); }

ConsoleOutput TerminalConsole::standardOutputKind() {
  return isatty(STDOUT_FILENO) ? ConsoleOutput::Terminal : ConsoleOutput::PlainLines;
}

bool TerminalConsole::startedFromTerminal() {
  return isatty(STDIN_FILENO) || isatty(STDOUT_FILENO) || isatty(STDERR_FILENO);
}

// Light grey on black is the console's normal look: it is shown in the
// terminal's own colours. Foregrounds 16..31 blink.
std::string TerminalConsole::colourSequence(int foreground, int background) {
  const int colour = foreground & 15;
  const bool blinks = (foreground & 16) != 0;
  const int paper = background & 7;
  if (colour == 7 && paper == 0 && !blinks) return std::string(kDefaultColours);
  // The leading 0 ends blinking and colours set before. Foreground 30 on background 1 is colour
  // 14, blinking: 90 + 3 and 40 + 4 give "0;5;93;44".
  std::string sequence = "\x1b[0";
  if (blinks) sequence += ";5";
  sequence += ';';
  sequence += std::to_string((colour >= 8 ? 90 : 30) + kAnsiColour[colour & 7]);
  sequence += ';';
  sequence += std::to_string(40 + kAnsiColour[paper]);
  sequence += 'm';
  return sequence;
}

void TerminalConsole::enterAlternateScreen() {
  if (onAlternateScreen_) return;
  out_ << kEnterAlternateScreen << kDefaultColours << kClearScreen;
  onAlternateScreen_ = true;
  // Without a descriptor the console is not registered, so restoreAfterSignal writes nothing for
  // it.
  if (signalDescriptor_ >= 0) alternateScreenDescriptor.store(signalDescriptor_);
}

void TerminalConsole::clear() {
  row_ = 1;
  if (kind_ == ConsoleOutput::PlainLines) return;
  enterAlternateScreen();
  out_ << kDefaultColours << kClearScreen << std::flush;
}

void TerminalConsole::write(int row, int column, std::string_view cp437Text, int foreground, int background) {
  // Kept for newLine. In plain lines the position and colours are dropped, and texts follow each
  // other until newLine ends the line.
  row_ = row;
  if (kind_ == ConsoleOutput::Terminal) {
    enterAlternateScreen();
    out_ << cursorTo(row, column) << colourSequence(foreground, background);
  }
  out_ << cp437ToUtf8(cp437Text) << std::flush;
}

void TerminalConsole::newLine() {
  if (kind_ == ConsoleOutput::PlainLines) {
    out_ << '\n' << std::flush;
    return;
  }
  enterAlternateScreen();
  // Row 24 scrolls, and so does row 25 after a write there; the cursor then ends on row 24.
  if (row_ < kScrollRows) {
    ++row_;
    out_ << cursorTo(row_, 1) << std::flush;
    return;
  }
  // Scroll rows 1 to 24 only, so that row 25 stays.
  row_ = kScrollRows;
  // A line end scrolls the region only from its bottom row. Setting or resetting the region moves
  // the cursor to the top left, hence a cursorTo after each.
  out_ << "\x1b[1;" << kScrollRows << "r" << cursorTo(kScrollRows, 1) << "\n\x1b[r" << cursorTo(kScrollRows, 1)
       << std::flush;
}

void TerminalConsole::finalMessage(std::string_view cp437Text) { finalMessage_ = cp437Text; }

void TerminalConsole::restore() {
  if (kind_ == ConsoleOutput::PlainLines) return;
  if (onAlternateScreen_) {
    // Cleared first, so that a signal during the next lines does not leave the screen a second
    // time.
    if (signalDescriptor_ >= 0) alternateScreenDescriptor.store(-1);
    out_ << kDefaultColours << kLeaveAlternateScreen << std::flush;
    onAlternateScreen_ = false;
  }
  // Printed after leaving, so that it stays on the user's own screen; cleared, so that the
  // destructor does not repeat it after an explicit restore.
  if (!finalMessage_.empty()) {
    finalOut_ << cp437ToUtf8(finalMessage_) << '\n' << std::flush;
    finalMessage_.clear();
  }
}

}  // namespace horoskop
