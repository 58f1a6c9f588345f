/*
 * Turns the bytes of a WAV file into a WavData and reads single 16-bit samples back out of it.
 * Reading a file loads it whole, up to a size cap, and hands the bytes to the parser, which checks
 * the RIFF header and then walks the chunks. The walk ends at the first data chunk, which needs a
 * fmt chunk before it to give the frame size. A refusal returns false with the reason in the error
 * string.
 */
#include "standin/wav_reader.h"

#include <cstring>

#include "standin/file_io.h"

namespace standin {

namespace {

constexpr std::size_t kMaxWavBytes = 512u * 1024u * 1024u;

// The caller must know that four bytes exist at this offset. The casts through unsigned char keep
// bytes of 0x80 and above from being sign-extended.
std::uint32_t Le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t Le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1])
                                                                            << 8);
}

bool Refuse(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

std::int16_t WavData::Sample16(std::uint32_t frame, int channel) const {
  if (bitsPerSample != 16 || channel < 0 || channel >= channels || frame >= frames) return 0;
  const std::size_t at = static_cast<std::size_t>(frame) * static_cast<std::size_t>(blockAlign) +
                         static_cast<std::size_t>(channel) * 2;
  // The frame count and the sample buffer are separate public fields, so the offset is checked
  // against the buffer as well.
  if (at + 2 > samples.size()) return 0;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(samples[at] | samples[at + 1] << 8));
}

bool ParseWav(const std::string& bytes, WavData& out, std::string& error) {
  // Clears whatever an earlier parse left, but a refusal after the fmt chunk still leaves that
  // chunk's fields filled in.
  out = WavData{};
  if (bytes.size() < 12) return Refuse(error, "shorter than a RIFF header");
  if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return Refuse(error, "not RIFF/WAVE");
  // The size field leaves out the first 8 bytes of the file. The sum is 64-bit so that a size near
  // 4 GiB cannot wrap.
  const std::uint64_t riffEnd = 8ull + Le32(bytes, 4);
  if (riffEnd > bytes.size()) return Refuse(error, "RIFF size runs past the end of the file");
  bool haveFormat = false;
  std::size_t at = 12;
  while (at + 8 <= riffEnd) {
    const std::string id = bytes.substr(at, 4);
    const std::uint64_t size = Le32(bytes, at + 4);
    const std::size_t body = at + 8;
    if (body + size > riffEnd) return Refuse(error, "chunk runs past the end of the file");
    if (id == "fmt ") {
      if (size < 16) return Refuse(error, "fmt chunk too short");
      if (Le16(bytes, body) != 1) return Refuse(error, "not PCM");
      out.channels = Le16(bytes, body + 2);
      out.sampleRate = static_cast<int>(Le32(bytes, body + 4));
      out.byteRate = static_cast<int>(Le32(bytes, body + 8));
      out.blockAlign = Le16(bytes, body + 12);
      out.bitsPerSample = Le16(bytes, body + 14);
      const int bits = out.bitsPerSample;
      // A stored rate too large for an int turns negative in the cast and is refused here too.
      if (out.channels < 1 || out.sampleRate < 1 || out.sampleRate > 1000000)
        return Refuse(error, "bad channel count or sample rate");
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return Refuse(error, "bad sample size");
      if (out.blockAlign != out.channels * bits / 8 || out.byteRate != out.sampleRate * out.blockAlign)
        return Refuse(error, "inconsistent fmt chunk");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return Refuse(error, "data chunk before the fmt chunk");
      // The fmt checks have made the frame size at least 1, so the division is defined. With
      // 4-byte frames, 400 bytes give 100 frames and 402 are refused.
      if (size % static_cast<std::uint64_t>(out.blockAlign) != 0)
        return Refuse(error, "partial frame in data");
      out.frames = static_cast<std::uint32_t>(size / static_cast<std::uint64_t>(out.blockAlign));
      out.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                         bytes.begin() + static_cast<std::ptrdiff_t>(body + size));
      return true;
    }
    // A 5-byte chunk whose body starts at 20 is followed by the next header at 26.
    at = body + static_cast<std::size_t>(size) + (size & 1);  // chunks are padded to even sizes
  }
  return Refuse(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

bool ReadWavFile(const std::string& path, WavData& out, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(path, kMaxWavBytes, bytes, error)) return false;
  return ParseWav(bytes, out, error);
}

}  // namespace standin
