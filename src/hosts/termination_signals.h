// The signals that ask the program to end (from the terminal: Ctrl+C, Ctrl+\,
// a hang-up; from the system: a request to terminate) mean Ctrl+Break while a
// TerminationSignals lives: the program ends at its next look at the
// keyboard, back on the text console with the terminal restored. Other
// signals that end a program still do, but restore the terminal first.
#pragma once

#include <array>
#include <csignal>

namespace horoskop {

class TerminationSignals {
 public:
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // True once a signal that means Ctrl+Break has come.
  static bool received();

  static constexpr std::array kBreakSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  static constexpr std::array kEndingSignals = {SIGABRT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU};

 private:
  std::array<struct sigaction, kBreakSignals.size() + kEndingSignals.size()> old_{};
};

}  // namespace horoskop
