#include "hosts/posix/termination_signals.h"

#include <atomic>

#include "hosts/posix/terminal_console.h"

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

// A stack overflow leaves no room on the stack for the handler that
// restores the terminal; it runs on a stack of its own.
alignas(16) char handlerStack[64 * 1024];

template <typename Visit>
void forEachEndingSignal(Visit visit) {
  for (int signal : TerminationSignals::kEndingSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  stack_t stack{};
  stack.ss_sp = handlerStack;
  stack.ss_size = sizeof handlerStack;
  sigaltstack(&stack, &oldStack_);
  for (int signal : kBreakSignals) install(signal, onTerminationSignal, SA_RESTART, old_[signal]);
  forEachEndingSignal([&](int signal) { install(signal, onEndingSignal, SA_RESTART | SA_ONSTACK, old_[signal]); });
}

TerminationSignals::~TerminationSignals() {
  for (int signal : kBreakSignals) sigaction(signal, &old_[signal], nullptr);
  forEachEndingSignal([&](int signal) { sigaction(signal, &old_[signal], nullptr); });
  sigaltstack(&oldStack_, nullptr);
}

bool TerminationSignals::received() { return terminationSignalled.load(); }

}  // namespace horoskop
