#include "fuzz/json_check.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "tests/remote/strict_json.h"

namespace {

// The reader takes any number the grammar allows; one beyond a double's range is none a phone's parser
// reads.
bool NumbersFit(const strict_json::Value& value) {
  if (value.kind == strict_json::Value::Kind::Number)
    return std::isfinite(std::strtod(value.raw.c_str(), nullptr));
  for (const auto& member : value.members)
    if (!NumbersFit(member.second)) return false;
  for (const strict_json::Value& element : value.elements)
    if (!NumbersFit(element)) return false;
  return true;
}

}  // namespace

bool IsStrictJson(const std::string& text) {
  const std::optional<strict_json::Value> value = strict_json::Parse(text);
  return value && NumbersFit(*value);
}
