// The parts of the bound state, for tests that reach into what the module keeps.
#pragma once

#include "app/app_state.h"

inline InterfaceState& TheInterface() { return TheApp().ui; }
inline ShowState& TheShow() { return TheApp().show; }
inline PractiseEngine& ThePractise() { return TheApp().practise; }
