// The shell opens the address with whatever browser the user chose as the default. The module's
// addresses are plain ASCII, so the narrow call takes them as they are.
#include <windows.h>
#include <shellapi.h>

#include "platform/browser_os.h"

namespace platform {

bool StartBrowser(const std::string& url) {
  const HINSTANCE result = ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace platform
