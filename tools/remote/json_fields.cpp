/*
 * Looks up a member by key and checks its type before converting it, so that unexpected input ends
 * in the fallback and not in an exception. All the readers go through Member, which gives null
 * both for a missing key and for a value that is not an object.
 */
#include "tools/remote/json_fields.h"

#include <cmath>
#include <limits>

namespace remote_tool {

namespace {

const nlohmann::json* Member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::string StringField(const nlohmann::json& object, const char* key, const std::string& fallback) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_string() ? value->get<std::string>() : fallback;
}

std::int64_t IntField(const nlohmann::json& object, const char* key, std::int64_t fallback) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr) return fallback;
  // The JSON parser stores non-negative integers as unsigned. One above the signed 64-bit maximum,
  // such as 9223372036854775808, would turn negative in the cast, so it gives the fallback.
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    return n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(n)
               : fallback;
  }
  return value->is_number_integer() ? value->get<std::int64_t>() : fallback;
}

double NumberField(const nlohmann::json& object, const char* key, double fallback) {
  const nlohmann::json* value = Member(object, key);
  if (value == nullptr || !value->is_number()) return fallback;
  const double number = value->get<double>();
  return std::isfinite(number) ? number : fallback;
}

bool BoolField(const nlohmann::json& object, const char* key, bool fallback) {
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_boolean() ? value->get<bool>() : fallback;
}

const nlohmann::json& ArrayField(const nlohmann::json& object, const char* key) {
  // The function returns a reference, so the empty array has to outlive the call. A found array
  // belongs to the object passed in and is valid only as long as that is.
  static const nlohmann::json empty = nlohmann::json::array();
  const nlohmann::json* value = Member(object, key);
  return value != nullptr && value->is_array() ? *value : empty;
}

}  // namespace remote_tool
