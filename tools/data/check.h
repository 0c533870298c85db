// The check of a data directory: every fault that the program would meet in
// its files, found by reading them with the program's own file channel.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace horoskop::data {

struct Fault {
  std::string file;  // the name within the directory
  long line = 0;     // 1-based; 0 when the fault concerns the whole file
  long column = 0;   // 1-based; 0 when no column applies
  std::string message;
};

// A user's own folder, or a folder of data shared by all users (the installed
// one): each user's program writes its files in a folder of its own, so in a
// shared folder the files the program writes are no concern of the check.
enum class DataFolder { Own, Shared };

std::vector<Fault> checkDataDirectory(const std::filesystem::path& directory, DataFolder folder = DataFolder::Own);

// "DIR/2.vga:17:24: message" (line and column left out where they are 0).
std::string describeFault(const std::filesystem::path& directory, const Fault& fault);

}  // namespace horoskop::data
