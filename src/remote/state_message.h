// The state line the phones receive: everything every page of the app shows, as one JSON object.
#pragma once

#include <string>

// The server's state provider. Reads the project afresh on every call; the same state always gives
// the same text, since the server resends only when the text changes. No line feed.
std::string BuildStateMessage();
