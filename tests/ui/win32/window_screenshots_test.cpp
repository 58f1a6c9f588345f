// Pictures of every page of the real window with the demo project (examples/demo.rpp) loaded, written
// as PNG files to build/win/artifacts/screens so a person can look at what the window shows: the menu,
// the options, the About page, the setup page, the live page before, during and after a show, the
// practise page with a song chosen and the sound-check page with the project's tracks; at 96 DPI and, into
// screens/144dpi, at 144 DPI. They are not
// compared with anything; the test makes sure each picture was taken and holds more than a blank
// window, and that no chooser's field, enabled or not, shows up white on the dark pages.
#include <gtest/gtest.h>
#include <windows.h>
// GDI+ writes the PNG files; its header needs the COM declarations the lean Windows header leaves out.
#include <objidl.h>
// After both.
#include <gdiplus.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

#include "support/app_access.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "app/page_transitions.h"
#include "app/ready_check.h"
#include "show/setlist.h"
#include "show/show_state.h"
#include "standin/rpp_project.h"
#include "support/temp_folder.h"
#include "ui/win32/canvas.h"
#include "ui/win32/dpi.h"
#include "ui/win32/pixels.h"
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

// At 96 DPI into the screens folder, at other DPIs into a folder of its own ("144dpi").
class WindowScreenshots : public DpiWindowFixture {
 protected:
  void SetUp() override {
    DpiWindowFixture::SetUp();
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&gdiplusToken_, &input, nullptr), Gdiplus::Ok);
    folder_ = ScreensFolder();
    if (GetParam() != 96) folder_ += L"\\" + std::to_wstring(GetParam()) + L"dpi";
    MakeFolders(folder_);

    standin::FakeProject demo;
    std::string error;
    ASSERT_TRUE(standin::LoadRppFile(std::string(GIGBOLT_SOURCE_DIR) + "/examples/demo.rpp", demo, error))
        << error;
    // Saved in a folder of the test's own: the show that ends writes its report beside the project.
    demo.path = reportFolder_.Path().string() + "\\demo.rpp";
    host.OpenProject(std::move(demo));
    Tick();  // the module takes up the demo project and its stored setlist
    ASSERT_EQ(TheShow().setlist.items.size(), 8u);
  }

  void TearDown() override {
    DpiWindowFixture::TearDown();
    Gdiplus::GdiplusShutdown(gdiplusToken_);
  }

  // Takes the window as it is on screen now into `name`.png; returns how many distinct colours it has.
  std::size_t Take(const std::string& name) {
    HWND window = Controls().window;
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

  // Every shown chooser's selection field as it is on screen: the colour most of it has must be dark.
  void ExpectDarkChooserFields(const std::string& page) {
    HWND window = Controls().window;
    RECT r{};
    GetWindowRect(window, &r);
    Canvas screenshot(r.right - r.left, r.bottom - r.top);
    HDC screen = GetDC(nullptr);
    BitBlt(screenshot.dc(), 0, 0, screenshot.width(), screenshot.height(), screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    int checked = 0;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof info;
      if (!IsChooser(child) || !Shown(child) || !GetComboBoxInfo(child, &info)) continue;
      MapWindowPoints(child, nullptr, reinterpret_cast<POINT*>(&info.rcItem), 2);
      OffsetRect(&info.rcItem, -r.left, -r.top);
      std::map<COLORREF, int> colours;
      for (int y = info.rcItem.top; y < info.rcItem.bottom; ++y)
        for (int x = info.rcItem.left; x < info.rcItem.right; ++x) ++colours[screenshot.At(x, y)];
      COLORREF most = 0;
      int mostCount = -1;
      for (const auto& [colour, count] : colours)
        if (count > mostCount) std::tie(most, mostCount) = std::tie(colour, count);
      EXPECT_LT(GetRValue(most) + GetGValue(most) + GetBValue(most), 3 * 80)
          << page << ": chooser " << GetDlgCtrlID(child) << (Enabled(child) ? "" : " (disabled)") << " is "
          << Rgb(most);
      ++checked;
    }
    EXPECT_GT(checked, 0) << page;
  }

 private:
  ScopedTempFolder reportFolder_;
  ULONG_PTR gdiplusToken_ = 0;
  std::wstring folder_;
};

