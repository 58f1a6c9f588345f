// UTF-8 inside the module, UTF-16 at the window's edge.
#pragma once

#include <string>

// Host names as the window shows them: UTF-8 when the bytes are valid UTF-8, else the ANSI code page,
// else empty.
std::wstring Utf8ToWide(const std::string& text);
