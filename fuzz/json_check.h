// A strict JSON check of a whole text, kept out of the fuzzers' coverage: how the reader walks a
// state line says nothing about which command lines are new.
#pragma once

#include <string>

bool IsStrictJson(const std::string& text);
