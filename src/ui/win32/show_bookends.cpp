/*
 * Lays out and paints two panels, the ready check on the live page and the summary on the finished
 * page, and handles clicks on the check's fix buttons. It keeps no state: each call works
 * everything out again from w.app.ui. The fix buttons are child windows laid over painted rows,
 * and the two line up because placing and painting share the order from ShownLines, the limit from
 * RowCount and the y from RowTop. When the lines change, the layout therefore has to run again
 * before the painting, which RedrawShowBookends gets from LayoutAndRepaint.
 */
#include "ui/win32/show_bookends.h"

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/interface_state.h"
#include "app/operations.h"
#include "platform/product_names.h"
#include "ui/show_bookend_texts.h"
#include "ui/win32/theme.h"
#include "ui/win32/wide_text.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

constexpr int kHeadlineHeight = 32;
constexpr int kLineHeight = 26;
constexpr int kPanelPadding = 6;
constexpr int kFixButtonWidth = 150;
// More lines than this are summed up in the last one; the fixable ones come first.
constexpr std::size_t kLinesShown = 7;
constexpr int kSummaryLineHeight = 26;

// The slot is a pointer to member, so the table holds no handle: each use reads the current one
// from w.controls, also after the window was made again.
struct FixButton {
  ReadyFix fix;
  HWND WindowControls::*slot;
};
// Placing, enabling and click handling all walk this table, so a fix without an entry gets no
// button and no command.
const FixButton kFixButtons[] = {
    {ReadyFix::UnmuteTracks, &WindowControls::readyUnmuteButton},
    {ReadyFix::UnsoloTracks, &WindowControls::readyUnsoloButton},
    {ReadyFix::UnmuteMaster, &WindowControls::readyMasterButton},
    {ReadyFix::NormalRate, &WindowControls::readyRateButton},
    {ReadyFix::RepeatOff, &WindowControls::readyRepeatButton},
    {ReadyFix::ClearSelection, &WindowControls::readySelectionButton},
    {ReadyFix::MetronomeOff, &WindowControls::readyMetronomeButton},
};

// Before the check's first reading there is nothing to say, not even "READY".
bool PanelShown(WindowState& w) {
  return w.app.ui.page == Page::LIVE && w.app.ui.snapshot.clock.status == ShowStatus::PREPARED &&
         w.app.ui.ready.read;
}

// The lines as the panel lists them: fixable first, each group in the check's order.
std::vector<const ReadyLine*> ShownLines(WindowState& w) {
  // The pointers lead into ui.ready.lines and hold only until that vector changes. Two passes keep
  // the order within each group: A (no fix), B and C (fixable) come out as B, C, A.
  std::vector<const ReadyLine*> lines;
  for (bool fixable : {true, false})
    for (const ReadyLine& line : w.app.ui.ready.lines)
      if ((line.fix != ReadyFix::None) == fixable) lines.push_back(&line);
  return lines;
}

std::size_t RowCount(std::size_t lines) { return lines > kLinesShown ? kLinesShown : lines; }

// Row 2 without the auto-start banner starts at 73 + 32 + 2 * 26 = 157.
int RowTop(WindowState& w, std::size_t row) {
  return ReadyPanelTop(w) + kHeadlineHeight + static_cast<int>(row) * kLineHeight;
}

// Decides only whether the buttons are enabled; which ones are shown depends on the lines.
bool FixesAllowed(const WindowState& w) { return Allowed(GuardedAction::ReadyFix, CurrentMusic(w.app)); }

void Text(HDC dc, theme::Font font, const std::wstring& text, const RECT& rect, COLORREF colour, UINT align) {
  theme::SelectedFont selected(dc, font);
  theme::DrawTextLine(dc, text, rect, colour, align);
}

}  // namespace

int ReadyPanelTop(WindowState& w) { return w.app.ui.autoStartEnabled ? 112 : 73; }

// Three lines give 32 + 3 * 26 + 6 = 116. A shown panel without lines still has its headline, so
// it is 38 high, not 0.
int ReadyPanelHeight(WindowState& w) {
  if (!PanelShown(w)) return 0;
  const std::size_t rows = RowCount(w.app.ui.ready.lines.size());
  return kHeadlineHeight + static_cast<int>(rows) * kLineHeight + kPanelPadding;
}

void PlaceReadyFixButtons(WindowState& w, int width) {
  // With the panel not shown the list is empty, so the loop below finds no row and hides each
  // button.
  const std::vector<const ReadyLine*> lines = PanelShown(w) ? ShownLines(w) : std::vector<const ReadyLine*>{};
  const bool allowed = FixesAllowed(w);
  for (const FixButton& button : kFixButtons) {
    HWND control = w.controls.*button.slot;
    if (control == nullptr) continue;
    // Stays -1 for a fix that no line within the row limit asks for.
    int row = -1;
    for (std::size_t i = 0; i < RowCount(lines.size()); ++i)
      if (lines[i]->fix == button.fix) row = static_cast<int>(i);
    if (row < 0) {
      SetShownEnabled(control, false, false);
      continue;
    }
    // At width 600 the button spans x 429 to 579, 6 px inside the panel's right edge at 585. Being
    // 3 px lower than its row, it leaves a gap to the button of the next row.
    MoveWindow(control, width - 15 - 6 - kFixButtonWidth, RowTop(w, static_cast<std::size_t>(row)) + 1,
               kFixButtonWidth, kLineHeight - 3, TRUE);
    SetShownEnabled(control, true, allowed);
  }
}

