// What the phone page's server serves: the page (HTML, CSS and JavaScript in one document, nothing
// loaded from elsewhere, so it works on a venue's network without internet), its web-app manifest
// and its icons. Each is made once and kept for the module's lifetime.
#pragma once

#include <string>

const std::string& PhonePage();
// "Add to home screen" opens the page full screen with this name and icon.
const std::string& PhoneManifest();
// PNGs of 192 x 192 and 512 x 512, drawn here rather than shipped as files.
const std::string& PhoneIcon();
const std::string& PhoneIconLarge();
