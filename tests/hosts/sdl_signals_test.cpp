// The window program and the signals that end it: while a read waits on a
// silent pipe, and while the terminal shows the program's alternate screen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_support.h"

namespace horoskop {
namespace {

using Clock = std::chrono::steady_clock;

// The child's exit status, or -1 when it has not ended within `limit` (it is then killed).
int exitStatusWithin(pid_t child, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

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
    EXPECT_EQ(exitStatusWithin(child, std::chrono::seconds(5)), 130);
    ::close(writer);
    EXPECT_TRUE(std::filesystem::exists(directory / "temp.dat")) << "no exit routine";
  }
}

// Without a display the program shows its message on the terminal's
// alternate screen and waits three seconds; a signal that ends it meanwhile
// leaves the terminal on its normal screen.
TEST(WindowSignals, EveryEndingSignalRestoresTheTerminal) {
  constexpr std::string_view kEnter = "\x1b[?1049h";
  constexpr std::string_view kLeave = "\x1b[?1049l";
  for (int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGUSR1}) {
    SCOPED_TRACE(strsignal(signal));
    test::TempDir directory;
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::chdir(directory.path().c_str()) != 0) ::_exit(99);
      ::unsetenv("DISPLAY");
      ::unsetenv("WAYLAND_DISPLAY");
      ::unsetenv("SDL_VIDEODRIVER");
      ::setenv("SDL_AUDIODRIVER", "dummy", 1);
      ::execl(HOROSKOP_WINDOW_PROGRAM, HOROSKOP_WINDOW_PROGRAM, static_cast<char*>(nullptr));
      ::_exit(98);
    }
    std::string shown;
    bool signalled = false;
    const auto giveUp = Clock::now() + std::chrono::seconds(20);
    while (Clock::now() < giveUp) {
      pollfd watched{terminal, POLLIN, 0};
      if (::poll(&watched, 1, 50) > 0) {
        char bytes[4096];
        const ssize_t count = ::read(terminal, bytes, sizeof bytes);
        if (count <= 0) break;  // the program has ended and closed the terminal
        shown.append(bytes, static_cast<std::size_t>(count));
      }
      if (!signalled && shown.find("VGA-Grafik-Karte") != std::string::npos) {
        ::kill(child, signal);
        signalled = true;
      }
    }
    ::close(terminal);
    ASSERT_TRUE(signalled) << shown;
    EXPECT_NE(exitStatusWithin(child, std::chrono::seconds(5)), -1);
    ASSERT_NE(shown.rfind(kEnter), std::string::npos) << shown;
    EXPECT_NE(shown.find(kLeave, shown.rfind(kEnter)), std::string::npos) << "still on the alternate screen";
  }
}

}  // namespace
}  // namespace horoskop
