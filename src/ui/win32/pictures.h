// The two pictures the module carries inside itself (the menu page's logo and the About page's
// portrait), the GDI+ session that decodes and draws them, and the About page that shows the portrait.
#pragma once

#include <windows.h>

#include <cstddef>

struct WindowState;

namespace Gdiplus {
class GpImage;
}

// A decoded picture. A failed size read is remembered here (as GDI+ status, 0 = Ok): the drawing
// that met it draws nothing, and the next one clears it and skips the picture once more.
struct Picture {
  Gdiplus::GpImage* image = nullptr;
  int lastStatus = 0;
};

// The window's pictures and its GDI+ session; both pictures are null while GDI+ is not started or
// when a picture did not decode.
struct WindowPictures {
  Picture* logoImage = nullptr;
  Picture* portraitImage = nullptr;
  ULONG_PTR gdiplusToken = 0;
  bool gdiplusStarted = false;
};

// Starts GDI+ unless it is started and then decodes both embedded pictures; when GDI+ does not start
// the pictures stay null. Run by the show/hide action before the window is made.
void StartPictures(WindowPictures& pictures);
// Deletes both pictures and shuts GDI+ down when it was started. Run when the window goes.
void StopPictures(WindowPictures& pictures);

// Decodes an encoded picture (PNG, JPEG, ...) held in memory; null when `bytes` is null or the bytes
// do not decode. The result no longer refers to `bytes`.
Picture* LoadEmbeddedImage(const unsigned char* bytes, std::size_t length);
void DeletePicture(Picture* picture);

// Draws the picture as large as fits into `box`, keeping its proportions, centred. Draws nothing for a
// null picture or an empty box.
void DrawImageFit(HDC dc, Picture* picture, const RECT& box);

// The menu page's logo, fitted into (30, 25)-(width - 30, bottom).
void DrawMenuLogo(WindowState& w, HDC dc, int width, int bottom);

// The About page's own drawing over the page background: the portrait, the introduction beside it and
// the scrolling "HOW TO USE" text with its scroll bar. Recomputes the scroll limit and keeps the scroll
// position inside it.
void PaintAboutPage(WindowState& w, HDC dc, int width, int height);

// The mouse wheel on the About page: scrolls by 48 px per message and repaints; false (the message is
// not handled) on any other page or when the text fits without scrolling.
bool HandleAboutWheel(WindowState& w, WPARAM wParam);
