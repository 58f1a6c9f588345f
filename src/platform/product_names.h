// The two names the product goes by, each written here once. GIGBOLT_NAME is the module's: its host
// actions, its setlist storage, the setlist and selection messages and the phone page. GIGBOLT_STAGE_NAME
// is the one musicians see: the window's title, the menu item, the practise messages and the discovery
// handshake phones look for.
// Macros rather than typed constants, because every text that carries a name is a literal put together
// by the compiler, narrow or wide (L"I wrote " GIGBOLT_STAGE_NAME "." is one wide literal).
#pragma once

#define GIGBOLT_NAME "Gigbolt"
#define GIGBOLT_STAGE_NAME "KESTRYL"
