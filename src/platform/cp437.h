// Code page 437: the byte encoding of every text of the system, and its
// conversion to and from Unicode for the terminal, the keyboard and tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace horoskop {

// The Unicode code point that the VGA font shows for a byte (00h-1Fh and 7Fh
// are the graphic characters: 01h is U+263A, 7Fh is U+2302; 00h is U+0000).
char32_t cp437ToUnicode(std::uint8_t byte);

// The byte for a code point, if code page 437 has it.
std::optional<std::uint8_t> unicodeToCp437(char32_t codePoint);

// A code page 437 text as UTF-8; byte 00h becomes a blank.
std::string cp437ToUtf8(std::string_view text);

// A UTF-8 text as code page 437; characters that code page 437 lacks, and bytes
// that are not valid UTF-8, are dropped.
std::string utf8ToCp437(std::string_view text);

// The code points of a UTF-8 text; invalid bytes are skipped.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(char32_t codePoint);

}  // namespace horoskop
