/*
 * Builds a whole mono 16-bit WAV file in memory, a 44-byte header and then the samples, and passes
 * the bytes on in a single call that replaces the file's content; a result of 0 counts as success.
 */
#include "hosts/virtual/wav_file.h"

#include "platform/replacement_file.h"

namespace horoskop {
namespace {

// Shifting the value writes the low byte first whatever the byte order of the machine.
void appendLittleEndian(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string wavFileBytes(std::span<const std::int16_t> samples, int sampleRateHz) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBytesPerSample = 2;
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * kBytesPerSample);
  std::string bytes;
  bytes.reserve(44 + dataSize);
  bytes += "RIFF";
  // The size leaves out the 8 bytes up to its own end: 100 samples give 200 data bytes, 236 here
  // and a file of 244.
  appendLittleEndian(bytes, 36 + dataSize, 4);
  bytes += "WAVEfmt ";
  appendLittleEndian(bytes, 16, 4);  // size of the format chunk
  appendLittleEndian(bytes, 1, 2);   // PCM
  appendLittleEndian(bytes, kChannels, 2);
  appendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRateHz), 4);
  appendLittleEndian(bytes, static_cast<std::uint32_t>(sampleRateHz) * kChannels * kBytesPerSample, 4);
  appendLittleEndian(bytes, kChannels * kBytesPerSample, 2);  // block align
  appendLittleEndian(bytes, 8 * kBytesPerSample, 2);          // bits per sample
  bytes += "data";
  appendLittleEndian(bytes, dataSize, 4);
  // A negative sample goes out as its two's complement: -2 becomes FE FF.
  for (const std::int16_t sample : samples) appendLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
  return bytes;
}

bool writeWavFile(const std::filesystem::path& file, std::span<const std::int16_t> samples, int sampleRateHz) {
  return replaceFileContent(file, wavFileBytes(samples, sampleRateHz), LinkAtPlace::Follow) == 0;
}

}  // namespace horoskop
