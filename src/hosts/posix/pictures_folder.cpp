/*
 * Finds the path for a new screenshot. newScreenshotPath gets the folder from picturesFolder,
 * creates it when needed and tries names from screenshotFileName until one is free. picturesFolder
 * reads the user-dirs.dirs text afresh on each call, lets picturesFolderFromUserDirs look for the
 * setting and falls back to a folder under home. The picture file itself is not created here.
 */
#include "hosts/posix/pictures_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace horoskop {
namespace {

constexpr std::string_view kPicturesKey = "XDG_PICTURES_DIR=";
constexpr std::string_view kHomePrefix = "$HOME";
constexpr int kMaxSerial = 1000;

std::string_view trimmedLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The value of a line as the shell would read it: "..." with \" \\ \$ \` escapes.
std::optional<std::string> quotedValue(std::string_view text) {
  if (text.empty() || text.front() != '"') return std::nullopt;
  std::string value;
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') return value;
    // The character after a backslash is taken as it is, so an escaped quote does not end the
    // value.
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    value.push_back(text[i]);
  }
  // No closing quote: the caller skips such a line.
  return std::nullopt;
}

std::filesystem::path homeFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::filesystem::path(home) : std::filesystem::path("/");
}

// A file that cannot be opened gives an empty text, which sets no folder, so picturesFolder falls
// back without a check of its own.
std::string readWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view userDirsText,
                                                                const std::filesystem::path& home) {
  std::optional<std::filesystem::path> folder;
  std::size_t start = 0;
  // After the last line, end + 1 passes the size and ends the loop, with or without a final line
  // end: a text of 3 characters with a line end at 1 has starts 0 and 2, then 4.
  while (start <= userDirsText.size()) {
    const std::size_t end = std::min(userDirsText.find('\n', start), userDirsText.size());
    const std::string_view line = trimmedLeft(userDirsText.substr(start, end - start));
    start = end + 1;
    if (!line.starts_with(kPicturesKey)) continue;
    const std::optional<std::string> value = quotedValue(line.substr(kPicturesKey.size()));
    if (!value) continue;
    const std::string_view text = *value;
    // The later line wins, as when the shell reads the file.
    if (text == kHomePrefix) {
      folder = home;
    } else if (text.starts_with("$HOME/")) {
      // The slash goes along with $HOME: a path that begins with one is absolute and would replace
      // home instead of extending it.
      folder = home / text.substr(kHomePrefix.size() + 1);
    } else if (text.starts_with('/')) {
      folder = std::filesystem::path(text);
    }
  }
  return folder;
}

std::filesystem::path picturesFolder() {
  const std::filesystem::path home = homeFolder();
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset.
  const std::filesystem::path config =
      configHome && *configHome == '/' ? std::filesystem::path(configHome) : home / ".config";
  if (auto folder = picturesFolderFromUserDirs(readWholeFile(config / "user-dirs.dirs"), home)) return *folder;
  return home / "Pictures";
}

std::string screenshotFileName(const std::tm& localTime, int serial) {
  char name[64];
  std::snprintf(name, sizeof name, "horoskop-%04d-%02d-%02d-%02d%02d%02d", localTime.tm_year + 1900,
                localTime.tm_mon + 1, localTime.tm_mday, localTime.tm_hour, localTime.tm_min, localTime.tm_sec);
  std::string file = name;
  if (serial > 1) {
    file += '-';
    file += std::to_string(serial);
  }
  return file + ".png";
}

std::optional<std::filesystem::path> newScreenshotPath(const std::tm& localTime) {
  const std::filesystem::path folder = picturesFolder();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // This test decides, not the error from create_directories: what matters is that a folder stands
  // there now.
  if (!std::filesystem::is_directory(folder, error)) return std::nullopt;
  for (int serial = 1; serial <= kMaxSerial; ++serial) {
    std::filesystem::path file = folder / screenshotFileName(localTime, serial);
    if (!std::filesystem::exists(file, error)) return file;
  }
  return std::nullopt;
}

}  // namespace horoskop
