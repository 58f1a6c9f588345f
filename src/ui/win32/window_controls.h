// The window's handles: the window itself, one per child control, and the fonts it created.
// They exist only while a window does; what the interface shows lives in InterfaceState (src/app).
#pragma once

#include <windows.h>

#include <string>

// Control ids the window procedure dispatches on. Controls without an id have 0.
enum ControlId : int {
  kIdStartShow = 1001,
  kIdEndShow = 1002,
  kIdPlayNext = 1003,
  kIdStop = 1004,
  kIdPlaySelected = 1005,
  kIdShowSetup = 1006,
  kIdLiveSetlist = 1007,
  kIdSetupSetlist = 2002,
  kIdAddSong = 2003,
  kIdRegionCombo = 2008,
  kIdAddPause = 2009,
  kIdSongsLabel = 2010,
  kIdMusicTimeLabel = 2012,
  kIdExceedLabel = 2014,
  kIdAutoStartCheck = 2016,
  kIdAutoStartLabel = 2017,
  kIdDurationCombo = 2019,
  kIdHourCombo = 2024,
  kIdMinuteCombo = 2026,
  kIdUndoRemove = 2028,
  kIdLiveMode = 2100,
  kIdPractiseMode = 2101,
  kIdAbout = 2103,
  kIdExitPractise = 2104,
  kIdExitLive = 2105,
  kIdOptions = 2106,
  kIdPractiseSongCombo = 2200,
  kIdPractiseStartCombo = 2201,
  kIdPractiseStopCombo = 2202,
  kIdPractisePlay = 2203,
  kIdSoundCheck = 2205,
  kIdPractiseSongLabel = 2206,
  kIdPractiseStartLabel = 2207,
  kIdPractiseStopLabel = 2208,
  kIdMarkersLabel = 2209,
  kIdMarkersList = 2210,
  kIdPractiseStopButton = 2211,
  kIdPreCount4 = 2212,
  kIdPreCount8 = 2213,
  kIdLoop = 2214,
  kIdRateCombo = 2215,
  kIdRateLabel = 2216,
  kIdAboutBack = 2300,
  kIdDonate = 2302,
  kIdHideInterface = 2303,
  kIdExitOptions = 2310,
  kIdMarkerNamesCheck = 2311,
  kIdTimeSigBpmCheck = 2312,
  kIdSoundCheckExit = 2402,
  // TracksList reports clicks on a row's mute and solo areas with these ids plus the row.
  kIdTrackMuteFirst = 2500,
  kIdTrackMuteLast = 3011,
  kIdTrackSoloFirst = 3600,
  kIdTrackSoloLast = 4111,
};

// Posted by the setup list for a click on a row's in-row button: low word of wParam = row,
// high word = action (0 toggle auto-start, 1 move up, 2 move down, 3 remove), lParam = the list.
constexpr UINT WM_SETLIST_ROW_ACTION = WM_APP + 0x71;

enum class RowAction : int { ToggleAutoStart = 0, MoveUp = 1, MoveDown = 2, Remove = 3 };

// Fonts the window sets on its controls, created with the window and deleted with it.
struct WindowFonts {
  HFONT plain22 = nullptr;    // the two option check boxes
  HFONT bold22 = nullptr;     // the live setlist
  HFONT regular22 = nullptr;  // most controls
  HFONT small18 = nullptr;    // the setup page's settings row
  HFONT medium20 = nullptr;   // the pre-count toggles
};

struct WindowControls {
  HWND window = nullptr;

  // Menu page.
  HWND liveModeButton = nullptr;
  HWND practiseModeButton = nullptr;
  HWND aboutButton = nullptr;
  HWND optionsButton = nullptr;
  HWND hideInterfaceButton = nullptr;
  HWND soundCheckButton = nullptr;

  // Options page.
  HWND exitOptionsButton = nullptr;
  HWND markerNamesCheck = nullptr;
  HWND timeSigBpmCheck = nullptr;

  // Live pages.
  HWND startShowButton = nullptr;
  HWND endShowButton = nullptr;
  HWND playNextButton = nullptr;
  HWND stopButton = nullptr;
  HWND playSelectedButton = nullptr;
  HWND liveSetlistList = nullptr;
  HWND showSetupButton = nullptr;
  HWND exitLiveButton = nullptr;
  // The ready check's fix buttons, one per kind of fix.
  HWND readyUnmuteButton = nullptr;
  HWND readyUnsoloButton = nullptr;
  HWND readyMasterButton = nullptr;
  HWND readyRateButton = nullptr;
  HWND readyRepeatButton = nullptr;
  HWND readySelectionButton = nullptr;
  HWND readyMetronomeButton = nullptr;

  // Practise and sound-check pages.
  HWND practiseSongLabel = nullptr;
  HWND practiseStartLabel = nullptr;
  HWND practiseStopLabel = nullptr;
  HWND practiseSongCombo = nullptr;
  HWND practiseStartCombo = nullptr;
  HWND practiseStopCombo = nullptr;
  HWND markersLabel = nullptr;
  HWND markersList = nullptr;
  HWND practisePlayButton = nullptr;
  HWND practiseStopButton = nullptr;
  HWND loopButton = nullptr;
  HWND rateLabel = nullptr;
  HWND rateCombo = nullptr;
  HWND preCount4Button = nullptr;
  HWND preCount8Button = nullptr;
  HWND exitPractiseButton = nullptr;
  HWND tracksTitleLabel = nullptr;
  HWND tracksList = nullptr;
  HWND soundCheckExitButton = nullptr;

  // Setup page.
  HWND regionCombo = nullptr;
  HWND addPauseButton = nullptr;
  HWND undoRemoveButton = nullptr;
  HWND songsLabel = nullptr;
  HWND musicTimeLabel = nullptr;
  HWND exceedLabel = nullptr;
  HWND autoStartCheck = nullptr;
  HWND autoStartLabel = nullptr;
  HWND durationCombo = nullptr;
  HWND startTimeLabel = nullptr;
  HWND hourCombo = nullptr;
  HWND hourUnitLabel = nullptr;
  HWND minuteCombo = nullptr;
  HWND minuteUnitLabel = nullptr;
  HWND showDurationLabel = nullptr;
  HWND setupSetlistList = nullptr;
  HWND addSongButton = nullptr;
  HWND backToLiveButton = nullptr;

  // About page.
  HWND aboutBackButton = nullptr;
  HWND donateButton = nullptr;

  WindowFonts fonts;
};
