// The window program and the signals that end it: while a read waits on a
// silent pipe, and while the terminal shows the program's alternate screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace horoskop {
namespace {

using Clock = std::chrono::steady_clock;

// True once the program itself (not the child before it starts the program) has the file open.
bool readsFrom(pid_t child, const std::filesystem::path& file) {
  std::error_code error;
  const auto process = std::filesystem::path("/proc") / std::to_string(child);
  if (std::filesystem::read_symlink(process / "exe", error) != std::filesystem::canonical(HOROSKOP_WINDOW_PROGRAM))
    return false;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(child) + "/fd", error))
    if (std::filesystem::read_symlink(entry.path(), error) == file) return true;
  return false;
}

// The daily message file is a pipe whose writer says nothing: SIGTERM and
// SIGINT end the program as Ctrl+Break does (status 130, no exit routine).
TEST(WindowSignals, EndTheProgramWhileAReadWaitsOnASilentPipe) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    test::TempDir directory;
    directory.copyFixture("basic");
    directory.write("temp.dat", "x");
    const auto pipe = directory / "water.vga";
    std::filesystem::remove(pipe);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int writer = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);  // held open, never written
    ASSERT_GE(writer, 0);
    const pid_t child = ::fork();
    if (child == 0) {
      if (::chdir(directory.path().c_str()) != 0) ::_exit(99);
      ::setenv("SDL_VIDEODRIVER", "dummy", 1);
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDOUT_FILENO);
      ::execl(HOROSKOP_WINDOW_PROGRAM, HOROSKOP_WINDOW_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(98);
    }
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (!readsFrom(child, pipe) && Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(readsFrom(child, pipe)) << "the program never opened the pipe";
    ::kill(child, signal);
    EXPECT_EQ(test::exitStatusWithin(child, std::chrono::seconds(5)), 130);
    ::close(writer);
    EXPECT_TRUE(std::filesystem::exists(directory / "temp.dat")) << "no exit routine";
  }
}

// Without a display the program shows its message on the terminal's
// alternate screen and waits three seconds; a signal that ends it meanwhile
// leaves the terminal on its normal screen: those that mean Ctrl+Break end
// the program as that does, every other one (a crash too) ends it by the
// signal itself once the terminal is restored.
TEST(WindowSignals, EveryEndingSignalRestoresTheTerminal) {
  constexpr std::string_view kEnter = "\x1b[?1049h";
  constexpr std::string_view kLeave = "\x1b[?1049l";
  constexpr int kBreakSignals[] = {SIGHUP, SIGQUIT, SIGTERM, SIGINT};
  const std::vector<int> kSignals = {SIGHUP,  SIGQUIT, SIGTERM, SIGINT,  SIGUSR1,   SIGUSR2, SIGABRT,   SIGALRM,
                                     SIGXCPU, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,    SIGTRAP, SIGSYS,
                                     SIGVTALRM, SIGPROF, SIGIO, SIGSTKFLT, SIGPWR, SIGRTMIN, SIGRTMIN + 7, SIGRTMAX};
  // All at once, each on a terminal of its own: every run waits for its three seconds.
  struct Run {
    int signal = 0;
    test::TempDir directory;
    int terminal = -1;
    pid_t child = -1;
    std::string shown;
    bool signalled = false, ended = false;
  };
  std::vector<std::unique_ptr<Run>> runs;
  for (int signal : kSignals) {
    auto run = std::make_unique<Run>();
    run->signal = signal;
    run->child = ::forkpty(&run->terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(run->child, 0);
    if (run->child == 0) {
      if (::chdir(run->directory.path().c_str()) != 0) ::_exit(99);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::unsetenv("SDL_VIDEODRIVER");
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(HOROSKOP_WINDOW_PROGRAM, HOROSKOP_WINDOW_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(98);
    }
    runs.push_back(std::move(run));
  }
  const auto giveUp = Clock::now() + std::chrono::seconds(30);
  const auto allEnded = [&] {
    return std::all_of(runs.begin(), runs.end(), [](const auto& run) { return run->ended; });
  };
  while (Clock::now() < giveUp && !allEnded()) {
    std::vector<pollfd> watched;
    for (const auto& run : runs) watched.push_back({run->ended ? -1 : run->terminal, POLLIN, 0});
    ::poll(watched.data(), watched.size(), 50);
    for (std::size_t i = 0; i < runs.size(); ++i) {
      Run& run = *runs[i];
      if (run.ended || watched[i].revents == 0) continue;
      char bytes[4096];
      const ssize_t count = ::read(run.terminal, bytes, sizeof bytes);
      if (count <= 0) {
        run.ended = true;  // the program has ended and closed the terminal
        continue;
      }
      run.shown.append(bytes, static_cast<std::size_t>(count));
      if (!run.signalled && run.shown.find("VGA-Grafik-Karte") != std::string::npos) {
        ::kill(run.child, run.signal);
        run.signalled = true;
      }
    }
  }
  for (const auto& run : runs) {
    SCOPED_TRACE(strsignal(run->signal));
    ::close(run->terminal);
    const int status = test::exitStatusWithin(run->child, std::chrono::seconds(5));
    ASSERT_TRUE(run->signalled) << run->shown;
    const bool meansBreak = std::find(std::begin(kBreakSignals), std::end(kBreakSignals), run->signal) !=
                            std::end(kBreakSignals);
    if (meansBreak) {
      EXPECT_NE(status, -1);
    } else {
      EXPECT_EQ(status, 128 + run->signal) << "ended by the signal itself";
    }
    const std::string& shown = run->shown;
    ASSERT_NE(shown.rfind(kEnter), std::string::npos) << shown;
    EXPECT_NE(shown.find(kLeave, shown.rfind(kEnter)), std::string::npos) << "still on the alternate screen";
    if (!meansBreak) {
      EXPECT_TRUE(shown.ends_with(kLeave)) << shown;
    }
  }
}

}  // namespace
}  // namespace horoskop
