/*
 * Turns raw RGB pixels into a complete PNG held in a string, with its own compressor and
 * checksums. EncodePng puts a filter byte before each row and passes the rows to ZlibCompress,
 * which wraps the output of Deflate in a zlib header and an Adler-32 trailer; PutChunk then frames
 * each part with a length and a CRC. Deflate finds repeats through hash chains and sends literals
 * and matches through a BitWriter, which appends to the caller's string. Output is strictly
 * sequential, so header, data and checksum must be produced in that order.
 */
#include "remote/png_image.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// Bits go out least significant first, as deflate packs them.
class BitWriter {
 public:
  explicit BitWriter(std::string* out) : out_(out) {}
  void Put(std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) PutBit((value >> i) & 1u);
  }
  // Huffman codes are sent most significant bit first.
  void PutCode(std::uint32_t code, int length) {
    for (int i = length - 1; i >= 0; --i) PutBit((code >> i) & 1u);
  }
  // Pads a partial byte with zero bits; on a byte boundary it adds nothing. PutBit uses it for
  // each full byte, and Deflate must call it last or the final bits are lost.
  void Flush() {
    if (filled_ > 0) *out_ += static_cast<char>(byte_);
    byte_ = 0;
    filled_ = 0;
  }

 private:
  void PutBit(std::uint32_t bit) {
    byte_ |= static_cast<std::uint8_t>(bit << filled_);
    if (++filled_ == 8) Flush();
  }
  std::string* out_;
  std::uint8_t byte_ = 0;
  int filled_ = 0;
};

// Fixed Huffman table for symbols 0 to 287. Symbol 65 becomes 0x30 + 65 = 0x71 in 8 bits; symbol
// 256, the end of block, becomes seven zero bits.
void PutLiteral(BitWriter& bits, unsigned symbol) {
  if (symbol < 144) bits.PutCode(0x30 + symbol, 8);
  else if (symbol < 256) bits.PutCode(0x190 + (symbol - 144), 9);
  else if (symbol < 280) bits.PutCode(symbol - 256, 7);
  else bits.PutCode(0xC0 + (symbol - 280), 8);
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Finds the last entry whose base is not above value. The tables must ascend, and value must be at
// least base[0], or the caller's offset goes negative.
template <std::size_t N>
int CodeFor(const std::array<int, N>& base, int value) {
  int code = 0;
  while (code + 1 < static_cast<int>(N) && base[code + 1] <= value) ++code;
  return code;
}

// Length must be 3 to 258 and distance 1 to 32768. Length 20 picks index 12 (base 19), so symbol
// 269 plus offset 1 in 2 bits; distance 600 picks code 18 (base 513) plus offset 87 in 8 bits.
void PutMatch(BitWriter& bits, int length, int distance) {
  const int lengthCode = CodeFor(kLengthBase, length);
  PutLiteral(bits, 257 + lengthCode);
  bits.Put(length - kLengthBase[lengthCode], kLengthExtra[lengthCode]);
  const int distanceCode = CodeFor(kDistanceBase, distance);
  bits.PutCode(distanceCode, 5);
  bits.Put(distance - kDistanceBase[distanceCode], kDistanceExtra[distanceCode]);
}

constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 64;

// Reads three bytes, so callers check that at + 3 stays within data. The casts stop bytes above
// 127 from sign-extending over the others.
std::uint32_t HashAt(const std::string& data, std::size_t at) {
  const std::uint32_t v = static_cast<std::uint8_t>(data[at]) | (static_cast<std::uint8_t>(data[at + 1]) << 8) |
                          (static_cast<std::uint8_t>(data[at + 2]) << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

// One final block of fixed codes; the longest earlier match within the window, greedily.
void Deflate(const std::string& raw, std::string* out) {
  BitWriter bits(out);
  bits.Put(1, 1);  // final block
  bits.Put(1, 2);  // fixed Huffman codes
  std::vector<int> head(std::size_t{1} << kHashBits, -1);
  std::vector<int> previous(raw.size(), -1);
  const auto remember = [&](std::size_t at) {
    if (at + kMinMatch > raw.size()) return;
    const std::uint32_t h = HashAt(raw, at);
    // Chains run from the newest position to the oldest, with -1 as the end.
    previous[at] = head[h];
    head[h] = static_cast<int>(at);
  };
  std::size_t at = 0;
  while (at < raw.size()) {
    int bestLength = 0;
    int bestDistance = 0;
    if (at + kMinMatch <= raw.size()) {
      const std::size_t limit = std::min<std::size_t>(kMaxMatch, raw.size() - at);
      int candidate = head[HashAt(raw, at)];
      for (int chain = 0; candidate >= 0 && chain < kMaxChain; ++chain, candidate = previous[candidate]) {
        const int distance = static_cast<int>(at) - candidate;
        // Distances only grow along a chain, so every later candidate is out of reach too.
        if (distance > kWindow) break;
        std::size_t length = 0;
        while (length < limit && raw[candidate + length] == raw[at + length]) ++length;
        // Strictly longer, so a tie keeps the nearer match, which never needs more extra bits.
        if (static_cast<int>(length) > bestLength) {
          bestLength = static_cast<int>(length);
          bestDistance = distance;
          if (length == limit) break;
        }
      }
    }
    if (bestLength >= kMinMatch) {
      // A match may overlap its own output: 300 equal bytes become one literal, then lengths 258
      // and 41, both at distance 1.
      PutMatch(bits, bestLength, bestDistance);
      for (int i = 0; i < bestLength; ++i) remember(at + i);
      at += bestLength;
    } else {
      PutLiteral(bits, static_cast<std::uint8_t>(raw[at]));
      remember(at);
      ++at;
    }
  }
  PutLiteral(bits, 256);  // end of block
  bits.Flush();
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  // Taken after the length field, because the CRC covers the type and data but not the length.
  const std::size_t start = png.size();
  png += type;
  png += data;
  PutBig32(png, Crc32(png, start));
}

}  // namespace

std::string ZlibCompress(const std::string& raw) {
  std::string out = "\x78\x01";
  Deflate(raw, &out);
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    // Reducing at every byte keeps both sums below 65521, so b fits the upper 16 bits of the
    // trailer. The sums run over the uncompressed bytes.
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, (b << 16) | a);
  return out;
}

// rgb must hold width * height * 3 bytes, row after row without padding. At 192 x 192 each row is
// 576 bytes, 577 with its filter byte.
std::string EncodePng(int width, int height, const std::string& rgb) {
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (rowBytes + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';  // no filter: the back references find the repeats within and between rows
    raw.append(rgb, y * rowBytes, rowBytes);
  }
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  // The explicit length keeps the zero bytes, which would otherwise end the literal early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", ZlibCompress(raw));
  PutChunk(png, "IEND", std::string());
  return png;
}
