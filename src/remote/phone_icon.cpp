// The phone page's icon: an amber bolt in an amber ring on the page's dark ground, drawn pixel by
// pixel and written as a PNG with stored (uncompressed) deflate blocks, which every PNG reader takes.
#include <array>
#include <cmath>
#include <cstdint>

#include "remote/phone_page.h"

namespace {

// Draws a small two-colour picture in memory and returns it as the bytes of a PNG file. PixelAt
// decides one pixel from geometry alone, DrawIcon collects the pixels row by row, Stored wraps
// them as a zlib stream, and PutChunk frames each part with its length and checksum. PhoneIcon
// does this work on its first call and hands out the same string afterwards. The bolt's points and
// the ring's radii are absolute numbers made for a side of 192, so changing the side alone moves
// the centre but does not scale the drawing.
constexpr int kSize = 192;

// A position in pixels, x to the right and y downwards, because DrawIcon writes the top row first.
struct Point {
  double x, y;
};

// The bolt, in the icon's coordinates.
constexpr std::array<Point, 7> kBolt = {
    {{110, 30}, {58, 106}, {92, 106}, {78, 162}, {134, 82}, {100, 82}, {116, 30}}};

// Even-odd test: counts how many edges a ray going right from the point crosses; an odd count
// means inside. For (96.5, 96.5) the long left edge is met at x = 64.5, behind the point, and the
// lower right edge at about 123.9, so one crossing puts it inside.
bool InBolt(double x, double y) {
  bool inside = false;
  // j trails i by one and starts at the last point, so the edge that closes the outline is tested
  // too.
  for (std::size_t i = 0, j = kBolt.size() - 1; i < kBolt.size(); j = i++) {
    const Point a = kBolt[i];
    const Point b = kBolt[j];
    // The comparison of the two y values must come first: it skips horizontal edges, for which the
    // division would be by zero. Using > on both ends also counts a corner shared by two edges
    // once when the outline passes through it.
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Samples the pixel's centre, so columns 0 and 191 (0.5 and 191.5) lie equally far from the middle
// at 96. The bolt's farthest corner is about 69 from the middle, which leaves a dark gap before
// the ring begins at 76. There is no blending: a pixel is one colour or the other.
std::array<std::uint8_t, 3> PixelAt(int px, int py) {
  constexpr std::array<std::uint8_t, 3> kGround = {0x15, 0x15, 0x15};
  constexpr std::array<std::uint8_t, 3> kAmber = {0xE8, 0xA3, 0x3D};
  const double x = px + 0.5;
  const double y = py + 0.5;
  const double distance = std::hypot(x - kSize / 2.0, y - kSize / 2.0);
  if (InBolt(x, y)) return kAmber;
  if (distance > 76 && distance < 86) return kAmber;
  return kGround;
}

// The checksum PNG asks for, over `bytes` from index `from` to the end, so a chunk can be summed
// where it already stands in the file.
std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
  // Built on the first call and kept. Entry n is the effect of shifting the eight bits of n
  // through the polynomial, lowest bit first, which lets the loop below take a whole byte at a
  // time.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes count; the result is inverted again at the
  // end, as the format requires.
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = table[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Most significant byte first, the order PNG uses for its numbers: 192 becomes 00 00 00 C0.
void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Appends length, type, data and checksum. The length counts the data alone, so IEND has length 0
// but still carries a checksum over its four type letters. `type` must be exactly four characters,
// since nothing here pads or checks it.
void PutChunk(std::string& png, const char* type, const std::string& data) {
  PutBig32(png, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written and before the type, because the checksum covers type and
  // data but not the length.
  const std::size_t start = png.size();
  png += type;
  png += data;
  PutBig32(png, Crc32(png, start));
}

// A zlib stream of stored blocks holding `raw`.
std::string Stored(const std::string& raw) {
  // The two header bytes read as one big-endian number, 30721, must divide by 31 (31 * 991), so
  // neither byte can be changed alone.
  std::string out = "\x78\x01";
  // The largest length that fits the 16-bit field of a stored block.
  constexpr std::size_t kBlock = 65535;
  // The icon's 110784 bytes become two blocks, of 65535 and 45249. The `at == 0` case gives empty
  // input one empty block, since a stream needs a final one.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += kBlock) {
    const std::size_t length = raw.size() - at < kBlock ? raw.size() - at : kBlock;
    // The lowest bit marks the last block, and the zero bits above it say "stored". Input that
    // ends exactly on a block boundary has its last full block marked, with no empty one after it.
    out += static_cast<char>(at + length >= raw.size() ? 1 : 0);
    // Length, then its complement, each low byte first. For 45249 (0xB0C1) the four bytes are C1
    // B0 3E 4F; a reader rejects the block if the two halves do not match.
    out += static_cast<char>(length & 0xFF);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(~length & 0xFF);
    out += static_cast<char>((~length >> 8) & 0xFF);
    out.append(raw, at, length);
    if (raw.empty()) break;
  }
  // Adler-32 over the unpacked bytes: a is 1 plus their sum, b the sum of every value a has taken.
  // Reducing at each step keeps both below 65536, so they fit side by side in 32 bits. The single
  // byte 0x15 gives a = b = 22, written as 00 16 00 16.
  std::uint32_t a = 1, b = 0;
  // Read as unsigned: where char is signed, amber's 0xE8 would otherwise be added as a negative
  // number.
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // High byte first, unlike the block lengths above.
  PutBig32(out, (b << 16) | a);
  return out;
}

std::string DrawIcon() {
  std::string raw;
  // The exact size: each of the 192 rows has one filter byte and 576 colour bytes, 110784 in all.
  raw.reserve(kSize * (1 + 3 * kSize));
  for (int y = 0; y < kSize; ++y) {
    raw += '\0';  // no filter
    for (int x = 0; x < kSize; ++x)
      for (std::uint8_t channel : PixelAt(x, y)) raw += static_cast<char>(channel);
  }
  std::string header;
  PutBig32(header, kSize);
  PutBig32(header, kSize);
  // The explicit 5 keeps the zero bytes. Without it the string would end after the second byte and
  // the header would be 10 bytes long instead of 13.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
  // The fixed PNG signature. The chunks after it must keep this order: header first, end mark
  // last.
  std::string png = "\x89PNG\r\n\x1a\n";
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", Stored(raw));
  PutChunk(png, "IEND", std::string());
  return png;
}

}  // namespace

// Drawn on the first call, which therefore costs more than later ones. The reference stays valid
// for the rest of the program, and the page server copies the bytes into each response.
const std::string& PhoneIcon() {
  static const std::string icon = DrawIcon();
  return icon;
}
