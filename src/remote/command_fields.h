// Readers for the members of a command line. They are text searches, not a JSON parser: a key is
// found as the first occurrence of its quoted name, and its value starts after the next colon.
// Each reader yields nothing when the key or a readable value is missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text between the first two double quotes after the colon, unchanged (no unescaping).
std::optional<std::string> ReadStringField(std::string_view line, std::string_view key);

// A base-10 integer read like strtol (leading white space, optional sign, digits up to the first
// non-digit), independent of the locale; values beyond 32 bits saturate to INT32_MIN / INT32_MAX.
std::optional<int> ReadIntField(std::string_view line, std::string_view key);

// A decimal or exponent-notation number read like strtod, with "." as the decimal point whatever
// the locale; overflow gives an infinity, underflow zero.
std::optional<double> ReadNumberField(std::string_view line, std::string_view key);

// Looks at the first eight characters of the value: true when they are at least four long and
// contain "true", else false when at least five long and containing "false".
std::optional<bool> ReadBoolField(std::string_view line, std::string_view key);
