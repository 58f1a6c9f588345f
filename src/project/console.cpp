/*
 * Passes the text as a C string, so an embedded null ends it.
 */
#include "project/console.h"

#include "host/host_api.h"

void PrintToHostConsole(const std::string& text) { g_host.ShowConsoleMsg(text.c_str()); }
