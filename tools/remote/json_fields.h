// Reading members of a received JSON object without trusting it: a missing member, or one of
// another type, gives the fallback.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace remote_tool {

std::string StringField(const nlohmann::json& object, const char* key, const std::string& fallback = "");
// Integers only; a number with a fraction is not one.
std::int64_t IntField(const nlohmann::json& object, const char* key, std::int64_t fallback);
// Any number.
double NumberField(const nlohmann::json& object, const char* key, double fallback);
bool BoolField(const nlohmann::json& object, const char* key, bool fallback);
// The member when it is an array, else an empty array.
const nlohmann::json& ArrayField(const nlohmann::json& object, const char* key);

}  // namespace remote_tool
