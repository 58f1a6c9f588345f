// UTF-8 inside the module, UTF-16 at the window's edge.
#pragma once

#include <string>

// Host names as the window shows them: UTF-8 when the bytes are valid UTF-8, else the ANSI code page,
// else empty.
std::wstring Utf8ToWide(const std::string& text);
// A window text back into the module's UTF-8; empty when it does not convert.
std::string WideToUtf8(const std::wstring& text);
