#include "hosts/termination_signals.h"

#include <atomic>

#include "hosts/terminal_console.h"

namespace horoskop {
namespace {

// A signal handler may do no more than set a flag; the host reads it as Ctrl+Break.
std::atomic<bool> terminationSignalled{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Restores the terminal, then lets the signal end the program as it would have.
void endBySignal(int signal) {
  TerminalConsole::restoreAfterSignal();
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  sigaction(signal, &standard, nullptr);
  raise(signal);  // delivered once the handler returns
}

// A second one while the first still waits to be noticed ends the program at
// once: it may be stuck where it never looks.
extern "C" void onTerminationSignal(int signal) {
  if (terminationSignalled.exchange(true)) endBySignal(signal);
}

extern "C" void onEndingSignal(int signal) { endBySignal(signal); }

void install(int signal, void (*handler)(int), int flags, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal, &action, &old);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  std::size_t next = 0;
  for (int signal : kBreakSignals) install(signal, onTerminationSignal, SA_RESTART, old_[next++]);
  for (int signal : kEndingSignals) install(signal, onEndingSignal, SA_RESTART, old_[next++]);
}

TerminationSignals::~TerminationSignals() {
  std::size_t next = 0;
  for (int signal : kBreakSignals) sigaction(signal, &old_[next++], nullptr);
  for (int signal : kEndingSignals) sigaction(signal, &old_[next++], nullptr);
}

bool TerminationSignals::received() { return terminationSignalled.load(); }

}  // namespace horoskop
