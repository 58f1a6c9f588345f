// The operating system's part of OpenInBrowser (browser_posix.cpp, browser_win32.cpp).
#pragma once

#include <string>

namespace platform {

bool StartBrowser(const std::string& url);

}  // namespace platform