TEST_P(WindowScreenshots, EveryPage) {
  EXPECT_GT(Take("01-menu"), 2u);
  EnterOptionsPage(TheApp());
  RedrawFromState();
  // The machine's own addresses differ from one run to the next; the picture shows a band's laptop.
  TheInterface().phones = PhoneAccess{{0xC0A80114u, 0x0A2A0007u}, 48194, 3};
  EXPECT_GT(Take("02-options"), 2u);
  EnterAboutPage(TheApp());
  RedrawFromState();
  EXPECT_GT(Take("03-about"), 2u);

  // A set planned shorter than its music: the setup page warns, and the show runs late.
  EnterSetupPage(TheApp());
  ASSERT_TRUE(SetShowDurationMinutes(TheApp(), 20));
  RedrawFromState();
  EXPECT_GT(Take("04-setlist-setup"), 2u);
  ASSERT_FALSE(Enabled(Controls().hourCombo));
  ExpectDarkChooserFields("setup");

  // What the ready check says of a project left as the sound-check and a practise run left it.
  host.Project().Track(3).mute = true;
  host.RunCommand(40364);
  EnterLivePage(TheApp());
  host.SetPlayRate(0.8);  // the host's own rate control, after the live page set the normal rate
  RunMs(1100, 100);
  ASSERT_EQ(TheInterface().ready.lines.size(), 4u);  // and the set is longer than its 20 minutes
  EXPECT_GT(Take("05-live-ready-check"), 2u);
  ASSERT_EQ(FixAllReadyIssues(TheApp()), std::nullopt);

  clock.SetLocalTime(19, 45, 0);
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), true));
  ChooseEntry(Controls().hourCombo, 20);
  EnterLivePage(TheApp());
  RunMs(100);
  EXPECT_GT(Take("05-live-scheduled"), 2u);
  ASSERT_TRUE(SetAutoStartEnabled(TheApp(), false));
  RedrawFromState();

  // Through the first song and the hand-over into the second, which starts by itself.
  Click(Controls().startShowButton);
  RunMs(200000, 500);
  ASSERT_TRUE(TheInterface().snapshot.playing);
  EXPECT_GT(Take("06-live-playing"), 2u);
  Click(Controls().stopButton);
  RunMs(100);
  EXPECT_GT(Take("07-live-stopped"), 2u);
  Click(Controls().endShowButton);
  RunMs(100);
  ASSERT_EQ(TheInterface().page, Page::FINISHED);
  EXPECT_GT(Take("08-live-finished"), 2u);
  Click(Controls().exitLiveButton);

  // A song chosen to practise from its chorus, playing into the next section.
  EnterPractisePage(TheApp());
  ASSERT_TRUE(SelectPractiseSong(TheApp(), 2));
  ASSERT_TRUE(SetPractiseStart(TheApp(), 2));
  Click(Controls().preCount4Button);
  RunMs(100);
  Click(Controls().practisePlayButton);
  RunMs(12000, 500);
  EXPECT_GT(Take("09-practise"), 2u);
  ASSERT_FALSE(Enabled(Controls().practiseSongCombo));
  ExpectDarkChooserFields("practise, running");
  Click(Controls().practiseStopButton);
  RunMs(100);

  EnterSoundCheckPage(TheApp());
  RunMs(100);
  EXPECT_GT(Take("10-sound-check"), 2u);
  ExpectDarkChooserFields("sound-check");
}

INSTANTIATE_TEST_SUITE_P(Dpi, WindowScreenshots, ::testing::Values(96, 120, 144),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::to_string(info.param);
                         });

}  // namespace
