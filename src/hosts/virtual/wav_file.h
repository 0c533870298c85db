// 16-bit mono PCM WAV files, for listening to the tones of a headless run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace horoskop {

// The bytes of a WAV file holding these samples.
std::string wavFileBytes(std::span<const std::int16_t> samples, int sampleRateHz);

// Writes the file; false when it cannot be written.
bool writeWavFile(const std::filesystem::path& file, std::span<const std::int16_t> samples, int sampleRateHz);

}  // namespace horoskop
