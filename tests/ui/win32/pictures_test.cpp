// The embedded pictures: decoded once per window life, drawn as large as fits and centred, nothing
// drawn for a missing picture, and a new GDI+ session with freshly decoded pictures after
// "HIDE PLUGIN INTERFACE".
#include <gtest/gtest.h>
#include <windows.h>
// GDI+ needs the COM declarations the lean Windows header leaves out.
#include <objidl.h>
// After both.
#include <gdiplus.h>

#include <memory>
#include <vector>

#include "ui/win32/canvas.h"
#include "ui/win32/embedded_pictures.h"
#include "ui/win32/pictures.h"
#include "ui/win32/window_fixture.h"

namespace {

using PicturesTest = WindowFixture;

// Checks the two embedded pictures that the window's state holds: their decoded sizes, the
// rectangle each one paints, and their life across hiding, closing and reopening the window.
// Drawing tests paint into a Canvas and compare its painted bounds with an expected rectangle. The
// Picture pointers belong to the window's state and end with it, so they are fetched again after a
// reopening. A test that swaps one out puts it back, and a picture a test loads itself is deleted
// by that test.
SIZE PixelSize(const Picture* picture) {
  UINT w = 0;
  UINT h = 0;
  Gdiplus::DllExports::GdipGetImageWidth(picture->image, &w);
  Gdiplus::DllExports::GdipGetImageHeight(picture->image, &h);
  return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
}

const RECT kWholeCanvas{0, 0, 600, 450};

TEST_F(PicturesTest, TheShowHideActionDecodesBothPicturesAtTheirSizes) {
  ASSERT_TRUE(OpenWindowState()->pictures.gdiplusStarted);
  ASSERT_NE(OpenWindowState()->pictures.logoImage, nullptr);
  ASSERT_NE(OpenWindowState()->pictures.portraitImage, nullptr);
  const SIZE logo = PixelSize(OpenWindowState()->pictures.logoImage);
  const SIZE portrait = PixelSize(OpenWindowState()->pictures.portraitImage);
  EXPECT_EQ(logo.cx, 1080);
  EXPECT_EQ(logo.cy, 675);
  EXPECT_EQ(portrait.cx, 768);
  EXPECT_EQ(portrait.cy, 768);
}

struct FitCase {
  const char* name;
  // A pointer to member, because the table is built before a window exists; the test applies it to
  // the state of the open window.
  Picture* WindowPictures::*picture;
  RECT box;
  RECT drawn;
};

// GoogleTest calls this to show a failing case by name instead of as raw bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Scaled to the tighter side, rounded to whole pixels, centred with integer halves.
const FitCase kFits[] = {
    {"portrait into the About page's square",
     &WindowPictures::portraitImage,
     {33, 24, 233, 224},
     {33, 24, 233, 224}},
    {"logo into the menu page's box", &WindowPictures::logoImage, {30, 25, 530, 325}, {40, 25, 520, 325}},
    {"portrait into a wide box", &WindowPictures::portraitImage, {10, 10, 311, 110}, {110, 10, 210, 110}},
    {"logo into a tall box", &WindowPictures::logoImage, {0, 0, 160, 400}, {0, 150, 160, 250}},
};

class PictureFit : public PicturesTest, public ::testing::WithParamInterface<FitCase> {};

// The 1080 by 675 logo in a 500 by 300 box is limited by height: 1080 * 300 / 675 = 480 wide, 20
// left over, so it runs from 30 + 10 = 40 to 520. The portrait in a box 301 wide and 100 high
// leaves 201 over, and the integer half 100 puts it at 110.
TEST_P(PictureFit, DrawsExactlyTheFittedRectangle) {
  const FitCase& c = GetParam();
  Canvas canvas(600, 450);
  DrawImageFit(canvas.dc(), OpenWindowState()->pictures.*c.picture, c.box);
  EXPECT_EQ(canvas.PaintedBounds(kWholeCanvas), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Boxes, PictureFit, ::testing::ValuesIn(kFits));

TEST_F(PicturesTest, TheMenuLogoFillsItsBoxAcrossTheWindowWidth) {
  Canvas canvas(560, 400);
  DrawMenuLogo(Win(), canvas.dc(), 560, 325);
  EXPECT_EQ(canvas.PaintedBounds(RECT{0, 0, 560, 400}), (RECT{40, 25, 520, 325}));
}

TEST_F(PicturesTest, NothingIsDrawnWithoutAPictureOrIntoAnEmptyBox) {
  Canvas canvas(600, 450);
  DrawImageFit(canvas.dc(), nullptr, RECT{30, 25, 530, 325});
  DrawImageFit(canvas.dc(), OpenWindowState()->pictures.logoImage, RECT{30, 25, 30, 325});
  // The bottom lies one above the top, so this box has a negative height, while the box before it
  // has no width.
  DrawImageFit(canvas.dc(), OpenWindowState()->pictures.logoImage, RECT{30, 25, 530, 24});
  Picture* logo = OpenWindowState()->pictures.logoImage;
  OpenWindowState()->pictures.logoImage = nullptr;  // as after a failed decode
  DrawMenuLogo(Win(), canvas.dc(), 560, 325);
  // The window's state owns the logo, so the pointer goes back before the window is torn down;
  // otherwise nothing would be left to release it by.
  OpenWindowState()->pictures.logoImage = logo;
  // The canvas is not cleared in between, so this one count covers all four calls.
  EXPECT_EQ(canvas.CountPainted(kWholeCanvas), 0);
}

TEST_F(PicturesTest, ARememberedSizeFailureSkipsOneDrawingAndIsForgotten) {
  Picture* portrait = OpenWindowState()->pictures.portraitImage;
  // Plants a failed status in the picture, as an earlier failed call would leave it. The first
  // drawing paints nothing and resets the status, so the second one paints normally.
  portrait->lastStatus = Gdiplus::InvalidParameter;
  Canvas canvas(300, 300);
  const RECT box{0, 0, 200, 200};
  DrawImageFit(canvas.dc(), portrait, box);
  EXPECT_EQ(canvas.CountPainted(box), 0);
  EXPECT_EQ(portrait->lastStatus, Gdiplus::Ok);
  DrawImageFit(canvas.dc(), portrait, box);
  EXPECT_EQ(canvas.PaintedBounds(RECT{0, 0, 300, 300}), box);
}

TEST_F(PicturesTest, ADecodedPictureNoLongerNeedsTheBytesItCameFrom) {
  auto bytes = std::make_unique<std::vector<unsigned char>>(
      kEmbeddedPortraitJpeg, kEmbeddedPortraitJpeg + kEmbeddedPortraitJpegSize);
  Picture* picture = LoadEmbeddedImage(bytes->data(), bytes->size());
  ASSERT_NE(picture, nullptr);
  // Overwriting and then freeing the buffer before drawing means that a picture which still read
  // from it could not come out right.
  std::fill(bytes->begin(), bytes->end(), 0);
  bytes.reset();
  Canvas canvas(120, 120);
  DrawImageFit(canvas.dc(), picture, RECT{10, 10, 110, 110});
  EXPECT_EQ(canvas.PaintedBounds(RECT{0, 0, 120, 120}), (RECT{10, 10, 110, 110}));
  // This picture is not part of the window's state, so the test must delete it, and must do so
  // while the GDI+ session is still running.
  DeletePicture(picture);
}

TEST_F(PicturesTest, BytesThatAreNoPictureGiveNoPicture) {
  const unsigned char noise[] = "this is not an encoded picture at all";
  // Three different failures: no data despite a size, data that is no picture, and real picture
  // data with a size of zero.
  EXPECT_EQ(LoadEmbeddedImage(nullptr, 100), nullptr);
  EXPECT_EQ(LoadEmbeddedImage(noise, sizeof noise), nullptr);
  EXPECT_EQ(LoadEmbeddedImage(kEmbeddedLogoPng, 0), nullptr);
}

TEST_F(PicturesTest,
       ShowingAndHidingKeepsThePicturesHidePluginInterfaceEndsTheSessionAndTheNextActionStartsANewOne) {
  Picture* logo = OpenWindowState()->pictures.logoImage;
  Picture* portrait = OpenWindowState()->pictures.portraitImage;
  ShowHideAction();  // hidden
  ShowHideAction();  // shown again
  EXPECT_EQ(OpenWindowState()->pictures.logoImage, logo);
  EXPECT_EQ(OpenWindowState()->pictures.portraitImage, portrait);

  // This ends the window's state, so logo and portrait point to released pictures from here on and
  // must not be used again.
  Click(Controls().hideInterfaceButton);
  ASSERT_FALSE(WindowExists());
  // The pictures and their session went with the window's state.
  EXPECT_EQ(OpenWindowState(), nullptr);

  ShowHideAction();
  ASSERT_TRUE(WindowExists());
  EXPECT_TRUE(OpenWindowState()->pictures.gdiplusStarted);
  EXPECT_NE(OpenWindowState()->pictures.gdiplusToken, 0u);
  ASSERT_NE(OpenWindowState()->pictures.logoImage, nullptr);
  ASSERT_NE(OpenWindowState()->pictures.portraitImage, nullptr);
  // Decoded in the new session: both draw.
  Canvas canvas(560, 400);
  DrawMenuLogo(Win(), canvas.dc(), 560, 325);
  EXPECT_EQ(canvas.PaintedBounds(RECT{0, 0, 560, 400}), (RECT{40, 25, 520, 325}));
  // Without clearing, the logo's pixels would stay and the bounds would be those of both pictures
  // together, {33, 24, 520, 325}.
  canvas.Clear();
  DrawImageFit(canvas.dc(), OpenWindowState()->pictures.portraitImage, RECT{33, 24, 233, 224});
  EXPECT_EQ(canvas.PaintedBounds(RECT{0, 0, 560, 400}), (RECT{33, 24, 233, 224}));
}

}  // namespace
