// The web remote's page: HTML, CSS and JavaScript in one document, nothing loaded from elsewhere.
#pragma once

#include <string>

namespace remote_tool {

const std::string& WebPage();

// What the page may use: its own inline script and style, and its own server.
extern const char kWebPagePolicy[];

}  // namespace remote_tool
