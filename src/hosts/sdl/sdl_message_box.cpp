#include "hosts/sdl/sdl_message_box.h"

#include <SDL.h>
#include <langinfo.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hosts/posix/quiet_standard_error.h"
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

// The length of the UTF-8 sequence that starts `text`, or 0 where none does
// (a byte of another character set in a folder's name).
std::size_t sequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(0);
  std::size_t length = 0;
  unsigned minimum = 0;
  if (first < 0x80) return 1;
  if (first >= 0xC2 && first <= 0xDF) length = 2, minimum = 0x80;
  else if (first >= 0xE0 && first <= 0xEF) length = 3, minimum = 0x800;
  else if (first >= 0xF0 && first <= 0xF4) length = 4, minimum = 0x10000;
  else return 0;
  if (text.size() < length) return 0;
  unsigned code = first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// SDL's box drops what is not UTF-8 without a trace; such a byte is shown
// as \xHH, so that the name still says where it stands.
std::string visibleUtf8(std::string_view text) {
  std::string result;
  while (!text.empty()) {
    const std::size_t length = sequenceLength(text);
    if (length == 0) {
      constexpr char kDigits[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(text.front());
      result += "\\x";
      result += kDigits[byte >> 4];
      result += kDigits[byte & 15];
      text.remove_prefix(1);
      continue;
    }
    result += text.substr(0, length);
    text.remove_prefix(length);
  }
  return result;
}

// A word longer than a line (a folder's path) in pieces of a line each,
// broken after a slash where there is one.
std::vector<std::string_view> pieces(std::string_view word) {
  std::vector<std::string_view> result;
  while (charactersIn(word) > kLineWidth) {
    std::size_t end = 0, characters = 0, lastSlash = 0;
    while (end < word.size() && characters < kLineWidth) {
      if (word[end] == '/') lastSlash = end + 1;
      end += std::max<std::size_t>(1, sequenceLength(word.substr(end)));
      ++characters;
    }
    const std::size_t cut = lastSlash > kLineWidth / 2 ? lastSlash : end;
    result.push_back(word.substr(0, cut));
    word.remove_prefix(cut);
  }
  result.push_back(word);
  return result;
}

// Each line broken at blanks into lines of at most kLineWidth characters,
// and a word longer than that into pieces.
std::string wrapped(std::string_view text) {
  std::string result;
  std::size_t lineLength = 0;
  bool lineStart = true;
  const auto newLine = [&] {
    result += '\n';
    lineLength = 0;
    lineStart = true;
  };
  while (!text.empty()) {
    const std::size_t end = text.find_first_of(" \n");
    const std::vector<std::string_view> word = pieces(text.substr(0, end));
    for (std::size_t piece = 0; piece < word.size(); ++piece) {
      const std::size_t length = charactersIn(word[piece]);
      // The pieces of one word go on lines of their own, without a blank.
      if (!lineStart && (piece > 0 || lineLength + 1 + length > kLineWidth)) newLine();
      if (!lineStart) {
        result += ' ';
        ++lineLength;
      }
      result += word[piece];
      lineLength += length;
      lineStart = false;
    }
    if (end == std::string_view::npos) break;
    if (text[end] == '\n') newLine();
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
  const std::string message = wrapped(visibleUtf8(text));
  // What a display library says in English there is not for the user's eyes.
  const QuietStandardError quiet;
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
