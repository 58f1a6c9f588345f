/*
 * Gives the program its system services through POSIX calls and /proc. The handle from dlopen
 * doubles as the instance that the caller passes to the entry point, and input is read straight
 * from descriptor 0. There is no message loop, so pumping events is a plain sleep.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "standin/program_os.h"

namespace standin {

const char* ModuleFileName() { return "reaper_Gigbolt.so"; }

bool LoadModuleFile(const std::string& path, LoadedModule& out, std::string& error) {
  // Without a slash the loader would search the library path instead of the given file.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW resolves the module's functions at once, so a missing one fails here with a message
  // instead of at its first call.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    error = why != nullptr ? why : "cannot be loaded";
    return false;
  }
  void* entry = dlsym(handle, "ReaperPluginEntry");
  if (entry == nullptr) {
    error = "it has no entry point ReaperPluginEntry";
    dlclose(handle);
    return false;
  }
  out.instance = handle;
  out.entry = reinterpret_cast<EntryPoint>(entry);
  return true;
}

std::string ProgramDirectory() {
  char buffer[4096];
  // readlink adds no terminator, so the string is built from the returned length.
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "./";
  std::string path(buffer, static_cast<std::size_t>(length));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  // With an argc of 0 there is no program name to skip, and the range is empty.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool ReadStandardInput(std::string& chunk) {
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(0, buffer, sizeof buffer);
    if (got > 0) {
      chunk.assign(buffer, static_cast<std::size_t>(got));
      return true;
    }
    // A read interrupted by a signal is tried again; any other failure counts as the end of input.
    if (got == 0 || errno != EINTR) return false;
  }
}

bool PumpEvents(int ms, FakeHost&) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return true;
}

bool HasWindows() { return false; }

}  // namespace standin
