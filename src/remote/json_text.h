// Text pieces of the wire format: string escaping and fixed-point numbers.
#pragma once

#include <cstddef>
#include <string>

// The text as the inside of a JSON string. Tab, line feed, carriage return, double quote and
// backslash become \t \n \r \" \\; any other byte below 0x20 becomes \u00xx (lower-case hex).
// Valid UTF-8 is copied byte for byte; a text that is not valid UTF-8 is first taken as the
// system's narrow encoding and converted (platform::AnsiToUtf8), so the result is always UTF-8.
std::string EscapeJson(const std::string& text);

// EscapeJson between double quotes.
std::string JsonQuote(const std::string& text);

// Fixed point with exactly four decimals, "." as the decimal point whatever the locale, never an
// exponent (2700 -> 2700.0000). A value that is not finite has no such form and is written 0.0000.
std::string FormatJsonNumber(double value);

// For a line assembled in place: the same texts written at `out`, each returning the end of what it
// wrote. The caller provides the room.
//
// `text` itself when it is valid UTF-8, else its conversion as EscapeJson makes it, kept in `converted`.
const std::string& JsonUtf8(const std::string& text, std::string* converted);
// Every byte may become a six-byte escape.
constexpr std::size_t JsonEscapedRoom(std::size_t utf8Size) { return 6 * utf8Size; }
// EscapeJson's text of `utf8` (as JsonUtf8 gives it).
char* WriteJsonEscaped(const std::string& utf8, char* out);
constexpr std::size_t kJsonNumberRoom = 400;
// FormatJsonNumber's text.
char* WriteJsonNumber(double value, char* out);
