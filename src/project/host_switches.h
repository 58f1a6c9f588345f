// Host settings a show can be caught out by, beyond the transport ones the engines borrow: the host's
// metronome, the master track's mute and whether a time selection is set.
#pragma once

// "Options: Toggle metronome"; its toggle state is the metronome's.
constexpr int kMetronomeToggleCommand = 40364;

bool IsMetronomeOn();
// Runs the host's toggle when the metronome is not as wanted; true when it is as wanted afterwards.
bool SetMetronome(bool on);

bool IsMasterMuted();
// False when the host offers no master track to set.
bool SetMasterMute(bool muted);

// A time selection (and so a loop range) of some length is set.
bool IsTimeSelectionSet();
