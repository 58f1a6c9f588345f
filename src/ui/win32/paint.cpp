// The window's own client area: background, page title, and what each page paints between its
// controls (the show panel, the auto-start banner, the setup summary, the headings).
#include "ui/win32/paint.h"

#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "platform/clock.h"
#include "ui/live_texts.h"
#include "ui/phone_texts.h"
#include "ui/win32/dpi.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/pictures.h"
#include "ui/win32/show_bookends.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"

namespace {

using theme::Font;
using theme::SelectedFont;

// Null means that PaintPage draws no title line, as on the menu and the About page.
const wchar_t* PageTitle(Page page) {
  switch (page) {
    case Page::LIVE:
    case Page::FINISHED:
      return L"LIVE MODE";
    case Page::SETLIST_SETUP:
      return L"SHOW SETUP";
    case Page::PRACTISE:
      return L"PRACTISE MODE";
    case Page::OPTIONS:
      return L"OPTIONS";
    case Page::SOUND_CHECK:
      return L"SOUND-CHECK MODE";
    case Page::MODE_SELECT:
    case Page::ABOUT:
      break;
  }
  return nullptr;
}

// The font is selected for this one line only; a caller with several lines in one font can hold a
// SelectedFont itself, as PaintSetupSummary does.
void Text(HDC dc, Font font, const std::wstring& text, const RECT& rect, COLORREF colour, UINT align) {
  SelectedFont selected(dc, font);
  theme::DrawTextLine(dc, text, rect, colour, align);
}

// A text holder's text, at most 128 characters; empty without the control.
std::wstring HeldText(HWND control) {
  if (control == nullptr) return std::wstring();
  wchar_t text[129] = {};
  GetWindowTextW(control, text, 129);
  return text;
}

// Below the two option boxes: where phones open the page, and how many are connected.
void PaintPhonesSection(WindowState& w, HDC dc, int R) {
  Text(dc, Font::OptionsHeading, L"PHONES", {30, 205, R - 30, 237}, theme::kHeadingText, DT_LEFT);
  // Each line is 24 high and the next starts 28 further down: the first takes 245 to 269, the
  // second 273 to 297. Nothing limits their number here.
  int top = 245;
  for (const std::string& line : PhoneSectionLines(w.app.ui.phones)) {
    Text(dc, Font::SetupSummary, Utf8ToWide(line), {43, top, R - 30, top + 24}, theme::kSetupText, DT_LEFT);
    top += 28;
  }
}

// Text positions here are paired with the bands UpdateLiveTexts invalidates: 83 to 108, 118 to
// 150, 164 to 194 and 201 to 226. Change both together.
void PaintShowPanel(WindowState& w, HDC dc, int R) {
  const ShowSnapshot& snap = w.app.ui.snapshot;
  theme::DrawPanel(dc, {15, 75, R - 15, 240});
  Text(dc, Font::LiveStatus, Utf8ToWide(LiveStatusText(snap.clock.status, snap.playing)),
       {15, 83, R - 15, 108}, theme::kStatusText, DT_CENTER);
  // A song name too long for the line keeps its beginning and ends in an ellipsis.
  Text(dc, Font::LiveSong, Utf8ToWide(CurrentItemTitle(w.app)), {15, 118, R - 15, 150}, theme::kSongText,
       DT_CENTER | DT_END_ELLIPSIS);
  // The time signature and tempo come from the text caches, not from the snapshot, so
  // UpdateLiveTexts must have stored them before this line can show them. The other texts are
  // composed anew at each paint.
  const std::string line =
      ShowTimeLine(snap.clock.elapsedSeconds, w.app.ui.showTimeSigBpm, WideToUtf8(w.textCaches[kTimeSigText]),
                   WideToUtf8(w.textCaches[kBpmText]));
  Text(dc, Font::LiveShowTime, Utf8ToWide(line), {15, 164, R - 15, 194}, theme::kShowTimeText, DT_CENTER);
  // Delay and notice share the lowest line, and the delay wins: a notice shows here only while the
  // clock has no delay.
  if (snap.clock.hasDelay)
    Text(dc, Font::LiveDelay, Utf8ToWide(DelayText(true, snap.clock.delaySeconds)), {15, 201, R - 15, 226},
         theme::kDelayText, DT_CENTER);
  else if (!w.app.ui.notice.empty())
    Text(dc, Font::BannerLabel, Utf8ToWide(w.app.ui.notice), {15, 201, R - 15, 226}, theme::kWarningText,
         DT_CENTER | DT_END_ELLIPSIS);
}

void PaintAutoStartBanner(WindowState& w, HDC dc, int R) {
  // Composed from the local time at the moment of painting, so the countdown is only as fresh as
  // the last repaint of the strip.
  const std::optional<AutoStartBanner> banner =
      ComposeAutoStartBanner(w.app.ui.autoStartEnabled, w.app.ui.autoStartHour, w.app.ui.autoStartMinute,
                             platform::LocalTimeOfDay());
  const RECT strip{15, 79, R - 15, 105};
  if (!banner) {
    // Without a countdown the strip tells what the show did by itself (a timed start refused).
    if (!w.app.ui.notice.empty())
      Text(dc, Font::BannerLabel, Utf8ToWide(w.app.ui.notice), strip, theme::kWarningText,
           DT_CENTER | DT_END_ELLIPSIS);
    return;
  }
  // Both texts use the whole strip, one from the left and one from the right, so they would meet
  // in the middle if the window were too narrow.
  Text(dc, Font::BannerLabel, Utf8ToWide(banner->scheduled), strip, theme::kBannerLabel, DT_LEFT);
  Text(dc, Font::BannerCountdown, Utf8ToWide(banner->countdown), strip, theme::kBannerCountdown, DT_RIGHT);
}

// The figures are read back from the text of their controls, so those must be set before this
// paints. A control that doesn't exist gives an empty text, and the panel is drawn all the same.
void PaintSetupSummary(WindowState& w, HDC dc, int R) {
  const WindowControls& c = w.controls;
  theme::DrawPanel(dc, {15, 31, R - 15, 198});
  Text(dc, Font::SetupHeading, L"SETLIST", {15, 204, R - 15, 232}, theme::kSetupText, DT_LEFT);
  // Selected after the heading, which used a font of its own, and kept for the lines that follow.
  SelectedFont font(dc, Font::SetupSummary);
  theme::DrawTextLine(dc, HeldText(c.songsLabel), {33, 115, R - 33, 139}, theme::kSetupText, DT_LEFT);
  theme::DrawTextLine(dc, HeldText(c.musicTimeLabel), {33, 143, R - 33, 167}, theme::kSetupText, DT_LEFT);
  // The warning line is drawn only when its control holds a text. It ends at 195, just inside the
  // panel's lower edge at 198.
  const std::wstring warning = HeldText(c.exceedLabel);
  if (!warning.empty())
    theme::DrawTextLine(dc, warning, {33, 171, R - 33, 195}, theme::kWarningText, DT_CENTER);
}

// The page in 96-DPI units, drawn at the window's DPI.
void PaintPage(WindowState& w, HDC dc) {
  // Must live until the page is done, since every coordinate below is a 96-DPI figure.
  const LogicalUnits units(w, dc);
  RECT client{};
  GetClientRect(w.controls.window, &client);
  // GetClientRect answers in window pixels, so the size is converted to match: 1200 pixels at 144
  // DPI make R 800.
  client = Unscaled(w, client);
  const int R = client.right;
  const Page page = w.app.ui.page;
  // The whole client area is filled before anything else, so old text vanishes even when a line
  // was invalidated without erasing.
  theme::Fill(dc, client, page == Page::MODE_SELECT ? theme::kMenuBackground : theme::kWindowBackground);
  if (const wchar_t* title = PageTitle(page))
    Text(dc, Font::PageTitle, title, {15, 2, R - 15, 20}, theme::kPageTitle, DT_CENTER);

  switch (page) {
    case Page::MODE_SELECT: {
      // Logo and heading hang from the top of the menu column: with the column at 300, the logo is
      // placed at 235 and the heading runs from 247 to 280.
      const int column = MenuColumnTop(client.bottom);
      DrawMenuLogo(w, dc, R, column - 65);
      Text(dc, Font::Menu, L"MENU", {15, column - 53, R - 15, column - 20}, theme::kHeadingText, DT_CENTER);
      break;
    }
    case Page::OPTIONS:
      Text(dc, Font::OptionsHeading, L"LIVE MODE", {30, 58, R - 30, 90}, theme::kHeadingText, DT_LEFT);
      PaintPhonesSection(w, dc, R);
      break;
    case Page::SETLIST_SETUP:
      PaintSetupSummary(w, dc, R);
      break;
    case Page::LIVE:
    case Page::FINISHED:
      // The show's status decides here, not the page: LIVE and FINISHED paint alike. Only a
      // PREPARED show has the banner and the ready panel, and the banner's strip lies where the
      // show panel would be.
      if (w.app.ui.snapshot.clock.status == ShowStatus::PREPARED) {
        PaintAutoStartBanner(w, dc, R);
        PaintReadyPanel(w, dc, R);
      } else {
        PaintShowPanel(w, dc, R);
        PaintFinishedSummary(w, dc, R, 349);
      }
      break;
    case Page::ABOUT:
      // The height is passed in 96-DPI units, like R.
      PaintAboutPage(w, dc, R, client.bottom);
      break;
    case Page::PRACTISE:
    case Page::SOUND_CHECK:
      // Their controls cover the page.
      break;
  }
}

}  // namespace

// The page comes first, because its background fill would cover the ring. PaintPage's units have
// ended by the time it returns.
void PaintWindow(WindowState& w, HDC dc) {
  PaintPage(w, dc);
  // The ring lies around a control, whose place is in the window's pixels.
  PaintKeyFocusRing(w, dc);
}
