// The process environment, for tests that point the system's temporary folder elsewhere.
#pragma once

#include <optional>
#include <string>
#include <vector>

std::optional<std::string> GetEnvironmentValue(const char* name);
// Sets the variable; an absent value removes it.
void SetEnvironmentValue(const char* name, const std::optional<std::string>& value);
// The variables the system reads its temporary folder from, in the order it reads them.
std::vector<const char*> TempFolderVariables();
