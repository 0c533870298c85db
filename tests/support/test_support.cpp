/*
 * Runs programs for the tests and turns what they did into values a test can compare. For a run
 * through the shell, the words are quoted and joined, the output is read to its end, and then the
 * exit status is collected. The other helpers stand alone: they copy fixtures, split CR LF text,
 * catch a fatal error's number and wait for a child against a deadline.
 */
#include "support/test_support.h"

#include <array>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include "platform/fatal_error.h"

namespace horoskop::test {

std::filesystem::path fixturePath(const std::string& name) { return std::filesystem::path(HOROSKOP_FIXTURES) / name; }

void TempDir::copyFixture(const std::string& fixture) const {
  std::filesystem::copy(fixturePath(fixture), path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

namespace {

std::string shellQuote(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) {
    // Nothing can be escaped inside single quotes, so the quoting closes, adds an escaped quote
    // and reopens: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted.append("'\\''");
    else
      quoted.push_back(c);
  }
  quoted.push_back('\'');
  return quoted;
}

}  // namespace

SimResult runSim(const std::vector<std::string>& arguments) { return runSimUnder({}, arguments); }

SimResult runSimUnder(const std::vector<std::string>& prefix, const std::vector<std::string>& arguments) {
  std::string command;
  for (const auto& word : prefix) command += shellQuote(word) + " ";
  command += shellQuote(HOROSKOP_SIM);
  for (const auto& argument : arguments) command += " " + shellQuote(argument);
  SimResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start horoskop-sim");
  std::array<char, 4096> buffer{};
  std::size_t count = 0;
  while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), count);
  // Comes after the read loop: a child still writing to a full pipe would never end, and pclose
  // waits for its end.
  const int status = pclose(pipe);
  result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // For "a\r\nb\r\n" start goes 0, 3, 6, which is the size; empty input gives no lines and passes
  // too.
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "the file ends in the middle of a line";
  return lines;
}

int fatalErrorNumber(const std::function<void()>& action) {
  try {
    action();
  } catch (const FatalError& error) {
    return numberOf(error.number);
  }
  return 0;
}

int exitStatusWithin(pid_t child, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    // The steady clock keeps the limit true when the system time is changed. After the kill, a
    // blocking wait reaps the child so that no zombie stays.
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace horoskop::test
