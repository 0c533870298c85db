/*
 * Checks the bytes of a WAV file built in memory, header fields first and then the samples, and
 * that writing to disk yields the same bytes or reports failure.
 */
#include "hosts/virtual/wav_file.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace horoskop {
namespace {

// Starts at the highest byte and shifts down to the lowest: 80 BB 00 00 gives 0xBB80, or 48000.
// The cast keeps bytes above 0x7F from being sign-extended.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

TEST(WavFile, HeaderDescribesSixteenBitMonoPcm) {
  const std::int16_t samples[] = {0, 1, -1, 32767, -32768};
  const std::string bytes = wavFileBytes(samples, 48000);
  // Stops the test on a wrong size, before the fixed offsets below are read.
  ASSERT_EQ(bytes.size(), 44u + 10u);
  struct Field {
    const char* name;
    std::size_t offset;
    int size;
    std::uint32_t expected;
  };
  constexpr Field kFields[] = {
      {"RIFF size", 4, 4, 46},   {"fmt size", 16, 4, 16},     {"format", 20, 2, 1},
      {"channels", 22, 2, 1},    {"rate", 24, 4, 48000},      {"byte rate", 28, 4, 96000},
      {"block align", 32, 2, 2}, {"bits", 34, 2, 16},         {"data size", 40, 4, 10},
  };
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  for (const auto& field : kFields) {
    SCOPED_TRACE(field.name);
    EXPECT_EQ(littleEndian(bytes, field.offset, field.size), field.expected);
  }
  // The explicit length is needed because the literal begins with a zero byte.
  EXPECT_EQ(bytes.substr(44), std::string("\x00\x00\x01\x00\xff\xff\xff\x7f\x00\x80", 10));
}

TEST(WavFile, WritesTheFileAndReportsFailure) {
  test::TempDir dir;
  const std::int16_t samples[] = {100, -100};
  ASSERT_TRUE(writeWavFile(dir / "tones.wav", samples, 44100));
  EXPECT_EQ(dir.read("tones.wav"), wavFileBytes(samples, 44100));
  EXPECT_FALSE(writeWavFile(dir / "missing" / "tones.wav", samples, 44100));
}

}  // namespace
}  // namespace horoskop
