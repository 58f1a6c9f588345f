// Text pieces of the wire format: string escaping and fixed-point numbers.
#pragma once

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

// The same texts appended to `out`, for a line that is assembled in one growing text.
void AppendJsonQuoted(const std::string& text, std::string* out);
void AppendJsonNumber(double value, std::string* out);
