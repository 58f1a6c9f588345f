/*
 * Converts by repair alone: valid UTF-8 passes through unchanged.
 */
#include "platform/text.h"

namespace platform {

std::string AnsiToUtf8(const std::string& text) { return ReplaceInvalidUtf8(text); }

}  // namespace platform
