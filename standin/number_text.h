// Numbers as the stand-in writes and reads them, in call records, project files and its command
// line: the same text in every locale, and the shortest that reads back as the same value.
#pragma once

#include <string>

namespace standin {

std::string NumberText(double value);
std::string NumberText(int value);
// True when the whole of `text` is a finite number.
bool ParseNumber(const std::string& text, double& value);

}  // namespace standin
