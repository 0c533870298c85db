// horoskop-data: makes and checks the program's data files.
//   signs     the twelve sign data files for a range of days
//   messages  the daily message file for a window of days
//   picture   a PNG image to a picture file, or a picture file to a PNG image
//   check     every fault that the program would meet in a data directory
//   explain   what the program makes of one day's record of one sign
#include <CLI/CLI.hpp>

#include <array>
#include <iostream>
#include <string_view>

#include "check.h"
#include "civil_date.h"
#include "command_line.h"
#include "daily/daily_message.h"
#include "daily/daily_record.h"
#include "data_files.h"
#include "explain.h"
#include "picture.h"
#include "platform/replacement_file.h"

namespace {

using namespace horoskop::data;

// A command line that names no valid day, sign or file pair: reported as a usage error.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

DayNumber dayFromOption(const std::string& text, const std::string& option) {
  const auto date = parseDate(text);
  if (!date) throw UsageError(option + ": \"" + text + "\" is not a day in the form DD.MM.YYYY");
  return dayNumber(*date);
}

bool isPng(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".png";
}

int convertPicture(const std::filesystem::path& input, const std::filesystem::path& output) {
  if (isPng(input) == isPng(output)) throw UsageError("picture: one of the two files must be a .png, the other not");
  if (isPng(input))
    writePictureFile(output, readPng(input));
  else
    writePng(output, readPictureFile(input));
  return 0;
}

int checkDirectory(const std::filesystem::path& directory, DataFolder folder) {
  if (folder == DataFolder::Shared)
    std::cout << "Gemeinsamer Datenordner " << directory.string()
              << ": Die persönlichen Dateien (daten.vga, durch.dat und die Arbeitsdateien) legt das Horoskop im "
                 "eigenen Ordner jedes Benutzers an; hier werden sie nicht geprüft.\n";
  const auto faults = checkDataDirectory(directory, folder);
  for (const Fault& fault : faults) std::cout << describeFault(directory, fault) << "\n";
  return faults.empty() ? 0 : 1;
}

constexpr std::array<std::string_view, 5> kSubcommands{"signs", "messages", "picture", "check", "explain"};

// The first word that is no option names the subcommand; the tool has no
// option of its own that takes a value.
std::optional<std::string> unknownSubcommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with("-")) continue;
    for (std::string_view known : kSubcommands)
      if (word == known) return std::nullopt;
    return std::string(word);
  }
  return std::nullopt;
}

}  // namespace

static int runTool(int argc, char** argv) {
  CLI::App app{"Makes and checks the data files of the horoscope."};
  app.require_subcommand(1);

  // By default the sign data files end on the day the program's date error names.
  std::string from = "01.01.1994", to(horoskop::kLastCoveredDate), messagesFrom = "01.01.2026", explainDate, signText;
  std::filesystem::path signDirectory = ".", messageFile = std::string(horoskop::kMessageFileName), pictureInput,
                        pictureOutput,
                        checkDirectoryPath, explainDirectory = ".";
  long days = 2000;
  bool refresh = false, sharedFolder = false;

  auto* signs = app.add_subcommand("signs", "Write 1.vga ... 12.vga, one record a day");
  signs->add_option("--from", from, "first day, DD.MM.YYYY")->capture_default_str();
  signs->add_option("--to", to, "last day, DD.MM.YYYY")->capture_default_str();
  signs->add_option("--out", signDirectory, "directory to write to")->capture_default_str();

  auto* messages = app.add_subcommand("messages", "Write the daily message file");
  messages->add_option("--from", messagesFrom, "first day, DD.MM.YYYY")->capture_default_str();
  messages->add_option("--days", days, "number of days, at most 2000")->capture_default_str();
  messages->add_option("--out", messageFile, "file to write")->capture_default_str();
  messages->add_flag("--refresh", refresh, "leave the file alone when it already has a line for the first day");

  auto* picture = app.add_subcommand("picture", "Convert a PNG to a picture file or back (by the file names)");
  picture->add_option("input", pictureInput, "the file to read")->required();
  picture->add_option("output", pictureOutput, "the file to write")->required();

  auto* check = app.add_subcommand("check", "Report every fault the program would meet in a data directory");
  check->add_option("directory", checkDirectoryPath, "the data directory")->required();
  check->add_flag("--shared", sharedFolder,
                  "a folder shared by all users, such as the installed data: leave out the files the program writes");

  auto* explain = app.add_subcommand("explain", "Show what the program makes of one day's record");
  explain->add_option("date", explainDate, "the day, DD.MM.YYYY")->required();
  explain->add_option("sign", signText, "the sign: 1-12 or its name")->required();
  explain->add_option("--dir", explainDirectory, "the data directory")->capture_default_str();

  app.set_version_flag("--version", "horoskop-data " HOROSKOP_VERSION, "print the version and exit");
  if (const auto word = unknownSubcommand(argc, argv))
    return horoskop::tools::reportUsageError(
        "horoskop-data", "unknown subcommand \"" + *word + "\": signs, messages, picture, check or explain");
  if (const auto status = horoskop::tools::parseCommandLine(app, "horoskop-data", argc, argv)) return *status;
  try {
    if (*signs) {
      writeSignFiles(signDirectory, dayFromOption(from, "--from"), dayFromOption(to, "--to"));
    } else if (*messages) {
      const DayNumber first = dayFromOption(messagesFrom, "--from");
      // What an earlier run that was killed left beside the file goes, written
      // or not; not beside a device or pipe (/dev/stdout).
      std::error_code unknown;
      if (!std::filesystem::is_other(std::filesystem::status(messageFile, unknown)))
        horoskop::removeAbandonedTemporaries(messageFile.parent_path());
      if (!(refresh && messageFileCovers(messageFile, first))) writeMessageFile(messageFile, first, days);
    } else if (*picture) {
      return convertPicture(pictureInput, pictureOutput);
    } else if (*check) {
      return checkDirectory(checkDirectoryPath, sharedFolder ? DataFolder::Shared : DataFolder::Own);
    } else if (*explain) {
      const auto sign = parseSign(signText);
      if (!sign) throw UsageError("\"" + signText + "\" is no sign: give 1-12 or a name such as Fische");
      const auto date = parseDate(explainDate);
      if (!date) throw UsageError("\"" + explainDate + "\" is not a day in the form DD.MM.YYYY");
      std::cout << explainDay(explainDirectory, *date, *sign);
    }
  } catch (const UsageError& error) {
    return horoskop::tools::reportUsageError("horoskop-data", error.what());
  } catch (const ToolError& error) {
    std::cerr << "horoskop-data: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "horoskop-data: " << error.what() << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  return horoskop::tools::finishStandardOutput("horoskop-data", runTool(argc, argv), 1);
}
