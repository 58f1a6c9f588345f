/*
 * Gives the program its system services through the wide-character Windows calls, converting to
 * and from UTF-8 at the border so that the callers see only UTF-8. Loading hands back the module
 * handle together with its entry point. PumpEvents is where window messages are dispatched, so the
 * windows of this thread respond only while it is called regularly.
 */
#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include "standin/program_os.h"
#include "standin/utf16.h"

namespace standin {

namespace {
std::string SystemMessage(DWORD code) {
  char* text = nullptr;
  // The system allocates the text, which is why LocalFree follows. No arguments are passed for
  // inserts, so a "%1" stays in the text and is filled in below.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string message = length > 0 && text != nullptr ? std::string(text, length) : std::string();
  const std::size_t insert = message.find("%1");
  if (insert != std::string::npos) message.replace(insert, 2, "the file");
  if (text != nullptr) LocalFree(text);
  // System texts usually end in a line break, which would split the message from the error number
  // added after it.
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
    message.pop_back();
  return message + " (error " + std::to_string(code) + ")";
}
}  // namespace

const char* ModuleFileName() { return "reaper_Gigbolt.dll"; }

bool LoadModuleFile(const std::string& path, LoadedModule& out, std::string& error) {
  HMODULE module = LoadLibraryW(WideFromUtf8(path).c_str());
  if (module == nullptr) {
    error = SystemMessage(GetLastError());
    return false;
  }
  FARPROC entry = GetProcAddress(module, "ReaperPluginEntry");
  if (entry == nullptr) {
    error = "it has no entry point ReaperPluginEntry";
    FreeLibrary(module);
    return false;
  }
  out.instance = module;
  out.entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(entry));
  return true;
}

std::string ProgramDirectory() {
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof buffer[0]);
  // A path too long for the buffer is cut off and reported with the full buffer size, so that case
  // also falls back to the current folder.
  if (length == 0 || length >= sizeof buffer / sizeof buffer[0]) return ".\\";
  std::string path = Utf8FromWide(std::wstring(buffer, length));
  const std::size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? ".\\" : path.substr(0, slash + 1);
}

// The narrow argv may have lost characters outside the code page, so the wide command line is
// split again instead.
std::vector<std::string> ProgramArguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return args;
  for (int i = 1; i < count; ++i) args.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
}

bool ReadStandardInput(std::string& chunk) {
  char buffer[4096];
  DWORD got = 0;
  // A closed pipe shows up as a failed read and the end of a file as a success with 0 bytes; both
  // end the input.
  if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) || got == 0)
    return false;
  chunk.assign(buffer, got);
  return true;
}

bool PumpEvents(int ms, FakeHost& host) {
  // The wait ends early when a message arrives, so a return does not mean that `ms` has passed.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) return false;
    // Keys are offered before TranslateMessage, so one the host takes produces no character
    // message and never reaches a window.
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST &&
        host.RouteKeyMessage(&msg, msg.message, static_cast<unsigned>(msg.wParam)))
      continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

bool HasWindows() { return true; }

}  // namespace standin
