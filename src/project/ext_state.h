// The project's extension state: text values by section and key, which the host stores in the
// project file and hands back when the project is opened again.
#pragma once

// True when the key exists; `value` then holds its text, cut to `size` - 1 bytes and always ended.
bool ReadProjectExtState(const char* section, const char* key, char* value, int size);
void WriteProjectExtState(const char* section, const char* key, const char* value);
