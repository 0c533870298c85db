#include "hosts/sdl/sdl_message_box.h"

#include <SDL.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "hosts/posix/termination_signals.h"

namespace horoskop {
namespace {

constexpr int kNoDisplay = 3;

// SDL draws the box in a process of its own, which must end with this one:
// both are the only members of this process's group.
extern "C" void endBoxGroup(int) { ::kill(0, SIGKILL); }

void endWhenParentEnds() { ::prctl(PR_SET_PDEATHSIG, SIGTERM); }

// SDL's box shows each line as it is, however long.
constexpr std::size_t kLineWidth = 64;  // characters

std::size_t charactersIn(std::string_view utf8) {
  std::size_t count = 0;
  for (const char byte : utf8) count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  return count;
}

// Each line broken at blanks into lines of at most kLineWidth characters
// where the words allow.
std::string wrapped(std::string_view text) {
  std::string result;
  std::size_t lineLength = 0;
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(" \n");
    const std::string_view word = text.substr(0, end);
    const std::size_t length = charactersIn(word);
    if (!lineStart && lineLength + 1 + length > kLineWidth) {
      result += '\n';
      lineLength = 0;
      lineStart = true;
    }
    if (!lineStart) {
      result += ' ';
      ++lineLength;
    }
    result += word;
    lineLength += length;
    lineStart = false;
    if (end == std::string_view::npos) break;
    if (text[end] == '\n') {
      result += '\n';
      lineLength = 0;
      lineStart = true;
    }
    text.remove_prefix(end + 1);
  }
  return result;
}

// SDL's X11 box draws in the character set of the locale that the
// environment names, and stops at the first character it cannot show there;
// the text is UTF-8, whatever the locale (none at all, from a bare desktop
// session's launcher).
void useUtf8Locale() {
  if (std::setlocale(LC_ALL, "") != nullptr && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  ::setenv("LC_ALL", "C.UTF-8", 1);
}

}  // namespace

int runMessageBoxProgram(std::string_view text) {
  ::setpgid(0, 0);
  struct sigaction action {};
  action.sa_handler = ::getpgrp() == ::getpid() ? endBoxGroup : SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int signal : TerminationSignals::kBreakSignals) sigaction(signal, &action, nullptr);
  endWhenParentEnds();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  useUtf8Locale();
  const std::string message = wrapped(text);
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Horoskop", message.c_str(), nullptr) == 0 ? 0 : kNoDisplay;
}

void showMessageBox(std::string_view text, const std::function<bool()>& endRequested) {
  const std::string message(text);
  const pid_t parent = ::getpid();
  const pid_t box = ::fork();
  if (box < 0) return;
  if (box == 0) {
    // Only calls that are safe between fork and exec in a program with threads.
    endWhenParentEnds();
    if (::getppid() != parent) ::_exit(0);  // already gone
    ::execl("/proc/self/exe", "horoskop", "--message", message.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polled, so that a signal that asks this program to end closes the box too.
  constexpr auto kPoll = std::chrono::milliseconds(20);
  while (true) {
    int status = 0;
    const pid_t ended = ::waitpid(box, &status, WNOHANG);
    if (ended == box || (ended < 0 && errno != EINTR)) return;
    if (endRequested()) {
      ::kill(box, SIGTERM);
      while (::waitpid(box, &status, 0) < 0 && errno == EINTR) {}
      return;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

}  // namespace horoskop
