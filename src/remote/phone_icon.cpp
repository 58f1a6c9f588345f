// The phone page's icons: an amber bolt in an amber ring on the page's dark ground, drawn pixel by
// pixel (edges smoothed by sampling each pixel 4 x 4 times) at the sizes home screens ask for.
#include <array>
#include <cmath>
#include <cstdint>

#include "remote/phone_page.h"
#include "remote/png_image.h"

namespace {

// The drawing's own coordinates; every size scales them.
constexpr double kDesign = 192;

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

bool IsAmber(double x, double y) {
  const double distance = std::hypot(x - kDesign / 2, y - kDesign / 2);
  return InBolt(x, y) || (distance > 76 && distance < 86);
}

std::string DrawIcon(int size) {
  constexpr std::array<int, 3> kGround = {0x15, 0x15, 0x15};
  constexpr std::array<int, 3> kAmber = {0xE8, 0xA3, 0x3D};
  constexpr int kSamples = 4;
  const double scale = kDesign / size;
  std::string rgb;
  rgb.reserve(static_cast<std::size_t>(size) * size * 3);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      int amber = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          if (IsAmber((px + (sx + 0.5) / kSamples) * scale, (py + (sy + 0.5) / kSamples) * scale)) ++amber;
      for (std::size_t c = 0; c < 3; ++c) {
        const int mixed = (kGround[c] * (kSamples * kSamples - amber) + kAmber[c] * amber) / (kSamples * kSamples);
        rgb += static_cast<char>(mixed);
      }
    }
  }
  return EncodePng(size, size, rgb);
}

}  // namespace

const std::string& PhoneIcon() {
  static const std::string icon = DrawIcon(192);
  return icon;
}

const std::string& PhoneIconLarge() {
  static const std::string icon = DrawIcon(512);
  return icon;
}
