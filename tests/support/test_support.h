// Helpers shared by the tests: temporary working directories, fixture copies,
// runs of the headless runner, and checks of raster facts.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "support/temporary_folder.h"

namespace horoskop::test {

// Sanitizer builds: their allocator reports running out of memory itself,
// their leak check cannot run under a tracer, and their runtime makes system
// calls of its own, so a fault injected by count may hit it instead.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// A test's own folder under the system's temporary folder, removed at its end.
class TempDir : public TemporaryFolder {
 public:
  TempDir() : TemporaryFolder("horoskop-test-") {}
  // Copies a fixture directory (tests/fixtures/NAME) into this one.
  void copyFixture(const std::string& fixture) const;
};

struct SimResult {
  int exitStatus = -1;
  std::string output;  // what the program wrote to the text console (UTF-8)
};

// Runs horoskop-sim with the given arguments (each one word, quoted for the shell).
SimResult runSim(const std::vector<std::string>& arguments);
// The same under another command (strace, prlimit, env ...), whose words come first.
SimResult runSimUnder(const std::vector<std::string>& command, const std::vector<std::string>& arguments);

std::filesystem::path fixturePath(const std::string& name);

// The number of the fatal run-time error that `action` ends with; 0 when it
// ends normally.
int fatalErrorNumber(const std::function<void()>& action);

// The lines of a file's bytes, each ended by CR LF; a file that ends in the
// middle of a line fails the calling test.
std::vector<std::string> linesOf(const std::string& bytes);

// A child process's exit status (128 + the signal that ended it), or -1 when
// it has not ended within `limit` (it is then killed).
int exitStatusWithin(pid_t child, std::chrono::seconds limit);

}  // namespace horoskop::test
