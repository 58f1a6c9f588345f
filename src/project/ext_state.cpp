/*
 * Keeps text in the current project's extension state; the null project argument means the current
 * one.
 */
#include "project/ext_state.h"

#include "host/host_api.h"

bool ReadProjectExtState(const char* section, const char* key, char* value, int size) {
  if (size <= 0) return false;
  // Emptied first, so a missing key leaves valid text.
  value[0] = '\0';
  const int found = g_host.GetProjExtState(nullptr, section, key, value, size);
  value[size - 1] = '\0';
  return found > 0;
}

void WriteProjectExtState(const char* section, const char* key, const char* value) {
  g_host.SetProjExtState(nullptr, section, key, value);
}
