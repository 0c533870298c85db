#include "person/personal_data.h"

#include <array>
#include <cstdint>

namespace horoskop {
namespace {

struct CaseMapping {
  std::uint8_t lower = 0;
  std::uint8_t upper = 0;
};

// The accented letters that have a capital in code page 437 and are upper-cased;
// every other accented letter (è, â, ë ...) and ß stay as typed.
constexpr std::array<CaseMapping, 7> kAccentedCapitals = {{
    {0x84, 0x8E},  // ä Ä
    {0x94, 0x99},  // ö Ö
    {0x81, 0x9A},  // ü Ü
    {0x82, 0x90},  // é É
    {0xA4, 0xA5},  // ñ Ñ
    {0x86, 0x8F},  // å Å
    {0x87, 0x80},  // ç Ç
}};

std::uint8_t upperCaseByte(std::uint8_t byte) {
  if (byte >= 'a' && byte <= 'z') return static_cast<std::uint8_t>(byte - 'a' + 'A');
  for (const CaseMapping& mapping : kAccentedCapitals)
    if (byte == mapping.lower) return mapping.upper;
  return byte;
}

}  // namespace

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(upperCaseByte(static_cast<std::uint8_t>(c)));
  return result;
}

void writePersonalData(TextFile& files, PersonalData& personal, std::string_view typedFirstName,
                       std::string_view typedLastName) {
  personal.firstName = upperCase(typedFirstName);
  personal.lastName = upperCase(typedLastName);
  // The new file takes the place of the old one whole when it is closed, or
  // not at all; it is on the disk by then, since it is what the program keeps.
  files.openForWriting(kFileChannel, kPersonalDataFile, TextFile::Persistence::SyncedToDisk);
  for (const std::string_view field : {std::string_view(personal.firstName), std::string_view(personal.lastName),
                                       std::string_view(personal.birthDate), personal.sign.text()}) {
    files.writeText(kFileChannel, field);
    files.endLine(kFileChannel);
  }
  files.close(kFileChannel);
}

void readPersonalData(TextFile& files, PersonalData& personal) {
  files.openForReading(kFileChannel, kPersonalDataFile);
  // Exactly four lines and no end test: a shorter file is an error, more lines are ignored.
  for (std::string* field : {&personal.firstName, &personal.lastName, &personal.birthDate})
    *field = files.readLine(kFileChannel);
  personal.sign = files.readLine(kFileChannel);
  files.close(kFileChannel);
}

void deletePersonalData(TextFile& files) { files.deleteFile(kPersonalDataFile); }

}  // namespace horoskop
