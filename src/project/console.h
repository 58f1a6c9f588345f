// Text for the user in the host's console window (the setlist report of the actions).
#pragma once

#include <string>

void PrintToHostConsole(const std::string& text);
