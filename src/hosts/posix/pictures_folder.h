// Where the window's screenshots go: the user's pictures folder as the XDG user
// directories name it, and a file name from the date and time.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace horoskop {

// XDG_PICTURES_DIR from the text of a user-dirs.dirs file ("$HOME/Bilder" or an
// absolute path), with $HOME replaced; nothing when the file does not set it.
std::optional<std::filesystem::path> picturesFolderFromUserDirs(std::string_view userDirsText,
                                                                const std::filesystem::path& home);

// The pictures folder of this user: $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs), else ~/Pictures. It may not exist yet.
std::filesystem::path picturesFolder();

// "horoskop-2024-05-01-134507.png"; a serial above 1 is appended ("...-2.png")
// so that two shots within one second do not overwrite each other.
std::string screenshotFileName(const std::tm& localTime, int serial);

// A file in the pictures folder (created when missing) that does not exist yet;
// nothing when the folder cannot be created.
std::optional<std::filesystem::path> newScreenshotPath(const std::tm& localTime);

}  // namespace horoskop