void PaintReadyPanel(WindowState& w, HDC dc, int width) {
  if (!PanelShown(w)) return;
  const int top = ReadyPanelTop(w);
  theme::DrawPanel(dc, {15, top, width - 15, top + ReadyPanelHeight(w)});
  const std::vector<const ReadyLine*> lines = ShownLines(w);
  // The headline is composed from the complete list, including lines that the last row only
  // counts.
  std::vector<ReadyLine> all;
  for (const ReadyLine* line : lines) all.push_back(*line);
  Text(dc, theme::Font::SetupHeading, Utf8ToWide(ReadyHeadline(all)),
       {27, top + 2, width - 27, top + kHeadlineHeight},
       lines.empty() ? theme::kSongText : theme::kWarningText, DT_LEFT);
  const std::size_t rows = RowCount(lines.size());
  for (std::size_t i = 0; i < rows; ++i) {
    // The summing row takes the place of a line, hence the + 1: with 9 lines, 6 are written out
    // and the seventh row says "and 3 more". Exactly 7 lines are all written out.
    const bool last = i + 1 == rows && lines.size() > rows;
    const std::string text =
        last ? "and " + std::to_string(lines.size() - rows + 1) + " more" : ReadyLineText(*lines[i]);
    // Text beside a button ends 6 px before it: at width 600 it stops at 423 and the button starts
    // at 429.
    const int right =
        lines[i]->fix != ReadyFix::None && !last ? width - 15 - 12 - kFixButtonWidth : width - 27;
    const int y = RowTop(w, i);
    Text(dc, theme::Font::SetupSummary, Utf8ToWide(text), {33, y, right, y + kLineHeight}, theme::kSetupText,
         DT_LEFT | DT_END_ELLIPSIS);
  }
}

int FinishedSummaryHeight(WindowState& w) {
  if (w.app.ui.page != Page::FINISHED) return 0;
  const std::size_t lines = FinishedSummaryLines(w.app.ui.finished).size();
  // Four lines give 4 * 26 + 2 * 6 = 116.
  return lines == 0 ? 0 : static_cast<int>(lines) * kSummaryLineHeight + 2 * kPanelPadding;
}

void PaintFinishedSummary(WindowState& w, HDC dc, int width, int top) {
  const int height = FinishedSummaryHeight(w);
  if (height == 0) return;
  // The panel is drawn 4 px shorter than the reported height, which leaves a gap below it. The
  // text starts 4 px down, so 4 px also remain under the last line.
  theme::DrawPanel(dc, {15, top, width - 15, top + height - 4});
  int y = top + kPanelPadding - 2;
  for (const std::string& line : FinishedSummaryLines(w.app.ui.finished)) {
    Text(dc, theme::Font::SetupSummary, Utf8ToWide(line), {27, y, width - 27, y + kSummaryLineHeight},
         theme::kSetupText, DT_LEFT | DT_END_ELLIPSIS);
    y += kSummaryLineHeight;
  }
}

void RedrawShowBookends(WindowState& w, bool readyChanged, bool reportChanged) {
  const Page page = w.app.ui.page;
  if ((readyChanged && page == Page::LIVE) || (reportChanged && page == Page::FINISHED)) {
    LayoutAndRepaint(w);
    return;
  }
  // Nothing listed has changed here, but the music may have started or stopped, so only the
  // enabled state is brought up to date, without a new layout.
  if (!PanelShown(w)) return;
  const bool allowed = FixesAllowed(w);
  for (const FixButton& button : kFixButtons) {
    HWND control = w.controls.*button.slot;
    // Hidden buttons are passed over, as PlaceReadyFixButtons sets their state when it shows them.
    if (control != nullptr && IsWindowVisible(control) && (IsWindowEnabled(control) != FALSE) != allowed)
      EnableWindow(control, allowed ? TRUE : FALSE);
  }
}

bool RunReadyFixCommand(WindowState& w, int id, int code) {
  for (const FixButton& button : kFixButtons) {
    if (ReadyFixButtonId(button.fix) != id) continue;
    // Other notifications from a fix button count as handled too, but do nothing.
    if (code != BN_CLICKED) return true;
    if (const ReadyFixRefusal refusal = FixReadyIssue(w.app, button.fix)) {
      // ShowRefusal opens a message box that holds this call until it is closed, so the window is
      // redrawn first.
      InterfaceWindow& owner = w.owner;
      owner.RedrawFromState(w.app);
      owner.ShowRefusal(Refusal{*refusal, GIGBOLT_NAME});
    }
    return true;
  }
  return false;
}
