// Pictures of every page of the real window with a small show in it, written as PNG files to
// build/win/artifacts/screens so a person can look at what the window shows. They are not compared with
// anything; the test only makes sure each picture was taken and holds more than a blank window.
#include <gtest/gtest.h>
#include <windows.h>
// GDI+ writes the PNG files; its header needs the COM declarations the lean Windows header leaves out.
#include <objidl.h>
// After both.
#include <gdiplus.h>

#include <set>
#include <string>

#include "show/setlist.h"
#include "ui/page_transitions.h"
#include "ui/win32/window_fixture.h"

namespace {

// The screens folder of the build tree, as a path Windows programs can open (the build tree is on the
// drive Wine maps to the root of the file system).
std::wstring ScreensFolder() {
  std::string folder = std::string(GIGBOLT_BINARY_DIR) + "/artifacts/screens";
  std::wstring wide(folder.begin(), folder.end());
  for (wchar_t& ch : wide)
    if (ch == L'/') ch = L'\\';
  return wide;
}

void MakeFolders(const std::wstring& path) {
  for (std::size_t i = 1; i <= path.size(); ++i)
    if (i == path.size() || path[i] == L'\\') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
}

class WindowScreenshots : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr), Gdiplus::Ok);
    folder_ = ScreensFolder();
    MakeFolders(folder_);

    standin::FakeProject& p = host.Project();
    p.tempo.SetBase(120.0, 4, 4);
    p.AddRegion(1, "Opening Night", 0.0, 214.0);
    p.AddMarker(1, "Intro", 0.0);
    p.AddMarker(2, "Verse", 16.0);
    p.AddMarker(3, "Chorus", 48.0);
    p.AddRegion(2, "Slow Burn", 214.0, 470.0);
    p.AddRegion(3, "", 470.0, 695.0);
    p.AddRegion(4, "Encore", 695.0, 900.0);
    p.AddTrack("Click", 0);
    p.AddTrack("Backing", 1);
    p.AddTrack("Keys", 0, true);
    p.AddTrack("Strings", -1);
    p.AddTrack("Guide vocals", 0, false, 1);
    ASSERT_TRUE(AddSong(g_setlist, 1));
    ASSERT_TRUE(AddSong(g_setlist, 2));
    ASSERT_TRUE(ToggleAutoStart(g_setlist, 1));
    ASSERT_TRUE(AddPause(g_setlist));
    ASSERT_TRUE(AddSong(g_setlist, 3));
  }

  void TearDown() override {
    WindowFixture::TearDown();
    Gdiplus::GdiplusShutdown(gdiplusToken_);
  }

  // Takes the window as it is on screen now into `name`.png; returns how many distinct colours it has.
  std::size_t Take(const std::string& name) {
    HWND window = g_controls.window;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    GdiFlush();
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    std::set<COLORREF> colours;
    for (int y = 0; y < height; y += 7)
      for (int x = 0; x < width; x += 7) colours.insert(GetPixel(memory, x, y));
    SelectObject(memory, old);

    Gdiplus::GpBitmap* image = nullptr;
    Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(bitmap, nullptr, &image);
    // The PNG encoder of GDI+.
    const CLSID png = {0x557cf406, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
    const std::wstring path = folder_ + L"\\" + std::wstring(name.begin(), name.end()) + L".png";
    Gdiplus::Status saved = Gdiplus::GenericError;
    if (image != nullptr)
      saved = Gdiplus::DllExports::GdipSaveImageToFile(image, path.c_str(), &png, nullptr);
    Gdiplus::DllExports::GdipDisposeImage(image);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(saved, Gdiplus::Ok) << name;
    return colours.size();
  }

 private:
  ULONG_PTR gdiplusToken_ = 0;
  std::wstring folder_;
};

TEST_F(WindowScreenshots, EveryPage) {
  EXPECT_GT(Take("01-menu"), 2u);
  EnterOptionsPage();
  EXPECT_GT(Take("02-options"), 2u);
  EnterAboutPage();
  EXPECT_GT(Take("03-about"), 2u);
  EnterSetupPage();
  EXPECT_GT(Take("04-setlist-setup"), 2u);
  EnterLivePage();
  EXPECT_GT(Take("05-live-prepared"), 2u);
  Click(g_controls.startShowButton);
  RunMs(20000, 500);
  EXPECT_GT(Take("06-live-playing"), 2u);
  Click(g_controls.stopButton);
  RunMs(100);
  EXPECT_GT(Take("07-live-stopped"), 2u);
  Click(g_controls.endShowButton);
  RunMs(100);
  ASSERT_EQ(g_window.page, Page::FINISHED);
  EXPECT_GT(Take("08-live-finished"), 2u);
  Click(g_controls.exitLiveButton);
  EnterPractisePage();
  RunMs(100);
  EXPECT_GT(Take("09-practise"), 2u);
  EnterSoundCheckPage();
  RunMs(100);
  EXPECT_GT(Take("10-sound-check"), 2u);
}

}  // namespace
