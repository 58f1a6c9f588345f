// A memory DC over a 32-bit top-down bitmap whose pixels a test reads directly: painted with a
// colour nothing of the window uses, so whatever a painter drew shows as the pixels that changed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <ostream>
#include <vector>

constexpr COLORREF kCanvasColour = RGB(255, 0, 255);

class Canvas {
 public:
  Canvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down: row 0 is the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<const std::uint32_t*>(bits);
    old_ = SelectObject(dc_, bitmap_);
    Clear();
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  int width() const { return width_; }
  int height() const { return height_; }

  void Clear() {
    HBRUSH brush = CreateSolidBrush(kCanvasColour);
    RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
    GdiFlush();
  }

  COLORREF At(int x, int y) const {
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];  // 0x00RRGGBB
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  bool Painted(int x, int y) const { return At(x, y) != kCanvasColour; }

  // The smallest rectangle holding every painted pixel inside `area`; empty when there is none.
  RECT PaintedBounds(RECT area) const {
    RECT bounds{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x)
        if (Painted(x, y)) {
          bounds.left = x < bounds.left ? x : bounds.left;
          bounds.top = y < bounds.top ? y : bounds.top;
          bounds.right = x + 1 > bounds.right ? x + 1 : bounds.right;
          bounds.bottom = y + 1 > bounds.bottom ? y + 1 : bounds.bottom;
        }
    if (bounds.left >= bounds.right) return RECT{0, 0, 0, 0};
    return bounds;
  }
  // The pixels of row `y` from `left` up to `right`.
  std::vector<COLORREF> Row(int y, int left, int right) const {
    std::vector<COLORREF> row;
    for (int x = left; x < right; ++x) row.push_back(At(x, y));
    return row;
  }
  int CountPainted(RECT area) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += Painted(x, y) ? 1 : 0;
    return count;
  }

 private:
  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  const std::uint32_t* bits_ = nullptr;
};

inline bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}
