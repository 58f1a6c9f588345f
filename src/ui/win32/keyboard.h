// The window's keyboard: the focus the keys move, the keys the window acts on, and the key hook through
// which the host asks about every key before dispatching it (the keys the window does not use go to the
// host's own shortcuts, so Space still plays and stops while the window has the focus).
#pragma once

#include <windows.h>

#include "host/host_abi.h"

struct WindowState;

// The procedure of the record registered with the host as "accelerator"; the record's user pointer is the
// InterfaceWindow that keeps it.
int TranslateWindowKey(HostMessage* msg, accelerator_register_t* self);

// True while `control` has the focus and the keyboard put it there: it shows the focus mark, and Enter
// and Space act on it. A click elsewhere takes the focus away from the keys.
bool ShowsKeyFocus(WindowState& w, HWND control);
// The control the keys last focused (null when none).
HWND KeyFocusedControl(WindowState& w);
// The window paints the mark of a chooser the keys have focused: a ring just outside it (the system
// draws the chooser itself).
void PaintKeyFocusRing(WindowState& w, HDC dc);

// The focus around a relayout (which hides every control for a moment): the control that had it gets it
// back when it is still shown and enabled.
HWND FocusBeforeLayout(WindowState& w);
void FocusAfterLayout(WindowState& w, HWND before);
// The window goes: the keys' focus is forgotten with its controls.
void ForgetKeyFocus(WindowState& w);

// After the window redrew: when the control the keys focused was hidden or disabled (START SHOW once the
// show runs), the keys' focus goes on to the page's list, or its first control, so the keys never end
// up nowhere. Only while the window is the active one and nothing else took the focus.
void KeepKeyFocus(WindowState& w);
