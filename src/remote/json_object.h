// Whether a received line is a JSON object: a phone's command is one, and nothing else a peer sends
// (a web browser's request head, a stray text) may be performed.
#pragma once

#include <cstddef>
#include <string_view>

// Deeper nesting than this is never a command; such a text is not taken as an object.
constexpr std::size_t kMaxJsonDepth = 32;

// `text` is exactly one JSON object (RFC 8259: strings without raw control characters, escapes and
// numbers as the grammar has them), maybe with white space around it, and nested at most
// kMaxJsonDepth deep.
bool IsJsonObjectText(std::string_view text);

// Only white space (space, tab, carriage return), or nothing.
bool IsBlankText(std::string_view text);
