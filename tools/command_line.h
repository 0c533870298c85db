// How the tools meet their command line: --help and --version print to
// standard output and end with status 0; a usage error is one line on standard
// error, with a pointer to --help, and ends with status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

namespace horoskop::tools {

constexpr int kUsageErrorStatus = 2;

inline int reportUsageError(const std::string& tool, std::string message) {
  for (char& c : message)
    if (c == '\n' || c == '\r') c = ' ';
  while (!message.empty() && message.back() == ' ') message.pop_back();
  std::cerr << tool << ": " << message << " (" << tool << " --help lists the options)\n";
  return kUsageErrorStatus;
}

// The exit status when the command line ends the run already (help, version
// or a usage error); nothing when the tool is to go on.
inline std::optional<int> parseCommandLine(CLI::App& app, const std::string& tool, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& done) {
    return app.exit(done);
  } catch (const CLI::ParseError& error) {
    return reportUsageError(tool, error.what());
  }
  return std::nullopt;
}

// What is still buffered for standard output goes out now; should that fail,
// or have failed before (a full disk, /dev/full), the run fails with
// `failure` and says so, instead of ending with `status` as if all was written.
inline int finishStandardOutput(const std::string& tool, int status, int failure) {
  std::cout.flush();
  const bool written = static_cast<bool>(std::cout) && std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (written) return status;
  std::cerr << tool << ": cannot write the standard output\n";
  return status != 0 ? status : failure;
}

}  // namespace horoskop::tools
