// WM_CREATE's work: every child control from the control table, its font and its first contents.
#include <windows.h>

#include <string>
#include <vector>

#include "app/operations.h"
#include "project/transport.h"
#include "ui/rate_choice_text.h"
#include "ui/setup_texts.h"
#include "ui/win32/control_table.h"
#include "ui/win32/dpi.h"
#include "ui/win32/keyboard.h"
#include "ui/win32/label_fit.h"
#include "ui/win32/list_input.h"
#include "ui/win32/owner_draw.h"
#include "ui/win32/row_records.h"
#include "ui/win32/theme.h"
#include "ui/win32/window_controls.h"
#include "ui/win32/window_ops.h"
#include "ui/win32/window_state.h"
#include "ui/window_hooks.h"

namespace {

// Selected by its value, so it should be one of the minutes DurationEntryMinutes lists.
constexpr int kInitialShowMinutes = 45;

// Sizes follow the window's current DPI, so that has to be set before. Handles already in `fonts`
// are overwritten without being deleted; a caller renewing them keeps a copy first.
void CreateFonts(WindowState& w, WindowFonts& fonts) {
  fonts.plain22 = theme::MakeFont(theme::kUiFace, Scaled(w, 22), FW_NORMAL, false);
  fonts.bold22 = theme::MakeFont(theme::kUiFace, Scaled(w, 22), FW_BOLD, true);
  fonts.regular22 = theme::MakeFont(theme::kUiFace, Scaled(w, 22), FW_NORMAL, true);
  fonts.small18 = theme::MakeFont(theme::kUiFace, Scaled(w, 18), FW_NORMAL, true);
  fonts.medium20 = theme::MakeFont(theme::kUiFace, Scaled(w, 20), FW_NORMAL, true);
}

// The handle still belongs to `fonts`. Null means that no font is sent and the control keeps the
// one it has.
HFONT FontFor(FontKind kind, const WindowFonts& fonts) {
  switch (kind) {
    case FontKind::Plain22:
      return fonts.plain22;
    case FontKind::Bold22:
      return fonts.bold22;
    case FontKind::Regular22:
      return fonts.regular22;
    case FontKind::Small18:
      return fonts.small18;
    case FontKind::Medium20:
      return fonts.medium20;
    case FontKind::None:
      break;
  }
  return nullptr;
}

void DeleteFonts(WindowFonts& fonts) {
  // A font added to WindowFonts has to be added here as well, or it is never deleted. The handles
  // are set to null, so a second call finds nothing to delete.
  for (HFONT* font : {&fonts.plain22, &fonts.bold22, &fonts.regular22, &fonts.small18, &fonts.medium20}) {
    if (*font != nullptr) DeleteObject(*font);
    *font = nullptr;
  }
}

// "00", "01", ...; the selection index is the value, so the entries carry no item data.
std::vector<ChooserEntry> TwoDigitEntries(int count) {
  // A count of 24 gives "00" to "23".
  std::vector<ChooserEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back({ZeroPadded(i, 2), 0});
  return entries;
}

void FillChoosers(const WindowControls& c) {
  std::vector<ChooserEntry> rates;
  // Each rate entry carries its index in kRateChoices as item data, not the rate itself.
  for (int i = 0; i < static_cast<int>(kRateChoiceCount); ++i)
    rates.push_back({RateChoiceText(kRateChoices[i]), i});
  FillChooser(c.rateCombo, rates, -1);
  SelectNearestRate(c.rateCombo, GetMasterPlayRate());
  std::vector<ChooserEntry> durations;
  for (int minutes : DurationEntryMinutes()) durations.push_back({DurationEntryText(minutes), minutes});
  FillChooser(c.durationCombo, durations, -1);
  SelectComboEntryByData(c.durationCombo, kInitialShowMinutes);
  FillChooser(c.hourCombo, TwoDigitEntries(24), 0);
  FillChooser(c.minuteCombo, TwoDigitEntries(60), 0);
}

}  // namespace

// The order matters: the fonts exist before the controls that receive them, and the controls
// before the steps that fill them or install procedures on them.
void CreateChildControls(WindowState& w, HWND window) {
  WindowControls& c = w.controls;
  CreateFonts(w, c.fonts);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  for (int i = 0; i < kControlEntryCount; ++i) {
    const ControlEntry& entry = kControlTable[i];
    // The controls start at zero size and get their places from the layout. For a child window the
    // menu argument carries the control id.
    HWND control =
        CreateWindowExW(entry.exStyle, entry.className, entry.text, WS_CHILD | entry.style, 0, 0, 0, 0,
                        window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(entry.id)), instance, nullptr);
    // The slot is filled only after CreateWindowExW returns, so a message handled during the
    // creation does not find the new handle there yet. A failed control leaves null, and the loop
    // goes on with the others.
    c.*entry.slot = control;
    if (control == nullptr) continue;
    if (HFONT font = FontFor(entry.font, c.fonts))
      SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  SyncOptionChecks(w);  // before the check boxes' own procedure, which is installed on a set check state
  InstallCheckBoxProc(c.markerNamesCheck);
  InstallCheckBoxProc(c.timeSigBpmCheck);
  FillChoosers(c);
  // A window made again while auto-start is set shows that setting, not the defaults.
  SyncAutoStartControls(w);
  InstallListInput(w, c.setupSetlistList, c.tracksList);
  InstallLiveListInput(w, c.liveSetlistList);
}

void RenewWindowFonts(WindowState& w) {
  WindowControls& c = w.controls;
  // Controls do not own the font set on them and go on drawing with it. The old fonts are
  // therefore kept until the loop has handed out the new ones, and deleted last.
  const WindowFonts old = c.fonts;
  CreateFonts(w, c.fonts);
  ReleaseFittedFonts(w);
  for (int i = 0; i < kControlEntryCount; ++i) {
    HWND control = ControlOf(w.controls, kControlTable[i]);
    if (HFONT font = FontFor(kControlTable[i].font, c.fonts))
      if (control != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  }
  // DeleteFonts sets the handles it gets to null, so it needs a copy that can be changed.
  WindowFonts gone = old;
  DeleteFonts(gone);
}

void ReleaseChildControls(WindowState& w) {
  WindowControls& c = w.controls;
  // The row records are reached through the list handles, so they are freed before the handles are
  // dropped.
  FreeRowRecords(c.liveSetlistList);
  FreeRowRecords(c.setupSetlistList);
  // The children are destroyed with the window; only our handles and fonts remain to be dropped.
  WindowFonts fonts = c.fonts;
  // This also clears the window handle, after which InterfaceWindow::Exists is false and
  // LayoutAndRepaint does nothing. The fonts were copied out above because this reset would lose
  // their handles.
  c = WindowControls{};
  ForgetKeyFocus(w);
  ReleaseFittedFonts(w);
  DeleteFonts(fonts);
}
