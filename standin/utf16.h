// UTF-8 <-> UTF-16 at the stand-in host's edges with Windows (paths, the command line); Windows only.
#pragma once

#include <string>

namespace standin {

std::wstring WideFromUtf8(const std::string& utf8);
std::string Utf8FromWide(const std::wstring& wide);

}  // namespace standin
