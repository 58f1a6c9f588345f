// Decoding the embedded pictures with GDI+'s flat interface and drawing them fitted into a box.
#include "ui/win32/pictures.h"

#include <windows.h>
// GDI+ needs the COM declarations the lean Windows header leaves out.
#include <objidl.h>
// After both.
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ui/win32/embedded_pictures.h"
#include "ui/win32/window_state.h"

namespace gp = Gdiplus::DllExports;

namespace {

// The decoder reads from a stream; the stream owns the memory block and frees it on release.
IStream* StreamOver(const unsigned char* bytes, std::size_t length) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, length);
  if (block == nullptr) return nullptr;
  void* target = GlobalLock(block);
  if (target == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(target, bytes, length);
  GlobalUnlock(block);
  IStream* stream = nullptr;
  if (CreateStreamOnHGlobal(block, TRUE, &stream) != S_OK || stream == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  return stream;
}

// The picture resampled to dw x dh in a bitmap of its own. Resampling straight onto a device context
// loses the first row or column at some positions under Wine; drawn one to one, the copy lands exactly.
Gdiplus::GpBitmap* ScaledCopy(Gdiplus::GpImage* image, UINT iw, UINT ih, int dw, int dh) {
  Gdiplus::GpBitmap* scaled = nullptr;
  if (gp::GdipCreateBitmapFromScan0(dw, dh, 0, PixelFormat32bppPARGB, nullptr, &scaled) != Gdiplus::Ok ||
      scaled == nullptr)
    return nullptr;
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gp::GdipGetImageGraphicsContext(scaled, &graphics) != Gdiplus::Ok || graphics == nullptr) {
    gp::GdipDisposeImage(scaled);
    return nullptr;
  }
  gp::GdipSetInterpolationMode(graphics, Gdiplus::InterpolationModeHighQualityBicubic);
  gp::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHighQuality);
  gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeHighQuality);
  // Resampling reads beyond the picture's border; mirroring the border there keeps the outermost rows
  // and columns solid instead of fading them out.
  Gdiplus::GpImageAttributes* attributes = nullptr;
  if (gp::GdipCreateImageAttributes(&attributes) == Gdiplus::Ok)
    gp::GdipSetImageAttributesWrapMode(attributes, Gdiplus::WrapModeTileFlipXY, 0, FALSE);
  gp::GdipDrawImageRectRectI(graphics, image, 0, 0, dw, dh, 0, 0, static_cast<INT>(iw), static_cast<INT>(ih),
                             Gdiplus::UnitPixel, attributes, nullptr, nullptr);
  if (attributes != nullptr) gp::GdipDisposeImageAttributes(attributes);
  gp::GdipDeleteGraphics(graphics);
  return scaled;
}

}  // namespace

Picture* LoadEmbeddedImage(const unsigned char* bytes, std::size_t length) {
  if (bytes == nullptr || length == 0) return nullptr;
  IStream* stream = StreamOver(bytes, length);
  if (stream == nullptr) return nullptr;
  Gdiplus::GpImage* decoded = nullptr;
  if (gp::GdipLoadImageFromStreamICM(stream, &decoded) != Gdiplus::Ok || decoded == nullptr) {
    stream->Release();
    return nullptr;
  }
  // A decoded image may go on reading its stream; the clone stands alone, so the stream can go.
  Gdiplus::GpImage* clone = nullptr;
  const Gdiplus::Status cloned = gp::GdipCloneImage(decoded, &clone);
  gp::GdipDisposeImage(decoded);
  stream->Release();
  if (cloned != Gdiplus::Ok || clone == nullptr) return nullptr;
  Picture* picture = new Picture;
  picture->image = clone;
  return picture;
}

void DeletePicture(Picture* picture) {
  if (picture == nullptr) return;
  if (picture->image != nullptr) gp::GdipDisposeImage(picture->image);
  delete picture;
}

void StartPictures(WindowPictures& pictures) {
  if (pictures.gdiplusStarted) return;
  Gdiplus::GdiplusStartupInput input;  // version 1, no debug callback, nothing suppressed
  ULONG_PTR token = 0;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return;
  pictures.gdiplusToken = token;
  pictures.gdiplusStarted = true;
  pictures.logoImage = LoadEmbeddedImage(kEmbeddedLogoPng, kEmbeddedLogoPngSize);
  pictures.portraitImage = LoadEmbeddedImage(kEmbeddedPortraitJpeg, kEmbeddedPortraitJpegSize);
}

void StopPictures(WindowPictures& pictures) {
  DeletePicture(pictures.logoImage);
  DeletePicture(pictures.portraitImage);
  pictures.logoImage = nullptr;
  pictures.portraitImage = nullptr;
  if (!pictures.gdiplusStarted) return;
  Gdiplus::GdiplusShutdown(pictures.gdiplusToken);
  pictures.gdiplusToken = 0;
  pictures.gdiplusStarted = false;
}

void DrawImageFit(HDC dc, Picture* picture, const RECT& logicalBox) {
  if (picture == nullptr || picture->image == nullptr) return;
  // The picture goes onto the DC's pixels whatever units its caller paints in: GDI+ draws in pixels.
  RECT box = logicalBox;
  LPtoDP(dc, reinterpret_cast<POINT*>(&box), 2);
  const int saved = SaveDC(dc);
  SetMapMode(dc, MM_TEXT);
  struct Restore {
    HDC dc;
    int saved;
    ~Restore() { RestoreDC(dc, saved); }
  } restore{dc, saved};
  if (picture->lastStatus != Gdiplus::Ok) {
    picture->lastStatus = Gdiplus::Ok;
    return;
  }
  const int w = box.right - box.left;
  const int h = box.bottom - box.top;
  if (w < 1 || h < 1) return;
  UINT iw = 0;
  UINT ih = 0;
  Gdiplus::Status status = gp::GdipGetImageWidth(picture->image, &iw);
  if (status == Gdiplus::Ok) status = gp::GdipGetImageHeight(picture->image, &ih);
  if (status != Gdiplus::Ok) {
    picture->lastStatus = status;
    return;
  }
  if (iw == 0 || ih == 0) return;
  const double scale = std::min(static_cast<double>(w) / iw, static_cast<double>(h) / ih);
  const int dw = std::max(1, static_cast<int>(std::floor(scale * iw + 0.5)));
  const int dh = std::max(1, static_cast<int>(std::floor(scale * ih + 0.5)));
  const int x = box.left + (w - dw) / 2;
  const int y = box.top + (h - dh) / 2;
  Gdiplus::GpBitmap* scaled = ScaledCopy(picture->image, iw, ih, dw, dh);
  if (scaled == nullptr) return;
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gp::GdipCreateFromHDC(dc, &graphics) == Gdiplus::Ok && graphics != nullptr) {
    gp::GdipDrawImageRectI(graphics, scaled, x, y, dw, dh);  // one to one: no resampling here
    gp::GdipDeleteGraphics(graphics);
  }
  gp::GdipDisposeImage(scaled);
}

void DrawMenuLogo(WindowState& w, HDC dc, int width, int bottom) {
  DrawImageFit(dc, w.pictures.logoImage, RECT{30, 25, width - 30, bottom});
}
