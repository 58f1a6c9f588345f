/*
 * Switches console output to UTF-8 even when standard output is redirected, then reports whether
 * ANSI sequences could be turned on.
 */
#include <windows.h>

#include "tools/remote/console.h"

namespace remote_tool {

bool PrepareConsole() {
  SetConsoleOutputCP(CP_UTF8);
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (out == INVALID_HANDLE_VALUE || out == nullptr || GetConsoleMode(out, &mode) == 0) return false;
  return SetConsoleMode(out, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace remote_tool
