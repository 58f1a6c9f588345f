/*
 * Describes the window's child controls as data: each row ties a handle slot in WindowControls to
 * a window class, command id, caption, styles, font and a mask of the pages the control belongs
 * to. Code that hides controls by page walks the rows up to the entry count, turns the slot into a
 * handle and tests the mask. A control without a row is therefore not reached by that hiding, and
 * a wrong mask makes it vanish from its page or linger on another. The constants before the table
 * name the style sets and page bits that many rows share.
 */
#include "ui/win32/control_table.h"

#include "ui/win32/show_bookends.h"

namespace {

// Windows draws nothing for such a button itself; it sends WM_DRAWITEM to the parent, which has to
// paint the face, the caption and the disabled look.
constexpr DWORD kOwnerDrawn = BS_OWNERDRAW;
// An owner-drawn button does not keep or flip a check mark on a click. Its on state is therefore
// held in the user data that SetToggle writes, and has to be changed by code.
constexpr DWORD kToggle = BS_OWNERDRAW | BS_PUSHLIKE;
// The automatic kind flips its own tick when clicked, so the tick can change before the setting
// behind it does. The tab stop lets dialog-style keyboard handling reach it.
constexpr DWORD kCheckBox = BS_AUTOCHECKBOX | WS_TABSTOP;
// A drop-down list allows no typed text, so the selection is either one of the rows or nothing.
// CBS_SORT is left out on purpose of order: rows stay as they were added, and code that selects by
// row number, such as SelectRateEntry and SyncAutoStartControls, depends on that.
constexpr DWORD kChooser = CBS_DROPDOWNLIST | WS_VSCROLL;
// Differs from kChooser only in the tab stop.
constexpr DWORD kSettingChooser = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
// LBS_NOTIFY reports selection changes and double clicks to the parent. The fixed owner-drawn kind
// gives all rows one height, which the scroll sum in ScrollLiveListToCurrent divides by.
// LBS_HASSTRINGS makes the list keep the row texts although it does not draw them, and
// LBS_NOINTEGRALHEIGHT keeps the height the layout sets, even if the last row is cut.
constexpr DWORD kRowList =
    WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
// On a text label, SS_CENTERIMAGE centres a single line vertically, so the label can be as tall as
// the control beside it. The text does not wrap.
constexpr DWORD kOverlayLabel = SS_CENTERIMAGE;
// Centres the text both ways, for the one-letter units beside the hour and minute choosers.
constexpr DWORD kUnitLabel = SS_CENTER | SS_CENTERIMAGE;

constexpr unsigned kMenu = PageBit(Page::MODE_SELECT);
// Covers the LIVE page alone, as the ready-check buttons need. The transport buttons and the live
// list use the kLivePages mask instead.
constexpr unsigned kLive = PageBit(Page::LIVE);
constexpr unsigned kOptions = PageBit(Page::OPTIONS);
constexpr unsigned kSetup = PageBit(Page::SETLIST_SETUP);
// Covers the PRACTISE page alone, for the marker list and the rate controls. The song choosers,
// play, stop, loop and pre-count use kPractisePages instead.
constexpr unsigned kPractise = PageBit(Page::PRACTISE);
constexpr unsigned kSoundCheck = PageBit(Page::SOUND_CHECK);
constexpr unsigned kAbout = PageBit(Page::ABOUT);

using W = WindowControls;

}  // namespace

