/*
 * Picks the German sentence for a fatal error and fills in the file, the folder and the advice.
 * explainFatalError looks the number up in a constant table with two patterns per number and falls
 * back to a general sentence. filledIn then replaces the placeholders, whose values bring their
 * own blanks, quotation marks and punctuation, so that a pattern still reads correctly when some
 * of them are empty.
 */
#include "platform/fatal_error_explanation.h"

#include <array>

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
  // Only the FileNotFound entry sets it, and only that entry's patterns contain {way}.
  std::string_view way = {};
};

using enum ErrorNumber;

// One entry for each ErrorNumber, in any order, since the lookup compares numbers. A pattern sets
// no blank before {in}, {of} or {folder}, because their values begin with one: "fehlt{in}" becomes
// "fehlt im Ordner „/h“" for the folder /h and plain "fehlt" without a folder.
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

// Kept for a number without an entry in the table, so that the reader gets a sentence even then.
constexpr std::string_view kUnknown = "Das Horoskop musste wegen eines Fehlers enden.";

// The name includes its braces; the closing one keeps a name from being the beginning of another,
// so the order of the placeholders does not matter.
struct Placeholder {
  std::string_view name;
  std::string value;
};

// One pass, so that a name or folder with braces in it stays as it is.
std::string filledIn(std::string_view pattern, const std::array<Placeholder, 5>& placeholders) {
  std::string text;
  // Each round takes at least one byte off the pattern, so the loop ends.
  while (!pattern.empty()) {
    bool replaced = false;
    for (const Placeholder& placeholder : placeholders)
      if (pattern.starts_with(placeholder.name)) {
        text += placeholder.value;
        pattern.remove_prefix(placeholder.name.size());
        replaced = true;
        break;
      }
    if (replaced) continue;
    // Umlauts and quotation marks take several bytes in UTF-8 and survive this, since their bytes
    // are passed on unchanged and in order. A brace that begins no known placeholder is copied
    // too.
    text += pattern.front();
    pattern.remove_prefix(1);
  }
  return text;
}

}  // namespace

std::string explainFatalError(const FatalError& error, std::string_view folder) {
  std::string_view pattern = kUnknown;
  std::string_view way;
  // The loop needs no early exit: a number occurs only once in the table.
  for (const Explanation& explanation : kExplanations)
    if (explanation.number == error.number) {
      // The patterns for an empty file name do not contain {file}, so no empty pair of quotation
      // marks can appear.
      pattern = error.file.empty() ? explanation.withoutFile : explanation.withFile;
      way = explanation.way;
    }
  const std::string quoted = folder.empty() ? std::string() : " „" + std::string(folder) + "“";
  // The names must be spelled as in the patterns, or the placeholder itself would show in the
  // sentence. The advice is dropped without a folder because its "dort" refers to the one that
  // {in} names.
  return filledIn(pattern, {{{"{file}", error.file},
                             {"{in}", folder.empty() ? std::string() : " im Ordner" + quoted},
                             {"{of}", folder.empty() ? std::string() : " mit dem Ordner" + quoted},
                             {"{folder}", quoted},
                             {"{way}", folder.empty() ? std::string() : std::string(way)}}});
}

}  // namespace horoskop
