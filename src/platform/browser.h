// Opening a web address in the user's default browser. Tests install a record instead, so running
// the action opens no browser there.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts the default browser at `url` (an http:// address the module made) and returns without
// waiting for it; false when no browser could be started.
bool OpenInBrowser(const std::string& url);

// While installed, OpenInBrowser only appends the address here and reports success.
struct OpenedAddresses {
  std::vector<std::string> urls;
};
// Installs `record` (null: the real browser again).
void RecordBrowserOpens(OpenedAddresses* record);

}  // namespace platform
