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
  // Every other signal whose default action ends the program, crashes
  // included, and the real-time signals (SIGRTMIN to SIGRTMAX, known only at
  // run time); not SIGXFSZ, which the program ignores so that a limit on
  // file sizes is a full disk, nor SIGPIPE, which it ignores so that an
  // output nobody reads is a failed write (prepareStandardStreams).
  static constexpr std::array kEndingSignals = {SIGABRT, SIGALRM, SIGUSR1, SIGUSR2,   SIGXCPU, SIGSEGV,
                                                SIGBUS,  SIGFPE,  SIGILL,  SIGTRAP,   SIGSYS,  SIGVTALRM,
                                                SIGPROF, SIGIO,   SIGSTKFLT, SIGPWR};

 private:
  std::array<struct sigaction, NSIG> old_{};  // by signal number
  stack_t oldStack_{};
};

}  // namespace horoskop
