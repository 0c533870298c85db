/*
 * Picks one German sentence for a fatal error in two stages. When both a folder and a file name
 * are given, it first looks at what stands at that place on disk and at whose file it is, and a
 * sentence found there wins. Otherwise the error number selects a pattern from a table, in its
 * form with or without a file name, and the placeholders in it are filled in. Nothing is kept
 * between calls, but the first stage reads the file system, so its answer describes the disk at
 * the time of the call, not at the time of the fault.
 */
#include "hosts/common/fatal_error_explanation.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/text_file.h"

namespace horoskop {
namespace {

// Each sentence in two forms, for a fault that concerns a file and for one
// that does not. In them, {file} is the file's name, {in} " im Ordner „…“",
// {of} " mit dem Ordner „…“" and {folder} " „…“" (all three empty without a
// folder), and {way} what the horoskop command does about it (empty without
// a folder, where there is no such command).
struct Explanation {
  ErrorNumber number = ErrorNumber::InvalidArgument;
  std::string_view withFile;
  std::string_view withoutFile;
  // Only the FileNotFound row sets this, as its two sentences are the only ones that contain
  // {way}. The text begins with "; " and has no full stop, because the pattern supplies that.
  std::string_view way = {};
};

using enum ErrorNumber;

// Each number has one row, so the order of the rows does not matter to the lookup. A number
// without a row gets kUnknown. A new row may use only the five placeholders filled in at the end
// of explainFatalError; any other would be shown as written.
constexpr std::array kExplanations = {
    Explanation{InvalidArgument,
                "Die Datei „{file}“{in} enthält einen Wert, mit dem das Horoskop nichts anfangen kann; sie ist wohl "
                "beschädigt.",
                "Das Horoskop ist auf einen Wert gestoßen, mit dem es nichts anfangen kann, wohl aus einer "
                "beschädigten Datei{in}."},
    Explanation{OutOfMemory,
                "Der Arbeitsspeicher reichte nicht, um die Datei „{file}“ zu lesen; schließen Sie andere Programme und "
                "starten Sie das Horoskop noch einmal.",
                "Der Arbeitsspeicher reichte nicht aus; schließen Sie andere Programme und starten Sie das Horoskop "
                "noch einmal."},
    Explanation{IndexOutsideList, "Die Datei „{file}“{in} hat mehr Zeilen, als das Horoskop fassen kann.",
                "Eine Liste des Horoskops ist übergelaufen; das ist ein Fehler im Programm, nicht in Ihren Daten."},
    Explanation{ChannelNotOpen,
                "Das Horoskop hat die Datei „{file}“ angesprochen, ohne sie zu öffnen; das ist ein Fehler im "
                "Programm, nicht in Ihren Daten.",
                "Das Horoskop hat eine Datei angesprochen, ohne sie zu öffnen; das ist ein Fehler im Programm, nicht "
                "in Ihren Daten."},
    Explanation{FileNotFound, "Die Datei „{file}“ fehlt{in}{way}.", "Eine Datei des Horoskops fehlt{in}{way}.",
                "; ein neuer Start über den Befehl „horoskop“ richtet die mitgelieferten Dateien dort wieder ein"},
    Explanation{WrongDirection,
                "Das Horoskop wollte die Datei „{file}“ in der falschen Richtung lesen oder schreiben; das ist ein "
                "Fehler im Programm, nicht in Ihren Daten.",
                "Das Horoskop wollte eine Datei in der falschen Richtung lesen oder schreiben; das ist ein Fehler im "
                "Programm, nicht in Ihren Daten."},
    Explanation{DeviceError,
                "Auf die Datei „{file}“{in} ist kein Zugriff möglich: Sie lässt sich nicht lesen oder schreiben, "
                "vielleicht weil der Datenträger einen Fehler meldet.",
                "Auf den Ordner{folder} ist kein Zugriff möglich: Der Datenträger meldet einen Fehler."},
    Explanation{DiskFull,
                "Auf dem Datenträger{of} ist kein Platz mehr frei; die Datei „{file}“ ließ sich nicht schreiben.",
                "Auf dem Datenträger{of} ist kein Platz mehr frei."},
    Explanation{PastEnd, "Die Datei „{file}“{in} endet zu früh; sie ist unvollständig oder beschädigt.",
                "Eine Datei des Horoskops{in} endet zu früh; sie ist unvollständig oder beschädigt."},
    Explanation{TooManyFiles,
                "Das System ließ das Horoskop die Datei „{file}“ nicht öffnen, weil schon zu viele Dateien offen sind.",
                "Das System ließ das Horoskop keine Datei mehr öffnen, weil schon zu viele Dateien offen sind."},
    Explanation{AccessRefused,
                "Der Zugriff auf die Datei „{file}“{in} wird verweigert; prüfen Sie, ob Sie dort lesen und schreiben "
                "dürfen.",
                "Der Zugriff auf den Ordner{folder} wird verweigert; prüfen Sie, ob Sie dort lesen und schreiben "
                "dürfen."},
    Explanation{PathNotFound,
                "Der Weg zur Datei „{file}“{in} ist nicht zu finden; vielleicht wurde der Ordner verschoben oder "
                "gelöscht.",
                "Der Ordner{folder} ist nicht zu finden; vielleicht wurde er verschoben oder gelöscht."},
};

// Holds no placeholder, so it reads the same with and without a file or folder.
constexpr std::string_view kUnknown = "Das Horoskop musste wegen eines Fehlers enden.";

struct Placeholder {
  // Includes the braces, as in "{in}". No name is the beginning of another, so the order in which
  // they are tried has no effect.
  std::string_view name;
  std::string value;
};

// One pass, so that a name or folder with braces in it stays as it is.
std::string filledIn(std::string_view pattern, const std::array<Placeholder, 5>& placeholders) {
  std::string text;
  // Each turn removes a whole placeholder or a single byte from the front, so the loop ends.
  while (!pattern.empty()) {
    bool replaced = false;
    for (const Placeholder& placeholder : placeholders)
      if (pattern.starts_with(placeholder.name)) {
        text += placeholder.value;
        pattern.remove_prefix(placeholder.name.size());
        replaced = true;
        break;
      }
    // The break above leaves only the inner loop. Without this line the byte after a placeholder
    // would be copied untested: in "{in}{way}" the second brace would go straight to the output
    // and {way} would never be filled in.
    if (replaced) continue;
    // Copying byte by byte keeps UTF-8 whole, since the ASCII brace that starts a placeholder
    // cannot occur inside a multi-byte character.
    text += pattern.front();
    pattern.remove_prefix(1);
  }
  return text;
}

// What helps depends on whose the file is: the personal data are asked for
// anew, the working files made anew, and every other file is one that the
// horoskop command sets up. The program's own names (person/personal_data.h,
// daily/daily_record.h, app/working_files.h; the tests hold them to those).
enum class FileRole { PersonalData, WorkingFile, Supplied };

struct NamedRole {
  std::string_view name;
  FileRole role = FileRole::Supplied;
};

// Lists only the exceptions: roleOf takes every name not found here as Supplied.
constexpr std::array kOwnFiles = {NamedRole{"daten.vga", FileRole::PersonalData},
                                  NamedRole{"durch.dat", FileRole::WorkingFile},
                                  NamedRole{"temp.dat", FileRole::WorkingFile}};

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  // Folds A to Z only and ignores the locale, so "DATEN.VGA" equals "daten.vga", while the bytes
  // of an umlaut must match exactly.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // Must come before the loop, which indexes b by the length of a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

FileRole roleOf(std::string_view file) {
  for (const NamedRole& own : kOwnFiles)
    if (sameIgnoringCase(file, own.name)) return own.role;
  return FileRole::Supplied;
}

// After "; " or "Löschen Sie …; ".
std::string_view whatComesAfterwards(FileRole role) {
  switch (role) {
    case FileRole::PersonalData: return "beim nächsten Start fragt das Horoskop Ihre Angaben neu ab";
    case FileRole::WorkingFile: return "das Horoskop legt die Datei beim nächsten Mal selbst wieder an";
    case FileRole::Supplied: break;
  }
  return "ein neuer Start über den Befehl „horoskop“ richtet die mitgelieferte Datei dort wieder ein";
}

// What stands at the file's place, where that explains the fault better
// than its number: a link that leads nowhere, or a folder.
struct AtPlace {
  enum class Kind { Other, LinkToNothing, Folder, HugeFile } kind = Kind::Other;
  // Filled only for LinkToNothing.
  std::string target;  // where the link leads
};

AtPlace whatIsAt(const std::filesystem::path& folder, std::string_view file) {
  std::error_code error;
  std::filesystem::path place = folder / std::string(file);
  // symlink_status does not follow a link, so one that leads nowhere still counts as present. If
  // the search finds no match either, place keeps the given spelling and lstat below fails. Errors
  // go into the error code instead of being thrown, and a folder that cannot be listed just ends
  // the search.
  if (!std::filesystem::exists(std::filesystem::symlink_status(place, error))) {
    // The program names its files in any letter case.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
      if (sameIgnoringCase(entry->path().filename().string(), file)) place = entry->path();
  }
  struct stat link {}, target {};
  if (::lstat(place.c_str(), &link) != 0) return {};
  // ENOENT is required because stat can also fail for a loop of links or a refused folder, where
  // saying that no file is there could be untrue. errno is read directly after the stat that set
  // it.
  if (S_ISLNK(link.st_mode) && ::stat(place.c_str(), &target) != 0 && errno == ENOENT)
    return {AtPlace::Kind::LinkToNothing, std::filesystem::read_symlink(place, error).string()};
  // Follows links, so a link to a folder is reported as a folder. Any failure left over gives
  // Other, and the error number decides.
  if (::stat(place.c_str(), &target) != 0) return {};
  if (S_ISDIR(target.st_mode)) return {AtPlace::Kind::Folder, {}};
  if (S_ISREG(target.st_mode) && target.st_size > TextFile::kLargestDataFileBytes) return {AtPlace::Kind::HugeFile, {}};
  return {};
}

// The sentence for a file in a folder the reader knows, where what is there
// or whose the file is says more than the number alone; none otherwise.
std::optional<std::string> explainedByThePlace(const FatalError& error, std::string_view folder) {
  const FileRole role = roleOf(error.file);
  const std::string named = "„" + error.file + "“ im Ordner „" + std::string(folder) + "“";
  // Made a std::string because it is joined with + below, which does not take a string_view.
  const std::string afterwards(whatComesAfterwards(role));
  const AtPlace place = whatIsAt(std::filesystem::path(folder), error.file);
  switch (place.kind) {
    case AtPlace::Kind::LinkToNothing:
      if (role == FileRole::Supplied)
        return "Die Datei " + named + " ist ein Verweis auf „" + place.target + "“, wo keine Datei ist; " + afterwards +
               ".";
      // The ending is written out here because after "dann" the German verb comes first, which the
      // word order of afterwards does not fit.
      return "Die Datei " + named + " ist ein Verweis auf „" + place.target +
             "“, wo keine Datei ist. Löschen Sie den Verweis, dann " +
             (role == FileRole::PersonalData ? "fragt das Horoskop beim nächsten Start Ihre Angaben neu ab."
                                             : "legt das Horoskop die Datei beim nächsten Mal selbst an.");
    case AtPlace::Kind::Folder:
      return "An der Stelle der Datei " + named +
             " steht ein Ordner; das Horoskop braucht dort eine Datei. Benennen Sie den Ordner um oder verschieben "
             "Sie ihn; " + afterwards + ".";
    case AtPlace::Kind::HugeFile:
      // Size explains only a lack of memory. For another number the break leads on to the checks
      // below, so an oversized personal data file with PastEnd still gets its own sentence.
      if (error.number != ErrorNumber::OutOfMemory) break;
      return "Die Datei " + named +
             " ist weit größer als jede, die das Horoskop schreibt; sie ist wohl beschädigt. Löschen Sie sie; " +
             afterwards + ".";
    case AtPlace::Kind::Other:
      break;
  }
  // From here on only the number is left to go by, and the table's wording serves the other roles.
  if (role != FileRole::PersonalData) return std::nullopt;
  switch (error.number) {
    case ErrorNumber::PastEnd:
      return "Die Datei " + named + " endet zu früh: Es fehlen Angaben darin. Löschen Sie die Datei; " + afterwards +
             ".";
    case ErrorNumber::InvalidArgument:
      return "Die Datei " + named + " enthält einen Wert, mit dem das Horoskop nichts anfangen kann. Löschen Sie die "
             "Datei; " + afterwards + ".";
    case ErrorNumber::FileNotFound:
      return "Die Datei " + named + " fehlt; " + afterwards + ".";
    default:
      return std::nullopt;
  }
}

}  // namespace

std::string explainFatalError(const FatalError& error, std::string_view folder) {
  if (!folder.empty() && !error.file.empty())
    if (auto sentence = explainedByThePlace(error, folder)) return *sentence;
  std::string_view pattern = kUnknown;
  std::string_view way;
  for (const Explanation& explanation : kExplanations)
    if (explanation.number == error.number) {
      // The forms without a file contain no {file}, so its empty value is never needed.
      pattern = error.file.empty() ? explanation.withoutFile : explanation.withFile;
      way = explanation.way;
    }
  // The leading blank belongs to the value, so that an empty folder leaves no gap: "fehlt{in}."
  // becomes "fehlt im Ordner „X“." for folder X and "fehlt." without one.
  const std::string quoted = folder.empty() ? std::string() : " „" + std::string(folder) + "“";
  return filledIn(pattern, {{{"{file}", error.file},
                             {"{in}", folder.empty() ? std::string() : " im Ordner" + quoted},
                             {"{of}", folder.empty() ? std::string() : " mit dem Ordner" + quoted},
                             {"{folder}", quoted},
                             {"{way}", folder.empty() ? std::string() : std::string(way)}}});
}

}  // namespace horoskop
