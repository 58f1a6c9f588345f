// What the stand-in program needs from the system: loading the module file, its own arguments and
// folder, standard input, and (on Windows) the message loop.
#pragma once

#include <string>
#include <vector>

#include "host/host_abi.h"
#include "standin/fake_host.h"

namespace standin {

using EntryPoint = int (*)(HostInstance, reaper_plugin_info_t*);

struct LoadedModule {
  HostInstance instance = nullptr;
  EntryPoint entry = nullptr;
};

// The module's file name on this system ("reaper_Gigbolt" with the library extension).
const char* ModuleFileName();
// Loads the module and finds its entry point. The module stays loaded for the life of the process,
// so that none of its windows or threads outlives its code.
bool LoadModuleFile(const std::string& path, LoadedModule& out, std::string& error);
// The folder the program's own file is in, with a trailing separator.
std::string ProgramDirectory();
// The program's arguments as UTF-8, without the program's name.
std::vector<std::string> ProgramArguments(int argc, char** argv);
// Blocks until some bytes of standard input arrive; false at its end.
bool ReadStandardInput(std::string& chunk);
// Dispatches the window messages that arrive within `ms` milliseconds (on Windows; elsewhere it only
// waits), each key message first offered to `host`'s key routing as the host's loop does. False when
// the message loop was told to quit.
bool PumpEvents(int ms, FakeHost& host);
// True where the module has a window to show.
bool HasWindows();

}  // namespace standin
