/*
 * Reads and changes the process environment through getenv, setenv and unsetenv.
 */
#include <stdlib.h>

#include "support/environment.h"

std::optional<std::string> GetEnvironmentValue(const char* name) {
  const char* value = getenv(name);
  if (value == nullptr) return std::nullopt;
  // Copied, since a later setenv may invalidate the pointer getenv returned.
  return std::string(value);
}

void SetEnvironmentValue(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

std::vector<const char*> TempFolderVariables() { return {"TMPDIR"}; }
