// The live page's ready check before a show (its lines and one fix button per fixable line) and the
// FINISHED page's summary of the show report. The live page's layout, painting, redraw and command
// routing call these.
#pragma once

#include <windows.h>

#include "app/ready_check.h"

struct WindowState;

// A fix button's id: one button per kind of fix, since each fix is offered at most once.
constexpr int kIdReadyFixBase = 4200;
constexpr int ReadyFixButtonId(ReadyFix fix) { return kIdReadyFixBase + static_cast<int>(fix); }

// Where the ready panel starts on the page before a show: below the auto-start banner when one shows.
int ReadyPanelTop(WindowState& w);
// The panel's height; 0 when it is not shown (a show is not PREPARED).
int ReadyPanelHeight(WindowState& w);
// Places the fix buttons of the lines shown, hiding the others.
void PlaceReadyFixButtons(WindowState& w, int width);
void PaintReadyPanel(WindowState& w, HDC dc, int width);

// The summary's height below the transport buttons of the FINISHED page; 0 without a report.
int FinishedSummaryHeight(WindowState& w);
void PaintFinishedSummary(WindowState& w, HDC dc, int width, int top);

// After the interface state changed: the panel and the summary follow, and the fix buttons are enabled
// only while no music plays.
void RedrawShowBookends(WindowState& w, bool readyChanged, bool reportChanged);
// A click on a fix button; false for any other control.
bool RunReadyFixCommand(WindowState& w, int id, int code);
