/*
 * Reads and changes the process environment through the ANSI Win32 calls.
 */
#include <windows.h>

#include "support/environment.h"

std::optional<std::string> GetEnvironmentValue(const char* name) {
  const DWORD size = GetEnvironmentVariableA(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::string value(size, '\0');
  const DWORD length = GetEnvironmentVariableA(name, &value[0], size);
  // The first call's size counts the terminating null, this length does not: "abc" gives 4, then
  // 3.
  value.resize(length);
  return value;
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
  SetEnvironmentVariableA(name, value ? value->c_str() : nullptr);
}

std::vector<const char*> TempFolderVariables() { return {"TMP", "TEMP"}; }