// The first field is a pointer to a member, not a handle, so the table stays constant while
// ControlOf finds the handle of the moment. A row with id 0 can be recognised by its handle only.
// The ready-check buttons take their ids from ReadyFixButtonId, which ties each one to its fix.
// The hour and minute choosers start disabled, and SyncAutoStartControls enables them once
// auto-start is on. WS_VISIBLE appears only on rows of the live pages. Captions here are starting
// texts: UpdateButtonLabels, for one, changes that of playSelectedButton.
const ControlEntry kControlTable[] = {
    {&W::liveModeButton, L"BUTTON", kIdLiveMode, L"LIVE MODE", kOwnerDrawn, 0, FontKind::Regular22, kMenu},
    {&W::practiseModeButton, L"BUTTON", kIdPractiseMode, L"PRACTISE MODE", kOwnerDrawn, 0,
     FontKind::Regular22, kMenu},
    {&W::aboutButton, L"BUTTON", kIdAbout, L"ABOUT / HOW TO USE", kOwnerDrawn, 0, FontKind::Regular22, kMenu},
    {&W::optionsButton, L"BUTTON", kIdOptions, L"OPTIONS", kOwnerDrawn, 0, FontKind::Regular22, kMenu},
    {&W::exitOptionsButton, L"BUTTON", kIdExitOptions, L"EXIT OPTIONS", kOwnerDrawn, 0, FontKind::None,
     kOptions},
    {&W::markerNamesCheck, L"BUTTON", kIdMarkerNamesCheck,
     L"Show marker names along with song names in LIVE MODE", kCheckBox, 0, FontKind::Plain22, kOptions},
    {&W::timeSigBpmCheck, L"BUTTON", kIdTimeSigBpmCheck, L"Show Time Signature and BPM", kCheckBox, 0,
     FontKind::Plain22, kOptions},
    {&W::hideInterfaceButton, L"BUTTON", kIdHideInterface, L"HIDE PLUGIN INTERFACE", kOwnerDrawn, 0,
     FontKind::Regular22, kMenu},
    {&W::startShowButton, L"BUTTON", kIdStartShow, L"START SHOW", kOwnerDrawn | WS_VISIBLE, 0,
     FontKind::Regular22, kLivePages},
    {&W::endShowButton, L"BUTTON", kIdEndShow, L"END SHOW", kOwnerDrawn | WS_VISIBLE, 0, FontKind::Regular22,
     kLivePages},
    {&W::playNextButton, L"BUTTON", kIdPlayNext, L"PLAY NEXT SONG", kOwnerDrawn | WS_VISIBLE, 0,
     FontKind::Regular22, kLivePages},
    {&W::stopButton, L"BUTTON", kIdStop, L"STOP", kOwnerDrawn | WS_VISIBLE, 0, FontKind::Regular22,
     kLivePages},
    {&W::playSelectedButton, L"BUTTON", kIdPlaySelected, L"PLAY SELECTED SONG", kOwnerDrawn | WS_VISIBLE, 0,
     FontKind::Regular22, kLivePages},
    {&W::liveSetlistList, L"LISTBOX", kIdLiveSetlist, L"", kRowList | WS_VISIBLE, WS_EX_CLIENTEDGE,
     FontKind::Bold22, kLivePages},
    {&W::readyUnmuteButton, L"BUTTON", ReadyFixButtonId(ReadyFix::UnmuteTracks), L"UNMUTE ALL", kOwnerDrawn,
     0, FontKind::Small18, kLive},
    {&W::readyUnsoloButton, L"BUTTON", ReadyFixButtonId(ReadyFix::UnsoloTracks), L"UNSOLO ALL", kOwnerDrawn,
     0, FontKind::Small18, kLive},
    {&W::readyMasterButton, L"BUTTON", ReadyFixButtonId(ReadyFix::UnmuteMaster), L"UNMUTE", kOwnerDrawn, 0,
     FontKind::Small18, kLive},
    {&W::readyRateButton, L"BUTTON", ReadyFixButtonId(ReadyFix::NormalRate), L"RATE 1.0", kOwnerDrawn, 0,
     FontKind::Small18, kLive},
    {&W::readyRepeatButton, L"BUTTON", ReadyFixButtonId(ReadyFix::RepeatOff), L"REPEAT OFF", kOwnerDrawn, 0,
     FontKind::Small18, kLive},
    {&W::readySelectionButton, L"BUTTON", ReadyFixButtonId(ReadyFix::ClearSelection), L"CLEAR", kOwnerDrawn,
     0, FontKind::Small18, kLive},
    {&W::readyMetronomeButton, L"BUTTON", ReadyFixButtonId(ReadyFix::MetronomeOff), L"METRONOME OFF",
     kOwnerDrawn, 0, FontKind::Small18, kLive},
    {&W::showSetupButton, L"BUTTON", kIdShowSetup, L"SHOW SETUP", kOwnerDrawn | WS_VISIBLE, 0,
     FontKind::Regular22, kLivePages},
    {&W::practiseSongLabel, L"STATIC", kIdPractiseSongLabel, L"SONG", 0, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseStartLabel, L"STATIC", kIdPractiseStartLabel, L"START", 0, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseStopLabel, L"STATIC", kIdPractiseStopLabel, L"STOP", 0, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseSongCombo, L"COMBOBOX", kIdPractiseSongCombo, L"", kChooser, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseStartCombo, L"COMBOBOX", kIdPractiseStartCombo, L"", kChooser, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseStopCombo, L"COMBOBOX", kIdPractiseStopCombo, L"", kChooser, 0, FontKind::Regular22,
     kPractisePages},
    {&W::markersLabel, L"STATIC", kIdMarkersLabel, L"STRUCTURE / MARKERS", 0, 0, FontKind::Regular22,
     kPractise},
    {&W::markersList, L"LISTBOX", kIdMarkersList, L"", WS_VSCROLL | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
     WS_EX_CLIENTEDGE, FontKind::Regular22, kPractise},
    {&W::practisePlayButton, L"BUTTON", kIdPractisePlay, L"PLAY", kOwnerDrawn, 0, FontKind::Regular22,
     kPractisePages},
    {&W::practiseStopButton, L"BUTTON", kIdPractiseStopButton, L"STOP", kOwnerDrawn, 0, FontKind::Regular22,
     kPractisePages},
    {&W::loopButton, L"BUTTON", kIdLoop, L"LOOP", kToggle, 0, FontKind::Regular22, kPractisePages},
    {&W::rateLabel, L"STATIC", kIdRateLabel, L"PLAYBACK RATE", kOverlayLabel, WS_EX_TRANSPARENT,
     FontKind::Regular22, kPractise},
    {&W::rateCombo, L"COMBOBOX", kIdRateCombo, L"", kSettingChooser, 0, FontKind::Regular22, kPractise},
    {&W::preCount4Button, L"BUTTON", kIdPreCount4, L"PRE-COUNT 4x", kToggle, 0, FontKind::Medium20,
     kPractisePages},
    {&W::preCount8Button, L"BUTTON", kIdPreCount8, L"PRE-COUNT 8x", kToggle, 0, FontKind::Medium20,
     kPractisePages},
    {&W::soundCheckButton, L"BUTTON", kIdSoundCheck, L"CONFIGURATION", kOwnerDrawn, 0, FontKind::Regular22,
     kMenu},
    {&W::regionCombo, L"COMBOBOX", kIdRegionCombo, L"", kChooser, 0, FontKind::Regular22, kSetup},
    {&W::addPauseButton, L"BUTTON", kIdAddPause, L"+ ADD PAUSE MARKER", kOwnerDrawn, 0, FontKind::Regular22,
     kSetup},
    {&W::undoRemoveButton, L"BUTTON", kIdUndoRemove, L"UNDO", kOwnerDrawn, 0, FontKind::Regular22, kSetup},
    {&W::songsLabel, L"STATIC", kIdSongsLabel, L"SONGS:", 0, 0, FontKind::Small18, kSetup},
    {&W::musicTimeLabel, L"STATIC", kIdMusicTimeLabel, L"MUSIC TIME:", 0, 0, FontKind::Small18, kSetup},
    {&W::exceedLabel, L"STATIC", kIdExceedLabel, L"", SS_CENTER, 0, FontKind::Regular22, kSetup},
    {&W::autoStartCheck, L"BUTTON", kIdAutoStartCheck, L"", kCheckBox, 0, FontKind::Regular22, kSetup},
    {&W::autoStartLabel, L"STATIC", kIdAutoStartLabel, L"AUTO-START SHOW", kOverlayLabel, WS_EX_TRANSPARENT,
     FontKind::Small18, kSetup},
    {&W::durationCombo, L"COMBOBOX", kIdDurationCombo, L"", kSettingChooser, 0, FontKind::Small18, kSetup},
    {&W::startTimeLabel, L"STATIC", 0, L"START TIME:", kOverlayLabel, WS_EX_TRANSPARENT, FontKind::Small18,
     kSetup},
    {&W::hourCombo, L"COMBOBOX", kIdHourCombo, L"", kSettingChooser | WS_DISABLED, 0, FontKind::Small18,
     kSetup},
    {&W::hourUnitLabel, L"STATIC", 0, L"H", kUnitLabel, WS_EX_TRANSPARENT, FontKind::Small18, kSetup},
    {&W::minuteCombo, L"COMBOBOX", kIdMinuteCombo, L"", kSettingChooser | WS_DISABLED, 0, FontKind::Small18,
     kSetup},
    {&W::minuteUnitLabel, L"STATIC", 0, L"M", kUnitLabel, WS_EX_TRANSPARENT, FontKind::Small18, kSetup},
    {&W::showDurationLabel, L"STATIC", 0, L"SHOW DURATION:", kOverlayLabel, WS_EX_TRANSPARENT,
     FontKind::Small18, kSetup},
    {&W::setupSetlistList, L"LISTBOX", kIdSetupSetlist, L"", kRowList, WS_EX_CLIENTEDGE, FontKind::Regular22,
     kSetup},
    {&W::addSongButton, L"BUTTON", kIdAddSong, L"+", kOwnerDrawn, 0, FontKind::Regular22, kSetup},
    {&W::backToLiveButton, L"BUTTON", 0, L"GO BACK TO LIVE MODE", kOwnerDrawn, 0, FontKind::Regular22,
     kSetup},
    {&W::exitPractiseButton, L"BUTTON", kIdExitPractise, L"EXIT PRACTISE MODE", kOwnerDrawn, 0,
     FontKind::Regular22, kPractise},
    {&W::exitLiveButton, L"BUTTON", kIdExitLive, L"EXIT LIVE MODE", kOwnerDrawn, 0, FontKind::Regular22,
     kLivePages},
    {&W::aboutBackButton, L"BUTTON", kIdAboutBack, L"BACK TO MAIN PAGE", kOwnerDrawn, 0, FontKind::Regular22,
     kAbout},
    {&W::donateButton, L"BUTTON", kIdDonate, L"DONATE", kOwnerDrawn, 0, FontKind::Regular22, kAbout},
    {&W::tracksTitleLabel, L"STATIC", 0, L"PROJECT TRACKS MANAGER", 0, 0, FontKind::None, kSoundCheck},
    {&W::tracksList, L"LISTBOX", 0, L"",
     WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE,
     FontKind::None, kSoundCheck},
    {&W::soundCheckExitButton, L"BUTTON", kIdSoundCheckExit, L"BACK TO MAIN PAGE", kOwnerDrawn, 0,
     FontKind::None, kSoundCheck},
};

// Worked out from the array, so a new row is counted without further edits. It has to stand here,
// where the full array is known, because other files that see only an unsized declaration cannot
// take its size. The int type matches the loops that walk the table.
const int kControlEntryCount = static_cast<int>(sizeof kControlTable / sizeof kControlTable[0]);
