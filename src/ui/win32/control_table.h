// What each child control of the window is: its slot, class, id, first text, styles, font and the
// pages it belongs to. The window creates the controls from this table, in its order.
#pragma once

#include <windows.h>

#include "app/interface_state.h"
#include "ui/win32/window_controls.h"

enum class FontKind { None, Plain22, Bold22, Regular22, Small18, Medium20 };

// One bit per Page.
constexpr unsigned PageBit(Page page) { return 1u << static_cast<int>(page); }
constexpr unsigned kLivePages = PageBit(Page::LIVE) | PageBit(Page::FINISHED);
constexpr unsigned kPractisePages = PageBit(Page::PRACTISE) | PageBit(Page::SOUND_CHECK);

struct ControlEntry {
  HWND WindowControls::*slot;
  const wchar_t* className;
  int id;
  const wchar_t* text;
  DWORD style;  // besides WS_CHILD
  DWORD exStyle;
  FontKind font;
  unsigned pages;  // the pages the control is placed on (text holders: the page whose texts they hold)
};

extern const ControlEntry kControlTable[];
extern const int kControlEntryCount;

// The control's handle among `c` (null while no window exists).
inline HWND ControlOf(const WindowControls& c, const ControlEntry& entry) { return c.*entry.slot; }
