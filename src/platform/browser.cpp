/*
 * Sends an address to the system's browser or to a borrowed record, which must stay alive while
 * installed.
 */
#include "platform/browser.h"

#include "platform/browser_os.h"

namespace platform {

namespace {
OpenedAddresses* g_record = nullptr;
}

void RecordBrowserOpens(OpenedAddresses* record) { g_record = record; }

bool OpenInBrowser(const std::string& url) {
  if (g_record != nullptr) {
    g_record->urls.push_back(url);
    return true;
  }
  return StartBrowser(url);
}

}  // namespace platform
