// The host's reading of a WAV file for a preview source: RIFF/WAVE with a PCM "fmt " chunk and a
// "data" chunk. Anything malformed or cut short is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct WavData {
  int channels = 0;
  int sampleRate = 0;
  int bitsPerSample = 0;
  int blockAlign = 0;
  int byteRate = 0;
  std::uint32_t frames = 0;
  std::vector<std::uint8_t> samples;  // the data chunk as stored

  // One 16-bit sample (frame, channel); 0 outside the data or for other sample sizes.
  std::int16_t Sample16(std::uint32_t frame, int channel) const;
};

// Parses the bytes of a whole file; on refusal says why in `error`.
bool ParseWav(const std::string& bytes, WavData& out, std::string& error);
bool ReadWavFile(const std::string& path, WavData& out, std::string& error);

}  // namespace standin
