#include "fuzz/json_check.h"

#include <nlohmann/json.hpp>

bool IsStrictJson(const std::string& text) { return nlohmann::json::accept(text); }
